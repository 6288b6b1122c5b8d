#pragma once
// The rules both finish handlers pay by: the place label, the coin reward and stars of a place,
// the score of the main handler, the unlock of the next track, and the end panel's time text.
#include <climits>
#include <optional>
#include <string>

namespace Velomark {

// Minutes, a colon and seconds, each with a leading zero below 10: 65.9 gives "01:05".
std::string TimeFormatter(float seconds);

// "1st" to "10th"; nothing for other places.
std::optional<std::string> PlaceLabel(int place);

// The main handler pays places 1-7 and labels 1-10; the desert handler pays and labels 1-6; the
// online handler pays 1-6 and labels 1-10.
enum class FinishRewardTable { Main, Desert, Online };

struct PlaceReward {
    std::optional<std::string> label;       // the place label's text; none leaves it as it was
    std::optional<std::string> rewardText;  // none leaves the reward text as it was
    int credited = 0;                       // added to the coin balance
    int coins = 0;                          // the race's coin reward, input of the main score
    int stars = 0;                          // stars enabled from the first; kAllStars for every one
    static constexpr int kAllStars = INT_MAX;
};

// `coinsCollected` are the coins picked up in the race, already credited once at pick-up.
PlaceReward RewardForPlace(FinishRewardTable table, int place, int coinsCollected);

// 35 - (place x 5, clamped to 5..20) + 5 x (coins + 0-based track).
int ScoreGain(int place, int coins, int trackNo);

// The next track unlocked by a top-three finish, as the main handler picks it: forest by the
// selected forest track (1-based, none after 6), desert by GameData.trackNo (0-based, none after
// 5). Selections outside the environment's six tracks are refused with a warning.
void UnlockNextTrackMain(int selectedEnvironment, int selectedForestTrack, int trackNo);
// The desert handler's unlock: by the selected desert track (1-based), none after 3.
void UnlockNextTrackDesert(int selectedDesertTrack);

}  // namespace Velomark
