#pragma once
// The ambient life, weather and lights of a race scene, placed by one call from the race scene
// builder:
//
//   Scenery                 RaceScenery (places the rest once the track exists), QualityManager
//   WeatherManager          the race's weather, which the player's car reads for its head lamps
//
// Once the track is built, RaceScenery plans the track's life (life_plan.h) and makes it under
// "AmbientLife": birds, the start-line crowd, creatures, arrow panels, the night lights (on only
// at night), the head-lamp zones (on only by day) and a windmill; once the race camera is on it
// gets the per-layer draw distances.
#include "content/scenery/life_plan.h"
#include "content/tracks/track_layout.h"
#include "platform/core/engine.h"

namespace content::scenery {

engine::GameObject& PlaceRaceScenery(engine::Scene& scene, tracks::Environment environment, bool isDay);

class RaceScenery : public engine::Behaviour {
public:
    tracks::Environment environment = tracks::Environment::Island;
    bool isDay = true;

    void Start() override;
    void Update() override;

    // What was made, for tests and the quality chooser.
    engine::GameObject* life() const { return life_.Get(); }
    const LifePlan& plan() const { return plan_; }

private:
    void Build(const tracks::TrackGeometry& g, const LifePlacements& p);

    LifePlan plan_;
    CullDistances cull_;
    engine::Ref<engine::GameObject> life_;
    bool cameraDone_ = false;
};

}  // namespace content::scenery
