/*
 * Runs the store screen on the coins and trap counts of the GameData record. A purchase takes two
 * steps: BuyPowerUp checks the balance, remembers the trap and asks through the popup, and
 * OnBuyPowerups takes the coins and grants the trap once the player agrees. CheckTrapStatus then
 * redraws badges and buy buttons from the record, while Update refreshes the balance and the
 * advert button.
 */
#include "frontend/store_ui.h"

#include "frontend/ads_manager.h"

namespace Velomark {

using engine::GameObject;
using engine::Log;
using engine::Ref;

namespace {

void Show(const Ref<GameObject>& object, bool show) {
    if (GameObject* o = object.Get()) o->SetActive(show);
}

}  // namespace

// Returns a reference into the record, so assigning to the result changes the stored count. Any
// index other than 0 to 2 gives trapIce, which is why callers check the range first.
int& StoreUI::TrapCount(GameData::Data& record, int index) {
    switch (index) {
        case 0: return record.trapButton;
        case 1: return record.trapOil;
        case 2: return record.trapBomb;
        default: return record.trapIce;
    }
}

bool StoreUI::ValidTrap(int index, const char* what) {
    if (index >= 0 && index < kTrapKinds) return true;
    Log::Warning(std::string("StoreUI: ") + what + " names trap " + std::to_string(index) +
                 ", not one of the store's 0 to 3; nothing is bought");
    return false;
}

void StoreUI::OnEnable() {
    ShowCoins();
    CheckTrapStatus();
}

void StoreUI::Update() {
    // Polled on each update, so the button and its label follow the advert as it becomes available
    // or is used up.
    const bool ready = AdsManager::Instance().isRewardedAdLoaded();
    if (engine::Button* b = adBtn.Get()) b->interactable = ready;
    if (engine::Text* t = adText.Get()) t->text = ready ? kWatchAd : kLoadingAd;
    if (engine::Text* t = coinsText.Get()) t->text = std::to_string(GameData::data().coins);
}

// Each tab method sets all nine objects, so the result does not depend on which tab was open
// before.
void StoreUI::ShowCoins() {
    Show(coinsActiveBtn, true);
    Show(coinsDisableBtn, false);
    Show(powerupActiveBtn, false);
    Show(powerupDisableBtn, true);
    Show(otherActiveBtn, false);
    Show(otherDisableBtn, true);
    Show(coinsPanel, true);
    Show(powerupsPanel, false);
    Show(otherPanel, false);
}

void StoreUI::ShowPowerups() {
    Show(coinsActiveBtn, false);
    Show(coinsDisableBtn, true);
    Show(powerupActiveBtn, true);
    Show(powerupDisableBtn, false);
    Show(otherActiveBtn, false);
    Show(otherDisableBtn, true);
    Show(coinsPanel, false);
    Show(powerupsPanel, true);
    Show(otherPanel, false);
}

void StoreUI::ShowOther() {
    Show(coinsActiveBtn, false);
    Show(coinsDisableBtn, true);
    Show(powerupActiveBtn, false);
    Show(powerupDisableBtn, true);
    Show(otherActiveBtn, true);
    Show(otherDisableBtn, false);
    Show(coinsPanel, false);
    Show(powerupsPanel, false);
    Show(otherPanel, true);
}

void StoreUI::WatchAd() { AdsManager::Instance().ShowRewardedVideoAd(AdsManager::AdEvents(*this, &StoreUI::OnAdFinished)); }

void StoreUI::OnAdFinished() {
    // The coin label needs no call here, since Update rewrites it from the record.
    GameData::data().coins += kAdReward;
    // Paid means kept: a player who watched to the end and then quit keeps the coins.
    GameData::data().Save();
}

void StoreUI::Ask(const std::string& message, Popup::Callback callback) {
    if (Popup* p = popup.Get()) {
        p->ShowPopup(message, std::move(callback));
    } else {
        log_.Warning("no-popup", "no popup to ask '" + message + "'");
    }
}

void StoreUI::BuyPowerUp(int index) {
    if (!ValidTrap(index, "a buy button")) return;
    // A balance equal to the price is enough: 50 coins lead to the confirmation, 49 to the refusal
    // message.
    if (GameData::data().coins < kTrapPrice) {
        // The empty callback makes this a plain message with no purchase behind it.
        Ask(kNotEnoughCoins, {});
        return;
    }
    // Stored before the popup is asked, because the answer carries only a yes or no and
    // OnBuyPowerups reads the trap from here.
    poweruptobuy = index;
    Ask(kConfirmPurchase, Popup::Callback(*this, &StoreUI::OnBuyPowerups));
}

void StoreUI::OnBuyPowerups(bool status) {
    if (!status) return;
    if (!ValidTrap(poweruptobuy, "the pending purchase")) return;
    // The earlier balance test was made before the popup opened, so the result of Buy decides:
    // when it is false, no trap is granted.
    if (!GameData::data().Buy(kTrapPrice)) return;
    // Set to 1, not added to, which keeps the limit of one trap of each kind.
    TrapCount(GameData::data(), poweruptobuy) = 1;
    CheckTrapStatus();
}

void StoreUI::CheckTrapStatus() {
    GameData::Data& record = GameData::data();
    // The order must match the indices of TrapCount, as one loop index picks the count, the label
    // and the buy button.
    const std::array<Ref<engine::Text>, kTrapKinds> labels{trapButtonText, trapOilText, trapBombText, trapIceText};
    for (int i = 0; i < kTrapKinds; ++i) {
        const int count = TrapCount(record, i);
        bool held = count > 0;
        if (engine::Text* label = labels[size_t(i)].Get()) {
            label->text = std::to_string(count);
            if (engine::Transform* badge = label->transform().parent()) badge->gameObject().SetActive(held);
        }
        // A count of 0 shows the buy button and hides the badge; a count of 1 does the reverse.
        // This runs even when the label is missing.
        Show(powerUpBuyButtons[size_t(i)], !held);
    }
}

void StoreUI::Close() { GameData::data().Save(); }

void StoreUI::Methods(engine::MethodTable<StoreUI>& m) {
    m.Add("ShowCoins", &StoreUI::ShowCoins);
    m.Add("ShowPowerups", &StoreUI::ShowPowerups);
    m.Add("ShowOther", &StoreUI::ShowOther);
    m.Add("WatchAd", &StoreUI::WatchAd);
    m.Add("OnAdFinished", &StoreUI::OnAdFinished);
    m.Add("BuyPowerUp", &StoreUI::BuyPowerUp);
    m.Add("OnBuyPowerups", &StoreUI::OnBuyPowerups);
    m.Add("CheckTrapStatus", &StoreUI::CheckTrapStatus);
    m.Add("Close", &StoreUI::Close);
}

}  // namespace Velomark
