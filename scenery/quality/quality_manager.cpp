#include "scenery/quality/quality_manager.h"

#include "platform/core/screen.h"
#include "platform/device/quality_settings.h"
#include "platform/input/system_info.h"

namespace Velomark {

using engine::Log;

void QualityManager::Methods(engine::MethodTable<QualityManager>& m) {
    m.Add("SetLowQuality", &QualityManager::SetLowQuality);
    m.Add("SetHighQuality", &QualityManager::SetHighQuality);
    m.Add("ReloadScene", &QualityManager::ReloadScene);
}

void QualityManager::Start() {
    engine::Screen::SetSleepTimeout(engine::kNeverSleep);
    const int memory = engine::SystemInfo::graphicsMemorySize();
    const int frequency = engine::SystemInfo::processorFrequency();
    if (frequency < kMinHighFrequencyMHz) {
        SetLowQuality();
        return;
    }
    if (frequency == kMinHighFrequencyMHz) SetLowQuality();
    if (memory <= kMaxLowGraphicsMemoryMB) {
        SetLowQuality();
    } else {
        SetHighQuality();
    }
}

void QualityManager::Show(const engine::Ref<engine::GameObject>& object, bool on, const char* field) {
    if (engine::GameObject* o = object.Get()) {
        o->SetActive(on);
    } else {
        Log::Info(std::string("QualityManager on '") + name() + "': no " + field + " to " + (on ? "show" : "hide"));
    }
}

void QualityManager::SetLowQuality() {
    Log::Info("low Quality");
    engine::QualitySettings::SetQualityLevel(0, true);
    Show(BlobShadow, true, "BlobShadow");
    for (const auto& o : Objects) Show(o, false, "entry of Objects");
    Show(HD_Items, false, "HD_Items");
    Show(SD_Items, true, "SD_Items");
}

void QualityManager::SetHighQuality() {
    Log::Info("High Quality");
    engine::QualitySettings::SetQualityLevel(1, true);
    for (const auto& o : Objects) Show(o, true, "entry of Objects");
    Show(HD_Items, true, "HD_Items");
    Show(SD_Items, false, "SD_Items");
}

void QualityManager::ReloadScene() {
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name());
}

}  // namespace Velomark
