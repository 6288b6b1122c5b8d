#pragma once
// Shared set-up of the HUD, race audio and pause screen tests: clean statics and a race on the
// fixture track with the HUD built by the scene builder's function.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/sound.h"
#include "platform/input/input.h"
#include "race/hud/hud_companions.h"
#include "race/hud/hud_popups.h"
#include "race/hud/hud_script.h"
#include "race/hud/pause_screen.h"
#include "race/hud/race_audio.h"
#include "race/hud/race_hud_builder.h"
#include "race/hud/race_ui.h"
#include "tests/race/race_fixture.h"

namespace hudtest {

using namespace engine;
using namespace Velomark;
using namespace Velomark::testing;

class HudTest : public racetest::RaceTest {
protected:
    void SetUp() override {
        racetest::RaceTest::SetUp();
        ResetHudStatics();
    }
    void TearDown() override {
        ResetHudStatics();
        racetest::RaceTest::TearDown();
    }
    static void ResetHudStatics() {
        RaceExitsLink::ResetForTests();
        GameManager::ResetForTests();
        SoundManager::ResetForTests();
    }

    // A race of five kinematic cars (the player at slot 3) with the HUD built into it; the
    // player is the slowest.
    Race_Manager& LoadHudRace(engine::testing::World& world, RaceHud& hud, RaceHudOptions options = {},
                              int countdownFrom = 5) {
        const char* paths[] = {"car/ai0", "car/ai1", "car/ai2", "car/ai3"};
        const float speeds[] = {20.0f, 29.0f, 23.0f, 26.0f};
        for (int i = 0; i < 4; ++i) world.AddTemplate(paths[i], StandInCar({speeds[i], "AI", paths[i]}));
        world.AddTemplate("car/player", StandInCar({16.0f, "Player", "car/player"}));
        TestTrackOptions track;
        track.spawnPoints = 5;
        TestRaceOptions race;
        race.ui = false;
        return LoadRace(
            world,
            [&hud, options, countdownFrom](Race_Manager& rm, TestTrack&) {
                rm.RaceLaps = 3;
                rm.RacePlayers = 5;
                rm.PlayerSpawnPosition = 3;
                rm.TimerCountdownFrom = countdownFrom;
                rm.DistancePointDensity = 40.0f;
                rm.StopRaceOnPlayerFinish = true;
                rm.AiSpawnOrder = eAISpawnOrder::Order;
                rm.AiNamingMode = eAINamingMode::FromRacerRegister;
                rm.AIRacerPrefab = {Template{"car/ai0"}, Template{"car/ai1"}, Template{"car/ai2"}, Template{"car/ai3"}};
                rm.HumanRacerPrefab = Template{"car/player"};
                GameObject& presentation = GameObject::Create("RacePresentation");
                hud = BuildRaceHud(rm.gameObject(), presentation, options);
            },
            track, race);
    }
};

// A record as a car's register would fill it.
inline std::shared_ptr<Racer_Detail> Racer(const std::string& id, float remaining, bool isPlayer = false) {
    auto r = racetest::Record(id, remaining);
    r->SetIsPlayer(isPlayer);
    r->SetRacerLap(1.0);
    return r;
}

inline std::string TextOf(const Ref<Text>& text) { return text ? text->text : "<no text>"; }

}  // namespace hudtest
