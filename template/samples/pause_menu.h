#pragma once
// The kit's sample pause menu: stops game time and the audio, and offers continue, home,
// restart, an options page and credits, with a frame-rate read-out in the corner.
#include <array>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/interface_ref.h"
#include "platform/ui/gui.h"
#include "template/touch/touch_interfaces.h"

namespace Velomark {

class PauseMenu : public engine::Behaviour {
public:
    enum class Page { None = 0, Main = 1, Options = 2, Credits = 3 };

    engine::Ref<engine::GameObject> glidepadManager;
    engine::InterfaceRef<Interfaces::iQTXTDM> glidepadManagerComponent;
    std::shared_ptr<const engine::GuiSkin> skin;
    float startTime = 0.1f;
    float savedTimeScale = 1.0f;
    bool showfps = true;
    engine::Color lowFPSColor = engine::Color(1, 0, 0, 1);
    engine::Color highFPSColor = engine::Color(0, 1, 0, 1);
    int lowFPS = 20;
    int highFPS = 30;
    engine::Ref<engine::GameObject> start;
    engine::Color statColor = engine::Color(1, 0.92f, 0.016f, 1);
    std::array<std::string, 4> credits{"Velomark racing kit", "Sample pause menu", "", ""};
    Page currentPage = Page::None;
    float fps = 0.0f;
    int toolbarInt = 0;
    std::array<std::string, 4> toolbarstrings{"Audio", "Graphics", "Stats", "System"};
    engine::Rect windowPause;
    float iScreenWidth = 0.0f;
    float iScreenHeigt = 0.0f;

    void Start() override;
    void LateUpdate() override;
    void OnGUI() override;
    void OnApplicationPause(bool paused);

    void Pause();
    void UnPause();
    // Reloads the scene, first letting the audio go on: the new scene does not know it was paused.
    void Restart();
    bool IsPaused() const { return engine::Time::timeScale() == 0.0f; }

private:
    bool PauseRequested() const;
    void DrawMain();
    void DrawOptions();
    void DrawCredits();
    void DrawStats();
};

}  // namespace Velomark
