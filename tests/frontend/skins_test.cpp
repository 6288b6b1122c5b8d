/*
 * Checks how the driver screen tries on, sells and selects skins for its two drivers. Build
 * assembles the screen and fills the PlayerCustomization fields by hand; Enter loads it as a new
 * scene and steps once, after which tests call the button handlers directly and read materials,
 * texts and the two button groups. The component lives only as long as its scene, while coins,
 * bought skins and the chosen driver sit in RewardProperties and outlast it. A skin must be tried
 * with OnClickSkin1 before BuySkin, which acts on the skin last tried.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend/player_customization.h"
#include "frontend_fixture.h"

using namespace engine;
using Velomark::PlayerCustomization;

namespace {

// The driver screen without a layout: two driver models, four skin buttons with thumbnails,
// the two button groups.
class SkinsTest : public FrontendTest {
protected:
    void Build(const Scene& s) {
        GameObject& screen = s.Create("Character_Selection");
        PlayerCustomization& c = screen.AddComponent<PlayerCustomization>();
        // Reassigned at each build, as are the references below, so that after a second Enter the
        // tests look at the new screen and not at the one that was unloaded.
        shop = c;
        for (const char* who : {"Boy", "Girl"}) {
            GameObject& model = s.Create(who);
            Renderer& r = model.AddComponent<MeshRenderer>();
            auto& skins = std::string(who) == "Boy" ? c.BoySkins : c.GirlSkins;
            auto& images = std::string(who) == "Boy" ? c.BoyImages : c.GirlImages;
            for (int i = 0; i < 4; ++i) {
                skins.push_back(Material::Create(std::string(who) + "Skin" + std::to_string(i)));
                images.push_back(Sprite::Create(Texture::Solid(std::string(who) + "Thumb" + std::to_string(i))));
            }
            r.SetSharedMaterial(skins[0]);
            (std::string(who) == "Boy" ? c.BoyMeshRendrer : c.GirlMeshRendrer) = r;
        }
        // Each price differs from the others, so a price text identifies both driver and skin. The
        // girl's 199 and 200 lie on either side of the 200 coins used in the purchase test.
        c.BoySkinCost = {100, 300, 600, 1000};
        c.GirlSkinCost = {150, 199, 200, 1200};
        for (int i = 0; i < 4; ++i) {
            GameObject& button = GameObject::Create("Skin" + std::to_string(i));
            button.transform().SetParent(&screen.transform(), false);
            // Gives each button a child of its own, so the highlight's place among the children
            // can be tested: it has to come before this one.
            GameObject::Create("Picture").transform().SetParent(&button.transform(), false);
            c.skinButtons.push_back(button);
            Image& thumb = button.AddComponent<Image>();
            // The thumbnails begin with the boy's pictures, since the screen opens on him;
            // switching the driver has to replace them.
            thumb.sprite = c.BoyImages[static_cast<size_t>(i)];
            c.SkinsImage.push_back(thumb);
        }
        GameObject& highlight = GameObject::Create("Highlight");
        highlight.transform().SetParent(&screen.transform(), false);
        c.highlightedSprite = highlight;
        auto group = [&](const char* name) -> GameObject& {
            GameObject& o = GameObject::Create(name);
            o.transform().SetParent(&screen.transform(), false);
            return o;
        };
        // The component and the fixture refer to the same objects, so the tests see directly what
        // the screen switches on and off.
        c.BuyButtonLock = lockGroup = group("BuyButtonLock");
        c.BuyButtonUnlock = unlockGroup = group("BuyButtonUnlock");
        // As the scene has them before any skin is tried: the buy button.
        unlockGroup->SetActive(false);
        c.LockText = price = group("Price").AddComponent<Text>();
        c.selectedText = selected = group("Selected").AddComponent<Text>();
        c.coinsText = coins = group("Coins").AddComponent<Text>();
    }
    // Each visit registers a scene under a new name, Menu1, Menu2 and so on, so one test can enter
    // several times and get a newly built screen each time.
    void Enter() {
        world().AddScene("Menu" + std::to_string(++scenes_), [this](Scene& s) { Build(s); });
        ASSERT_TRUE(world().Load("Menu" + std::to_string(scenes_)));
        world().Step();
    }
    std::shared_ptr<Material> Worn(const Ref<Renderer>& r) const { return r->sharedMaterial(); }

    Ref<PlayerCustomization> shop;
    Ref<GameObject> lockGroup, unlockGroup;
    Ref<Text> price, selected, coins;
    int scenes_ = 0;
};

TEST_F(SkinsTest, ASkinSellsOnlyForStrictlyMoreCoinsThanItsPrice) {
    struct Case {
        int driver;  // 0 boy, 1 girl
        int skin;
        bool bought;
    };
    // With 200 coins: the girl's skin 2 costs 200, her skin 1 costs 199.
    for (const Case& c : {Case{1, 2, false}, Case{1, 1, true}, Case{0, 1, false}}) {
        SCOPED_TRACE(std::to_string(c.driver) + "/" + std::to_string(c.skin));
        // Each case starts from an empty store and a blank record, so a skin bought in one cannot
        // affect the next. The coins are set after both resets, which would otherwise undo them.
        Prefs::DeleteAll();
        GameData::ReplaceData(std::make_unique<GameData::Data>(GameData::Data::Blank{}));
        RewardProperties::Instance().SetCoin(200);
        Enter();
        // The screen opens on the boy, so a single arrow press reaches the girl.
        if (c.driver == 1) shop->OnClickArrowButton();
        shop->OnClickSkin1(c.skin);
        EXPECT_TRUE(lockGroup->activeSelf());
        // A refused purchase is compared over the whole record, so a change to any field of it
        // would show, not just one to the coins. The driver choice is a separate preference and is
        // checked by its key.
        const std::string before = GameData::data().ToJson();
        shop->BuySkin();
        const RewardProperties& p = RewardProperties::Instance();
        if (!c.bought) {
            EXPECT_EQ(GameData::data().ToJson(), before);
            EXPECT_FALSE(Prefs::HasKey(RewardProperties::CharacterSelected));
            continue;
        }
        // Only the girl's skin 1 gets here: 200 is more than 199, leaving 1 coin. Her skin 2 fails
        // because 200 is not more than 200, and the boy's skin 1 costs 300. Buying also selects
        // the driver and swaps the lock group for the unlock group.
        EXPECT_EQ(p.Coin(), 1);
        EXPECT_EQ(coins->text, "1");
        EXPECT_EQ(c.driver == 1 ? p.GetGirlSkin(c.skin) : p.GetBoySkin(c.skin), 1);
        EXPECT_EQ(p.GetCharacterSelected(), c.driver);
        EXPECT_FALSE(lockGroup->activeSelf());
        EXPECT_TRUE(unlockGroup->activeSelf());
        EXPECT_EQ(selected->text, "SELECTED");
    }
}

TEST_F(SkinsTest, TryingASkinDressesTheDriverPricesItAndMovesTheHighlightUnderItsButton) {
    Enter();
    shop->OnClickSkin1(2);
    EXPECT_EQ(Worn(shop->BoyMeshRendrer), shop->BoySkins[2]);
    EXPECT_EQ(price->text, "600");
    const Transform& h = shop->highlightedSprite->transform();
    // The highlight is one object that moves between buttons: it becomes the first child of the
    // tried skin's button, ahead of Picture, and its local position returns to zero so that it
    // sits on the new parent.
    EXPECT_EQ(h.parent(), &shop->skinButtons[2]->transform());
    EXPECT_EQ(&shop->skinButtons[2]->transform().GetChild(0), &h) << "drawn behind the button's own picture";
    EXPECT_EQ(h.localPosition(), Vector3::zero());
    shop->OnClickSkin1(4);  // no such skin: ignored
    EXPECT_EQ(shop->BoySelectedSkin, 2);
}

TEST_F(SkinsTest, SwitchingTheDriverTwiceBringsBackTheSkinLastTriedOnTheFirst) {
    Enter();
    // The boy tries skin 3 and the girl skin 1, different numbers, so a single selection shared by
    // both drivers would show up after the second switch. The price follows the visible driver:
    // 150 for her skin 0, then 1000 for his skin 3.
    shop->OnClickSkin1(3);
    shop->OnClickArrowButton();
    EXPECT_EQ(shop->CharacterPos, 1);
    EXPECT_EQ(shop->SkinsImage[1]->sprite, shop->GirlImages[1]);
    EXPECT_EQ(Worn(shop->GirlMeshRendrer), shop->GirlSkins[0]);
    EXPECT_EQ(price->text, "150");
    shop->OnClickSkin1(1);
    shop->OnClickArrowButton();
    EXPECT_EQ(shop->CharacterPos, 0);
    EXPECT_EQ(Worn(shop->BoyMeshRendrer), shop->BoySkins[3]);
    EXPECT_EQ(Worn(shop->GirlMeshRendrer), shop->GirlSkins[1]) << "each driver keeps what it was given";
    EXPECT_EQ(shop->SkinsImage[0]->sprite, shop->BoyImages[0]);
    EXPECT_EQ(price->text, "1000");
}

TEST_F(SkinsTest, TheSelectButtonShowsOnOpeningOnlyOnceTheTutorialIsOver) {
    Enter();
    EXPECT_TRUE(lockGroup->activeSelf()) << "during the tutorial the buttons stay as the scene has them";
    EXPECT_FALSE(unlockGroup->activeSelf());
    // Storing 0 under this key marks the tutorial as over. The groups are set when the screen
    // opens, so it has to be entered again for the change to show.
    Prefs::SetInt(GameData::TUTORIALKEY, 0);
    Enter();
    EXPECT_FALSE(lockGroup->activeSelf());
    EXPECT_TRUE(unlockGroup->activeSelf());
    EXPECT_EQ(coins->text, "1200");
    shop->OnClickArrowButton();
    // Selecting stores the girl as the driver even though her skin 0 is not bought; the refresh
    // that follows then brings the lock group back for that skin.
    shop->SelectCharacter();
    EXPECT_EQ(RewardProperties::Instance().GetCharacterSelected(), 1);
    EXPECT_EQ(selected->text, "SELECTED");
    EXPECT_TRUE(lockGroup->activeSelf()) << "refreshed for the girl's skin 0, not bought";
}

TEST_F(SkinsTest, ReenteringTheMenuTriesSkinZeroAgainAndBoughtSkinsStayBought) {
    RewardProperties::Instance().SetCoin(5000);
    Enter();
    shop->OnClickSkin1(3);
    shop->BuySkin();
    EXPECT_EQ(RewardProperties::Instance().GetBoySkin(3), 1);
    // The second visit has a new component, so the tried skin is 0 again, while the purchase and
    // the balance of 5000 - 1000 = 4000 carry over.
    Enter();
    EXPECT_EQ(shop->BoySelectedSkin, 0);
    EXPECT_EQ(Worn(shop->BoyMeshRendrer), shop->BoySkins[0]);
    EXPECT_EQ(RewardProperties::Instance().GetBoySkin(3), 1);
    EXPECT_EQ(RewardProperties::Instance().Coin(), 4000);
    shop->OnClickSkin1(3);
    EXPECT_FALSE(lockGroup->activeSelf()) << "a bought skin offers the select button";
}

}  // namespace
