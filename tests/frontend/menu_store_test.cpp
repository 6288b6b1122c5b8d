// The store and settings inside the menu scene: the hub opens them, their back buttons return
// to the main menu, and a trap bought there is still held when the game starts again.
#include "content/scenes/scene_list.h"
#include "frontend/menu_manager.h"
#include "frontend_fixture.h"

namespace {

using Velomark::MenuManager;

// Combines the shared frontend fixture with the game's real menu scene. LoadMenu may be called
// again after a restart, and it registers the content with whichever world is then current.
class MenuStoreTest : public FrontendTest {
protected:
    MenuManager& LoadMenu() {
        content::RegisterContent(world().runtime());
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
        // used in a function that returns a reference.
        EXPECT_TRUE(world().Load("MainMenuScene"));
        world().RunFor(1.0f);
        MenuManager* hub = engine::FindObjectOfType<MenuManager>();
        EXPECT_TRUE(hub);
        return *hub;
    }
};

TEST_F(MenuStoreTest, TheStoreBuysATrapAndItsBackButtonSavesAndReturnsToTheMainMenu) {
    MenuManager& hub = LoadMenu();
    hub.OpenStoreScreen();
    world().Step();
    ASSERT_TRUE(Active("MenuCanvas/StoreSreen"));
    // The oil spill is on the traps tab, so the tab is switched before its buy button is clicked.
    // The popup is confirmed next, and closing the store comes last.
    ASSERT_TRUE(engine::UI::Click("MenuCanvas/StoreSreen/TrapsTab/Inactive"));
    ASSERT_TRUE(engine::UI::Click("MenuCanvas/StoreSreen/PowerupsPanel/OilSpill/BuyButton"));
    ASSERT_TRUE(engine::UI::Click("Popup/Box/OkButton"));
    ASSERT_TRUE(engine::UI::Click("MenuCanvas/StoreSreen/CloseButton"));
    world().Step();
    EXPECT_FALSE(Active("MenuCanvas/StoreSreen"));
    EXPECT_TRUE(Active("MenuCanvas/Main_Menu"));

    // After the restart the old hub reference must not be used; again comes from the newly loaded
    // scene. What the store shows now can come only from what was saved, not from the earlier
    // session's memory.
    Restart();
    MenuManager& again = LoadMenu();
    again.OpenStoreScreen();
    world().Step();
    ASSERT_TRUE(engine::UI::Click("MenuCanvas/StoreSreen/TrapsTab/Inactive"));
    // A held trap shows its badge in place of the buy button. The coin total is checked too, so
    // that the price paid is known to have been kept along with the trap.
    EXPECT_TRUE(Active("MenuCanvas/StoreSreen/PowerupsPanel/OilSpill/Badge"));
    EXPECT_FALSE(Active("MenuCanvas/StoreSreen/PowerupsPanel/OilSpill/BuyButton"));
    EXPECT_EQ(engine::UI::ReadText("MenuCanvas/StoreSreen/Coins"), "1150");
}

TEST_F(MenuStoreTest, TheSettingsBackButtonReturnsToTheMainMenu) {
    MenuManager& hub = LoadMenu();
    hub.OpenSettingsScreen();
    world().Step();
    ASSERT_TRUE(Active("MenuCanvas/Settings_Panel"));
    // Picks the first control option, which must end up as controlsType 0 once the back button has
    // closed the panel.
    ASSERT_TRUE(engine::UI::Click("MenuCanvas/Settings_Panel/Controls/Option0"));
    ASSERT_TRUE(engine::UI::Click("MenuCanvas/Settings_Panel/BackButton"));
    world().Step();
    EXPECT_FALSE(Active("MenuCanvas/Settings_Panel"));
    EXPECT_TRUE(Active("MenuCanvas/Main_Menu"));
    EXPECT_EQ(GameData::controlsType, 0);
}

}  // namespace
