/*
 * Checks the saved player record: its exact JSON text, how stored text is read back, which text is
 * refused, and what buying, saving and logging out do to it. Tests use either the shared record
 * from GameData::data(), which is filled from the preference store, or a local Data built with the
 * Blank tag and fed through Load. Where a new start matters, the store is written first and
 * Restart is called after, so the next access has to read the store again. A recording cloud shows
 * what Save pushes and in which order.
 */
#include <vector>

#include "core/cloud_save.h"
#include "core_fixture.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;

namespace {

// Compared as one whole string, so key order, the absence of spaces and the number format (0 for
// whole numbers, 0.0 for floats) are all part of the rule. It holds four vehicles, two characters
// with four skins each, and two environments with six tracks each.
const char* kFreshRecord =
    "{\"score\":0,\"coins\":1200,\"vehicles\":["
    "{\"isUnlocked\":0,\"upgraded\":0,\"acceleration\":{\"val\":0.0,\"nextVal\":0.0},"
    "\"speed\":{\"val\":0.0,\"nextVal\":0.0},\"handling\":{\"val\":0.0,\"nextVal\":0.0}},"
    "{\"isUnlocked\":0,\"upgraded\":0,\"acceleration\":{\"val\":0.0,\"nextVal\":0.0},"
    "\"speed\":{\"val\":0.0,\"nextVal\":0.0},\"handling\":{\"val\":0.0,\"nextVal\":0.0}},"
    "{\"isUnlocked\":0,\"upgraded\":0,\"acceleration\":{\"val\":0.0,\"nextVal\":0.0},"
    "\"speed\":{\"val\":0.0,\"nextVal\":0.0},\"handling\":{\"val\":0.0,\"nextVal\":0.0}},"
    "{\"isUnlocked\":0,\"upgraded\":0,\"acceleration\":{\"val\":0.0,\"nextVal\":0.0},"
    "\"speed\":{\"val\":0.0,\"nextVal\":0.0},\"handling\":{\"val\":0.0,\"nextVal\":0.0}}],"
    "\"characters\":[{\"skinsLocked\":[0,0,0,0]},{\"skinsLocked\":[0,0,0,0]}],"
    "\"environments\":["
    "{\"isUnlocked\":0,\"tracks\":[{\"isUnlocked\":0},{\"isUnlocked\":0},{\"isUnlocked\":0},"
    "{\"isUnlocked\":0},{\"isUnlocked\":0},{\"isUnlocked\":0}]},"
    "{\"isUnlocked\":0,\"tracks\":[{\"isUnlocked\":0},{\"isUnlocked\":0},{\"isUnlocked\":0},"
    "{\"isUnlocked\":0},{\"isUnlocked\":0},{\"isUnlocked\":0}]}],"
    "\"trapButton\":0,\"trapOil\":0,\"trapBomb\":0,\"trapIce\":0}";

class RecordingCloud : public CloudSave {
public:
    // Both overrides append to one list, so a test can check the order between the two kinds of
    // push.
    std::vector<std::string> calls;
    void SetPlayerStatistics(int score) override { calls.push_back("score=" + std::to_string(score)); }
    // Eleven characters are just enough for {"score":9, with its comma; a score of two digits
    // would lose the comma.
    void PushData(const std::string& json) override { calls.push_back("data=" + json.substr(0, 11)); }
};

using GameDataTest = CoreTest;

TEST_F(GameDataTest, FirstRunRecordHasItsDefaultsInTheExactStoredForm) {
    GameData::Data& d = GameData::data();
    EXPECT_EQ(d.coins, 1200);
    EXPECT_EQ(d.ToJson(), kFreshRecord);
    d.Save();
    EXPECT_EQ(Prefs::GetString("data"), kFreshRecord);
    EXPECT_EQ(GameData::controlsType, 2);
    EXPECT_TRUE(GameData::isSound);
    EXPECT_TRUE(GameData::isMusic);
    EXPECT_FLOAT_EQ(GameData::steeringSensitivity, 2.0f);
}

TEST_F(GameDataTest, RecordRoundTripsThroughItsText) {
    GameData::Data& d = GameData::data();
    d.score = 4321;
    d.coins = 77;
    d.vehicles[2].isUnlocked = 1;
    d.vehicles[2].upgraded = 3;
    // 0.35 has no exact binary form, so the text comparison below also checks that the parsed
    // value is written with the same digits again.
    d.vehicles[2].speed = {0.35f, 0.5f};
    // This and the next line fill the last slot of the last element, so a loop that stops one
    // short would lose them.
    d.characters[1].skinsLocked[3] = 1;
    d.environments[1].tracks[5].isUnlocked = 1;
    d.trapIce = 2;
    const std::string text = d.ToJson();
    // The copy is a separate object, so the changed values can reach it only through the text.
    GameData::Data copy{GameData::Data::Blank{}};
    copy.Load(text);
    EXPECT_EQ(copy.ToJson(), text);
    EXPECT_FLOAT_EQ(copy.vehicles[2].speed.nextVal, 0.5f);
}

TEST_F(GameDataTest, StoredRecordIsReadBackAtStartWithTheCoinDefaultOnlyForZero) {
    struct Case {
        const char* stored;
        int coins;
    };
    // A stored 0 turns into 1200 while 5 stays 5, and a number in quotes is accepted for coins.
    // Text that is cut off leaves the default in place.
    for (const Case& c : {Case{"{\"coins\":0}", 1200}, Case{"{\"coins\":5}", 5}, Case{"{\"coins\":\"300\"}", 300},
                          Case{"", 1200}, Case{"{", 1200}}) {
        Prefs::SetString("data", c.stored);
        Restart();
        EXPECT_EQ(GameData::data().coins, c.coins) << c.stored;
    }
}

TEST_F(GameDataTest, SoundAndMusicSwitchesSurviveARestart) {
    GameData::isSound = false;
    GameData::isMusic = false;
    GameData::controlsType = 1;
    GameData::SaveSettings();
    Restart();
    // Restart has reset the statics, so they are loaded from the store again before the switches
    // are read.
    GameData::EnsureInitialized();
    EXPECT_FALSE(GameData::isSound);
    EXPECT_FALSE(GameData::isMusic);
    EXPECT_EQ(GameData::controlsType, 1);
}

TEST_F(GameDataTest, ExtraArrayElementsAreIgnoredAndMissingOnesKeepTheirValues) {
    GameData::Data d{GameData::Data::Blank{}};
    // Neither 9 nor 4 appears in the text below, so finding them afterwards shows that Load merges
    // into the record instead of clearing it.
    d.vehicles[3].upgraded = 9;
    d.trapOil = 4;
    // Five vehicles are given for four slots, and the fifth is dropped. The first four leave out
    // "upgraded", and only one of two characters is present, with one of its four skins.
    d.Load(
        "{\"vehicles\":[{\"isUnlocked\":1},{\"isUnlocked\":1},{\"isUnlocked\":1},{\"isUnlocked\":1},"
        "{\"isUnlocked\":1,\"upgraded\":7}],\"characters\":[{\"skinsLocked\":[1]}]}");
    for (const auto& v : d.vehicles) EXPECT_EQ(v.isUnlocked, 1);
    EXPECT_EQ(d.vehicles[3].upgraded, 9);
    EXPECT_EQ(d.trapOil, 4);
    EXPECT_EQ(d.characters[0].skinsLocked[0], 1);
    EXPECT_EQ(d.characters[0].skinsLocked[1], 0);
}

TEST_F(GameDataTest, BadStoredTextIsLoggedAndChangesNothing) {
    // Well-formed JSON with a valid coin count, but more than 100,000 characters long; Load has to
    // refuse it like the others.
    const std::string huge = "{\"coins\":5,\"pad\":\"" + std::string(100000, 'x') + "\"}";
    // Loading is all or nothing. The case with coins 7 has a good value ahead of a bad one deep in
    // a track, and coins must still read 42 afterwards. A quoted number is refused for a skin,
    // although coins accept one.
    for (const std::string& bad : std::vector<std::string>{
             "not json at all",
             "[1,2,3]",
             "{\"coins\":\"abc\"}",
             "{\"coins\":{\"a\":1}}",
             "{\"score\":1.5}",
             "{\"coins\":99999999999}",
             "{\"coins\":true}",
             "{\"vehicles\":[1,2]}",
             "{\"vehicles\":[{\"speed\":{\"val\":\"fast\"}}]}",
             "{\"characters\":[{\"skinsLocked\":[\"1\",0,0,0]}]}",
             "{\"coins\":7,\"environments\":[{\"tracks\":[{\"isUnlocked\":\"x\"}]}]}",
             huge,
         }) {
        GameData::Data d{GameData::Data::Blank{}};
        // 42 and 11 differ from the defaults, so a failed load that reset the record would show up
        // as well.
        d.coins = 42;
        d.score = 11;
        const std::string before = d.ToJson();
        LogCapture log;
        d.Load(bad);
        EXPECT_EQ(d.ToJson(), before) << bad.substr(0, 60);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << bad.substr(0, 60);
    }
}

TEST_F(GameDataTest, BuyAcceptsAnEqualBalance) {
    GameData::Data d{GameData::Data::Blank{}};
    d.coins = 50;
    EXPECT_TRUE(d.Buy(50));
    // 50 - 50 leaves 0, so the whole balance may be spent. One coin less refuses the purchase and
    // takes nothing.
    EXPECT_EQ(d.coins, 0);
    d.coins = 49;
    EXPECT_FALSE(d.Buy(50));
    EXPECT_EQ(d.coins, 49);
}

TEST_F(GameDataTest, LogoutStartsAFreshRecordWithTheFirstBuggyOwnedAndSavesNothing) {
    GameData::data().coins = 3;
    GameData::data().vehicles[2].isUnlocked = 1;
    GameData::data().Save();
    GameData::data().Logout();
    // The saved 3 coins and the unlocked vehicle 2 do not carry over. Vehicle 0 starts unlocked
    // here, whereas the first-run record has it at 0.
    EXPECT_EQ(GameData::data().coins, 1200);
    EXPECT_EQ(GameData::data().vehicles[0].isUnlocked, 1);
    EXPECT_EQ(GameData::data().vehicles[2].isUnlocked, 0);
    EXPECT_EQ(Prefs::GetString("data", "absent"), "");
}

TEST_F(GameDataTest, SaveFlushesToDiskAndThenPushesScoreAndRecord) {
    RecordingCloud cloud;
    GameData::data().score = 9;
    GameData::data().Save();  // signed out: nothing is pushed
    CloudSave::Register(&cloud);
    GameData::data().Save();
    // The cloud is a local object registered by pointer, so it is taken out before it goes out of
    // scope.
    CloudSave::Unregister(&cloud);
    // Exactly two entries: the first Save ran before registration and added none, and the second
    // pushed the score ahead of the record.
    EXPECT_EQ(cloud.calls, (std::vector<std::string>{"score=9", "data={\"score\":9,"}));
    Restart();
    EXPECT_EQ(GameData::data().score, 9);
}

}  // namespace
