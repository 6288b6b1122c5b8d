#include "core/game_data.h"

#include <cmath>

#include "core/cloud_save.h"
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
std::unique_ptr<GameData::Data> GameData::data_;

void GameData::EnsureInitialized() {
    if (data_) return;
    controlsType = 2;
    steeringSensitivity = 2.0f;
    isDay = true;
    data_ = std::make_unique<Data>();
}

GameData::Data& GameData::data() {
    EnsureInitialized();
    return *data_;
}

void GameData::ReplaceData(std::unique_ptr<Data> record) {
    if (record) data_ = std::move(record);
}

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

void GameData::SaveSettings() {
    Prefs::SetInt(CONTROLSKEY, controlsType);
    Prefs::SetInt(SOUNDKEY, isSound ? 1 : 0);
    Prefs::SetInt(MUSICKEY, isMusic ? 1 : 0);
}

void GameData::LoadSettings() {
    isSound = false;
    isMusic = false;
    controlsType = Prefs::GetInt(CONTROLSKEY, 2);
    isSound = Prefs::GetInt(SOUNDKEY, 1) == 1;
    isMusic = Prefs::GetInt(MUSICKEY, 1) == 1;
}

void GameData::PushData() {
    CloudSave* cloud = CloudSave::Current();
    if (!cloud) return;  // not signed in: the local save stands alone
    cloud->SetPlayerStatistics(data().score);
    cloud->PushData(data().ToJson());
}

// ---- the record ----

GameData::Data::Data() {
    LoadSettings();
    Load(Prefs::GetString(DATAKEY, ""));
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
    std::erase(text, '"');
    return text;
}

namespace {

// One field read of Load: absent members are left alone, present ones must parse.
class FieldReader {
public:
    bool failed = false;
    std::string problem;

    void Int(const json::Tree& tree, const char* name, int& out) {
        if (failed || !tree.Has(name)) return;
        const auto v = json::ParseIntText(GameData::Data::GetVal(name, tree));
        if (!v) return Fail(name, "an integer");
        out = *v;
    }
    void Float(const json::Tree& tree, const char* name, float& out) {
        if (failed || !tree.Has(name)) return;
        const auto v = json::ParseFloatText(GameData::Data::GetVal(name, tree));
        if (!v || !std::isfinite(*v)) return Fail(name, "a number");
        out = *v;
    }
    // Skin flags are parsed from their printed text as it stands, so they must be plain numbers.
    void PlainInt(const json::Tree& node, const std::string& where, int& out) {
        if (failed || node.IsNull()) return;
        const auto v = json::ParseIntText(node.Dump());
        if (!v) return Fail(where, "an integer");
        out = *v;
    }
    void Upgrade(const json::Tree& vehicle, const char* name, GameData::Data::Upgrade& out) {
        if (failed || !vehicle.Has(name)) return;
        const json::Tree stat = vehicle[name];
        if (!stat.IsObject()) return Fail(name, "an object");
        Float(stat, "val", out.val);
        Float(stat, "nextVal", out.nextVal);
    }
    void Fail(const std::string& name, const char* expected) {
        failed = true;
        problem = "\"" + name + "\" is not " + expected;
    }
};

}  // namespace

void GameData::Data::Load(const std::string& text) {
    Log::Info("GameData load: " + text);
    if (text.size() < 2) return;
    if (text.size() > kMaxJsonBytes) {
        Log::Warning("GameData: the stored record is " + std::to_string(text.size()) +
                     " bytes, more than a record can be; kept the current values");
        return;
    }
    std::string error;
    const auto tree = json::Tree::Parse(text, &error, kMaxJsonBytes);
    if (!tree || !tree->IsObject()) {
        Log::Warning("GameData: the stored record is not a JSON object (" + (tree ? std::string("wrong kind") : error) +
                     "); kept the current values");
        return;
    }

    Data next = *this;
    FieldReader r;
    r.Int(*tree, "score", next.score);
    r.Int(*tree, "coins", next.coins);
    r.Int(*tree, "trapButton", next.trapButton);
    r.Int(*tree, "trapOil", next.trapOil);
    r.Int(*tree, "trapBomb", next.trapBomb);
    r.Int(*tree, "trapIce", next.trapIce);

    const json::Tree vehicles = (*tree)["vehicles"];
    for (size_t i = 0; i < next.vehicles.size() && i < vehicles.Size(); ++i) {
        const json::Tree v = vehicles.At(i);
        if (!v.IsObject()) {
            r.Fail("vehicles", "a list of objects");
            break;
        }
        r.Int(v, "isUnlocked", next.vehicles[i].isUnlocked);
        r.Int(v, "upgraded", next.vehicles[i].upgraded);
        r.Upgrade(v, "acceleration", next.vehicles[i].acceleration);
        r.Upgrade(v, "speed", next.vehicles[i].speed);
        r.Upgrade(v, "handling", next.vehicles[i].handling);
    }

    const json::Tree characters = (*tree)["characters"];
    for (size_t i = 0; i < next.characters.size() && i < characters.Size(); ++i) {
        const json::Tree skins = characters.At(i)["skinsLocked"];
        for (size_t s = 0; s < next.characters[i].skinsLocked.size() && s < skins.Size(); ++s) {
            r.PlainInt(skins.At(s), "skinsLocked", next.characters[i].skinsLocked[s]);
        }
    }

    const json::Tree environments = (*tree)["environments"];
    for (size_t i = 0; i < next.environments.size() && i < environments.Size(); ++i) {
        const json::Tree e = environments.At(i);
        if (!e.IsObject()) {
            r.Fail("environments", "a list of objects");
            break;
        }
        r.Int(e, "isUnlocked", next.environments[i].isUnlocked);
        const json::Tree tracks = e["tracks"];
        for (size_t t = 0; t < next.environments[i].tracks.size() && t < tracks.Size(); ++t) {
            const json::Tree track = tracks.At(t);
            if (!track.IsObject()) {
                r.Fail("tracks", "a list of objects");
                break;
            }
            r.Int(track, "isUnlocked", next.environments[i].tracks[t].isUnlocked);
        }
    }

    if (r.failed) {
        Log::Warning("GameData: the stored record was not taken: " + r.problem + "; kept the current values");
        return;
    }
    *this = next;
}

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

void GameData::Data::Save() {
    const std::string text = ToJson();
    Log::Info("GameData save: " + text);
    Prefs::SetString(DATAKEY, text);
    Prefs::Save();
    GameData::PushData();
}

void GameData::Data::Logout() {
    Prefs::SetString(DATAKEY, "");
    auto fresh = std::make_unique<Data>();
    fresh->vehicles[0].isUnlocked = 1;
    // This record may be the live one: replacing it ends *this, so touch nothing afterwards.
    GameData::ReplaceData(std::move(fresh));
}

bool GameData::Data::Buy(int price) {
    if (coins < price) return false;
    coins = engine::SaturatingSub(coins, price);
    return true;
}
