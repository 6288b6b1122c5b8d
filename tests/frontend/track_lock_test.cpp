// The track tiles: opened by the record's unlock flags when their screen opens, never locked by
// it, and a press on an open tile records the track for the race.
#include <gtest/gtest.h>

#include <string>

#include "frontend/track_lock.h"
#include "tests/frontend/menu_fixture.h"

namespace {

using namespace engine;
using Velomark::TrackSelectionLockController;

// Sets up one screen holding a hint panel that starts hidden, and makes tiles that stay switched
// off until a test opens them. GameData and Prefs are reached through static calls, so
// ResetStatics runs both before and after each test to keep the tests apart.
class TrackLocks : public ::testing::Test {
protected:
    void SetUp() override {
        menutest::ResetStatics();
        world_.AddScene("Empty", [](Scene&) {});
        world_.Load("Empty");
        hint_ = &GameObject::Create("Hint");
        hint_->SetActive(false);
        screen_ = &GameObject::Create("Screen");
        hint_->transform().SetParent(&screen_->transform());
    }
    void TearDown() override { menutest::ResetStatics(); }

    // A tile of a screen that is not open yet; opening it runs the unlock test.
    TrackSelectionLockController& Tile(int track, bool forest, bool startsLocked) {
        GameObject& o = GameObject::Create("Track" + std::to_string(track));
        o.transform().SetParent(&screen_->transform());
        // Switched off before the component is added, so that the track number, environment, lock
        // state and padlock are all in place by the first opening, which is when the unlock flag
        // is looked at.
        o.SetActive(false);
        auto& tile = o.AddComponent<TrackSelectionLockController>();
        tile.TrackNo = track;
        tile.IsForest = forest;
        // Exactly one environment is set on a tile: passing false for the forest makes it a desert
        // tile.
        tile.IsDesert = !forest;
        tile.IsLocked = startsLocked;
        GameObject& padlock = GameObject::Create("Lock");
        padlock.transform().SetParent(&o.transform());
        tile.LockImage = &padlock;
        // Every tile shares the one hint panel.
        tile.UnlockMessgaePanel = hint_;
        return tile;
    }

    engine::testing::World world_;
    GameObject* hint_ = nullptr;
    GameObject* screen_ = nullptr;
};

TEST_F(TrackLocks, TheRecordsFlagsOpenTilesOfTheirOwnEnvironmentOnly) {
    struct Case {
        const char* what;
        bool forest;
        int track;
        int forestFlag;
        int desertFlag;
        bool startsLocked;
        bool open;
    };
    // The locked rows include near misses. Desert 4 with only the forest's flag writes 1 to
    // environments[0].tracks[3] and 0 to environments[1].tracks[3], and the tile must stay shut.
    const Case cases[] = {
        {"forest 2 unlocked", true, 2, 1, 0, true, true},
        {"forest 2 locked", true, 2, 0, 1, true, false},
        {"desert 4 unlocked", false, 4, 0, 1, true, true},
        {"desert 4 with only the forest's flag", false, 4, 1, 0, true, false},
        {"the first track starts open with no flag", true, 1, 0, 0, false, true},
        {"a flag of 2 is not an unlock", true, 3, 2, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameData::Data& d = GameData::data();
        // Track numbers start at 1 and the array at 0, so track 4 is tracks[3]. Both environments
        // are written for each row.
        d.environments[0].tracks[size_t(c.track - 1)].isUnlocked = c.forestFlag;
        d.environments[1].tracks[size_t(c.track - 1)].isUnlocked = c.desertFlag;
        TrackSelectionLockController& tile = Tile(c.track, c.forest, c.startsLocked);
        tile.gameObject().SetActive(true);
        EXPECT_EQ(tile.IsLocked, !c.open);
        // A tile that starts open has no padlock to hide in the scene.
        if (c.startsLocked) {
            EXPECT_EQ(tile.LockImage->activeSelf(), !c.open);
        }
        // Taking the flag back does not lock an opened tile on the next opening.
        d.environments[0].tracks[size_t(c.track - 1)].isUnlocked = 0;
        d.environments[1].tracks[size_t(c.track - 1)].isUnlocked = 0;
        // Off and then on again, because only an opening can run the unlock test a second time.
        tile.gameObject().SetActive(false);
        tile.gameObject().SetActive(true);
        EXPECT_EQ(tile.IsLocked, !c.open);
    }
}

TEST_F(TrackLocks, PressingAnOpenDesertTileRecordsItsTrackAndLeavesTheForestSelection) {
    // A forest choice is stored first, so that an untouched value (2) can be told from one
    // overwritten by the desert press (4).
    Prefs::SetInt(RewardProperties::SelectedTrack, 2);
    GameData::data().environments[1].tracks[3].isUnlocked = 1;
    TrackSelectionLockController& tile = Tile(4, false, true);
    tile.gameObject().SetActive(true);
    tile.OnClickTrack();
    // The race's number counts from 0 and the stored selection from 1, so a press on track 4 gives
    // 3 here and 4 in the prefs.
    EXPECT_EQ(GameData::trackNo, 3);
    EXPECT_EQ(Prefs::GetInt(RewardProperties::SelectedTrackDesert), 4);
    EXPECT_EQ(Prefs::GetInt(RewardProperties::SelectedTrack), 2);
    EXPECT_FALSE(hint_->activeSelf());

    // No flag is set for this forest tile; it is open only because it starts unlocked.
    TrackSelectionLockController& forest = Tile(1, true, false);
    forest.gameObject().SetActive(true);
    forest.OnClickTrack();
    EXPECT_EQ(GameData::trackNo, 0);
    EXPECT_EQ(Prefs::GetInt(RewardProperties::SelectedTrack), 1);
}

TEST_F(TrackLocks, ALockedTileShowsTheHintAboveTheOtherTilesAndChangesNothing) {
    TrackSelectionLockController& locked = Tile(5, true, true);
    // A later sibling of the pressed tile. The children are now the hint at 0, track 5 at 1 and
    // track 6 at 2, so the hint has to move to 2 to lie above both.
    Tile(6, true, true);
    screen_->SetActive(true);
    for (Transform* t : screen_->transform().children()) t->gameObject().SetActive(true);
    // The loop above switched on every child, the hint included, so it is hidden again before the
    // press that must show it.
    hint_->SetActive(false);
    GameData::trackNo = 1;
    locked.OnClickTrack();
    EXPECT_TRUE(hint_->activeSelf());
    EXPECT_EQ(hint_->transform().GetSiblingIndex(), screen_->transform().childCount() - 1);
    EXPECT_EQ(GameData::trackNo, 1);
    EXPECT_FALSE(Prefs::HasKey(RewardProperties::SelectedTrack));
}

}  // namespace
