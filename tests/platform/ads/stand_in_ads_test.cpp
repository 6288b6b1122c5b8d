// The stand-in advert network: loads that take a moment, one advert at a time on a panel above
// every screen, a countdown on real time, and the result told when the panel is closed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/stand_in_ads.h"
#include "platform/core/testing/world.h"
#include "platform/ui/ui.h"

namespace {

using namespace engine;
using namespace engine::ads;

// The one placement that the options declare. Loading, showing and the expected listener lines all
// use this same name.
const std::string kPlacement = "video";
const std::string kClose = "AdvertPanel/Screen/CloseButton";
const std::string kCountdown = "AdvertPanel/Screen/Countdown";

// Writes each callback down as one line of text, so a test can compare order, placement and result
// in one go. Being a component, it can be destroyed with its object, which the last test relies
// on.
class Listener : public Behaviour, public IAdsListener {
public:
    std::vector<std::string> heard;
    void OnAdsReady(const std::string& p) override { heard.push_back("ready " + p); }
    void OnAdsError(const std::string&) override { heard.push_back("error"); }
    void OnAdsStart(const std::string& p) override { heard.push_back("start " + p); }
    void OnAdsFinish(const std::string& p, ShowResult r) override {
        heard.push_back("finish " + p + " " + std::string(NameOf(r)));
    }
};

class StandInAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        StandInAds::Options options;
        options.advertSeconds = 15.0f;
        options.loadSeconds = 1.0f;
        options.placements = {kPlacement};
        ads = std::make_shared<StandInAds>(options);
        GameObject& o = GameObject::Create("Listener");
        // Keeps the listener alive through scene loads. The scene change test loads "Race" and
        // then still reads what was heard.
        DontDestroyOnLoad(o);
        listener = &o.AddComponent<Listener>();
        // Registers through the object's interface handle and not a plain pointer, so the network
        // can find out that the listener has gone.
        ads->AddListener(o.GetInterface<IAdsListener>());
    }
    // Lets go of the network while `world` still exists, as members are destroyed only after
    // TearDown.
    void TearDown() override { ads.reset(); }
    // Initialised, and its placement loaded.
    void Ready() {
        ads->Initialize("1234567", false);
        // Just over the 1 s load time. The "ready" line this produces is cleared below, so the
        // tests see only what follows their own Show.
        world.RunFor(1.05f);
        ASSERT_TRUE(ads->IsReady(kPlacement));
        listener->heard.clear();
    }
    // The panel may not exist at all before the first advert, so it is looked up before its active
    // state is asked for.
    bool PanelShown() { return UI::Find("AdvertPanel/Screen") && UI::Find("AdvertPanel/Screen")->activeInHierarchy(); }

    engine::testing::World world;
    std::shared_ptr<StandInAds> ads;
    Listener* listener = nullptr;
};

TEST_F(StandInAdsTest, InitialisingLoadsThePlacementsWhichAreReadyAMomentLater) {
    EXPECT_FALSE(ads->IsReady(kPlacement));
    ads->Load(kPlacement);  // before initialising: refused
    // Twice the load time, so a load that had been accepted would be ready by now.
    world.RunFor(2.0f);
    EXPECT_FALSE(ads->IsReady(kPlacement));
    ads->Initialize("1234567", true);
    world.RunFor(0.9f);
    EXPECT_FALSE(ads->IsReady(kPlacement));
    world.RunFor(0.2f);
    EXPECT_TRUE(ads->IsReady(kPlacement));
    // One line exactly: the refused load was not kept and reported later.
    EXPECT_EQ(listener->heard, std::vector<std::string>{"ready " + kPlacement});
}

TEST_F(StandInAdsTest, ClosingBeforeTheEndSkipsAndTheAdvertIsUsedUp) {
    Ready();
    ads->Show(kPlacement);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(UI::ReadText(kCountdown), "Reward in 15 s");
    // 15 - 5.1 leaves 9.9 s, shown as 10: the countdown rounds up.
    world.RunFor(5.1f);
    EXPECT_EQ(UI::ReadText(kCountdown), "Reward in 10 s");
    ASSERT_TRUE(UI::Click(kClose));
    EXPECT_FALSE(PanelShown());
    // No step follows the click, so the result is told while the click is handled.
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"start " + kPlacement, "finish " + kPlacement + " skipped"}));
    EXPECT_FALSE(ads->IsReady(kPlacement)) << "shown once, gone until the next load";
}

TEST_F(StandInAdsTest, ClosingAfterTheCountdownFinishesEvenWhileTheGameIsStopped) {
    Ready();
    Time::SetTimeScale(0.0f);  // the advert runs on real time
    ads->Show(kPlacement);
    // 14.9 s is just short of the 15 s and 0.2 s more passes it. The button's label changes at
    // that point, and with it the result of a click.
    world.RunFor(14.9f);
    EXPECT_EQ(UI::ReadText(kClose), "Close");
    world.RunFor(0.2f);
    EXPECT_EQ(UI::ReadText(kClose), "Collect");
    EXPECT_EQ(listener->heard.size(), 1u) << "nothing is told before the panel closes";
    ASSERT_TRUE(UI::Click(kClose));
    EXPECT_EQ(listener->heard.back(), "finish " + kPlacement + " finished");
    // The time scale is static, so it is put back for whatever runs next.
    Time::SetTimeScale(1.0f);
}

TEST_F(StandInAdsTest, AnAdvertThatIsNotReadyFailsAtOnce) {
    ads->Initialize("1234567", false);
    // No time has passed since Initialize, so the 1 s load is still under way. The listener hears
    // the error first and then a finish with "failed", both before Show returns.
    ads->Show(kPlacement);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"error", "finish " + kPlacement + " failed"}));
}

TEST_F(StandInAdsTest, ThePanelCoversEveryScreenAndOutlivesASceneChange) {
    int pressed = 0;
    world.AddScene("Menu", [&](Scene& s) {
        GameObject& canvas = s.Create("Canvas");
        // A button of 4000 by 4000 on a high sorting order would take any press on the screen
        // unless the advert's panel lies above it.
        canvas.AddComponent<Canvas>().sortingOrder = 100;
        GameObject& b = canvas;
        b.AddComponent<RectTransform>().SetSizeDelta(Vector2(4000.0f, 4000.0f));
        b.AddComponent<Image>();
        b.AddComponent<Button>().onClick.AddListener([&] { ++pressed; });
    });
    // This scene has no canvas of its own, so a panel found after the load must have survived the
    // change.
    world.AddScene("Race", [](Scene& s) { s.Create("Track"); });
    ASSERT_TRUE(world.Load("Menu"));
    Ready();
    ads->Show(kPlacement);
    world.Step();
    EXPECT_FALSE(UI::Click("Canvas")) << "the advert takes the presses";
    EXPECT_EQ(pressed, 0);
    world.Load("Race");
    world.RunFor(15.1f);
    EXPECT_TRUE(PanelShown());
    ASSERT_TRUE(UI::Click(kClose));
    EXPECT_EQ(listener->heard.back(), "finish " + kPlacement + " finished");
}

TEST_F(StandInAdsTest, AListenerThatIsGoneIsNotTold) {
    Ready();
    Destroy(listener->gameObject());
    world.Step();
    ads->Show(kPlacement);
    world.RunFor(15.1f);
    // Closing has to work with nobody left to tell. `listener` points to a destroyed component by
    // now and must not be read here.
    EXPECT_TRUE(UI::Click(kClose));
    EXPECT_FALSE(ads->IsShowing());
}

}  // namespace
