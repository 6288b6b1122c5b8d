#pragma once
// The game's side of rewarded video adverts: initialises the advert network on the platforms it
// serves, keeps the one placement loaded, shows it on request and calls the requester back only
// when the video was watched to the end. The reward itself is the requester's.
#include <string>

#include "core/singleton_base.h"
#include "frontend/weak_callback.h"
#include "platform/ads/ads.h"

namespace Velomark {

class AdsManager : public SingeltonBase<AdsManager>, public engine::ads::IAdsListener {
public:
    // Called only for a video watched to the end, and only while its owner lives.
    using AdEvents = WeakCallback<>;

    static constexpr const char* kPlacementId = "rewardedVideo";
    static constexpr const char* kFailedWarning = "The ad did not finish due to an error.";

    // The network's identifiers of the game, settings of the build.
    std::string gameIdAndroid = "4410871";
    std::string gameIdIOS = "4410870";
    std::string gameIdDesktop = "4410872";
    bool testMode = false;
    // The completion call of the advert being shown, or none.
    AdEvents caller;

    void Start() override;

    // Whether the network has the placement ready to show.
    bool isRewardedAdLoaded() const;
    void LoeadRewardedAd();
    // Shows the advert, or only starts a load (dropping the callback) when none is ready.
    void ShowRewardedVideoAd(AdEvents CallbackFunction);

    void OnAdsReady(const std::string& placementId) override;
    void OnAdsError(const std::string& message) override;
    void OnAdsStart(const std::string& placementId) override;
    void OnAdsFinish(const std::string& placementId, engine::ads::ShowResult result) override;
};

}  // namespace Velomark
