// The coin store: tabs, trap purchases behind the confirmation popup, the held badges, and the
// popup's answers going only to a screen that still exists.
#include <array>

#include "frontend/popup.h"
#include "frontend/store_ui.h"
#include "frontend_fixture.h"
#include "store_scene.h"

namespace {

using Velomark::StoreUI;

// The position is the trap's number throughout: 0 spikes, 1 oil, 2 bomb, 3 ice. It has to agree
// with the numbers StoreUI uses for buying and counting.
const std::array<const char*, 4> kTrapCards{"SpikeTrap", "OilSpill", "Bomb", "IceShot"};

class StoreTest : public FrontendTest {
protected:
    // Steps once with the panel still hidden and again after activating it, so the store opens
    // inside a scene that is already running. Anything a test puts into the record before this
    // call is what the store shows on opening.
    void OpenStore() {
        world().AddScene("Menu", BuildStoreTestScene);
        ASSERT_TRUE(world().Load("Menu"));
        world().Step();
        engine::UI::Find(kStore)->SetActive(true);
        world().Step();
    }
    static std::string Card(int trap) { return std::string(kTraps) + "/" + kTrapCards[size_t(trap)]; }
};

TEST_F(StoreTest, EachTabShowsItsPanelAndDrawsOnlyItselfActive) {
    GameData::data();
    OpenStore();
    struct Case {
        const char* tab;
        const char* panel;
    };
    // The coins tab is last because the store opens on it: its Inactive half can be clicked only
    // after another tab has been chosen.
    const Case cases[] = {{"TrapsTab", "PowerupsPanel"}, {"OtherTab", "OtherPanel"}, {"CoinsTab", "CoinsPanel"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        ASSERT_TRUE(engine::UI::Click(std::string(kStore) + "/" + c.tab + "/Inactive"));
        // All three tabs are checked after each click, so a tab left highlighted from the previous
        // round is caught as well as one that failed to light up.
        for (const char* tab : {"CoinsTab", "TrapsTab", "OtherTab"}) {
            const bool chosen = std::string(tab) == c.tab;
            EXPECT_EQ(Active(std::string(kStore) + "/" + tab + "/Active"), chosen) << tab;
            EXPECT_EQ(Active(std::string(kStore) + "/" + tab + "/Inactive"), !chosen) << tab;
        }
        for (const char* panel : {"CoinsPanel", "PowerupsPanel", "OtherPanel"})
            EXPECT_EQ(Active(std::string(kStore) + "/" + panel), std::string(panel) == c.panel) << panel;
    }
}

TEST_F(StoreTest, OpeningTheStoreShowsTheCoinsTabAndTheHeldTraps) {
    GameData::data().trapOil = 3;  // more than the store sells, as a race's pick-ups may leave
    OpenStore();
    EXPECT_TRUE(Active(std::string(kStore) + "/CoinsPanel"));
    engine::UI::Click(std::string(kStore) + "/TrapsTab/Inactive");
    EXPECT_EQ(engine::UI::ReadText(Card(1) + "/Badge/Count"), "3");
    EXPECT_TRUE(Active(Card(1) + "/Badge"));
    EXPECT_FALSE(Active(Card(1) + "/BuyButton")) << "a held trap cannot be bought again";
    // The other three traps are not held, so their cards must be the reverse of the oil card: a
    // buy button and no badge.
    for (int trap : {0, 2, 3}) {
        EXPECT_FALSE(Active(Card(trap) + "/Badge"));
        EXPECT_TRUE(Active(Card(trap) + "/BuyButton"));
    }
    EXPECT_EQ(engine::UI::ReadText(std::string(kStore) + "/Coins"), "1200");
}

// One run through the popup: the starting coins, whether OK or Cancel is pressed, what the popup
// must show, and the coins and held count that must result.
struct Purchase {
    const char* name;
    int coins;
    bool confirm;
    const char* message;
    bool cancelShown;
    int coinsAfter;
    int heldAfter;
};
void PrintTo(const Purchase& p, std::ostream* os) { *os << p.name; }

class TrapPurchase : public StoreTest, public ::testing::WithParamInterface<Purchase> {};

// Every trap, through the screen: its buy button, the popup, the answer.
TEST_P(TrapPurchase, TakesTheCoinsOnlyWhenConfirmedAndAffordable) {
    const Purchase& p = GetParam();
    for (int trap = 0; trap < StoreUI::kTrapKinds; ++trap) {
        SCOPED_TRACE(kTrapCards[size_t(trap)]);
        // Each trap gets its own record and world, so a purchase from the previous round cannot
        // change the balance or the counts. The coins are set before the store opens and reads
        // them.
        GameData::ResetForTests();
        GameData::data().coins = p.coins;
        FreshWorld();
        OpenStore();
        ASSERT_TRUE(engine::UI::Click(std::string(kStore) + "/TrapsTab/Inactive"));
        ASSERT_TRUE(engine::UI::Click(Card(trap) + "/BuyButton"));
        ASSERT_TRUE(Active("Popup"));
        EXPECT_EQ(engine::UI::ReadText("Popup/Box/Message"), p.message);
        EXPECT_EQ(Active("Popup/Box/CancelButton"), p.cancelShown);
        // When the coins do not suffice, OK only dismisses the message: 49 coins stay 49 and
        // nothing is held.
        ASSERT_TRUE(engine::UI::Click(p.confirm ? "Popup/Box/OkButton" : "Popup/Box/CancelButton"));
        EXPECT_FALSE(Active("Popup"));
        world().Step();
        GameData::Data& record = GameData::data();
        EXPECT_EQ(record.coins, p.coinsAfter);
        // All the counts are read, not just the bought one, so a purchase credited to the wrong
        // trap fails.
        for (int other = 0; other < StoreUI::kTrapKinds; ++other)
            EXPECT_EQ(StoreUI::TrapCount(record, other), other == trap ? p.heldAfter : 0) << "trap " << other;
        EXPECT_EQ(Active(Card(trap) + "/BuyButton"), p.heldAfter == 0);
        EXPECT_EQ(Active(Card(trap) + "/Badge"), p.heldAfter == 1);
        EXPECT_EQ(engine::UI::ReadText(std::string(kStore) + "/Coins"), std::to_string(p.coinsAfter));
    }
}

// A trap costs 50 and a balance equal to the price is enough: 50 leaves 0, 1200 leaves 1150, 49 is
// refused. This differs from the skins, which need more coins than their price.
INSTANTIATE_TEST_SUITE_P(
    Store, TrapPurchase,
    ::testing::Values(Purchase{"EqualBalanceIsAccepted", 50, true, "Confirm your purchase!", true, 0, 1},
                      Purchase{"PlentyOfCoins", 1200, true, "Confirm your purchase!", true, 1150, 1},
                      Purchase{"CancelChangesNothing", 1200, false, "Confirm your purchase!", true, 1200, 0},
                      Purchase{"OneCoinShort", 49, true, "You don't have enough coins!", false, 49, 0},
                      Purchase{"OneCoinShortCancelHidden", 1, true, "You don't have enough coins!", false, 1, 0}),
    [](const ::testing::TestParamInfo<Purchase>& info) { return info.param.name; });

// The store only sets a held count to 1; nothing it does raises one above that.
TEST_F(StoreTest, AConfirmationThatArrivesForAHeldTrapSetsItToOne) {
    GameData::data().trapBomb = 1;
    OpenStore();
    auto* store = engine::UI::Find(kStore)->GetComponent<StoreUI>();
    // The screen hides the buy button of a held trap, so the pending trap and the answer are given
    // to the store directly. The count stays 1, yet the 50 coins are still taken: 1200 becomes
    // 1150.
    store->poweruptobuy = 2;
    store->OnBuyPowerups(true);
    EXPECT_EQ(GameData::data().trapBomb, 1);
    EXPECT_EQ(GameData::data().coins, 1150);
}

TEST_F(StoreTest, ABuyButtonNamingNoTrapIsRefused) {
    OpenStore();
    auto* store = engine::UI::Find(kStore)->GetComponent<StoreUI>();
    engine::LogCapture log;
    // 4 is the first number past the last trap, and -1 is the value poweruptobuy has when nothing
    // is pending. Neither may open the popup or leave a purchase waiting.
    store->BuyPowerUp(4);
    store->BuyPowerUp(-1);
    EXPECT_FALSE(Active("Popup"));
    EXPECT_EQ(store->poweruptobuy, -1);
    EXPECT_EQ(GameData::data().coins, 1200);
}

TEST_F(StoreTest, ClosingTheStoreSavesTheRecord) {
    OpenStore();
    engine::UI::Click(std::string(kStore) + "/TrapsTab/Inactive");
    engine::UI::Click(Card(3) + "/BuyButton");
    engine::UI::Click("Popup/Box/OkButton");
    // The purchase alone is not what this test relies on: the record is looked for on disk only
    // after the store has been closed.
    ASSERT_TRUE(engine::UI::Click(std::string(kStore) + "/CloseButton"));
    // What is on disk now, as a program killed at this moment would find it.
    auto onDisk = engine::PrefsStore::Open(dir_);
    ASSERT_TRUE(onDisk);
    const std::string stored = onDisk->GetString(GameData::DATAKEY);
    EXPECT_NE(stored.find("\"coins\":1150"), std::string::npos) << stored;
    EXPECT_NE(stored.find("\"trapIce\":1"), std::string::npos) << stored;
}

// What the store sold is there after the program has ended and started again.
TEST_F(StoreTest, ABoughtTrapIsStillHeldAfterARestart) {
    OpenStore();
    engine::UI::Click(std::string(kStore) + "/TrapsTab/Inactive");
    engine::UI::Click(Card(0) + "/BuyButton");
    engine::UI::Click("Popup/Box/OkButton");
    engine::UI::Click(std::string(kStore) + "/CloseButton");
    // Here the stored record goes through the game's own loading and back onto the screen, where
    // the test before it looks only at the stored text.
    Restart();
    OpenStore();
    engine::UI::Click(std::string(kStore) + "/TrapsTab/Inactive");
    EXPECT_TRUE(Active(Card(0) + "/Badge"));
    EXPECT_FALSE(Active(Card(0) + "/BuyButton"));
    EXPECT_EQ(engine::UI::ReadText(std::string(kStore) + "/Coins"), "1150");
}

// A popup answered after the screen that asked is gone calls nothing and still closes.
TEST_F(StoreTest, ThePopupCallsNoScreenThatIsGone) {
    OpenStore();
    auto* popup = engine::UI::Find("Popup")->GetComponent<Velomark::Popup>();
    // An empty behaviour whose one purpose is to own the callback: the popup's answer is tied to
    // its lifetime.
    struct Asker : engine::Behaviour {};
    engine::GameObject& asker = engine::GameObject::Create("Asker");
    auto& store = asker.AddComponent<Asker>();
    int calls = 0;
    popup->ShowPopup("Sure?", Velomark::Popup::Callback(store, std::function<void(bool)>([&](bool) { ++calls; })));
    engine::Destroy(asker);
    // The step lets the destruction take effect before the popup is answered. The popup belongs to
    // the scene, not to the asker, and so is still open.
    world().Step();
    ASSERT_TRUE(Active("Popup"));
    EXPECT_TRUE(engine::UI::Click("Popup/Box/OkButton"));
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(Active("Popup"));

    // A message without a question has OK only, and its OK answers nobody.
    popup->ShowPopup("Just so you know", {});
    EXPECT_FALSE(Active("Popup/Box/CancelButton"));
    EXPECT_TRUE(engine::UI::Click("Popup/Box/OkButton"));
    EXPECT_FALSE(Active("Popup"));
}

}  // namespace
