/*
 * Reads and writes progression through range-checked pointers into the save record, and the
 * player's selections through the preference store. Buggy, Skin and TrackFlag give null for a
 * number out of range, which the getters turn into 0 and the setters into no write. The selected
 * buggy and tracks have a second layer: static values for the current run that hide the stored
 * ones until a setter or ForgetRunChoices drops them.
 */
#include "core/reward_properties.h"

#include "platform/math/saturating.h"
#include "platform/prefs/prefs.h"

using engine::Log;
using engine::Prefs;

namespace {

// Callers pass buggies 0-3, skins 0-3 and tracks 1-6; anything else would write outside the
// record, so it is refused with a warning and reads as 0.
bool InRange(const char* what, int num, int low, int high) {
    if (num >= low && num <= high) return true;
    Log::Warning(std::string("RewardProperties: ") + what + " " + std::to_string(num) + " is outside " +
                 std::to_string(low) + "-" + std::to_string(high) + "; ignored");
    return false;
}

// The pointer goes straight into the record held by GameData, so a write through it changes that
// record at once.
GameData::Data::Vehicles* Buggy(int num) {
    if (!InRange("buggy", num, 0, 3)) return nullptr;
    return &GameData::data().vehicles[size_t(num)];
}

// Only num is checked. The character index must be valid already: the accessors below pass 0 for
// the boy and 1 for the girl.
int* Skin(int character, int num) {
    if (!InRange("skin", num, 0, 3)) return nullptr;
    return &GameData::data().characters[size_t(character)].skinsLocked[size_t(num)];
}

int* TrackFlag(int environment, int num) {
    if (!InRange("track", num, 1, 6)) return nullptr;
    // Tracks count from 1 and the array from 0, so track 6 is index 5.
    return &GameData::data().environments[size_t(environment)].tracks[size_t(num - 1)].isUnlocked;
}

// Turns the null of a refused number into the fallback, which is 0 for the int flags read below.
template <class T, class P>
T Read(const P* p, T fallback = T{}) {
    return p ? T(*p) : fallback;
}
template <class P, class T>
void Write(P* p, T v) {
    if (p) *p = v;
}

}  // namespace

int RewardProperties::Coin() const { return GameData::data().coins; }
void RewardProperties::SetCoin(int value) { GameData::data().coins = value; }
// AddToCount does the limiting; a plain + would be undefined behaviour once the sum leaves the
// range of int.
void RewardProperties::AddCoin(int delta) { SetCoin(engine::AddToCount(Coin(), delta)); }

#define BUGGY_STAT(Getter, Setter, field)                                  \
    float RewardProperties::Getter(int num) const {                        \
        auto* b = Buggy(num);                                              \
        return b ? b->field : 0.0f;                                        \
    }                                                                      \
    void RewardProperties::Setter(int num, float value) {                  \
        if (auto* b = Buggy(num)) b->field = value;                        \
    }
// The Green accessors use nextVal of the same stat, and the Strength ones use the record's speed
// field.
BUGGY_STAT(GetBuggyAcc, SetBuggyAcc, acceleration.val)
BUGGY_STAT(GetBuggyGreenAcc, SetBuggyGreenAcc, acceleration.nextVal)
BUGGY_STAT(GetBuggyStrength, SetBuggyStrength, speed.val)
BUGGY_STAT(GetBuggyGreenStrength, SetBuggyGreenStrength, speed.nextVal)
BUGGY_STAT(GetBuggyHandling, SetBuggyHandling, handling.val)
BUGGY_STAT(GetBuggyGreenHandling, SetBuggyGreenHandling, handling.nextVal)
#undef BUGGY_STAT

int RewardProperties::GetBuggyUpgrade(int num) const {
    auto* b = Buggy(num);
    return b ? b->upgraded : 0;
}
void RewardProperties::SetBuggyUpgrade(int num, int value) {
    if (auto* b = Buggy(num)) b->upgraded = value;
}
int RewardProperties::GetBuggyUnlock(int num) const {
    auto* b = Buggy(num);
    return b ? b->isUnlocked : 0;
}
void RewardProperties::SetBuggyUnlock(int num, int value) {
    if (auto* b = Buggy(num)) b->isUnlocked = value;
}

int RewardProperties::GetBoySkin(int num) const { return Read<int>(Skin(0, num)); }
void RewardProperties::SetBoySkin(int num, int value) { Write(Skin(0, num), value); }
int RewardProperties::GetGirlSkin(int num) const { return Read<int>(Skin(1, num)); }
void RewardProperties::SetGirlSkin(int num, int value) { Write(Skin(1, num), value); }

int RewardProperties::GetUnlockTrack(int num) const { return Read<int>(TrackFlag(0, num)); }
void RewardProperties::SetUnlockTrack(int num, int value) { Write(TrackFlag(0, num), value); }
int RewardProperties::GetUnlockDesertTrack(int num) const { return Read<int>(TrackFlag(1, num)); }
void RewardProperties::SetUnlockDesertTrack(int num, int value) { Write(TrackFlag(1, num), value); }

// A run choice is returned without reading the store. Buggies count from 0, so a missing
// preference gives 0; the track getters below fall back to 1, their first number.
int RewardProperties::GetBuggySelected() const { return runBuggy_ ? *runBuggy_ : Prefs::GetInt(BuggiesSelected, 0); }
void RewardProperties::SetBuggySelected(int value) {
    // Without this reset the run's choice would go on hiding the value stored on the next line.
    runBuggy_.reset();
    Prefs::SetInt(BuggiesSelected, value);
}
// The character has no run choice, so this pair works on the store alone.
int RewardProperties::GetCharacterSelected() const { return Prefs::GetInt(CharacterSelected, 0); }
void RewardProperties::SetCharacterSelected(int value) { Prefs::SetInt(CharacterSelected, value); }
int RewardProperties::GetTrackSelected() const { return runForestTrack_ ? *runForestTrack_ : Prefs::GetInt(SelectedTrack, 1); }
void RewardProperties::SetTrackSelected(int value) {
    runForestTrack_.reset();
    Prefs::SetInt(SelectedTrack, value);
}
int RewardProperties::GetDesertTrackSelected() const {
    return runDesertTrack_ ? *runDesertTrack_ : Prefs::GetInt(SelectedTrackDesert, 1);
}
void RewardProperties::SetDesertTrackSelected(int value) {
    runDesertTrack_.reset();
    Prefs::SetInt(SelectedTrackDesert, value);
}

void RewardProperties::ChooseForThisRun(std::optional<int> buggy, int environment, int track) {
    if (buggy) runBuggy_ = buggy;
    // Sets only the track of the environment raced: desert:4 puts 4 in runDesertTrack_ and leaves
    // runForestTrack_ alone.
    if (environment == 0) {
        runForestTrack_ = track;
    } else if (environment == 1) {
        runDesertTrack_ = track;
    }
}

void RewardProperties::ForgetRunChoices() {
    runBuggy_.reset();
    runForestTrack_.reset();
    runDesertTrack_.reset();
}

int RewardProperties::GetBuggyUpgradeText(int num) const {
    // 500 is the answer for a missing key and is not written back, unlike in GetOrCreate. The
    // number is not range-checked; 2 reads BuggyUpgradeText2.
    return Prefs::GetInt("BuggyUpgradeText" + std::to_string(num), 500);
}

int RewardProperties::GetOrCreate(const char* key, int initial) {
    // The first read stores the initial value, so even the const getters that call this can change
    // the store.
    if (!Prefs::HasKey(key)) Prefs::SetInt(key, initial);
    return Prefs::GetInt(key, initial);
}
