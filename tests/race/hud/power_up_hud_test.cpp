// The trap buttons: stock shown and spent from the save record, one cooldown shared by all four
// buttons and drawn as emptying rings, presses deployed through the player hub and saved.
#include <array>
#include <string>
#include <vector>

#include "core/game_data.h"
#include "platform/json/tree.h"
#include "platform/prefs/prefs.h"
#include "race/hud/power_up_hud.h"
#include "race/race_seams.h"
#include "tests/race/hud/hud_fixture.h"

namespace hudtest {
namespace {

// It is a Behaviour so that it can sit on an object in the scene, and an ITrapDeployer so that the
// HUD can hand presses to it. It only notes the kinds in order and creates no trap.
class RecordingHub : public Behaviour, public ITrapDeployer {
public:
    std::vector<int> kinds;
    void DeployTrapFromHud(int kind) override { kinds.push_back(kind); }
};

// The panel as the HUD lays it out: each stock text on its button, a ring on each button.
struct TrapPanel {
    Ref<PowerUpHud> hud;
    Ref<RecordingHub> hub;
    // Bomb, ice shot, spike trap, oil spill.
    std::array<Ref<GameObject>, 4> buttons;
    // The three arrays share one order: bomb 0, ice 1, spikes 2, oil 3. These are not the kinds
    // TrapPress takes, where spikes are 3 and oil is 4, so a kind must not be used as an index
    // here.
    std::array<Ref<GameObject>, 4> rings;
    std::array<Ref<Text>, 4> texts;
};

// The kinds TrapPress accepts, 0 to 5. Nitro and rocket have no button, ring or stock count in
// this panel.
constexpr int kBomb = 0, kIce = 1, kNitro = 2, kSpikes = 3, kOil = 4, kRocket = 5;

class PowerUpHudTest : public HudTest {
protected:
    // One frame is one physics step.
    engine::testing::World world{0.02f};
    TrapPanel panel;

    // trapButton holds the spike trap's count. This changes only the record in memory; a test that
    // changes it while the panel is up calls CheckTrapStatus afterwards.
    void SetStock(int bomb, int ice, int spikes, int oil) {
        GameData::Data& record = GameData::data();
        record.trapBomb = bomb;
        record.trapIce = ice;
        record.trapButton = spikes;
        record.trapOil = oil;
    }

    // Set the stock before calling this, because the buttons take it up when the panel comes on.
    // The panel is built inactive and switched on last, so its start-up finds every text and ring
    // already wired.
    void Load() {
        world.AddScene("Hud", [this](Scene&) {
            panel.hub = &GameObject::Create("PlayerManager").AddComponent<RecordingHub>();
            GameObject& root = GameObject::Create("TrapButtons");
            root.SetActive(false);
            PowerUpHud& hud = root.AddComponent<PowerUpHud>();
            panel.hud = &hud;
            const char* names[] = {"Bomb", "Ice", "Spikes", "Oil"};
            for (size_t i = 0; i < 4; ++i) {
                GameObject& button = GameObject::Create(names[i]);
                button.transform().SetParent(&root.transform(), false);
                GameObject& text = GameObject::Create("StockText");
                text.transform().SetParent(&button.transform(), false);
                GameObject& ring = GameObject::Create("CooldownRing");
                ring.transform().SetParent(&button.transform(), false);
                auto& image = ring.AddComponent<Image>();
                image.type = Image::Type::Filled;
                ring.AddComponent<Poweruptimer>().img = image;
                // A ring that is on means a cooldown, so all of them start off and wait for a
                // press.
                ring.SetActive(false);
                panel.buttons[i] = &button;
                panel.rings[i] = &ring;
                panel.texts[i] = &text.AddComponent<Text>();
            }
            hud.trapBombText = panel.texts[0];
            hud.trapIceText = panel.texts[1];
            hud.trapButtonText = panel.texts[2];
            hud.trapOilText = panel.texts[3];
            hud.trapBombTimer = panel.rings[0];
            hud.trapIceTimer = panel.rings[1];
            hud.trapBtnTimer = panel.rings[2];
            hud.trapOilTimer = panel.rings[3];
        });
        ASSERT_TRUE(world.Load("Hud"));
        panel.hud->gameObject().SetActive(true);  // as Race_UI brings it in
    }

