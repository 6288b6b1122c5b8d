/*
 * Takes a rewarded advert from request to payout: Start registers for the network's events and
 * initialises it, ShowRewardedVideoAd stores the requester's callback and starts the video, and
 * OnAdsFinish calls back and loads the next advert. The callback in caller is the only state kept
 * between showing and finishing.
 */
#include "frontend/ads_manager.h"

#include "platform/core/log.h"

namespace Velomark {

using engine::Log;
using engine::ads::Ads;
using engine::ads::AdPlatform;
using engine::ads::ShowResult;

void AdsManager::Start() {
    engine::ads::IAdsProvider& network = Ads::Current();
    // Registered before Initialize, so events raised during initialisation already reach this
    // object.
    network.AddListener(gameObject().GetInterface<engine::ads::IAdsListener>());
    switch (Ads::Platform()) {
        case AdPlatform::Android: network.Initialize(gameIdAndroid, testMode); break;
        case AdPlatform::IPhone: network.Initialize(gameIdIOS, testMode); break;
        // Our desktop build is served as the phones are.
        case AdPlatform::Desktop: network.Initialize(gameIdDesktop, testMode); break;
        case AdPlatform::Other: break;
    }
}

bool AdsManager::isRewardedAdLoaded() const { return Ads::Current().IsReady(kPlacementId); }

void AdsManager::LoeadRewardedAd() { Ads::Current().Load(kPlacementId); }

void AdsManager::ShowRewardedVideoAd(AdEvents CallbackFunction) {
    // A skipped or failed video leaves its callback stored; clearing it here keeps it from being
    // called for a later one.
    caller.Reset();
    if (!isRewardedAdLoaded()) {
        LoeadRewardedAd();
        return;
    }
    caller = std::move(CallbackFunction);
    Ads::Current().Show(kPlacementId);
}

void AdsManager::OnAdsReady(const std::string& placementId) { Log::Info("AdsManager: advert ready: " + placementId); }

void AdsManager::OnAdsError(const std::string& message) { Log::Info("AdsManager: advert error: " + message); }

void AdsManager::OnAdsStart(const std::string& placementId) { Log::Info("AdsManager: advert started: " + placementId); }

void AdsManager::OnAdsFinish(const std::string& placementId, ShowResult result) {
    switch (result) {
        case ShowResult::Failed: Log::Warning(kFailedWarning); break;
        case ShowResult::Finished:
            if (caller.IsSet()) {
                // Emptied before the call, so a callback that asks for another advert can store a
                // new one without losing it.
                const AdEvents call = std::exchange(caller, AdEvents());
                if (!call()) Log::Info("AdsManager: the screen that asked for '" + placementId + "' is gone; nothing is paid");
            }
            break;
        case ShowResult::Skipped: break;
    }
    LoeadRewardedAd();
}

}  // namespace Velomark
