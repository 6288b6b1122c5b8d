/*
 * Checks how the player's record and settings are written to the preference store, read back,
 * repaired when damaged and pushed to a cloud. Most tests put a value under a key, call Restart
 * and then touch GameData, whose first use reads the store. Restart is needed in between, because
 * otherwise the live static record would answer instead of the stored one. Rejected input is
 * expected to leave defaults or earlier values in place, log warnings and put a numbered copy
 * beside the store.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "core/cloud_save.h"
#include "core_fixture.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;

namespace {

// Compared character for character, so a change in key order, spacing or the way 0.0 is printed
// fails the test even if the JSON means the same. It fixes the shape too: four vehicles, two
// characters with four skins each and two environments with six tracks each.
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

// Both kinds of call go into one list, so a test can check their order as well as their content.
class RecordingCloud : public CloudSave {
public:
    std::vector<std::string> calls;
    void SetPlayerStatistics(int score) override { calls.push_back("score=" + std::to_string(score)); }
    // Eleven characters reach just past a one-digit score: {"score":9, is exactly that long.
    void PushData(const std::string& json) override { calls.push_back("data=" + json.substr(0, 11)); }
};

using GameDataTest = CoreTest;

TEST_F(GameDataTest, FirstRunRecordHasItsDefaultsInTheExactStoredForm) {
    GameData::Data& d = GameData::data();
    EXPECT_EQ(d.coins, 1200);
    EXPECT_EQ(d.ToJson(), kFreshRecord);
    // The live text is compared before the save and the stored text after it, which shows that
    // Save writes what ToJson returns.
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
    // 0.35 has no exact float and 0.5 has one; equal texts below show that printing and parsing
    // agree on both.
    d.vehicles[2].speed = {0.35f, 0.5f};
    d.characters[1].skinsLocked[3] = 1;
    d.environments[1].tracks[5].isUnlocked = 1;
    d.trapIce = 2;
    const std::string text = d.ToJson();
    // The copy gets nothing from d except its text, so the changed values can only arrive through
    // Load.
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
    // A stored zero counts as no coins yet and turns into 1200, while 5 stays 5 and the quoted
    // "300" is read as a number. Text that holds no record ends at the default too.
    for (const Case& c : {Case{"{\"coins\":0}", 1200}, Case{"{\"coins\":5}", 5}, Case{"{\"coins\":\"300\"}", 300},
                          Case{"", 1200}, Case{"{", 1200}}) {
        Prefs::SetString("data", c.stored);
        Restart();
        EXPECT_EQ(GameData::data().coins, c.coins) << c.stored;
    }
}

TEST_F(GameDataTest, SoundAndMusicSwitchesSurviveARestart) {
    // The three values differ from the first-run defaults of on, on and 2, so defaults can't pass
    // for values read back.
    GameData::isSound = false;
    GameData::isMusic = false;
    GameData::controlsType = 1;
    GameData::SaveSettings();
    Restart();
    // The settings are plain statics, and reading one loads nothing; this call fetches them from
    // the store after the restart.
    GameData::EnsureInitialized();
    EXPECT_FALSE(GameData::isSound);
    EXPECT_FALSE(GameData::isMusic);
    EXPECT_EQ(GameData::controlsType, 1);
}

TEST_F(GameDataTest, ExtraArrayElementsAreIgnoredAndMissingOnesKeepTheirValues) {
    GameData::Data d{GameData::Data::Blank{}};
    // Vehicle 3 appears in the text without "upgraded", so its 9 must stay. The 7 belongs to a
    // fifth vehicle that has no place in the record, and it must not spill into the last one.
    d.vehicles[3].upgraded = 9;
    d.trapOil = 4;
    d.Load(
        "{\"vehicles\":[{\"isUnlocked\":1},{\"isUnlocked\":1},{\"isUnlocked\":1},{\"isUnlocked\":1},"
        "{\"isUnlocked\":1,\"upgraded\":7}],\"characters\":[{\"skinsLocked\":[1]}]}");
    for (const auto& v : d.vehicles) EXPECT_EQ(v.isUnlocked, 1);
    EXPECT_EQ(d.vehicles[3].upgraded, 9);
    EXPECT_EQ(d.trapOil, 4);
    EXPECT_EQ(d.characters[0].skinsLocked[0], 1);
    EXPECT_EQ(d.characters[0].skinsLocked[1], 0);
}

// A stored record of 5000 coins, score 777 and buggy 1 owned, with `bad` put in at `at`.
std::string RecordWith(const std::string& at, const std::string& bad) {
    std::string text =
        "{\"score\":777,\"coins\":5000,\"vehicles\":[{},{\"isUnlocked\":1},"
        "{\"speed\":{\"val\":0.5,\"nextVal\":0.75}}],\"characters\":[{\"skinsLocked\":[0,1,0,0]}],"
        "\"trapOil\":3}";
    // Only the first match is replaced, so `at` has to pick out its place: "0.5" hits speed.val,
    // and "{}" hits the first vehicle. If it is not found, the replace below throws
    // std::out_of_range.
    const std::size_t where = text.find(at);
    EXPECT_NE(where, std::string::npos) << at;
    return text.replace(where, at.size(), bad);
}

TEST_F(GameDataTest, StoredRecordWithBadMembersKeepsTheGoodOnesAndACopyOfTheText) {
    struct Case {
        std::string name;
        std::string stored;
        std::string warning;  // names the bad member, or says what is wrong with the text
        // The defaults are the values of the undamaged record, so a case spells out only what its
        // bad member loses.
        int coins = 5000;
        int score = 777;
        int trapOil = 3;
    };
    const std::string pad(10 * 1024 * 1024, 'p');
    // Bad coins fall back to 1200, a bad score or trap stock to 0. The integer cases sit one step
    // outside the 32-bit range, whose ends are -2147483648 and 2147483647, and 1e400 is past the
    // largest double, about 1.8e308. A record that breaks off keeps what came before the break, so
    // only trapOil is lost there. The last four texts yield no members, and everything takes its
    // default.
    const std::vector<Case> cases = {
        {"coins as text", RecordWith("5000", "\"abc\""), "\"coins\"", 1200},
        {"coins as a fraction", RecordWith("5000", "1.5"), "\"coins\"", 1200},
        {"coins as a boolean", RecordWith("5000", "true"), "\"coins\"", 1200},
        {"coins beyond a double", RecordWith("5000", "1e400"), "\"coins\"", 1200},
        {"coins as NaN", RecordWith("5000", "NaN"), "\"coins\"", 1200},
        {"coins below zero", RecordWith("5000", "-5"), "\"coins\"", 1200},
        {"coins beyond an int", RecordWith("5000", "2147483648"), "\"coins\"", 1200},
        {"score beyond an int", RecordWith("777", "-2147483649"), "\"score\"", 5000, 0},
        {"a negative trap stock", RecordWith("\"trapOil\":3", "\"trapOil\":-1"), "\"trapOil\"", 5000, 777, 0},
        {"a huge trap stock", RecordWith("\"trapOil\":3", "\"trapOil\":2000000000"), "\"trapOil\"", 5000, 777, 0},
        {"a nested skin list", RecordWith("[0,1,0,0]", "[[1,1],1,0,0]"), "\"characters[0].skinsLocked[0]\""},
        {"a stat that is not a number", RecordWith("0.5", "\"fast\""), "\"vehicles[2].speed.val\""},
        {"a vehicle that is not an object", RecordWith("{}", "7"), "\"vehicles[0]\""},
        {"a 10 MB pad member", RecordWith("\"trapOil\"", "\"pad\":\"" + pad + "\",\"trapOil\""), "far more than a record"},
        {"trailing garbage", RecordWith("\"trapOil\":3}", "\"trapOil\":3}}garbage"), "after the stored record's closing"},
        {"a record that breaks off", RecordWith(",\"trapOil\":3}", ",\"trapOil\":"), "breaks off", 5000, 777, 0},
        {"a quoted empty text", "\"\"", "not a JSON object", 1200, 0, 0},
        {"an open brace alone", "{", "too short", 1200, 0, 0},
        {"an unclosed object", "{ ", "breaks off", 1200, 0, 0},
        {"a list", "[1,2]", "not a JSON object", 1200, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the record saved by the case before, so that only this case's text is in the
        // store.
        Prefs::DeleteAll();
        Prefs::SetString("data", c.stored);
        Restart();
        {
            // Must exist before the first call to data(), since that call reads the record and
            // logs the warnings.
            LogCapture log;
            const GameData::Data& d = GameData::data();
            EXPECT_EQ(d.coins, c.coins);
            EXPECT_EQ(d.score, c.score);
            EXPECT_EQ(d.trapOil, c.trapOil);
            // A score of 777 marks the cases where the other members were readable. With 0.5
            // replaced by "fast", for example, speed.val is refused while nextVal beside it still
            // reads 0.75.
            if (c.score == 777) {  // the good members beside the bad one
                EXPECT_EQ(d.vehicles[1].isUnlocked, 1);
                EXPECT_FLOAT_EQ(d.vehicles[2].speed.nextVal, 0.75f);
                EXPECT_EQ(d.characters[0].skinsLocked[1], 1);
            }
            EXPECT_TRUE(log.HasContaining(LogLevel::Warning, c.warning));
            EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "kept the stored record as it was"));
        }
        const auto copy = dir_ / "prefs.db.data-rejected-1";
        // Binary mode and a whole-text comparison: the copy must match the stored text byte for
        // byte, damage included.
        std::ifstream in(copy, std::ios::binary);
        // Compared with == inside EXPECT_TRUE, so a failure does not print the 10 MB text.
        EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == c.stored) << "the copy in " << copy;

        // A race afterwards adds its winnings to what was kept, and the record is whole again.
        GameData::data().coins += 6;
        // Saving replaces the damaged text with a complete record, 5006 or 1206 coins for example.
        // The next start must then read it without a warning and without making a second copy.
        GameData::data().Save();
        Restart();
        LogCapture log;
        EXPECT_EQ(GameData::data().coins, c.coins + 6);
        EXPECT_EQ(log.Count(LogLevel::Warning), 0);
        EXPECT_FALSE(std::filesystem::exists(dir_ / "prefs.db.data-rejected-2"));
        // The copy is a file that DeleteAll does not promise to remove; it has to go because the
        // next case expects its own copy under number 1.
        std::filesystem::remove(copy);
    }
}

TEST_F(GameDataTest, ARecordStoredAsANumberIsKeptAsideAndTheDefaultsTaken) {
    // The key holds an integer instead of text. The 5000 must not be taken for a coin balance, so
    // coins come out at 1200 and the number is kept as decimal text in the copy.
    Prefs::SetInt("data", 5000);
    Restart();
    LogCapture log;
    EXPECT_EQ(GameData::data().coins, 1200);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "the stored record is a number (5000)"));
    std::ifstream in(dir_ / "prefs.db.data-rejected-1");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "5000");
}

TEST_F(GameDataTest, ARecordLoadedOverALiveOneReplacesOnlyTheGoodMembers) {
    GameData::Data d{GameData::Data::Blank{}};
    d.coins = 42;
    d.score = 11;
    LogCapture log;
    // Load returns false once a member is refused, yet it still applies the good ones. A refused
    // member keeps its live value, so coins stay at 42 rather than going to 1200, and the bad
    // first vehicle does not shift the second out of its place.
    EXPECT_FALSE(d.Load("{\"coins\":\"abc\",\"score\":12,\"vehicles\":[1,{\"isUnlocked\":1}]}"));
    EXPECT_EQ(d.coins, 42);
    EXPECT_EQ(d.score, 12);
    EXPECT_EQ(d.vehicles[1].isUnlocked, 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);  // "coins" and "vehicles[0]"
    EXPECT_TRUE(d.Load("{\"coins\":\"300\"}"));  // a quoted number is a number
    EXPECT_EQ(d.coins, 300);
}

TEST_F(GameDataTest, BadSettingsTakeTheirDefaultsAndAreKeptAside) {
    struct Case {
        // A function rather than a value, because the setter that is called decides the type held
        // in the store, and the type is part of what is checked.
        std::function<void()> store;
        int controls;
        bool sound;
        const char* kept;  // the line of the copy kept aside; empty for none
    };
    // Controls must be an integer in range: 0 is accepted, 7 and -1 are not, and 1.0 is refused
    // for being a float although its value is whole. Text under "sound" is refused as well, which
    // leaves sound on, whereas the integer 5 is a valid way to say off and is not kept aside.
    const std::vector<Case> cases = {
        {[] { Prefs::SetString("controls", "abc"); }, 2, true, "controls = \"abc\"\n"},
        {[] { Prefs::SetInt("controls", 7); }, 2, true, "controls = 7\n"},
        {[] { Prefs::SetInt("controls", -1); }, 2, true, "controls = -1\n"},
        {[] { Prefs::SetFloat("controls", 1.0f); }, 2, true, "controls = 1.0\n"},
        {[] { Prefs::SetString("sound", "0"); }, 2, true, "sound = \"0\"\n"},
        {[] { Prefs::SetInt("sound", 5); }, 2, false, ""},  // any int but 1 is off
        {[] { Prefs::SetInt("controls", 0); }, 0, true, ""},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        Prefs::DeleteAll();
        cases[i].store();
        Restart();
        LogCapture log;
        GameData::EnsureInitialized();
        EXPECT_EQ(GameData::controlsType, cases[i].controls);
        EXPECT_EQ(GameData::isSound, cases[i].sound);
        const auto copy = dir_ / "prefs.db.settings-rejected-1";
        EXPECT_EQ(std::filesystem::exists(copy), *cases[i].kept != '\0');
        // The exact count also proves that an accepted value logs no warning.
        EXPECT_EQ(log.Count(LogLevel::Warning), *cases[i].kept != '\0' ? 2 : 0);  // the value, and the copy
        if (*cases[i].kept != '\0') {
            std::ifstream in(copy);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), cases[i].kept);
            std::filesystem::remove(copy);
        }
    }
}

// A price equal to the balance is paid and leaves zero; with one coin too few, Buy returns false
// and takes nothing.
TEST_F(GameDataTest, BuyAcceptsAnEqualBalance) {
    GameData::Data d{GameData::Data::Blank{}};
    d.coins = 50;
    EXPECT_TRUE(d.Buy(50));
    EXPECT_EQ(d.coins, 0);
    d.coins = 49;
    EXPECT_FALSE(d.Buy(50));
    EXPECT_EQ(d.coins, 49);
}

TEST_F(GameDataTest, LogoutStartsAFreshRecordWithTheFirstBuggyOwnedAndSavesNothing) {
    GameData::data().coins = 3;
    GameData::data().vehicles[2].isUnlocked = 1;
    // Saved before the logout, so the store holds a real record that the logout has to deal with.
    GameData::data().Save();
    GameData::data().Logout();
    EXPECT_EQ(GameData::data().coins, 1200);
    // Here the record after a logout differs from a first-run one, in which all four vehicles are
    // still locked.
    EXPECT_EQ(GameData::data().vehicles[0].isUnlocked, 1);
    EXPECT_EQ(GameData::data().vehicles[2].isUnlocked, 0);
    EXPECT_EQ(Prefs::GetString("data", "absent"), "");
}

TEST_F(GameDataTest, SaveFlushesToDiskAndThenPushesScoreAndRecord) {
    RecordingCloud cloud;
    GameData::data().score = 9;
    GameData::data().Save();  // signed out: nothing is pushed
    CloudSave::Register(&cloud);
    // The second save is the only one made while the cloud is registered, so exactly one pair of
    // calls is expected, the score first.
    GameData::data().Save();
    // The registration holds a pointer to a local object, so it is withdrawn before that object
    // goes out of scope.
    CloudSave::Unregister(&cloud);
    EXPECT_EQ(cloud.calls, (std::vector<std::string>{"score=9", "data={\"score\":9,"}));
    // Reading the score after a restart shows that it came from the disk and not from the live
    // record.
    Restart();
    EXPECT_EQ(GameData::data().score, 9);
}

}  // namespace
