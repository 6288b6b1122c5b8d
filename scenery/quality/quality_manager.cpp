/*
 * Chooses a scene's low or high set-up once at start, and registers both setters and the scene
 * reload by name so that they can be called later. Each setter changes the quality level first and
 * then switches the scene's objects through Show.
 */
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
    // A slow processor settles the matter alone: 1200 MHz gets the low set-up whatever the
    // graphics memory.
    if (frequency < kMinHighFrequencyMHz) {
        SetLowQuality();
        return;
    }
    // At exactly 1400 MHz the low set-up is applied first and memory then decides. With 1024 MB
    // the high one follows, and BlobShadow stays shown because SetHighQuality does not touch it.
    if (frequency == kMinHighFrequencyMHz) SetLowQuality();
    if (memory <= kMaxLowGraphicsMemoryMB) {
        SetLowQuality();
    } else {
        SetHighQuality();
    }
}

// A null field marks an optional object, whose absence is passed over silently.
void QualityManager::Show(const engine::Ref<engine::GameObject>& object, bool on, const char* field) {
    if (engine::GameObject* o = object.Get()) {
        o->SetActive(on);
    } else if (field) {
        Log::Warning(std::string("QualityManager on '") + name() + "': " + field + " names no object; it is skipped");
    }
}

void QualityManager::SetLowQuality() {
    Log::Info("low Quality");
    // Level 0 is the low level and 1 the high one, so the project's quality levels must be listed
    // in that order.
    engine::QualitySettings::SetQualityLevel(0, true);
    Show(BlobShadow, true, nullptr);
    for (const auto& o : Objects) Show(o, false, "an entry of Objects");
    Show(HD_Items, false, nullptr);
    Show(SD_Items, true, nullptr);
}

void QualityManager::SetHighQuality() {
    Log::Info("High Quality");
    engine::QualitySettings::SetQualityLevel(1, true);
    for (const auto& o : Objects) Show(o, true, "an entry of Objects");
    Show(HD_Items, true, nullptr);
    Show(SD_Items, false, nullptr);
}

void QualityManager::ReloadScene() {
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name());
}

}  // namespace Velomark
