// Rewarded adverts: the manager initialises the network where it serves, pays only for a video
// watched to the end, and calls nothing that is gone; the store's advert button and its reward.
#include "frontend/store_ui.h"
#include "frontend_fixture.h"
#include "platform/ads/stand_in_ads.h"
#include "store_scene.h"

namespace {

using engine::ads::AdPlatform;
using engine::ads::ShowResult;
using Velomark::AdsManager;

class AdvertsTest : public FrontendTest {
protected:
    // Brings the manager up the way the game does, through a scene load, and steps once so that
    // its start-up work is done before a test uses it. Whatever the test wants the manager to meet
    // at start-up, such as the provider or the platform, must be set before this call.
    AdsManager& StartManager() {
        world().AddScene("Menu", [](engine::Scene& s) { s.Create("AdsManager").AddComponent<AdsManager>(); });
        EXPECT_TRUE(world().Load("Menu"));
        world().Step();
        return AdsManager::Instance();
    }
    // A component that counts its completion calls.
    struct Requester : engine::Behaviour {
        int paid = 0;
        void Paid() { ++paid; }
    };
    // The game object owns the component, so the reference is good only until that object is
    // destroyed.
    Requester& MakeRequester() { return engine::GameObject::Create("Requester").AddComponent<Requester>(); }
};

TEST_F(AdvertsTest, TheNetworkIsInitialisedWithThePlatformsGameIdAndNotElsewhere) {
    struct Case {
        AdPlatform platform;
        const char* gameId;  // empty: not initialised
    };
    // Not part of any scene; it only supplies the default ids. The table keeps pointers into its
    // strings, so it has to outlive the loop.
    AdsManager defaults;
    const Case cases[] = {{AdPlatform::Android, defaults.gameIdAndroid.c_str()},
                          {AdPlatform::IPhone, defaults.gameIdIOS.c_str()},
                          {AdPlatform::Desktop, defaults.gameIdDesktop.c_str()},
                          {AdPlatform::Other, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::ads::NameOf(c.platform)));
        // The order matters: the old world goes first and takes the previous manager with it, then
        // the statics are cleared, and the new network and platform are in place before the
        // manager starts and reads them.
        FreshWorld();
        AdsManager::ResetForTests();
        ads_ = std::make_shared<ScriptedAds>();
        engine::ads::Ads::Use(ads_);
        engine::ads::Ads::SetPlatformForTests(c.platform);
        StartManager();
        EXPECT_EQ(ads_->listeners.size(), 1u) << "the listener is registered on every platform";
        EXPECT_EQ(ads_->initialized, *c.gameId != '\0');
        EXPECT_EQ(ads_->initializedWith, c.gameId);
    }
}

TEST_F(AdvertsTest, OnlyAVideoWatchedToTheEndPaysAndEveryEndLoadsTheNext) {
    AdsManager& manager = StartManager();
    Requester& r = MakeRequester();
    struct Case {
        ShowResult result;
        int paid;
    };
    for (const Case c : {Case{ShowResult::Skipped, 0}, Case{ShowResult::Failed, 0}, Case{ShowResult::Finished, 1}}) {
        SCOPED_TRACE(std::string(engine::ads::NameOf(c.result)));
        r.paid = 0;
        // Showing an advert uses up its readiness in the scripted network, so each pass has to
        // grant it again.
        ads_->ready.insert(AdsManager::kPlacementId);
        manager.ShowRewardedVideoAd(AdsManager::AdEvents(r, &Requester::Paid));
        EXPECT_EQ(ads_->shows, 1);
        // Taken after the show and before the end, so the one extra load counted below can only
        // come from the advert ending.
        const int loads = ads_->loads;
        engine::LogCapture log;
        ads_->Finish(c.result);
        EXPECT_EQ(r.paid, c.paid);
        EXPECT_EQ(ads_->loads, loads + 1) << "the next advert is prepared at once";
        // A failed advert is reported in the log; a skipped one is the player's choice and pays
        // nothing without this warning.
        EXPECT_EQ(log.Has(engine::LogLevel::Warning, AdsManager::kFailedWarning), c.result == ShowResult::Failed);
        if (c.result == ShowResult::Finished) {
            // Called once, then cleared: a second report pays nothing more.
            ads_->Finish(ShowResult::Finished);
            EXPECT_EQ(r.paid, 1);
        }
        // Each pass expects exactly one show, so the count starts again; loads are compared with
        // an earlier reading and need no reset.
        ads_->shows = 0;
    }
}

TEST_F(AdvertsTest, ARequestWithNothingReadyOnlyLoadsAndIsNeverPaid) {
    AdsManager& manager = StartManager();
    Requester& r = MakeRequester();
    const int loads = ads_->loads;
    manager.ShowRewardedVideoAd(AdsManager::AdEvents(r, &Requester::Paid));
    EXPECT_EQ(ads_->shows, 0);
    EXPECT_EQ(ads_->loads, loads + 1);
    // The request that found nothing ready must not leave its callback behind, or this unrelated
    // finish would pay for a video that was never shown.
    ads_->Finish(ShowResult::Finished);
    EXPECT_EQ(r.paid, 0);
}

