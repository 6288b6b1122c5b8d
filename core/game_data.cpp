/*
 * Keeps the player's settings and save record in static state and moves them between the key-value
 * store, memory and the backend. The first data() call constructs the record: the constructor
 * reads the settings, then parses the stored JSON over the defaults, and a text not taken whole is
 * set aside before a later save can overwrite it. Changes stay in memory until SaveLocal or Save
 * writes them; Save also pushes the live record. Load and ToJson must agree on member names, since
 * one reads what the other writes. References from data() end when ReplaceData or Logout swaps the
 * record.
 */
#include "core/game_data.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "core/cloud_save.h"
#include "core/record_text.h"
#include "platform/core/log.h"
#include "platform/json/number_text.h"
#include "platform/json/tree.h"
#include "platform/json/writer.h"
#include "platform/math/saturating.h"
#include "platform/prefs/prefs.h"

using engine::Log;
using engine::Prefs;
namespace json = engine::json;

int GameData::selectedEnvironment = 0;
int GameData::trackNo = 0;
int GameData::controlsType = 2;
float GameData::steeringSensitivity = 2.0f;
bool GameData::isDay = true;
bool GameData::isSound = false;
bool GameData::isMusic = false;
// Null until EnsureInitialized or ReplaceData fills it; data() is the way in that copes with null.
std::unique_ptr<GameData::Data> GameData::data_;

// data_ is assigned only after the Data constructor returns, so nothing that constructor calls may
// use data(): it would find data_ still null and start another construction, without end.
// LoadSettings, run by the constructor, then replaces the controlsType set here;
// steeringSensitivity and isDay have no stored entry and keep these values.
void GameData::EnsureInitialized() {
    if (data_) return;
    controlsType = 2;
    steeringSensitivity = 2.0f;
    isDay = true;
    data_ = std::make_unique<Data>();
}

// The reference points into data_ and dangles once another record is installed, so fetch it again
// after a logout instead of keeping it.
GameData::Data& GameData::data() {
    EnsureInitialized();
    return *data_;
}

// Takes ownership and destroys the previous record, even if one of its methods is still running. A
// null pointer is ignored, so a record already in place is not lost.
void GameData::ReplaceData(std::unique_ptr<Data> record) {
    if (record) data_ = std::move(record);
}

// Drops the record without touching the store, so the next data() call constructs one from
// whatever Prefs holds by then.
void GameData::ResetForTests() {
    data_.reset();
    selectedEnvironment = 0;
    trackNo = 0;
    controlsType = 2;
    steeringSensitivity = 2.0f;
    isDay = true;
    isSound = false;
    isMusic = false;
}

// Sets the three entries but does not flush them; the Prefs::Save calls are in SaveLocal and Save.
void GameData::SaveSettings() {
    Prefs::SetInt(CONTROLSKEY, controlsType);
    Prefs::SetInt(SOUNDKEY, isSound ? 1 : 0);
    Prefs::SetInt(MUSICKEY, isMusic ? 1 : 0);
}

