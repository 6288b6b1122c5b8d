#pragma once
// The garage screen: the shown buggy's stat bars (each a bar and a green bar in front of it that
// previews the next upgrade), its price, and the buy, select and upgrade buttons. Buying unlocks
// and selects a buggy, upgrading raises all three bars at once in four steps (levels 0 to 4).
// Nothing here saves: the record reaches the store at the menu's next save point, except on the
// first run, whose set-up saves at once.
#include <memory>
#include <string>
#include <vector>

#include "frontend/menu_manager.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace Velomark {

class VehiclePartsUpgradeMenu;
class BuggyRotation;

class UpdateBarValues : public engine::Behaviour, public IGarageBars {
public:
    static constexpr int kBuggyCount = 4;
    static constexpr int kTopLevel = 4;
    static constexpr const char* kFirstTimeKey = "FirstTime";
    static constexpr const char* kFullUpgradedKey = "BuggyFullUpgraded";  // followed by the buggy number

    // Stats of a buggy not yet bought, one per buggy, and what the first run writes.
    std::vector<float> DefaultAccBarValue, DefaultStrengthBarValue, DefaultHandleBarValue;
    std::vector<float> DefaultAccGreenBarValue, DefaultStrengthGreenBarValue, DefaultHandleGreenBarValue;

    engine::Ref<engine::Image> AccBar, StrengthBar, HandleBar;
    engine::Ref<engine::Image> AccGreenBar, StrengthGreenBar, HandleGreenBar;

    // What one upgrade adds to a bar and to its green bar.
    float AccIncrement = 0.181f;
    float StrengthIncrement = 0.12175f;
    float HandleIncrement = 0.092f;

    // Each upgrade keeps the new fills here as well.
    std::vector<float> AccBarValue = std::vector<float>(kBuggyCount, 0.0f);
    std::vector<float> StrengthBarValue = std::vector<float>(kBuggyCount, 0.0f);
    std::vector<float> HandleBarValue = std::vector<float>(kBuggyCount, 0.0f);
    std::vector<float> AccGreenBarValue = std::vector<float>(kBuggyCount, 0.0f);
    std::vector<float> StrengthGreenBarValue = std::vector<float>(kBuggyCount, 0.0f);
    std::vector<float> HandleGreenBarValue = std::vector<float>(kBuggyCount, 0.0f);

    std::vector<int> BuggiesCost;
    engine::Ref<engine::Text> CostText;
    engine::Ref<engine::GameObject> BuyButtonLock;    // shown for a locked buggy
    engine::Ref<engine::GameObject> BuyButtonUnlock;  // shown for an owned one
    engine::Ref<engine::Text> selectedText;

    // The upgrade button's label at each level 0 to 4: the price of the next upgrade, then the
    // fully-upgraded label.
    std::vector<std::string> UpgradeCost;
    engine::Ref<engine::Text> UpgradeText;
    engine::Ref<engine::GameObject> UpgradeBtn;
    engine::Ref<engine::GameObject> UpgradedBtn;

    engine::Ref<engine::Image> Stage;
    std::vector<std::shared_ptr<const engine::Sprite>> StageSprites;  // per level 0 to 4
    engine::Ref<engine::Text> PercentTextAcc, PercentTextStrngth, PercentTextHandle;
    std::vector<int> PercentageValue;  // per level 0 to 4

    engine::Ref<engine::Text> CoinsText;
    int BuggyPos = 0;

    std::vector<engine::Ref<VehiclePartsUpgradeMenu>> vehicleParts;  // index = buggy
    std::vector<engine::Ref<BuggyRotation>> buggyRotation;           // index = buggy
    // The hub whose carousel shows one buggy at a time.
    engine::Ref<MenuManager> menuManager;

    // The garage opening.
    void OnEnable() override;
    // Leaving the garage: no buggy turns under the finger on the other screens.
    void OnDisable() override;

    void ResetValues(int Pos) override;
    void SetBuggyPosition(int value) override;
    // Bound to the upgrade button, which passes its own label.
    void OnUpgradeCar(engine::Ref<engine::Text> txt);
    // Bound to the buy button, which passes the price label.
    void OnBuyBuggy(engine::Ref<engine::Text> txt);
    void OnSelectBuggy();

    // A first run: buggy 0 not owned, no first-run set-up stored in this data folder, and no buggy
    // owned at all, so the set-up can never reset a purchase.
    static bool IsFirstRun();

    static void Methods(engine::MethodTable<UpdateBarValues>& m);

private:
    void FirstRunSetUp();
    void ShowButtons(int pos);
    void ShowLevel(int level);
    struct Raised {
        float bar = 0.0f, green = 0.0f;
    };
    // One stat of the shown buggy: the bar and its green bar each grow by the increment, clamped
    // to 1, and the working arrays keep the new fills.
    Raised Raise(engine::Image* bar, engine::Image* green, float increment, std::vector<float>& values,
                 std::vector<float>& greenValues) const;
    float DefaultAt(const std::vector<float>& values, int pos, const char* what) const;
};

}  // namespace Velomark
