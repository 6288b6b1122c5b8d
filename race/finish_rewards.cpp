/*
 * Turns a finishing place into a label, coins, stars and score, and opens the following track. The
 * functions up to ScoreGain only calculate from their arguments, while the two unlock functions
 * change shared progress through RewardProperties. RewardForPlace merely describes a reward, which
 * its caller has to credit, and the coins it returns are the input ScoreGain expects.
 */
#include "race/finish_rewards.h"

#include <algorithm>
#include <cmath>

#include "core/reward_properties.h"
#include "platform/core/log.h"
#include "platform/math/saturating.h"

namespace Velomark {

using engine::Log;

namespace {

constexpr int kTracksPerEnvironment = 6;

std::string TwoDigits(long long value) { return (value < 10 ? "0" : "") + std::to_string(value); }

}  // namespace

std::string TimeFormatter(float seconds) {
    // A time that is not a number, or below zero, has no sensible display; large ones are capped
    // so the cast stays defined.
    long long s = 0;
    if (std::isfinite(seconds) && seconds > 0.0f) {
        // The fraction is cut off, not rounded: 3725.5 becomes 3725, shown as 62:05, since minutes
        // are not folded into hours.
        s = seconds >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<long long>(seconds);
    } else if (seconds > 0.0f) {
        // Only positive infinity arrives here; a NaN fails both comparisons and stays at 0.
        s = INT_MAX;
    }
    const long long minutes = s / 60;
    return TwoDigits(minutes) + ":" + TwoDigits(s % 60);
}

std::optional<std::string> PlaceLabel(int place) {
    static const char* const labels[] = {"1st", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th", "9th", "10th"};
    if (place < 1 || place > 10) return std::nullopt;
    return std::string(labels[place - 1]);
}

PlaceReward RewardForPlace(FinishRewardTable table, int place, int coinsCollected) {
    const int c = coinsCollected;
    PlaceReward reward;
    // With 4 coins collected, first place gives the text "10 + 4" and a credit of 14.
    auto bonus = [&](int amount, int stars) {
        reward.label = PlaceLabel(place);
        reward.rewardText = std::to_string(amount) + " + " + std::to_string(c);
        reward.credited = engine::SaturatingAdd(c, amount);
        reward.coins = reward.credited;
        reward.stars = stars;
    };
    auto coinsOnly = [&] {
        reward.label = PlaceLabel(place);
        reward.rewardText = std::to_string(c);
        reward.credited = c;
        reward.coins = c;
    };
    switch (place) {
        case 1: bonus(10, PlaceReward::kAllStars); break;
        case 2: bonus(6, 2); break;
        case 3: bonus(2, 1); break;
        case 4:
        case 5:
        case 6: coinsOnly(); break;
        // Place 7 is where the tables part: Main still pays the collected coins, Online gives just
        // the label, and Desert leaves the reward empty.
        case 7:
            if (table == FinishRewardTable::Main) coinsOnly();
            if (table == FinishRewardTable::Online) reward.label = PlaceLabel(place);
            break;
        case 8:
        case 9:
        case 10:
            if (table != FinishRewardTable::Desert) reward.label = PlaceLabel(place);
            break;
        default: break;
    }
    return reward;
}

int ScoreGain(int place, int coins, int trackNo) {
    // From fourth place on the deduction stays at 20, and a place of 0 or below counts like first
    // with 5.
    const long long p = std::clamp(static_cast<long long>(place) * 5, 5LL, 20LL);
    // Second place with 10 coins on track 2 gives 35 - 10 + 5 x 12 = 85. The wider type keeps the
    // sum from overflowing before the final clamp.
    const long long gain = 35 - p + 5 * (static_cast<long long>(coins) + trackNo);
    return static_cast<int>(std::clamp(gain, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
}

void UnlockNextTrackMain(int selectedEnvironment, int selectedForestTrack, int trackNo) {
    RewardProperties& rewards = RewardProperties::Instance();
    if (selectedEnvironment == 0) {
        if (selectedForestTrack < 1 || selectedForestTrack > kTracksPerEnvironment) {
            Log::Warning("Finish: selected forest track " + std::to_string(selectedForestTrack) +
                         " is not one of tracks 1-6; no track unlocked");
            return;
        }
        if (selectedForestTrack != kTracksPerEnvironment) rewards.SetUnlockTrack(selectedForestTrack + 1, 1);
    } else if (selectedEnvironment == 1) {
        if (trackNo < 0 || trackNo >= kTracksPerEnvironment) {
            Log::Warning("Finish: desert track number " + std::to_string(trackNo) +
                         " is not one of tracks 0-5; no track unlocked");
            return;
        }
        // trackNo counts from 0 but the unlock takes numbers from 1, hence the 2: finishing with
        // trackNo 2, the third track, unlocks track 4.
        if (trackNo != kTracksPerEnvironment - 1) rewards.SetUnlockDesertTrack(trackNo + 2, 1);
    }
}

void UnlockNextTrackDesert(int selectedDesertTrack) {
    constexpr int kLastDesertHandlerTrack = 3;
    // Tested before the range check, which would let track 3 through and unlock track 4.
    if (selectedDesertTrack == kLastDesertHandlerTrack) return;
    if (selectedDesertTrack < 1 || selectedDesertTrack + 1 > kTracksPerEnvironment) {
        Log::Warning("Finish: selected desert track " + std::to_string(selectedDesertTrack) +
                     " has no next track among tracks 1-6; no track unlocked");
        return;
    }
    RewardProperties::Instance().SetUnlockDesertTrack(selectedDesertTrack + 1, 1);
}

}  // namespace Velomark
