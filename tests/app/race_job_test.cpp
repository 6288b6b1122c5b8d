// The race job in process: a track layout the reader refuses ends the job at once with status 2
// and the reason, and a restart of the race keeps what the job was asked to race with.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "app/buggy/options.h"
#include "app/buggy/race_job.h"
#include "cars/autopilot.h"
#include "cars/controls.h"
#include "cars/player_manager.h"
#include "content/scenes/race_tracks.h"
#include "content/scenes/scene_list.h"
#include "content/tracks/track_layout.h"
#include "core/game_data.h"
#include "core/reward_properties.h"
#include "core/shared_state.h"
#include "platform/core/testing/world.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"
#include "race/race_manager.h"
#include "race/race_seams.h"
#include "race/track_setup.h"

namespace {

using namespace engine;

void ResetStatics() {
    Prefs::ResetForTests();
    GameData::ResetForTests();
    Constants::ResetForTests();
    GlobalVariables::ResetForTests();
    RewardProperties::ResetForTests();
    Velomark::Race_Manager::ResetForTests();
    Velomark::LocalPlayerCar::ResetForTests();
    Velomark::OnlineRaceLink::ResetForTests();
    FramePacing::ResetForTests();
    Controls::ResetForTests();
    PlayerManagerScript::ResetForTests();
    Physics::ResetForTests();
    core::ClearSelectedRace();
}

class RaceJob : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStatics();
        trackDir_ = content::tracks::TrackDataDir();
        // Past the first-race tutorial, so the race starts by itself.
        Prefs::SetInt(GameData::TUTORIALKEY, 0);
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() / ("buggy-race-job-" + std::to_string(rd()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        content::tracks::SetTrackDataDir(trackDir_);
        ResetStatics();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    app::RaceRequest Request(const char* race, std::optional<int> buggy, std::optional<int> laps, bool autopilot) {
        std::string why;
        std::optional<app::RaceRequest> request = app::ParseRaceRequest(race, buggy, laps, autopilot, &why);
        EXPECT_TRUE(request) << why;
        return request.value_or(app::RaceRequest{});
    }
    std::filesystem::path trackDir_;
    std::filesystem::path dir_;
};

// The layout of forest:1 as a device that never ends, a FIFO with no writer, and a directory:
// the job reads none of them, waits on none, and names what it met.
TEST_F(RaceJob, ARefusedLayoutEndsTheJobAtOnceWithTheReason) {
    struct Case {
        const char* what;
        const char* error;
    };
    for (const Case& c : {Case{"device", "is not a regular file"}, Case{"fifo", "is not a regular file"},
                          Case{"directory", "is a directory"}}) {
        SCOPED_TRACE(c.what);
        ResetStatics();
        Prefs::SetInt(GameData::TUTORIALKEY, 0);
        const std::filesystem::path tracks = dir_ / c.what;
        std::filesystem::create_directories(tracks);
        const std::filesystem::path layout = tracks / "forest_1.json";
        const std::string what = c.what;
        if (what == "device") std::filesystem::create_symlink("/dev/zero", layout);
        if (what == "fifo") {
            ASSERT_EQ(::mkfifo(layout.c_str(), 0600), 0);
        }
        if (what == "directory") std::filesystem::create_directories(layout);
        content::tracks::SetTrackDataDir(tracks);

        engine::testing::World world;
        content::RegisterContent(world.runtime());
        ::testing::internal::CaptureStderr();
        const int code = app::RunRaceJob(world.runtime(), Request("forest:1", std::nullopt, 1, true), 1.0f / 60.0f);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, app::kExitRefused);
        EXPECT_NE(err.find("buggy: the track of forest:1 was refused: " + layout.string() + ": " + c.error), std::string::npos)
            << err;
        EXPECT_EQ(world.runtime().clock.frame, 0) << "no frame was run";
        EXPECT_EQ(FindObjectOfType<Velomark::Race_Manager>(true), nullptr) << "no race scene was loaded";
    }
}

// The pause screen's Restart reloads the race scene: the new race has the job's laps, its buggy
// and the autopilot in the player's seat again.
TEST_F(RaceJob, ARestartKeepsTheLapsTheBuggyAndTheAutopilot) {
    engine::testing::World world(0.02f);
    content::RegisterContent(world.runtime());
    ASSERT_EQ(app::StartRace(world.runtime(), Request("forest:2", 2, 1, true)), app::kExitDone);
    auto check = [&](const char* when) -> const Velomark::Race_Manager* {
        SCOPED_TRACE(when);
        const Velomark::Race_Manager* manager = FindObjectOfType<Velomark::Race_Manager>();
        EXPECT_NE(manager, nullptr);
        if (!manager) return nullptr;
        EXPECT_EQ(manager->RaceLaps, 1);
        EXPECT_GT(manager->playerBuggies.size(), 2u);
        if (manager->playerBuggies.size() > 2) {
            EXPECT_EQ(manager->HumanRacerPrefab.path, manager->playerBuggies[2].path);
        }
        EXPECT_EQ(FindObjectsOfType<cars::Autopilot>().size(), 1u);
        return manager;
    };
    // Past the loading cover, which keeps the pause button from being pressed.
    world.RunFor(10.0f);
    const Velomark::Race_Manager* first = check("first race");
    ASSERT_TRUE(UI::Click("RaceScenePart(Clone)/GlobalCarManager/RaceHud/PauseButton"));
    world.Step();
    ASSERT_TRUE(UI::Click("RaceScenePart(Clone)/GlobalCarManager/RaceScreens/PauseScreen/SinglePlayerPause/Restart"));
    world.RunFor(1.0f);
    const Velomark::Race_Manager* second = check("after the restart");
    EXPECT_NE(second, first);
}

}  // namespace
