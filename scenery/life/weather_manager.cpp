/*
 * Picks one entry in Start, applies its sky and fog through the global RenderSettings, then waits
 * in Update for the camera before hanging the effect on it. The two halves share the index i,
 * which chosen() checks against the list, and done_, which ends the wait.
 */
#include "scenery/life/weather_manager.h"

#include "platform/render/render_settings.h"
#include "scenery/life/scenery_random.h"

namespace Velomark {

using engine::Log;
using engine::RenderSettings;

const char* WeatherTypeName(WeatherManager::WeatherType type) {
    switch (type) {
        case WeatherManager::WeatherType::Rain: return "rain";
        case WeatherManager::WeatherType::Snow: return "snow";
        case WeatherManager::WeatherType::DustStorm: return "dust storm";
        case WeatherManager::WeatherType::Sunny: return "clear sky";
    }
    return "?";
}

engine::Vector3 WeatherManager::EffectPosition(WeatherType type) {
    // Offsets in the camera's own space: 10 ahead, and 4 up for snow or 10 up for the others.
    return type == WeatherType::Snow ? engine::Vector3(0.0f, 4.0f, 10.0f) : engine::Vector3(0.0f, 10.0f, 10.0f);
}

const WeatherManager::Weather* WeatherManager::chosen() const {
    return i >= 0 && i < int(weather.size()) ? &weather[size_t(i)] : nullptr;
}

void WeatherManager::Start() {
    if (weather.empty()) {
        // Nothing to pick from: the scene keeps its own sky and fog.
        i = -1;
        // Stops Update from searching for a camera that would have nothing to show.
        done_ = true;
        Log::Warning("WeatherManager on '" + name() + "': the weather list is empty; no weather is picked");
        return;
    }
    i = SceneryRandom::Range(0, int(weather.size()));
    RenderSettings::fog = isDay;
    const Weather& w = weather[size_t(i)];
    RenderSettings::fogDensity = kFogDensity;
    // An entry without a skybox leaves the current one in place. Fog colour and density are
    // written at night too, although the fog itself is then off.
    if (w.skybox) RenderSettings::skybox = w.skybox;
    RenderSettings::fogColor = w.fogColor;
    Log::Info(std::string("Weather: ") + WeatherTypeName(w.weatherType) + (isDay ? " by day" : " at night"));
}

void WeatherManager::Update() {
    if (done_) return;
    // A camera already set in cam is used as it is; otherwise the search by name repeats each
    // frame until one turns up.
    if (!cam) cam = engine::GameObject::Find("_GameCamera");
    if (engine::GameObject* camera = cam.Get()) {
        // Only the first camera found is dressed; one that replaces it later gets no effect.
        done_ = true;
        DressCamera(*camera);
    }
}

void WeatherManager::DressCamera(engine::GameObject& camera) {
    const Weather* w = chosen();
    if (!w || w->weatherType == WeatherType::Sunny) return;
    if (w->effectPrefab) {
        if (engine::GameObject* made = engine::Instantiate(w->effectPrefab, &camera.transform())) {
            made->transform().SetLocalPosition(EffectPosition(w->weatherType));
            made->transform().SetLocalRotation(engine::Quaternion::identity());
            effect_ = made;
        }
    } else {
        Log::Warning(std::string("WeatherManager: the ") + WeatherTypeName(w->weatherType) +
                     " entry names no effect; the sky and fog change alone");
    }
    // Rain goes on to the drops on the lens, even when its entry had no effect to make.
    if (w->weatherType != WeatherType::Rain) return;
    const cars::IWaterCamera* lens = camera.GetInterface<cars::IWaterCamera>().Get();
    engine::GameObject* drops = lens ? lens->waterDrops() : nullptr;
    if (drops) {
        drops->SetActive(true);
    } else {
        Log::Warning("WeatherManager: camera '" + camera.name() + "' has no water drops to show in the rain");
    }
}

}  // namespace Velomark