    std::array<bool, 4> ButtonsShown() const {
        std::array<bool, 4> out{};
        for (size_t i = 0; i < 4; ++i) out[i] = panel.buttons[i]->activeSelf();
        return out;
    }
    // Looks at each ring's own flag, so a ring under a hidden button still counts as on.
    std::array<bool, 4> RingsOn() const {
        std::array<bool, 4> out{};
        for (size_t i = 0; i < 4; ++i) out[i] = panel.rings[i]->activeSelf();
        return out;
    }
    // Parses the text in the preferences instead of asking GameData, which proves that the record
    // was written out and not only changed in memory. A save that does not parse gives -1, which
    // no test expects as a stock.
    static int SavedStock(const char* member) {
        const auto record = engine::json::Tree::Parse(Prefs::GetString(GameData::DATAKEY));
        return record ? (*record)[member].AsInt(-1) : -1;
    }
};

TEST_F(PowerUpHudTest, ButtonsShowTheRecordsStockAndOnlyStockedTrapsHaveAButton) {
    SetStock(2, 0, 5, 0);
    Load();
    EXPECT_EQ(ButtonsShown(), (std::array<bool, 4>{true, false, true, false}));
    EXPECT_EQ(panel.texts[0]->text, "2");
    EXPECT_EQ(panel.texts[2]->text, "5");
    // The text is kept up to date even for a trap whose button is hidden.
    EXPECT_EQ(panel.texts[3]->text, "0");

    SetStock(0, 0, 0, 0);
    panel.hud->CheckTrapStatus();
    EXPECT_EQ(ButtonsShown(), (std::array<bool, 4>{false, false, false, false})) << "no stock, no button";
}

TEST_F(PowerUpHudTest, APressSpendsOneDeploysItSavesAndStartsEveryRing) {
    SetStock(1, 3, 2, 4);
    Load();
    panel.hud->TrapPress(kBomb);
    EXPECT_EQ(panel.hub->kinds, std::vector<int>{kBomb});
    EXPECT_EQ(GameData::data().trapBomb, 0);
    EXPECT_EQ(SavedStock("trapBomb"), 0) << "saved at once";
    EXPECT_EQ(SavedStock("trapIce"), 3);
    EXPECT_FALSE(panel.buttons[0]->activeSelf()) << "the last bomb is gone";
    // The bomb's ring is on too, although its button has just been hidden with the last bomb.
    EXPECT_EQ(RingsOn(), (std::array<bool, 4>{true, true, true, true}));
    EXPECT_FLOAT_EQ(panel.rings[1]->GetComponent<Image>()->fillAmount(), 1.0f);
    EXPECT_TRUE(panel.hud->isTimerActive());

    // Every press while the rings run does nothing.
    for (int kind : {kOil, kIce, kSpikes, kNitro, kRocket}) panel.hud->TrapPress(kind);
    // The count is still the one bomb: nitro and rocket need no stock, yet the shared cooldown
    // holds them back as well.
    EXPECT_EQ(panel.hub->kinds.size(), 1u);
    EXPECT_EQ(GameData::data().trapOil, 4);
    EXPECT_EQ(GameData::data().trapIce, 3);
}

TEST_F(PowerUpHudTest, TheCooldownLastsTwoHundredPhysicsStepsAndAnEmptyTrapsRingBlocksNothing) {
    SetStock(1, 0, 0, 2);
    Load();
    panel.hud->TrapPress(kBomb);
    world.Step(100);
    // The ring shows what is left of the cooldown: 1 - 100/200 = 0.5. The 99 steps that follow
    // make 199, one short of the end.
    EXPECT_NEAR(panel.rings[3]->GetComponent<Image>()->fillAmount(), 0.5f, 1e-6f);
    world.Step(99);
    EXPECT_TRUE(panel.rings[3]->activeSelf()) << "199 steps";
    EXPECT_TRUE(panel.hud->isTimerActive());
    world.Step(1);
    EXPECT_FALSE(panel.rings[3]->activeSelf()) << "200 steps";
    // The bomb's ring stopped with its hidden button, still on; a trap without stock does not
    // hold the others back.
    EXPECT_TRUE(panel.rings[0]->activeSelf());
    // The bomb's ring is on but no longer counts down. If it were taken as a running cooldown, no
    // trap could be pressed again.
    EXPECT_FALSE(panel.hud->isTimerActive());
    panel.hud->TrapPress(kOil);
    EXPECT_EQ(panel.hub->kinds, (std::vector<int>{kBomb, kOil}));
    EXPECT_EQ(GameData::data().trapOil, 1);
}

TEST_F(PowerUpHudTest, NitroAndRocketDeployWithoutStockButStillCoolDown) {
    // Ice is the only trap in stock, so its ring is the one that can count down and report the
    // cooldown.
    SetStock(0, 1, 0, 0);
    Load();
    for (int kind : {kNitro, kRocket}) {
        SCOPED_TRACE(kind);
        panel.hud->TrapPress(kind);
        EXPECT_EQ(panel.hub->kinds.back(), kind);
        EXPECT_EQ(GameData::data().trapIce, 1);
        EXPECT_TRUE(panel.hud->isTimerActive()) << "the ice ring runs";
        // Runs the whole cooldown, as otherwise the second kind would be blocked by the first.
        world.Step(Poweruptimer::kSteps);
        EXPECT_FALSE(panel.hud->isTimerActive());
    }
}

TEST_F(PowerUpHudTest, AnIndexOutsideTheKindsIsRefusedWithAWarning) {
    SetStock(1, 1, 1, 1);
    Load();
    // -1 and 6 are the nearest values on either side of the valid range 0 to 5.
    for (int kind : {-1, 6, 99}) {
        SCOPED_TRACE(kind);
        // A fresh capture for each index, so an earlier warning cannot satisfy the check.
        LogCapture log;
        panel.hud->TrapPress(kind);
        EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "trap button index " + std::to_string(kind)));
        EXPECT_TRUE(panel.hub->kinds.empty());
        EXPECT_FALSE(panel.hud->isTimerActive());
        // 1 + 1 + 1 + 1 = 4, so a refused press has spent nothing from any trap.
        EXPECT_EQ(GameData::data().trapBomb + GameData::data().trapIce + GameData::data().trapButton + GameData::data().trapOil, 4);
    }
}

}  // namespace
}  // namespace hudtest
