#pragma once
// The kit's demo menu: a logo and one picture button per race type, each loading a demo race.
#include <memory>

#include "platform/core/engine.h"
#include "platform/ui/texture.h"

namespace Velomark {

class StartScreen : public engine::Behaviour {
public:
    std::shared_ptr<const engine::Texture> SprintRace, CircuitRace, TimeTrialRace, KnockOutRace, SpeedTrapRace;
    std::shared_ptr<const engine::Texture> LoadingScreen;
    std::shared_ptr<const engine::Texture> QTXLogo;
    float iScreenWidth = 0.0f;
    float iScreenHeigt = 0.0f;
    bool isLoading = false;

    void Start() override;
    void Update() override;
    void OnGUI() override;

private:
    void Load(const char* scene);
};

}  // namespace Velomark