namespace {

// A stored value as a person would write it, for log lines and the copy kept aside.
std::string StoredValueText(const engine::PrefsStore& store, std::string_view key) {
    // Texts get quotes, so a stored text "2" can be told from the integer 2 in the log and in the
    // copy.
    switch (store.KindOf(key)) {
        case engine::PrefsStore::Kind::Int: return std::to_string(store.GetInt(key));
        case engine::PrefsStore::Kind::Float: return json::FormatFloat(store.GetFloat(key));
        case engine::PrefsStore::Kind::String: return "\"" + store.GetString(key) + "\"";
        case engine::PrefsStore::Kind::Missing: break;
    }
    return {};
}

// Keeps a stored text the game could not use beside the store, before a save replaces it.
void KeepAside(std::string_view label, const std::string& text, const char* what) {
    const std::filesystem::path kept = Prefs::Current().KeepAside(label, text);
    // An empty path means there is no copy to point to, so nothing is logged.
    if (!kept.empty()) Log::Warning(std::string("GameData: kept ") + what + " as it was in '" + kept.string() + "'");
}

// An int setting: the fallback when absent; when of another type or outside [lowest, highest], the
// fallback with a warning, and the stored value noted in *rejected.
int ReadSetting(const char* key, int fallback, int lowest, int highest, std::string& rejected) {
    // With "controls" stored as 5 and a range of 0 to 2, the warning says "is not from 0 to 2;
    // using 2", the line "controls = 5" is added to rejected, and 2 is returned. The stored entry
    // itself is left as it is.
    const engine::PrefsStore& store = Prefs::Current();
    const auto kind = store.KindOf(key);
    if (kind == engine::PrefsStore::Kind::Missing) return fallback;
    // Read before the type is checked, but the result counts only when kind is Int.
    const int value = store.GetInt(key);
    if (kind == engine::PrefsStore::Kind::Int && value >= lowest && value <= highest) return value;
    const std::string stored = StoredValueText(store, key);
    const std::string expected = kind != engine::PrefsStore::Kind::Int
                                     ? "an integer"
                                     : "from " + std::to_string(lowest) + " to " + std::to_string(highest);
    Log::Warning(std::string("GameData: the stored setting \"") + key + "\" (" + stored + ") is not " + expected +
                 "; using " + std::to_string(fallback));
    rejected += std::string(key) + " = " + stored + "\n";
    return fallback;
}

}  // namespace

void GameData::LoadSettings() {
    isSound = false;
    isMusic = false;
    std::string rejected;
    // Used below as -kAnyInt - 1 to spell the lowest int without overflow. As the two switches
    // accept the full range, only a value of another type is refused for them.
    constexpr int kAnyInt = std::numeric_limits<int>::max();
    controlsType = ReadSetting(CONTROLSKEY, 2, 0, kControlTypes - 1, rejected);
    // Any integer is a valid switch: 1 is on, every other value off.
    isSound = ReadSetting(SOUNDKEY, 1, -kAnyInt - 1, kAnyInt, rejected) == 1;
    // A missing entry falls back to 1, so music starts on for a new player although the flag was
    // cleared above; sound works the same way.
    isMusic = ReadSetting(MUSICKEY, 1, -kAnyInt - 1, kAnyInt, rejected) == 1;
    // The refused entries of all three settings go into one copy.
    if (!rejected.empty()) KeepAside("settings-rejected", rejected, "the settings");
}

void GameData::PushData() {
    CloudSave* cloud = CloudSave::Current();
    if (!cloud) return;  // not signed in: the local save stands alone
    // Both values come from the live record, whichever record Save was called on. The score goes
    // first, then the full text.
    cloud->SetPlayerStatistics(data().score);
    cloud->PushData(data().ToJson());
}

// ---- the record ----

GameData::Data::Data() {
    // This runs for each default-constructed record, so constructing one also resets controlsType,
    // isSound and isMusic to their stored values. Use the Blank constructor where that must not
    // happen.
    LoadSettings();
    const engine::PrefsStore& store = Prefs::Current();
    const auto kind = store.KindOf(DATAKEY);
    if (kind == engine::PrefsStore::Kind::String || kind == engine::PrefsStore::Kind::Missing) {
        const std::string text = store.GetString(DATAKEY);
        // Even when Load returns false, the members it could read are in place. The copy preserves
        // the rest, which the next save would overwrite.
        if (!Load(text)) KeepAside("data-rejected", text, "the stored record");
    } else {
        const std::string stored = StoredValueText(store, DATAKEY);
        Log::Warning("GameData: the stored record is a number (" + stored + "), not a text; started from the defaults");
        KeepAside("data-rejected", stored, "the stored record");
        // An empty text changes no member, so the record keeps its defaults.
        Load("");
    }
    // Must follow Load, since it looks at the final balance. A stored -5 is refused by Load's
    // range, leaves coins at 0 and so becomes 1200 here.
    if (coins == 0) coins = 1200;
}

