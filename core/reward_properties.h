#pragma once
// The single place through which menus, garage, race set-up and finish handlers read and change
// progression. Values live in the save record or in the key-value store; nothing here saves.
#include <optional>
#include <string>

#include "core/game_data.h"
#include "core/singleton_base.h"

class RewardProperties : public SingeltonBase<RewardProperties> {
public:
    // The text is spelled differently from the constant's name, so refer to the constant rather
    // than retyping the text.
    static constexpr const char* BuggiesSelected = "BuggiesSeleted";
    static constexpr const char* CharacterSelected = "CharacterSelected";
    static constexpr const char* SelectedTrack = "SelectedTrack";
    static constexpr const char* SelectedTrackDesert = "SelectedTrackDesert";

    int Coin() const;
    void SetCoin(int value);
    // Credits (or, negative, spends) coins; the balance stops at INT_MAX and at 0 rather than
    // wrapping. Spending rules (enough coins first) stay with the callers.
    void AddCoin(int delta);

    float GetBuggyAcc(int num) const;
    void SetBuggyAcc(int num, float value);
    float GetBuggyGreenAcc(int num) const;
    void SetBuggyGreenAcc(int num, float value);
    float GetBuggyStrength(int num) const;
    void SetBuggyStrength(int num, float value);
    float GetBuggyGreenStrength(int num) const;
    void SetBuggyGreenStrength(int num, float value);
    float GetBuggyHandling(int num) const;
    void SetBuggyHandling(int num, float value);
    float GetBuggyGreenHandling(int num) const;
    void SetBuggyGreenHandling(int num, float value);
    int GetBuggyUpgrade(int num) const;
    void SetBuggyUpgrade(int num, int value);
    int GetBuggyUnlock(int num) const;
    void SetBuggyUnlock(int num, int value);

    int GetBoySkin(int num) const;
    void SetBoySkin(int num, int value);
    int GetGirlSkin(int num) const;
    void SetGirlSkin(int num, int value);

    // Track numbers count from 1.
    int GetUnlockTrack(int num) const;
    void SetUnlockTrack(int num, int value);
    int GetUnlockDesertTrack(int num) const;
    void SetUnlockDesertTrack(int num, int value);

    int GetBuggySelected() const;
    void SetBuggySelected(int value);
    int GetCharacterSelected() const;
    void SetCharacterSelected(int value);
    // TrackSelectionSceneLoader turns 1, 2 and 3 into a forest scene name and loads nothing for
    // other numbers.
    int GetTrackSelected() const;
    void SetTrackSelected(int value);
    int GetDesertTrackSelected() const;
    void SetDesertTrackSelected(int value);

    // Choices made for this run only (a race picked on the command line): the selection getters
    // return them in place of the stored selections, and nothing writes them to the store. A
    // setter, the game's own flow choosing, drops the run's choice it replaces.
    static void ChooseForThisRun(std::optional<int> buggy, int environment, int track);
    static void ForgetRunChoices();
    static void ResetForTests() {
        SingeltonBase<RewardProperties>::ResetForTests();
        ForgetRunChoices();
    }

    // Preferences the component carries; each starts at 1 when first read.
    int GetNitro() const { return GetOrCreate("Nitro", 1); }
    int GetTuningKit() const { return GetOrCreate("TuningKit", 1); }
    int GetSounds() const { return GetOrCreate("Sounds", 1); }
    int GetMusic() const { return GetOrCreate("Music", 1); }
    int GetBuggyUpgradeText(int num) const;
    // Unlike the preferences above, this one starts at 0, so a player with no stored value counts
    // as logged out. Exactly 1 means logged in; other numbers read as false.
    bool IsFbLoggedIn() const { return GetOrCreate("is_fb_logged_in", 0) == 1; }

private:
    static int GetOrCreate(const char* key, int initial);

    static inline std::optional<int> runBuggy_;
    static inline std::optional<int> runForestTrack_;
    static inline std::optional<int> runDesertTrack_;
};
