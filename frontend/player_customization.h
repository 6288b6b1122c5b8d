#pragma once
// The driver screen: the boy and the girl, one shown at a time, each with four skins to try on,
// buy with coins and choose. Bought skins live in the save record; the skin worn and the chosen
// driver are menu choices that no race reads. Nothing here saves: the record reaches the store at
// the menu's next save point.
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

namespace Velomark {

class PlayerCustomization : public engine::Behaviour {
public:
    static constexpr int kSkinCount = 4;
    static constexpr int kBoy = 0;
    static constexpr int kGirl = 1;

    std::vector<std::shared_ptr<engine::Material>> BoySkins, GirlSkins;
    engine::Ref<engine::Renderer> BoyMeshRendrer, GirlMeshRendrer;

    std::vector<engine::Ref<engine::Image>> SkinsImage;  // the four skin buttons' thumbnails
    std::vector<std::shared_ptr<const engine::Sprite>> BoyImages, GirlImages;

    std::vector<int> BoySkinCost, GirlSkinCost;

    std::vector<engine::Ref<engine::GameObject>> skinButtons;
    engine::Ref<engine::GameObject> highlightedSprite;  // marks the skin tried on

    engine::Ref<engine::GameObject> BuyButtonLock;
    engine::Ref<engine::Text> LockText;  // the price
    engine::Ref<engine::GameObject> BuyButtonUnlock;
    engine::Ref<engine::Text> selectedText;

    engine::Ref<engine::Text> coinsText;

    int CharacterPos = kBoy;
    // The skin tried on each driver; only while this screen's scene lives.
    int BoySelectedSkin = 0;
    int GirlSelectedSkin = 0;

    void Start() override;

    void OnClickSkin1(int SkinNumber);
    void BuySkin();
    void SelectCharacter();
    void OnClickArrowButton();

    static void Methods(engine::MethodTable<PlayerCustomization>& m);

private:
    int& TriedSkin();
    // The shown driver's flag of that skin: 1 bought, 0 not.
    int SkinFlag(int skin) const;
    void SetSkinFlag(int skin, int value);
    // Nothing for a skin the scene gave no price (not for sale).
    std::optional<int> SkinPrice(int skin) const;
    void RefreshButtons(int skin);
};

}  // namespace Velomark