void GameData::Data::Upgrade::RoundValues() {
    val = Truncate(val);
    nextVal = Truncate(nextVal);
}

float GameData::Data::Truncate(float value) { return std::trunc(value * 100.0f) / 100.0f; }

std::string GameData::Data::GetVal(const std::string& name, const json::Tree& tree) {
    if (!tree.Has(name)) return {};
    std::string text = tree[name].Dump();
    // Removing the quotes lets a number stored as text, such as "12", parse the same as a bare 12.
    std::erase(text, '"');
    return text;
}

namespace {

// The top-level names handed to ReadRecordText. A new record member needs its name here as well as
// a read in Load and a write in ToJson.
constexpr std::string_view kRecordMembers[] = {"score",      "coins",   "vehicles", "characters", "environments",
                                               "trapButton", "trapOil", "trapBomb", "trapIce"};
// Far more of one trap than a player can buy; a larger stock is a damaged record, and stopping
// there leaves room for the additions a race makes.
constexpr int kMaxTrapStock = 1'000'000;
// The garage's levels run from 0 (as bought) to 4 (fully upgraded).
constexpr int kMaxUpgradeLevel = 4;
// A real record is about 1.5 KB; a much larger one carries something that is not ours.
constexpr std::size_t kLargestRealRecord = 64 * 1024;
// The longest stretch of a stored text a log line repeats.
constexpr std::size_t kLoggedTextBytes = 4096;

// The limit covers the kept text only; the ending comes on top. A text of 5000 bytes with a limit
// of 4096 gives its first 4096 bytes and "... (5000 bytes)".
std::string Shortened(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) return text;
    return text.substr(0, limit) + "... (" + std::to_string(text.size()) + " bytes)";
}

std::string RangeText(int lowest, int highest) {
    // The int limits are the default arguments of FieldReader::Int and mean no bound, so they are
    // not printed as numbers.
    if (lowest == std::numeric_limits<int>::min()) return "a whole number";
    if (highest == std::numeric_limits<int>::max()) return "a whole number of " + std::to_string(lowest) + " or more";
    return "a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest);
}

// Reads the members of a record one by one. A member that is absent keeps its value; one that is
// present but unusable keeps its value too, and is named in a warning.
class FieldReader {
public:
    // Counts refused and clamped members; Load returns true only if this is still 0 at the end.
    int rejected = 0;

