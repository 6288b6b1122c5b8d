#pragma once
// The race's weather, picked at random from the scene's list when the race scene starts: the
// sky, the fog (on by day, off at night) and, once the race camera exists, the weather effect riding in front of it
// (rain, snow or a dust storm; the sun needs none). It also says whether it is day, which the
// player's car reads to switch its head lamps on at night.
#include <memory>
#include <vector>

#include "cars/car_seams.h"
#include "platform/core/engine.h"
#include "platform/math/math.h"
#include "platform/render/material.h"

namespace Velomark {

class WeatherManager : public engine::Behaviour, public cars::IWeather {
public:
    enum class WeatherType { Rain = 0, Snow = 1, DustStorm = 2, Sunny = 3 };

    struct Weather {
        WeatherType weatherType = WeatherType::Sunny;
        engine::Color fogColor = engine::Color::white();
        std::shared_ptr<engine::Material> skybox;
        engine::Template effectPrefab;
    };

    std::vector<Weather> weather;
    bool isDay = true;
    engine::Ref<engine::GameObject> cam;
    // The chosen entry; -1 while none is chosen (an empty list picks none).
    int i = -1;

    static constexpr float kFogDensity = 0.008f;
    static engine::Vector3 EffectPosition(WeatherType type);

    bool IsNight() const override { return !isDay; }
    // The chosen entry, or null.
    const Weather* chosen() const;
    // The effect made in front of the camera, once it is there.
    engine::GameObject* effect() const { return effect_.Get(); }

    void Start() override;
    void Update() override;

private:
    void DressCamera(engine::GameObject& camera);

    engine::Ref<engine::GameObject> effect_;
    bool done_ = false;
};

const char* WeatherTypeName(WeatherManager::WeatherType type);

}  // namespace Velomark
