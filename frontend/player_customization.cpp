/*
 * Turns the driver screen's button presses into changes of material, labels and the progress
 * record. CharacterPos decides which of two parallel sets of materials, prices, flags and
 * thumbnails the helpers work on, so it has to be right before they are called. A press on a skin
 * goes through OnClickSkin1, which stores the number where BuySkin later finds it. The arrow
 * button flips CharacterPos and replays that press for the other driver.
 */
#include "frontend/player_customization.h"

#include <string>

#include "core/game_data.h"
#include "core/reward_properties.h"
#include "frontend/shop_rules.h"
#include "platform/prefs/prefs.h"

namespace Velomark {

using engine::Log;

void PlayerCustomization::Methods(engine::MethodTable<PlayerCustomization>& m) {
    m.Add("OnClickSkin1", &PlayerCustomization::OnClickSkin1);
    m.Add("BuySkin", &PlayerCustomization::BuySkin);
    m.Add("SelectCharacter", &PlayerCustomization::SelectCharacter);
    m.Add("OnClickArrowButton", &PlayerCustomization::OnClickArrowButton);
}

namespace {

RewardProperties& Progress() { return RewardProperties::Instance(); }

// Bounds-checked lookup for lists of any length: with four entries, index 3 gives a pointer and
// index 4 or -1 gives nullptr. The pointer leads into the vector, so it must not be kept across a
// change of that vector.
template <class T>
const T* EntryOf(const std::vector<T>& values, int index) {
    if (index < 0 || static_cast<size_t>(index) >= values.size()) return nullptr;
    return &values[static_cast<size_t>(index)];
}

bool ValidSkin(int skin) {
    if (skin >= 0 && skin < PlayerCustomization::kSkinCount) return true;
    Log::Warning("PlayerCustomization: skin " + std::to_string(skin) + " is not one of the four; ignored");
    return false;
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.Get()) o->SetActive(on);
}

}  // namespace

void PlayerCustomization::Start() {
    // A key that was never stored reads as 1 and leaves the two buttons as the scene set them.
    if (engine::Prefs::GetInt(GameData::TUTORIALKEY, 1) != 1) {
        SetShown(BuyButtonLock, false);
        SetShown(BuyButtonUnlock, true);
    }
    if (engine::Text* t = coinsText.Get()) t->text = std::to_string(Progress().Coin());
}

// Returns a reference, so OnClickSkin1 can assign through it. A CharacterPos other than kGirl
// counts as the boy, here and in the other helpers.
int& PlayerCustomization::TriedSkin() { return CharacterPos == kGirl ? GirlSelectedSkin : BoySelectedSkin; }

int PlayerCustomization::SkinFlag(int skin) const {
    return CharacterPos == kGirl ? Progress().GetGirlSkin(skin) : Progress().GetBoySkin(skin);
}

void PlayerCustomization::SetSkinFlag(int skin, int value) {
    if (CharacterPos == kGirl) {
        Progress().SetGirlSkin(skin, value);
    } else {
        Progress().SetBoySkin(skin, value);
    }
}

// Zero is a valid price; a negative one counts as none, just like an index past the end of the
// list.
std::optional<int> PlayerCustomization::SkinPrice(int skin) const {
    const int* price = EntryOf(CharacterPos == kGirl ? GirlSkinCost : BoySkinCost, skin);
    if (price && *price >= 0) return *price;
    Log::Warning("PlayerCustomization: skin " + std::to_string(skin) + " has no price; it is not for sale");
    return std::nullopt;
}

void PlayerCustomization::OnClickSkin1(int SkinNumber) {
    if (!ValidSkin(SkinNumber)) return;
    const auto& skins = CharacterPos == kGirl ? GirlSkins : BoySkins;
    const auto& renderer = CharacterPos == kGirl ? GirlMeshRendrer : BoyMeshRendrer;
    // Without a material the mesh keeps the one it wears, but the skin still becomes the one tried
    // on.
    if (const auto* material = EntryOf(skins, SkinNumber); material && *material) {
        if (engine::Renderer* r = renderer.Get()) r->SetSharedMaterial(*material);
    }
    // BuySkin takes no argument and buys whatever number is stored here.
    TriedSkin() = SkinNumber;
    RefreshButtons(SkinNumber);
    if (engine::Text* label = LockText.Get()) {
        const std::optional<int> price = SkinPrice(SkinNumber);
        label->text = price ? std::to_string(*price) : std::string();
    }

    const auto* button = EntryOf(skinButtons, SkinNumber);
    engine::GameObject* highlight = highlightedSprite.Get();
    engine::GameObject* pressed = button ? button->Get() : nullptr;
    if (highlight && pressed) {
        // Under the button's own picture, so the button shows over its highlight.
        highlight->transform().SetParent(&pressed->transform(), false);
        highlight->transform().SetSiblingIndex(0);
        if (auto* rt = highlight->GetComponent<engine::RectTransform>()) {
            // With both anchors at the middle of the button, the zero offset below centres the
            // highlight on it.
            rt->SetAnchors(engine::Vector2(0.5f, 0.5f), engine::Vector2(0.5f, 0.5f));
            rt->SetAnchoredPosition(engine::Vector2(0.0f, 0.0f));
        } else {
            highlight->transform().SetLocalPosition(engine::Vector3::zero());
        }
    }
}

void PlayerCustomization::RefreshButtons(int skin) {
    const bool bought = SkinFlag(skin) == 1;
    SetShown(BuyButtonLock, !bought);
    SetShown(BuyButtonUnlock, bought);
    if (engine::Text* t = selectedText.Get()) {
        t->text = Progress().GetCharacterSelected() == CharacterPos ? "SELECTED" : "SELECT";
    }
}

void PlayerCustomization::BuySkin() {
    const int skin = TriedSkin();
    if (!ValidSkin(skin)) return;
    const std::optional<int> price = SkinPrice(skin);
    // Nothing is written before this line, so a refused purchase leaves flag, driver and coins
    // untouched.
    if (!price || !MaySpendStrictly(Progress().Coin(), *price)) return;
    SetSkinFlag(skin, 1);
    // Buying also chooses the driver, and does so before the refresh that compares the record with
    // CharacterPos for the label.
    Progress().SetCharacterSelected(CharacterPos);
    RefreshButtons(skin);
    Progress().SetCoin(Progress().Coin() - *price);
    if (engine::Text* t = coinsText.Get()) t->text = std::to_string(Progress().Coin());
}

void PlayerCustomization::SelectCharacter() {
    Progress().SetCharacterSelected(CharacterPos);
    RefreshButtons(0);
}

void PlayerCustomization::OnClickArrowButton() {
    // Flipped first, so that the calls below work on the new driver. Each driver keeps a tried
    // skin: leave the girl on skin 2, look at the boy, and coming back shows skin 2 again.
    CharacterPos = CharacterPos == kGirl ? kBoy : kGirl;
    OnClickSkin1(TriedSkin());
    const auto& pictures = CharacterPos == kGirl ? GirlImages : BoyImages;
    for (size_t i = 0; i < SkinsImage.size(); ++i) {
        engine::Image* thumb = SkinsImage[i].Get();
        if (!thumb) continue;
        if (i < pictures.size()) {
            thumb->sprite = pictures[i];
        } else {
            Log::Warning("PlayerCustomization: no thumbnail for skin " + std::to_string(i));
        }
    }
}

}  // namespace Velomark
