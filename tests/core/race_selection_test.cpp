// The race catalogue as data, its reader's errors, and a race selection made for one run: what it
// writes for the race scene, and that it never reaches the store.
#include <filesystem>
#include <fstream>

#include "core/race_catalogue.h"
#include "core/race_selection.h"
#include "core_fixture.h"

using namespace engine;
using core::CatalogueError;
using core::RaceCatalogue;
using core::RaceSelection;

namespace {

using RaceSelectionTest = CoreTest;

TEST_F(RaceSelectionTest, TheGamesCatalogueRoutesEveryTrackToItsSceneLayoutAndLight) {
    struct Case {
        int environment, track;
        const char* scene;
        const char* layout;
        bool day;
        // An index into the scene's own list of layouts, counted from 0. Forest track 5 runs at
        // night on forest_2, so its entry is 1 although its track number is 5.
        int entry;  // the scene's track template it builds
    };
    const Case cases[] = {
        {core::kForest, 1, "ForestBeachEnv", "forest_1", true, 0},
        {core::kForest, 3, "ForestBeachEnvTrack3", "forest_3", true, 2},
        {core::kForest, 5, "ForestBeachEnvNightNew", "forest_2", false, 1},
        {core::kDesert, 2, "desert_01", "desert_2", true, 1},
        {core::kDesert, 4, "desert_02night", "desert_1", false, 0},
        {core::kDesert, 6, "desert_02night", "desert_3", false, 2},
    };
    const RaceCatalogue& catalogue = RaceCatalogue::Game();
    // Two environments of six tracks each.
    EXPECT_EQ(catalogue.races().size(), 12u);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(core::EnvironmentName(c.environment)) + ":" + std::to_string(c.track));
        const core::CatalogueRace* race = catalogue.Find(c.environment, c.track);
        ASSERT_NE(race, nullptr);
        EXPECT_EQ(race->scene, c.scene);
        EXPECT_EQ(race->layout, c.layout);
        EXPECT_EQ(race->day, c.day);
        // Find takes the track number from 1, while TrackEntry takes it from 0, hence the
        // subtraction.
        const int entry = catalogue.TrackEntry(c.environment, c.track - 1);
        EXPECT_EQ(entry, c.entry);
        EXPECT_EQ(catalogue.SceneTrackLayouts(c.scene)[size_t(entry)], c.layout);
    }
    // A scene of one track builds it whatever the track number says.
    for (const std::string& l : catalogue.SceneTrackLayouts("ForestBeachEnvTrack2")) EXPECT_EQ(l, "forest_2");
    // Counted from 0, the valid tracks are 0 to 5, so 6 and -1 are the nearest values outside on
    // either side.
    EXPECT_EQ(catalogue.TrackEntry(core::kForest, 6), -1);
    EXPECT_EQ(catalogue.TrackEntry(core::kDesert, -1), -1);
    EXPECT_FALSE(catalogue.IsRaceScene("MainMenuScene"));
}

// Builds the JSON of one race. The extra text goes in just before the closing brace, so it must
// bring its own leading comma, and nothing is escaped, so the arguments must not contain quotes or
// backslashes.
std::string Race(const std::string& env, int track, const std::string& scene, const std::string& layout, bool day,
                 const std::string& extra = "") {
    return "{\"environment\":\"" + env + "\",\"track\":" + std::to_string(track) + ",\"scene\":\"" + scene +
           "\",\"layout\":\"" + layout + "\",\"day\":" + (day ? "true" : "false") + extra + "}";
}

// Joins the races with commas and wraps them as a whole catalogue; the comma is skipped before the
// first, so an empty list still gives valid JSON.
std::string Catalogue(const std::vector<std::string>& races) {
    std::string text = "{\"races\":[";
    for (size_t i = 0; i < races.size(); ++i) text += (i ? "," : "") + races[i];
    return text + "]}";
}

