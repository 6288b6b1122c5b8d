// The hints as the menu's screens carry them: while a hint shows, only the button it points at
// takes a press; the unlock and back buttons move the hint along.
#include "content/scenes/menu_tutorials.h"
#include "frontend/tutorials.h"
#include "frontend_fixture.h"
#include "platform/ui/ui_tree.h"

namespace {

using namespace engine;

class HintScenesTest : public FrontendTest {
protected:
    // A canvas with a screen of buttons that count their presses.
    GameObject& MakeScreen(const char* name) {
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<CanvasScaler>();
        GameObject& screen = CreateUiElement(canvas, name, Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f));
        screen.GetComponent<RectTransform>()->SetAnchors(Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f));
        screen.SetActive(false);
        return screen;
    }
    GameObject& AddButton(GameObject& screen, const std::string& name, Vector2 at) {
        GameObject& o = CreateUiElement(screen, name, at, Vector2(200.0f, 80.0f));
        o.AddComponent<Image>();
        o.AddComponent<Button>().onClick.AddListener([this, name] { presses[name]++; });
        return o;
    }
    std::map<std::string, int> presses;
};

TEST_F(HintScenesTest, TheMainMenusFirstHintLetsOnlyItsButtonBePressed) {
    GameObject& menu = MakeScreen("Main_Menu");
    GameObject& play = AddButton(menu, "Play", Vector2(0.0f, 0.0f));
    GameObject& store = AddButton(menu, "Store", Vector2(400.0f, -250.0f));
    content::AddMainMenuHints(menu, play, store);
    menu.SetActive(true);
    world().Step();
    EXPECT_TRUE(Active("Canvas/Main_Menu/HintShading1"));
    EXPECT_TRUE(Active("Canvas/Main_Menu/HintHand1"));
    EXPECT_FALSE(UI::Click("Canvas/Main_Menu/Store")) << "under the shading";
    EXPECT_TRUE(UI::Click("Canvas/Main_Menu/Play"));
    EXPECT_EQ(presses["Play"], 1);
    EXPECT_EQ(presses["Store"], 0);

    menu.SetActive(false);
    menu.SetActive(true);
    world().Step();
    EXPECT_FALSE(UI::Click("Canvas/Main_Menu/Play"));
    EXPECT_TRUE(UI::Click("Canvas/Main_Menu/Store"));

    menu.SetActive(false);
    menu.SetActive(true);  // the closing hint presses nothing away
    world().Step();
    EXPECT_TRUE(Active("Canvas/Main_Menu/HintDone"));
    EXPECT_TRUE(UI::Click("Canvas/Main_Menu/Play"));
    EXPECT_TRUE(UI::Click("Canvas/Main_Menu/Store"));
    EXPECT_EQ(Prefs::GetInt(Velomark::TutorialKeys::kTutorial, 1), 0);
}

TEST_F(HintScenesTest, TheUnlockButtonHandsTheHintToTheBackButton) {
    GameObject& garage = MakeScreen("Buggy_Selection");
    for (int i = 0; i < 3; ++i) AddButton(garage, "Other" + std::to_string(i), Vector2(-400.0f, 200.0f - 120.0f * float(i)));
    GameObject& buy = AddButton(garage, "Buy", Vector2(0.0f, -250.0f));
    GameObject& back = AddButton(garage, "Back", Vector2(-500.0f, 300.0f));
    content::AddUnlockBackHints<Velomark::BuggySelectionTutorial>(garage, buy, back);
    garage.SetActive(true);
    world().Step();
    EXPECT_FALSE(UI::Click("Canvas/Buggy_Selection/Back"));
    EXPECT_FALSE(UI::Click("Canvas/Buggy_Selection/Other0"));
    ASSERT_TRUE(UI::Click("Canvas/Buggy_Selection/Buy"));
    EXPECT_TRUE(Active("Canvas/Buggy_Selection/HintHandBack"));
    EXPECT_FALSE(UI::Click("Canvas/Buggy_Selection/Buy")) << "the unlock button is under the shading now";
    ASSERT_TRUE(UI::Click("Canvas/Buggy_Selection/Back"));
    EXPECT_FALSE(Active("Canvas/Buggy_Selection/HintShadingBack"));
    EXPECT_TRUE(UI::Click("Canvas/Buggy_Selection/Other0"));
    EXPECT_EQ(presses["Buy"], 1);
    EXPECT_EQ(presses["Back"], 1);
}

}  // namespace
