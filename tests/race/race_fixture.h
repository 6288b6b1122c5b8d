#pragma once
// Shared set-up of the race tests: clean statics, a world stepping the fixed physics step, and
// helpers to load a race scene on the fixture track.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/game_data.h"
#include "core/reward_properties.h"
#include "core/shared_state.h"
#include "platform/core/testing/world.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "race/race_manager.h"
#include "race/racer_register.h"
#include "race/stand_ins/race_stand_ins.h"
#include "race/testing/test_track.h"
#include "race/track_setup.h"

namespace racetest {

using namespace engine;
using namespace Velomark;
using namespace Velomark::testing;

inline void ResetRaceStatics() {
    Prefs::ResetForTests();
    GameData::ResetForTests();
    Constants::ResetForTests();
    GlobalVariables::ResetForTests();
    RewardProperties::ResetForTests();
    Race_Manager::ResetForTests();
    LocalPlayerCar::ResetForTests();
    OnlineRaceLink::ResetForTests();
    FramePacing::ResetForTests();
    RaceManagerStaticData::SelectedCar = {};
    Physics::ResetForTests();
}

class RaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRaceStatics();
        resourcesRoot_ = Resources::Root();
    }
    void TearDown() override {
        Resources::SetRoot(resourcesRoot_);
        ResetRaceStatics();
    }

    using Configure = std::function<void(Race_Manager&, TestTrack&)>;

    // Loads a scene with the fixture track and a race manager; `configure` runs while the scene
    // is built, before any creation hook, as a scene's own values would.
    Race_Manager& LoadRace(engine::testing::World& world, const Configure& configure = {},
                           const TestTrackOptions& trackOptions = {}, const TestRaceOptions& raceOptions = {}) {
        world.AddScene("Race", [=](Scene&) {
            TestTrack track = BuildTestTrack(trackOptions);
            Race_Manager& manager = BuildRaceManager(track, raceOptions);
            if (configure) configure(manager, track);
        });
        world.Load("Race");
        Race_Manager* manager = FindObjectOfType<Race_Manager>(true);
        EXPECT_NE(manager, nullptr);
        return *manager;
    }

    static StandInRaceUI* UI(Race_Manager& m) { return m.GetComponent<StandInRaceUI>(); }
    static StandInRaceCamera* Camera() {
        GameObject* camera = GameObject::Find("_GameCamera");
        return camera ? camera->GetComponent<StandInRaceCamera>() : nullptr;
    }

    std::filesystem::path resourcesRoot_;
};

// A record as a register would fill it.
inline std::shared_ptr<Racer_Detail> Record(const std::string& id, float distance, bool finished = false,
                                            bool destroyed = false, float standing = 0.0f) {
    auto r = std::make_shared<Racer_Detail>();
    r->SetID(id);
    r->SetRacerName("racer " + id);
    r->SetRacerDistance(distance);
    r->SetRacerFinished(finished);
    r->SetRacerDestroyed(destroyed);
    r->SetRacerStanding(standing);
    return r;
}

inline std::vector<std::string> Ids(const RacerList& list) {
    std::vector<std::string> ids;
    for (const auto& r : list) ids.push_back(r ? r->ID() : "-");
    return ids;
}

inline std::vector<float> Places(const RacerList& list) {
    std::vector<float> places;
    for (const auto& r : list) places.push_back(r ? r->RacerStanding() : -1.0f);
    return places;
}

}  // namespace racetest
