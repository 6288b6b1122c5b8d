// The coin pick-up popup and the first-race HUD tutorial.
#include "hud_fixture.h"

namespace hudtest {
namespace {

// Checks two HUD pop-ups through their public calls: a coin counter that rises and hides itself,
// and a set of tutorial pages advanced one tap at a time. The coin test depends on elapsed time,
// with the counter's state carried from one pick-up to the next. The tutorial tests depend on a
// stored preference, which has to be written before the scene loads.
class CoinPopupTest : public HudTest {};

TEST_F(CoinPopupTest, PickUpsDuringTheRiseCountUpAndTheNextOneAfterItHidesReadsOne) {
    // At 0.02 s a step, the popup's 250 units a second come to 5 units a step.
    engine::testing::World world(0.02f);
    world.AddScene("Coins", [](Scene&) {
        GameObject& popup = GameObject::Create("CoinPopup");
        auto& coins = popup.AddComponent<coinhud>();
        coins.coinText = &GameObject::Create("CoinText").AddComponent<Text>();
        popup.SetActive(false);
    });
    world.Load("Coins");
    // The popup starts inactive, so the search has to be told to include inactive objects.
    coinhud& coins = *FindObjectOfType<coinhud>(true);
    std::vector<std::string> texts;
    for (int pick = 0; pick < 3; ++pick) {
        coins.StartAnim();
        texts.push_back(coins.coinText->text);
        // Every pick-up sends the popup back to zero while the count goes on. Half a second later
        // it has risen only 125 units, so it never reaches the hiding height inside this loop.
        EXPECT_EQ(coins.transform().localPosition(), Vector3::zero());
        world.RunFor(0.5f);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"+1", "+2", "+3"}));
    EXPECT_NEAR(coins.transform().localPosition().y, 125.0f, 1.0f) << "250 units a second";

    // Above 350 it hides: 1.4 s after the last pick-up.
    world.RunFor(0.8f);
    // By now 0.5 + 0.8 = 1.3 s have passed since the last pick-up, which puts the popup at about
    // 325, still under 350.
    EXPECT_TRUE(coins.gameObject().activeSelf());
    world.RunFor(0.7f);
    EXPECT_FALSE(coins.gameObject().activeSelf());
    // Hiding ended the run of pick-ups, so the count starts over at one.
    coins.StartAnim();
    EXPECT_EQ(coins.coinText->text, "+1");
}

class HudTutorialTest : public HudTest {
protected:
    HudTutorial* Load(engine::testing::World& world, int tutorialPref) {
        // The tests read the tutorial's state straight after Load without stepping, so the
        // preference must be in place before the scene comes up.
        Prefs::SetInt("tutorial", tutorialPref);
        world.AddScene("Tutorial", [](Scene&) {
            GameObject::Create("GeneralMessage").AddComponent<Text>().text = "Race!";
            auto& tutorial = GameObject::Create("HudTutorial").AddComponent<HudTutorial>();
            // Everything starts switched off, so whatever a test finds active was shown by the
            // tutorial itself.
            auto hidden = [](const char* name) {
                GameObject& o = GameObject::Create(name);
                o.SetActive(false);
                return Ref<GameObject>(o);
            };
            tutorial.blank = hidden("blank");
            tutorial.nextBtn = hidden("next");
            tutorial.black = hidden("black");
            for (int page = 0; page < 3; ++page) {
                GameObject& o = GameObject::Create("Page" + std::to_string(page));
                o.SetActive(false);
                tutorial.msgs.emplace_back(&o);
            }
        });
        world.Load("Tutorial");
        return FindObjectOfType<HudTutorial>();
    }
    static std::vector<bool> Pages(const HudTutorial& t) {
        std::vector<bool> shown;
        for (const auto& page : t.msgs) shown.push_back(page->activeSelf());
        return shown;
    }
};

TEST_F(HudTutorialTest, OnTheFirstRaceItWalksThroughItsPagesAndThenLetsTimeRun) {
    engine::testing::World world;
    HudTutorial& t = *Load(world, 1);
    EXPECT_TRUE(t.isTutorial);
    EXPECT_TRUE(t.blank->activeSelf() && t.nextBtn->activeSelf() && t.black->activeSelf());
    EXPECT_EQ(Pages(t), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(UI::ReadText("GeneralMessage"), "");
    EXPECT_TRUE(t.WillRun());

    // Time is stopped by hand here so that the last tap has something to restore. With three
    // pages, the first two taps only turn the page and leave the scale at 0; the third closes the
    // tutorial and sets it to 1.
    Time::SetTimeScale(0.0f);
    t.Next();
    EXPECT_EQ(Pages(t), (std::vector<bool>{false, true, false}));
    t.Next();
    EXPECT_EQ(Pages(t), (std::vector<bool>{false, false, true}));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    t.Next();
    EXPECT_EQ(Pages(t), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(t.blank->activeSelf() || t.nextBtn->activeSelf() || t.black->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(t.WillRun());
}

// The game's tutorial flag stays 1 until the menu's tutorial ends it; the race's hints, once
// tapped through, do not come back on that record in the meantime.
TEST_F(HudTutorialTest, OnceTappedThroughItStaysDoneOnTheRecord) {
    {
        engine::testing::World world;
        HudTutorial& t = *Load(world, 1);
        for (int page = 0; page < 3; ++page) t.Next();
    }
    EXPECT_EQ(Prefs::GetInt("tutorial", 1), 1) << "only the menu's tutorial ends the game's tutorial";
    engine::testing::World again;
    // Load writes 1 to the preference again, so the flag alone would bring the pages back. They
    // stay hidden because the finished walk-through is remembered separately and outlives the
    // first world.
    HudTutorial& t = *Load(again, 1);
    EXPECT_FALSE(t.isTutorial);
    EXPECT_FALSE(t.WillRun());
    EXPECT_FALSE(t.nextBtn->activeSelf() || t.black->activeSelf());
    EXPECT_EQ(Pages(t), (std::vector<bool>{false, false, false}));
}

TEST_F(HudTutorialTest, AfterTheFirstRaceItStaysHidden) {
    engine::testing::World world;
    HudTutorial& t = *Load(world, 0);
    EXPECT_FALSE(t.isTutorial);
    EXPECT_FALSE(t.WillRun());
    EXPECT_EQ(Pages(t), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(t.nextBtn->activeSelf());
    // The message keeps its text, because it is cleared only when the tutorial actually opens.
    EXPECT_EQ(UI::ReadText("GeneralMessage"), "Race!");
}

}  // namespace
}  // namespace hudtest
