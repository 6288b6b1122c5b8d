#pragma once
// Picks the low or the high set-up of a scene from the device it runs on when the scene starts:
// a slow processor (below 1400 MHz) or little graphics memory (512 MB or less) gets the low one.
#include <vector>

#include "platform/core/engine.h"

namespace Velomark {

class QualityManager : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> BlobShadow;
    std::vector<engine::Ref<engine::GameObject>> Objects;
    engine::Ref<engine::GameObject> HD_Items;
    engine::Ref<engine::GameObject> SD_Items;
    engine::Ref<engine::GameObject> Info;  // kept for the scenes that set it

    static constexpr int kMinHighFrequencyMHz = 1400;
    static constexpr int kMaxLowGraphicsMemoryMB = 512;

    void Start() override;
    void SetLowQuality();
    void SetHighQuality();
    // Reloads the scene that is loaded now, by its name.
    void ReloadScene();
    std::string getCurrentCpuUsage() const { return {}; }
    std::string getAvailableRAM() const { return {}; }

    static void Methods(engine::MethodTable<QualityManager>& m);

private:
    // Unset single objects are simply absent from a scene; a list entry that names nothing is
    // logged (`field` names it).
    void Show(const engine::Ref<engine::GameObject>& object, bool on, const char* field);
};

}  // namespace Velomark
