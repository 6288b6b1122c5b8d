#pragma once
// The coin store screen: three tabs; traps for the race at 50 coins each, one of each kind held
// at a time, bought after a confirmation popup; and 50 coins for a rewarded advert watched to
// the end. The held traps are the record's four trap counts that the race's trap buttons spend.
#include <array>
#include <string>

#include "core/game_data.h"
#include "frontend/popup.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace Velomark {

class StoreUI : public engine::Behaviour {
public:
    static constexpr int kTrapPrice = 50;
    static constexpr int kAdReward = 50;
    static constexpr int kTrapKinds = 4;
    static inline const std::string kNotEnoughCoins = "You don't have enough coins!";
    static inline const std::string kConfirmPurchase = "Confirm your purchase!";
    static inline const std::string kWatchAd = "Watch AD";
    static inline const std::string kLoadingAd = "Loading AD";

    // Store trap order, the index the buy buttons pass: 0 spike trap, 1 oil spill, 2 bomb, 3 ice
    // shot. The race numbers its power-ups otherwise.
    static int& TrapCount(GameData::Data& record, int index);

    // Each tab is drawn by an active and an inactive button object.
    engine::Ref<engine::GameObject> coinsActiveBtn, coinsDisableBtn;
    engine::Ref<engine::GameObject> powerupActiveBtn, powerupDisableBtn;
    engine::Ref<engine::GameObject> otherActiveBtn, otherDisableBtn;
    engine::Ref<engine::GameObject> coinsPanel, powerupsPanel, otherPanel;
    engine::Ref<engine::Text> coinsText;
    engine::Ref<engine::Button> adBtn;
    engine::Ref<engine::Text> adText;
    // Held counts; each label's parent is its badge, shown only while the trap is held.
    engine::Ref<engine::Text> trapButtonText, trapOilText, trapBombText, trapIceText;
    // In store trap order.
    std::array<engine::Ref<engine::GameObject>, kTrapKinds> powerUpBuyButtons;
    // The menu's popup.
    engine::Ref<Popup> popup;
    // The trap chosen for the pending confirmation.
    int poweruptobuy = -1;

    void OnEnable() override;
    void Update() override;

    void ShowCoins();
    void ShowPowerups();
    void ShowOther();
    void WatchAd();
    void OnAdFinished();
    void BuyPowerUp(int index);
    void OnBuyPowerups(bool status);
    void CheckTrapStatus();
    void Close();

    static void Methods(engine::MethodTable<StoreUI>& m);

private:
    static bool ValidTrap(int index, const char* what);
    void Ask(const std::string& message, Popup::Callback callback);
    engine::LogOnce log_{"StoreUI"};
};

}  // namespace Velomark