TEST_F(RaceSelectionTest, ABadCatalogueIsRefusedNamingTheFileAndTheField) {
    // A valid race to put first. It gives the rules that compare races something to clash with,
    // and it shows that the error points at the second entry, races[1], and not at the start of
    // the list.
    const std::string day1 = Race("forest", 1, "Day", "forest_1", true);
    struct Case {
        const char* what;
        std::string text;
        // The path to the fault, with list positions counted from 0. It is empty when the text
        // cannot be parsed at all, and it stops at the entry, as in races[1], when the race as a
        // whole is at fault.
        const char* field;
        const char* says;
    };
    const Case cases[] = {
        {"not JSON", "{\"races\": [", "", "is not valid JSON"},
        {"no list", "{}", "races", "is missing"},
        {"unknown field", Catalogue({Race("forest", 1, "Day", "forest_1", true, ",\"laps\":3")}), "races[0].laps",
         "is not a known field"},
        {"unknown environment", Catalogue({Race("moon", 1, "Day", "forest_1", true)}), "races[0].environment",
         "must be \"forest\" or \"desert\""},
        {"track out of range", Catalogue({day1, Race("forest", 7, "Day", "forest_1", true)}), "races[1].track",
         "must be from 1 to 6"},
        {"day as text", "{\"races\":[{\"environment\":\"forest\",\"track\":1,\"scene\":\"Day\",\"layout\":\"f\",\"day\":\"yes\"}]}",
         "races[0].day", "must be true or false"},
        {"empty scene", Catalogue({Race("forest", 1, "", "forest_1", true)}), "races[0].scene", "must not be empty"},
        {"layout leaves the folder", Catalogue({Race("forest", 1, "Day", "../forest_1", true)}), "races[0].layout",
         "must be a plain track name"},
        {"a race twice", Catalogue({day1, Race("forest", 1, "Other", "forest_1", true)}), "races[1]", "is listed twice"},
        {"a scene by day and at night", Catalogue({day1, Race("forest", 4, "Day", "forest_1", false)}),
         "races[1].scene", "holds one environment by day or at night"},
        {"a night race of no day track", Catalogue({day1, Race("forest", 4, "Night", "forest_9", false)}),
         "races[1].layout", "is run by no day race of the forest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh error for each case, so a message left by the previous one cannot satisfy the
        // checks.
        CatalogueError error;
        EXPECT_FALSE(RaceCatalogue::Parse(c.text, "races.json", &error));
        EXPECT_EQ(error.file, "races.json");
        EXPECT_EQ(error.field, c.field);
        EXPECT_NE(error.message.find(c.says), std::string::npos) << error.ToString();
    }
    CatalogueError error;
    // The same night race that was refused with forest_9 passes with forest_1, because day1 runs
    // that layout by day.
    EXPECT_TRUE(RaceCatalogue::Parse(Catalogue({day1, Race("forest", 4, "Night", "forest_1", false)}), "races.json", &error))
        << error.ToString();
}

// A game whose catalogue does not load says which file and field, and has no race to select.
TEST_F(RaceSelectionTest, AGameWithoutACatalogueLogsItAndRefusesEveryRace) {
    const std::filesystem::path file = dir_ / "catalogue.json";
    // The race is sound apart from the unknown field, yet the whole catalogue is refused: nothing
    // is loaded in part.
    std::ofstream(file) << Catalogue({Race("forest", 1, "ForestBeachEnv", "forest_1", true, ",\"music\":1")});
    // The file path is static and outlives the test, so it is kept here and put back at the end,
    // where the count of 12 confirms that the game's catalogue is read again.
    const std::filesystem::path game = RaceCatalogue::GameFile();
    RaceCatalogue::SetGameFile(file);
    LogCapture log;
    EXPECT_TRUE(RaceCatalogue::Game().races().empty());
    EXPECT_TRUE(log.Has(LogLevel::Error, "Race catalogue: " + file.string() +
                                             ": field 'races[0].music' is not a known field; the game has no races"));
    // A default selection is valid against the game's own catalogue, so the null here comes from
    // the empty catalogue and not from the choice.
    EXPECT_EQ(core::SelectRace(RaceSelection{}), nullptr);
    EXPECT_EQ(core::SelectedRace(), nullptr);
    RaceCatalogue::SetGameFile(game);
    EXPECT_EQ(RaceCatalogue::Game().races().size(), 12u);
}

TEST_F(RaceSelectionTest, RaceKeysAndChoicesAreCheckedWithAOneLineReason) {
    struct Case {
        const char* key;
        int environment, track;  // track 0: refused
    };
    // The refused keys cover an unknown environment, a track on either side of 1 to 6, a missing
    // track, and forest:12, which must not be read as track 1 with a digit left over.
    for (const Case& c : {Case{"forest:1", core::kForest, 1}, Case{"desert:6", core::kDesert, 6}, Case{"moon:1", 0, 0},
                          Case{"forest:7", 0, 0}, Case{"desert:0", 0, 0}, Case{"forest", 0, 0}, Case{"forest:12", 0, 0}}) {
        SCOPED_TRACE(c.key);
        std::string why;
        const std::optional<RaceSelection> s = core::ParseRaceKey(c.key, &why);
        if (c.track == 0) {
            EXPECT_FALSE(s);
            EXPECT_FALSE(why.empty());
            EXPECT_EQ(why.find('\n'), std::string::npos);
            continue;
        }
        ASSERT_TRUE(s) << why;
        EXPECT_EQ(s->environment, c.environment);
        EXPECT_EQ(s->track, c.track);
        // Key() has to give back the text that was parsed, so a key can be written out and read in
        // again.
        EXPECT_EQ(s->Key(), c.key);
    }
    RaceSelection s;
    std::string why;
    EXPECT_TRUE(core::CheckSelection(s, RaceCatalogue::Game(), &why)) << why;
    s.buggy = 4;
    EXPECT_FALSE(core::CheckSelection(s, RaceCatalogue::Game(), &why));
    EXPECT_EQ(why, "buggy 4 is outside 0-3");
    // Back to the highest buggy allowed, so that the lap count is the one thing left to refuse.
    s.buggy = 3;
    s.laps = 0;
    EXPECT_FALSE(core::CheckSelection(s, RaceCatalogue::Game(), &why));
    EXPECT_EQ(why, "laps must be at least 1");
}

// The menu's choices for the race scene, and a buggy and track that hold for this run only: the
// store keeps what the player last chose, through the saves a race makes and a restart.
TEST_F(RaceSelectionTest, ASelectedRaceSetsTheRunsChoicesAndNeverTheStoredOnes) {
    engine::testing::World world;
    RewardProperties& rewards = RewardProperties::Instance();
    // The stored choices differ from the ones selected below, buggy 1 against 2 and forest track 2
    // against 5, so a run choice that leaked into the store would show.
    rewards.SetBuggySelected(1);
    rewards.SetTrackSelected(2);
    rewards.SetDesertTrackSelected(3);

    RaceSelection s;
    s.environment = core::kForest;
    s.track = 5;
    s.buggy = 2;
    s.laps = 1;
    const core::CatalogueRace* race = core::SelectRace(s);
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->scene, "ForestBeachEnvNightNew");
    EXPECT_EQ(GameData::selectedEnvironment, 0);
    // The race scene counts tracks from 0, so track 5 becomes 4; the day flag comes from the
    // catalogue, which runs that track at night.
    EXPECT_EQ(GameData::trackNo, 4);
    EXPECT_FALSE(GameData::isDay);
    EXPECT_TRUE(GlobalVariables::FORREST_SCENE_SELECTED);
    EXPECT_FALSE(GlobalVariables::DESERT_SCENE_SELECTED);
    ASSERT_NE(core::SelectedRace(), nullptr);
    EXPECT_EQ(core::SelectedRace()->laps, 1);

    EXPECT_EQ(rewards.GetBuggySelected(), 2);
    EXPECT_EQ(rewards.GetTrackSelected(), 5);
    // The run's choice names a forest track, so the desert getter still answers with the stored 3.
    EXPECT_EQ(rewards.GetDesertTrackSelected(), 3);
    GameData::data().Save();  // as the finish does, flushing the store
    // Read straight from the store, because the getters answer with the run's choice while one is
    // held.
    EXPECT_EQ(Prefs::GetInt(RewardProperties::BuggiesSelected), 1);
    EXPECT_EQ(Prefs::GetInt(RewardProperties::SelectedTrack), 2);
    Restart();
    // With the run's choice dropped, the same getters fall back to the stored 1 and 2, which also
    // shows that they survived the restart.
    RewardProperties::ForgetRunChoices();  // a new run
    EXPECT_EQ(rewards.GetBuggySelected(), 1);
    EXPECT_EQ(rewards.GetTrackSelected(), 2);

    // The game's own flow choosing replaces the run's choice, and that one is stored.
    RewardProperties::ChooseForThisRun(3, core::kDesert, 6);
    EXPECT_EQ(rewards.GetBuggySelected(), 3);
    // A setter has to end the run's choice as well as store its value. If it only stored, the
    // getter would go on answering 3 after the player had picked 0.
    rewards.SetBuggySelected(0);
    rewards.SetDesertTrackSelected(4);
    EXPECT_EQ(rewards.GetBuggySelected(), 0);
    EXPECT_EQ(rewards.GetDesertTrackSelected(), 4);
    EXPECT_EQ(Prefs::GetInt(RewardProperties::BuggiesSelected), 0);
}

}  // namespace