    void Int(const json::Tree& tree, const char* name, const std::string& where, int& out,
             int lowest = std::numeric_limits<int>::min(), int highest = std::numeric_limits<int>::max()) {
        if (!tree.Has(name)) return;
        // Parsed into a local first, so out changes only once the value has passed the range
        // check.
        const auto v = json::ParseIntText(GameData::Data::GetVal(name, tree));
        if (!v || *v < lowest || *v > highest) return Reject(where, tree[name], RangeText(lowest, highest), std::to_string(out));
        out = *v;
    }
    // A whole number that must lie in [lowest, highest]: one outside is brought to the nearer end
    // with a warning (a level past the top is still the top level, not a reason to lose it).
    void ClampedInt(const json::Tree& tree, const char* name, const std::string& where, int& out, int lowest,
                    int highest) {
        if (!tree.Has(name)) return;
        const auto v = json::ParseIntText(GameData::Data::GetVal(name, tree));
        if (!v) return Reject(where, tree[name], RangeText(lowest, highest), std::to_string(out));
        out = std::clamp(*v, lowest, highest);
        if (out == *v) return;
        // A clamped value is used but still counts as rejected, so Load returns false and its
        // caller can keep the original text. For a range of 0 to 4, a stored 7 becomes 4 and is
        // counted; a stored 3 is taken without a count.
        ++rejected;
        Log::Warning("GameData: the stored record's \"" + where + "\" (" + std::to_string(*v) + ") is outside " +
                     std::to_string(lowest) + " to " + std::to_string(highest) + "; clamped to " + std::to_string(out));
    }
    void Float(const json::Tree& tree, const char* name, const std::string& where, float& out) {
        if (!tree.Has(name)) return;
        const auto v = json::ParseFloatText(GameData::Data::GetVal(name, tree));
        // Infinities and NaN are refused even if they parse, so they cannot enter the record from
        // a stored text.
        if (!v || !std::isfinite(*v)) return Reject(where, tree[name], "a number", json::FormatFloat(out));
        out = *v;
    }
    // Skin flags are parsed from their printed text as it stands, so they must be plain numbers.
    void PlainInt(const json::Tree& node, const std::string& where, int& out) {
        // A null flag is treated as absent: it keeps its value and is not counted.
        if (node.IsNull()) return;
        // Dump keeps the quotes that GetVal strips, so a flag stored as the text "1" is refused
        // here while a bare 1 is taken.
        const auto v = json::ParseIntText(node.Dump());
        if (!v) return Reject(where, node, "a plain whole number", std::to_string(out));
        out = *v;
    }
    // The two halves are read independently: a bad nextVal is refused while a good val beside it
    // is still taken.
    void Upgrade(const json::Tree& vehicle, const char* name, const std::string& where, GameData::Data::Upgrade& out) {
        if (!vehicle.Has(name)) return;
        const json::Tree stat = vehicle[name];
        if (!stat.IsObject()) return Reject(where, stat, "an object", "its current values");
        Float(stat, "val", where + ".val", out.val);
        Float(stat, "nextVal", where + ".nextVal", out.nextVal);
    }
    // Whether a container member may be read: absent ones read as empty, ones of the wrong kind are
    // named in a warning and skipped.
    bool Kind(const json::Tree& node, bool wantArray, const std::string& where) {
        // Null passes without a warning, which lets an older or shorter record omit a whole list.
        if (node.IsNull()) return true;
        if (wantArray ? node.IsArray() : node.IsObject()) return true;
        Reject(where, node, wantArray ? "a list" : "an object", "its current values");
        return false;
    }
    // Returns void so that the readers can leave with "return Reject(...)". The caller must not
    // have changed its target yet, since the message says the old value was kept.
    void Reject(const std::string& where, const json::Tree& node, const std::string& expected, const std::string& kept) {
        ++rejected;
        Log::Warning("GameData: the stored record's \"" + where + "\" (" + Shortened(node.Dump(), 40) + ") is not " +
                     expected + "; kept " + kept);
    }
};

std::string Index(const std::string& name, size_t i) { return name + "[" + std::to_string(i) + "]"; }

}  // namespace