TEST_F(AdvertsTest, AVideoThatEndsAfterItsRequesterIsGoneCallsNothing) {
    AdsManager& manager = StartManager();
    Requester& r = MakeRequester();
    int calls = 0;
    ads_->ready.insert(AdsManager::kPlacementId);
    // The callback counts in a local variable and not in the requester, so a call made after the
    // requester is gone would still be seen, without touching a destroyed object.
    manager.ShowRewardedVideoAd(AdsManager::AdEvents(r, std::function<void()>([&] { ++calls; })));
    engine::Destroy(r.gameObject());
    world().Step();
    ads_->Finish(ShowResult::Finished);
    EXPECT_EQ(calls, 0);
    // The caller is cleared even though nothing was called, so a later finish cannot find the old
    // request.
    EXPECT_FALSE(manager.caller.IsSet());
}

TEST_F(AdvertsTest, TheStoresAdvertButtonFollowsTheNetworksReadiness) {
    world().AddScene("Menu", BuildStoreTestScene);
    ASSERT_TRUE(world().Load("Menu"));
    engine::UI::Find(kStore)->SetActive(true);
    world().Step();
    const std::string button = std::string(kStore) + "/CoinsPanel/AdButton";
    EXPECT_EQ(engine::UI::ReadText(button), "Loading AD");
    EXPECT_FALSE(engine::UI::Find(button)->GetComponent<engine::Button>()->interactable);
    ads_->ready.insert(AdsManager::kPlacementId);
    // No click or reopening is needed: one frame after the network becomes ready, the button has
    // changed both its label and whether it can be pressed.
    world().Step();
    EXPECT_EQ(engine::UI::ReadText(button), "Watch AD");
    EXPECT_TRUE(engine::UI::Find(button)->GetComponent<engine::Button>()->interactable);
}

// The reward is paid on screen at once and stored then, not at the store's close.
TEST_F(AdvertsTest, AWatchedAdvertPaysFiftyCoinsAndIsSavedWhenPaid) {
    world().AddScene("Menu", BuildStoreTestScene);
    ASSERT_TRUE(world().Load("Menu"));
    engine::UI::Find(kStore)->SetActive(true);
    ads_->ready.insert(AdsManager::kPlacementId);
    // Readiness is granted before this step so that the button is already enabled when it is
    // clicked.
    world().Step();
    ASSERT_TRUE(engine::UI::Click(std::string(kStore) + "/CoinsPanel/AdButton"));
    ASSERT_EQ(ads_->shows, 1);
    ads_->Finish(ShowResult::Finished);
    world().Step();
    // The starting balance of 1200 plus the reward of 50.
    EXPECT_EQ(GameData::data().coins, 1250);
    EXPECT_EQ(engine::UI::ReadText(std::string(kStore) + "/Coins"), "1250");
    // A second store opened on the same folder reads what is really on disk; the live one would
    // show the new balance even if nothing had been written. The record is kept there as JSON
    // text, hence the search for the coins field.
    auto onDisk = engine::PrefsStore::Open(dir_);
    ASSERT_TRUE(onDisk);
    EXPECT_NE(onDisk->GetString(GameData::DATAKEY).find("\"coins\":1250"), std::string::npos);
}

// With the stand-in network: the store asks for an advert, the player leaves the menu scene
// while it plays (the panel lives on), and the advert then runs to the end and is collected.
TEST_F(AdvertsTest, ASceneChangeDuringAnAdvertLeavesNothingToCall) {
    engine::ads::StandInAds::Options options;
    // The waits below are set just past these times: 0.6 seconds covers the load of 0.5, and 3.2
    // covers the advert of 3. Change one and the matching wait must follow.
    options.advertSeconds = 3.0f;
    options.loadSeconds = 0.5f;
    options.placements = {AdsManager::kPlacementId};
    auto standIn = std::make_shared<engine::ads::StandInAds>(options);
    // Installed before the menu loads, so the manager registers with this network and not with the
    // scripted one from the fixture.
    engine::ads::Ads::Use(standIn);
    world().AddScene("Menu", BuildStoreTestScene);
    world().AddScene("Race", [](engine::Scene& s) { s.Create("Track"); });
    ASSERT_TRUE(world().Load("Menu"));
    engine::UI::Find(kStore)->SetActive(true);
    world().RunFor(0.6f);
    ASSERT_TRUE(engine::UI::Click(std::string(kStore) + "/CoinsPanel/AdButton"));
    ASSERT_TRUE(standIn->IsShowing());

    // Loading the race removes the store that asked for the advert, while the advert's own panel
    // stays and can still be found and clicked.
    world().Load("Race");
    world().RunFor(3.2f);
    EXPECT_EQ(engine::UI::ReadText("AdvertPanel/Screen/CloseButton"), "Collect");
    // Capturing starts just before the advert is collected, so the error count covers the moment
    // when the finish is reported to a requester that no longer exists.
    engine::LogCapture log;
    ASSERT_TRUE(engine::UI::Click("AdvertPanel/Screen/CloseButton"));
    world().Step();
    EXPECT_FALSE(standIn->IsShowing());
    EXPECT_EQ(GameData::data().coins, 1200) << "the store that would have paid is gone";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << "nothing reached for a destroyed object";
    EXPECT_FALSE(AdsManager::Instance().caller.IsSet());
    world().RunFor(0.6f);
    EXPECT_TRUE(AdsManager::Instance().isRewardedAdLoaded()) << "the next advert was loaded";
}

}  // namespace
