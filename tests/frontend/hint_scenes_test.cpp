// The hints as the menu's screens carry them: the button a hint points at is drawn above the
// shading, every press still reaches its button, and the unlock and back buttons move the hint.
#include "content/scenes/menu_tutorials.h"
#include "frontend/tutorials.h"
#include "frontend_fixture.h"
#include "platform/ui/ui_tree.h"

namespace {

using namespace engine;

// Holds hand-built screens whose buttons count presses, so a test can tell whether a click got
// through the hint shading. Each test adds the hints while its screen is hidden and activates it
// afterwards.
class HintScenesTest : public FrontendTest {
protected:
    // A canvas with a screen of buttons that count their presses.
    GameObject& MakeScreen(const char* name) {
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<CanvasScaler>();
        GameObject& screen = CreateUiElement(canvas, name, Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f));
        // Anchors at opposite corners with zero size make the screen fill its canvas.
        screen.GetComponent<RectTransform>()->SetAnchors(Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f));
        // Left off so that the hints can be added first; activating the screen is what starts
        // them.
        screen.SetActive(false);
        return screen;
    }
    GameObject& AddButton(GameObject& screen, const std::string& name, Vector2 at) {
        GameObject& o = CreateUiElement(screen, name, at, Vector2(200.0f, 80.0f));
        o.AddComponent<Image>();
        // The name is captured by value, because the listener runs long after the reference
        // parameter has gone.
        o.AddComponent<Button>().onClick.AddListener([this, name] { presses[name]++; });
        return o;
    }
    // Siblings are drawn in order, so a higher index means on top. The comparisons below read
    // drawing order from this number.
    static int Place(const std::string& path) { return UI::Find(path)->transform().GetSiblingIndex(); }
    // A button that was never pressed reads as 0, since looking up a missing key creates it with
    // that value.
    std::map<std::string, int> presses;
};

TEST_F(HintScenesTest, TheMainMenusHintsLiftTheirButtonsAndStopNoPress) {
    GameObject& menu = MakeScreen("Main_Menu");
    GameObject& play = AddButton(menu, "Play", Vector2(0.0f, 0.0f));
    GameObject& store = AddButton(menu, "Store", Vector2(400.0f, -250.0f));
    content::AddMainMenuHints(menu, play, store);
    const std::string m = "Canvas/Main_Menu/";
    menu.SetActive(true);
    world().Step();
    EXPECT_TRUE(Active(m + "HintShading1"));
    EXPECT_TRUE(Active(m + "Play/HintHand1")) << "the hand rides on its button";
    // The order is Store, shading, Play: the shading covers Store and leaves Play bright above it.
    EXPECT_LT(Place(m + "Store"), Place(m + "HintShading1")) << "dimmed";
    EXPECT_LT(Place(m + "HintShading1"), Place(m + "Play")) << "lifted";
    // Store lies under the shading here, so this click shows that the shading does not swallow
    // presses.
    EXPECT_TRUE(UI::Click(m + "Store"));
    EXPECT_TRUE(UI::Click(m + "Play"));

    // Each time the screen comes on again the tutorial moves one hint further: first Play, then
    // Store, then done.
    menu.SetActive(false);
    menu.SetActive(true);
    world().Step();
    EXPECT_TRUE(Active(m + "HintShading2"));
    EXPECT_LT(Place(m + "HintShading2"), Place(m + "Store"));

    menu.SetActive(false);
    menu.SetActive(true);
    world().Step();
    EXPECT_TRUE(Active(m + "HintDone"));
    EXPECT_FALSE(Active(m + "HintShading2"));
    // The default is 1, so a 0 can only come from a value that was stored.
    EXPECT_EQ(Prefs::GetInt(Velomark::TutorialKeys::kTutorial, 1), 0);
    EXPECT_EQ(presses["Play"], 1);
    EXPECT_EQ(presses["Store"], 1);
}

TEST_F(HintScenesTest, TheUnlockButtonHandsTheHintToTheBackButton) {
    GameObject& garage = MakeScreen("Buggy_Selection");
    // Placed at heights 200, 80 and -40. These extra siblings fill the screen, so lifting a button
    // has others to pass.
    for (int i = 0; i < 3; ++i) AddButton(garage, "Other" + std::to_string(i), Vector2(-400.0f, 200.0f - 120.0f * float(i)));
    GameObject& buy = AddButton(garage, "Buy", Vector2(0.0f, -250.0f));
    GameObject& back = AddButton(garage, "Back", Vector2(-500.0f, 300.0f));
    content::AddUnlockBackHints<Velomark::BuggySelectionTutorial>(garage, buy, back);
    const std::string g = "Canvas/Buggy_Selection/";
    garage.SetActive(true);
    world().Step();
    EXPECT_TRUE(Active(g + "Buy/HintHandUnlock"));
    EXPECT_LT(Place(g + "HintShadingUnlock"), Place(g + "Buy"));
    // Asserted, because the remaining checks depend on this press. No frame runs in between, so
    // the hint has to move within the click itself.
    ASSERT_TRUE(UI::Click(g + "Buy"));
    EXPECT_FALSE(Active(g + "Buy/HintHandUnlock"));
    EXPECT_TRUE(Active(g + "Back/HintHandBack"));
    EXPECT_LT(Place(g + "HintShadingBack"), Place(g + "Back"));
    ASSERT_TRUE(UI::Click(g + "Back"));
    EXPECT_FALSE(Active(g + "HintShadingBack"));
    EXPECT_FALSE(Active(g + "Back/HintHandBack"));
    // The hint reacts to the same presses, yet the button's own listener still runs exactly once.
    EXPECT_EQ(presses["Buy"], 1);
    EXPECT_EQ(presses["Back"], 1);
}

}  // namespace