bool GameData::Data::Load(const std::string& text) {
    Log::Info("GameData load: " + Shortened(text, kLoggedTextBytes));
    if (text.empty()) return true;  // no record yet, or a logout
    // The shortest object, "{}", has two characters, so one character cannot be a record.
    if (text.size() < 2) {
        Log::Warning("GameData: the stored record \"" + text + "\" is too short to be a record; kept the current values");
        return false;
    }
    if (text.size() > kMaxRecordBytes) {
        Log::Warning("GameData: the stored record is " + std::to_string(text.size()) +
                     " bytes, more than a record can be; kept the current values");
        return false;
    }
    const core::RecordText read = core::ReadRecordText(text, kRecordMembers);
    // The returns up to here happen before any member is touched; from here on the record is
    // filled with whatever is usable.
    if (!read.object) {
        Log::Warning("GameData: the stored record is not a JSON object (" + read.error + "); kept the current values");
        return false;
    }
    // Turns false for trouble with the text as a whole, while FieldReader counts trouble with
    // single members. Both feed the result.
    bool whole = true;
    // Between 64 KB and 32 MB the record is still read, but the result is false, so the
    // constructor keeps a copy of the extra content.
    if (text.size() > kLargestRealRecord) {
        Log::Warning("GameData: the stored record is " + std::to_string(text.size()) +
                     " bytes, far more than a record; read only its own members");
        whole = false;
    }
    if (!read.error.empty()) {
        Log::Warning("GameData: the stored record breaks off (" + read.error +
                     "); took the members before that point and kept the current values of the rest");
        whole = false;
    }
    if (read.trailingBytes > 0) {
        Log::Warning("GameData: ignored " + std::to_string(read.trailingBytes) +
                     " bytes of text after the stored record's closing brace");
        whole = false;
    }
    const json::Tree& tree = *read.object;
    constexpr int kMaxInt = std::numeric_limits<int>::max();

    FieldReader r;
    // The score may be any int, negative included; the coins and trap stocks below must be 0 or
    // more.
    r.Int(tree, "score", "score", score);
    r.Int(tree, "coins", "coins", coins, 0, kMaxInt);
    r.Int(tree, "trapButton", "trapButton", trapButton, 0, kMaxTrapStock);
    r.Int(tree, "trapOil", "trapOil", trapOil, 0, kMaxTrapStock);
    r.Int(tree, "trapBomb", "trapBomb", trapBomb, 0, kMaxTrapStock);
    r.Int(tree, "trapIce", "trapIce", trapIce, 0, kMaxTrapStock);

    const json::Tree vehicleList = tree["vehicles"];
    if (r.Kind(vehicleList, true, "vehicles")) {
        // Stops at the shorter of the two lists, which keeps both indexes in range. A text with
        // two vehicles fills the first two and leaves the other two as they were.
        for (size_t i = 0; i < vehicles.size() && i < vehicleList.Size(); ++i) {
            const json::Tree v = vehicleList.At(i);
            const std::string where = Index("vehicles", i);
            // Skips just this entry, so one damaged vehicle does not cost the ones after it.
            if (!r.Kind(v, false, where)) continue;
            r.Int(v, "isUnlocked", where + ".isUnlocked", vehicles[i].isUnlocked);
            r.ClampedInt(v, "upgraded", where + ".upgraded", vehicles[i].upgraded, 0, kMaxUpgradeLevel);
            r.Upgrade(v, "acceleration", where + ".acceleration", vehicles[i].acceleration);
            r.Upgrade(v, "speed", where + ".speed", vehicles[i].speed);
            r.Upgrade(v, "handling", where + ".handling", vehicles[i].handling);
        }
    }

    const json::Tree characterList = tree["characters"];
    if (r.Kind(characterList, true, "characters")) {
        for (size_t i = 0; i < characters.size() && i < characterList.Size(); ++i) {
            const json::Tree c = characterList.At(i);
            const std::string where = Index("characters", i);
            if (!r.Kind(c, false, where)) continue;
            const json::Tree skins = c["skinsLocked"];
            if (!r.Kind(skins, true, where + ".skinsLocked")) continue;
            for (size_t k = 0; k < characters[i].skinsLocked.size() && k < skins.Size(); ++k) {
                r.PlainInt(skins.At(k), Index(where + ".skinsLocked", k), characters[i].skinsLocked[k]);
            }
        }
    }

    const json::Tree environmentList = tree["environments"];
    if (r.Kind(environmentList, true, "environments")) {
        for (size_t i = 0; i < environments.size() && i < environmentList.Size(); ++i) {
            const json::Tree e = environmentList.At(i);
            const std::string where = Index("environments", i);
            if (!r.Kind(e, false, where)) continue;
            // Read before the track list is checked, so a damaged list does not cost the
            // environment its own flag.
            r.Int(e, "isUnlocked", where + ".isUnlocked", environments[i].isUnlocked);
            const json::Tree trackList = e["tracks"];
            if (!r.Kind(trackList, true, where + ".tracks")) continue;
            for (size_t t = 0; t < environments[i].tracks.size() && t < trackList.Size(); ++t) {
                const json::Tree track = trackList.At(t);
                const std::string trackWhere = Index(where + ".tracks", t);
                if (!r.Kind(track, false, trackWhere)) continue;
                r.Int(track, "isUnlocked", trackWhere + ".isUnlocked", environments[i].tracks[t].isUnlocked);
            }
        }
    }
    return whole && r.rejected == 0;
}

// Writes every array at its full fixed size, in index order. Load matches entries by position, so
// reordering a list would hand one vehicle's state to another.
std::string GameData::Data::ToJson() const {
    json::Writer w;
    auto upgrade = [&](const char* name, const Upgrade& u) {
        w.Key(name).BeginObject().Key("val").Float(u.val).Key("nextVal").Float(u.nextVal).EndObject();
    };
    w.BeginObject();
    w.Key("score").Int(score);
    w.Key("coins").Int(coins);
    w.Key("vehicles").BeginArray();
    for (const Vehicles& v : vehicles) {
        w.BeginObject().Key("isUnlocked").Int(v.isUnlocked).Key("upgraded").Int(v.upgraded);
        upgrade("acceleration", v.acceleration);
        upgrade("speed", v.speed);
        upgrade("handling", v.handling);
        w.EndObject();
    }
    w.EndArray();
    w.Key("characters").BeginArray();
    for (const Character& c : characters) {
        w.BeginObject().Key("skinsLocked").BeginArray();
        for (int s : c.skinsLocked) w.Int(s);
        w.EndArray().EndObject();
    }
    w.EndArray();
    w.Key("environments").BeginArray();
    for (const Environment& e : environments) {
        w.BeginObject().Key("isUnlocked").Int(e.isUnlocked).Key("tracks").BeginArray();
        for (const Track& t : e.tracks) w.BeginObject().Key("isUnlocked").Int(t.isUnlocked).EndObject();
        w.EndArray().EndObject();
    }
    w.EndArray();
    w.Key("trapButton").Int(trapButton);
    w.Key("trapOil").Int(trapOil);
    w.Key("trapBomb").Int(trapBomb);
    w.Key("trapIce").Int(trapIce);
    w.EndObject();
    return w.Take();
}

void GameData::Data::SaveLocal() {
    const std::string text = ToJson();
    Prefs::SetString(DATAKEY, text);
    Prefs::Save();
}

// The text is stored and flushed before the push, so the local copy is already written when the
// backend is called. Call this on the live record: PushData serialises data(), not this object,
// and the two copies would differ otherwise.
void GameData::Data::Save() {
    const std::string text = ToJson();
    Log::Info("GameData save: " + text);
    Prefs::SetString(DATAKEY, text);
    Prefs::Save();
    GameData::PushData();
}

void GameData::Data::Logout() {
    // The stored text must be emptied before the next line, because the Data constructor reads it;
    // otherwise the old player's record would be loaded again. The fresh record starts with 1200
    // coins, from the zero-balance default.
    Prefs::SetString(DATAKEY, "");
    auto fresh = std::make_unique<Data>();
    fresh->vehicles[0].isUnlocked = 1;
    // This record may be the live one: replacing it ends *this, so touch nothing afterwards.
    GameData::ReplaceData(std::move(fresh));
}

// Changes the balance in memory only; the caller grants the item and saves. With 1200 coins, a
// price of 1200 succeeds and leaves 0, while 1201 returns false and changes nothing.
bool GameData::Data::Buy(int price) {
    // Checked before the balance, so a held purchase is refused however many coins there are.
    if (CloudSave::SpendingHeld()) {
        Log::Info("GameData: the signed-in record has not arrived yet; nothing is bought");
        return false;
    }
    if (coins < price) return false;
    coins = engine::SaturatingSub(coins, price);
    return true;
}
