/*
 * Fills the garage's stat bars, price and buttons for one buggy and carries out buying, selecting
 * and upgrading. RewardProperties holds what is owned, selected and raised, while the scene's
 * vectors supply defaults, prices and per-level labels. OnEnable runs the first-run set-up when it
 * is due, draws buggy 0 and then asks the hub for the selected buggy. SetBuggyPosition sets the
 * buggy the button handlers act on, and ResetValues draws a buggy without touching BuggyPos. Both
 * need the same number before an upgrade, because Raise starts from the fills on screen.
 */
#include "frontend/update_bar_values.h"

#include <algorithm>
#include <string>

#include "core/game_data.h"
#include "core/reward_properties.h"
#include "frontend/buggy_rotation.h"
#include "frontend/shop_rules.h"
#include "frontend/vehicle_parts_upgrade_menu.h"
#include "platform/prefs/prefs.h"

namespace Velomark {

using engine::Log;
using engine::Prefs;

// The strings are separate from the C++ names, so renaming a method leaves the name it is
// registered under as it was.
void UpdateBarValues::Methods(engine::MethodTable<UpdateBarValues>& m) {
    m.Add("ResetValues", &UpdateBarValues::ResetValues);
    m.Add("SetBuggyPosition", &UpdateBarValues::SetBuggyPosition);
    m.Add("OnUpgradeCar", &UpdateBarValues::OnUpgradeCar);
    m.Add("OnBuyBuggy", &UpdateBarValues::OnBuyBuggy);
    m.Add("OnSelectBuggy", &UpdateBarValues::OnSelectBuggy);
}

namespace {

RewardProperties& Progress() { return RewardProperties::Instance(); }

// Guards the entry points that index by buggy: with kBuggyCount at 4, 0 to 3 pass, while -1 and 4
// are logged and refused.
bool ValidBuggy(int pos, const char* what) {
    if (pos >= 0 && pos < UpdateBarValues::kBuggyCount) return true;
    Log::Warning(std::string("UpdateBarValues: ") + what + " for buggy " + std::to_string(pos) +
                 ", which the garage does not have; ignored");
    return false;
}

// Like the two helpers below, skips a widget the scene has not set, so callers pass Get() straight
// in.
void SetFill(engine::Image* bar, float value) {
    if (bar) bar->SetFillAmount(value);
}

void SetText(engine::Text* label, std::string text) {
    if (label) label->text = std::move(text);
}

void SetShown(engine::GameObject* object, bool on) {
    if (object) object->SetActive(on);
}

// An entry of scene data, or the fallback with a warning when the data has no entry there.
template <class T>
T Entry(const std::vector<T>& values, int index, const char* what, T fallback) {
    // With five entries, indexes 0 to 4 are answered from the vector; 5 or -1 gets the fallback.
    if (index >= 0 && static_cast<size_t>(index) < values.size()) return values[static_cast<size_t>(index)];
    Log::Warning(std::string("UpdateBarValues: no ") + what + " for entry " + std::to_string(index));
    return fallback;
}

// The selected buggy as the store holds it; a number the garage does not have reads as buggy 0.
int SelectedBuggy() {
    // Only the value read is corrected; the number in the store stays as it is.
    const int selected = Progress().GetBuggySelected();
    if (selected >= 0 && selected < UpdateBarValues::kBuggyCount) return selected;
    Log::Warning("UpdateBarValues: the selected buggy " + std::to_string(selected) + " is not one of the garage's; showing buggy 0");
    return 0;
}

}  // namespace

bool UpdateBarValues::IsFirstRun() {
    if (Progress().GetBuggyUnlock(0) == 1) return false;
    if (Prefs::GetInt(kFirstTimeKey, 0) == 1) return false;
    // Ownership outweighs a missing first-run key: with buggy 2 owned, the loop answers false at i
    // = 2, and the set-up that would lock it again does not run.
    for (int i = 0; i < kBuggyCount; ++i) {
        if (Progress().GetBuggyUnlock(i) == 1) return false;
    }
    return true;
}

// A buggy the scene gives no default for gets 0, an empty bar.
float UpdateBarValues::DefaultAt(const std::vector<float>& values, int pos, const char* what) const {
    return Entry(values, pos, what, 0.0f);
}

void UpdateBarValues::OnEnable() {
    // The hub starts at buggy 0 to agree with ResetValues(0) below. The selected buggy is asked
    // for last, once the record, the model parts and the coin label are ready.
    if (MenuManager* hub = menuManager.Get()) hub->_buggyPos = 0;
    if (IsFirstRun()) {
        FirstRunSetUp();
    } else {
        // Owned buggies (buggy 0 or any other) keep their levels: each model shows its own.
        for (const auto& parts : vehicleParts) {
            if (VehiclePartsUpgradeMenu* p = parts.Get()) p->init();
        }
    }
    ResetValues(0);
    SetText(CoinsText.Get(), std::to_string(Progress().Coin()));
    if (MenuManager* hub = menuManager.Get()) hub->SelectforwardBuggy(SelectedBuggy());
}

void UpdateBarValues::OnDisable() {
    // ResetValues turns the shown buggy's rotation on again at the next opening.
    for (const auto& rotation : buggyRotation) {
        if (BuggyRotation* r = rotation.Get()) r->SetEnabled(false);
    }
}

// Overwrites ownership, levels and stats of all the buggies, so it may only run after IsFirstRun
// has said yes.
void UpdateBarValues::FirstRunSetUp() {
    Log::Info("Garage: first run; every buggy starts locked with its showroom stats");
    // The set-up leaves every buggy locked, so ownership alone could not tell the next opening
    // that it has already run; this key does.
    Prefs::SetInt(kFirstTimeKey, 1);
    RewardProperties& p = Progress();
    for (int i = 0; i < kBuggyCount; ++i) {
        p.SetBuggyAcc(i, DefaultAt(DefaultAccBarValue, i, "default acceleration"));
        p.SetBuggyStrength(i, DefaultAt(DefaultStrengthBarValue, i, "default speed"));
        p.SetBuggyHandling(i, DefaultAt(DefaultHandleBarValue, i, "default handling"));
        p.SetBuggyUpgrade(i, 0);
        p.SetBuggyUnlock(i, 0);
        p.SetBuggyGreenAcc(i, DefaultAt(DefaultAccGreenBarValue, i, "default acceleration preview"));
        p.SetBuggyGreenStrength(i, DefaultAt(DefaultStrengthGreenBarValue, i, "default speed preview"));
        p.SetBuggyGreenHandling(i, DefaultAt(DefaultHandleGreenBarValue, i, "default handling preview"));
    }
    // Saved once after the loop, so that the stored record holds all the buggies' values together.
    GameData::data().Save();
    // OnEnable calls init() only when it is not a first run, so the models are brought to level 0
    // here.
    for (const auto& parts : vehicleParts) {
        if (VehiclePartsUpgradeMenu* v = parts.Get()) v->UpgradeParts(0);
    }
}

void UpdateBarValues::SetBuggyPosition(int value) { BuggyPos = value; }

// Redraws the whole screen for one buggy. An owned buggy's bars come from the store, where
// upgrades are kept; a locked one shows the scene's defaults. The rest, from buttons to rotation,
// is drawn the same way for both.
void UpdateBarValues::ResetValues(int Pos) {
    if (!ValidBuggy(Pos, "bars asked")) return;
    RewardProperties& p = Progress();
    if (p.GetBuggyUnlock(Pos) == 1) {
        SetFill(AccBar.Get(), p.GetBuggyAcc(Pos));
        SetFill(StrengthBar.Get(), p.GetBuggyStrength(Pos));
        SetFill(HandleBar.Get(), p.GetBuggyHandling(Pos));
        SetFill(AccGreenBar.Get(), p.GetBuggyGreenAcc(Pos));
        SetFill(StrengthGreenBar.Get(), p.GetBuggyGreenStrength(Pos));
        SetFill(HandleGreenBar.Get(), p.GetBuggyGreenHandling(Pos));
    } else {
        SetFill(AccBar.Get(), DefaultAt(DefaultAccBarValue, Pos, "default acceleration"));
        SetFill(StrengthBar.Get(), DefaultAt(DefaultStrengthBarValue, Pos, "default speed"));
        SetFill(HandleBar.Get(), DefaultAt(DefaultHandleBarValue, Pos, "default handling"));
        SetFill(AccGreenBar.Get(), DefaultAt(DefaultAccGreenBarValue, Pos, "default acceleration preview"));
        SetFill(StrengthGreenBar.Get(), DefaultAt(DefaultStrengthGreenBarValue, Pos, "default speed preview"));
        SetFill(HandleGreenBar.Get(), DefaultAt(DefaultHandleGreenBarValue, Pos, "default handling preview"));
    }
    ShowButtons(Pos);
    // A buggy without a price shows none, and so cannot be bought.
    const bool priced = Pos < static_cast<int>(BuggiesCost.size());
    SetText(CostText.Get(), priced ? std::to_string(BuggiesCost[static_cast<size_t>(Pos)]) : std::string());
    if (!priced) Log::Warning("UpdateBarValues: no price for buggy " + std::to_string(Pos));
    // Keeps a stored level inside the per-level vectors: 7 reads as 4 and -1 as 0. The store
    // itself is not changed.
    const int level = std::clamp(p.GetBuggyUpgrade(Pos), 0, kTopLevel);
    SetText(UpgradeText.Get(), Entry(UpgradeCost, level, "upgrade label", std::string()));
    ShowLevel(level);
    // After the clamp, only level 4 passes.
    SetShown(UpgradedBtn.Get(), level > 3);
    // Turns on the shown buggy's rotation and turns off all the others, so a drag moves one model
    // at a time.
    for (size_t i = 0; i < buggyRotation.size(); ++i) {
        if (BuggyRotation* r = buggyRotation[i].Get()) r->SetEnabled(static_cast<int>(i) == Pos);
    }
}

// Draws from the store, so callers must write ownership and selection before calling it.
void UpdateBarValues::ShowButtons(int pos) {
    const bool owned = Progress().GetBuggyUnlock(pos) == 1;
    SetShown(BuyButtonLock.Get(), !owned);
    SetShown(BuyButtonUnlock.Get(), owned);
    SetShown(UpgradeBtn.Get(), owned);
    // A locked buggy leaves this label untouched; it is written again when an owned one is shown.
    if (owned) SetText(selectedText.Get(), pos == Progress().GetBuggySelected() ? "SELECTED" : "SELECT");
}

// The level is an index, so each vector needs five entries for levels 0 to 4. A missing picture
// clears the stage image, and a missing percentage reads as 0.
void UpdateBarValues::ShowLevel(int level) {
    if (engine::Image* stage = Stage.Get()) {
        stage->sprite = Entry(StageSprites, level, "stage picture", std::shared_ptr<const engine::Sprite>());
    }
    // One text serves all three stats: an entry of 10 shows as "+10" beside each bar.
    const std::string percent = "+" + std::to_string(Entry(PercentageValue, level, "percentage", 0));
    SetText(PercentTextAcc.Get(), percent);
    SetText(PercentTextStrngth.Get(), percent);
    SetText(PercentTextHandle.Get(), percent);
}

UpdateBarValues::Raised UpdateBarValues::Raise(engine::Image* bar, engine::Image* green, float increment,
                                               std::vector<float>& values, std::vector<float>& greenValues) const {
    Raised r;
    if (bar) {
        // The fill is read back after it is set, so the result is the clamped value. With the
        // default acceleration step of 0.181, a bar at 0.3 goes to 0.481, 0.662, 0.843 and then 1,
        // not 1.024.
        bar->SetFillAmount(bar->fillAmount() + increment);
        r.bar = bar->fillAmount();
    }
    if (green) {
        green->SetFillAmount(green->fillAmount() + increment);
        r.green = green->fillAmount();
    }
    // The arrays are public and may be shorter than the garage, so a slot they lack is skipped.
    const auto slot = static_cast<size_t>(BuggyPos);
    if (slot < values.size()) values[slot] = r.bar;
    if (slot < greenValues.size()) greenValues[slot] = r.green;
    return r;
}

// Checks everything first and changes things afterwards: an invalid buggy, the top level, an
// unreadable price or a refused spend each return before any bar, coin or level moves.
void UpdateBarValues::OnUpgradeCar(engine::Ref<engine::Text> txt) {
    if (!ValidBuggy(BuggyPos, "an upgrade asked")) return;
    RewardProperties& p = Progress();
    // The level is tested before the label is parsed, because at the top level the label holds the
    // fully-upgraded text and no price.
    const int level = p.GetBuggyUpgrade(BuggyPos);
    if (level >= kTopLevel) {
        Log::Info("Garage: buggy " + std::to_string(BuggyPos) + " is fully upgraded; no further upgrade");
        return;
    }
    const engine::Text* label = txt.Get();
    // The price is what the button shows. It is copied out as a number here, before the label is
    // rewritten with the next level's text further down.
    const std::optional<int> price = label ? ParsePrice(label->text) : std::nullopt;
    if (!price) {
        Log::Warning("Garage: the upgrade label '" + (label ? label->text : std::string()) + "' is no price; nothing bought");
        return;
    }
    if (!MaySpendStrictly(p.Coin(), *price)) return;

    // Each pair of fills goes into the store as soon as it is raised, so ResetValues can draw the
    // same bars when the player comes back to this buggy.
    const Raised acc = Raise(AccBar.Get(), AccGreenBar.Get(), AccIncrement, AccBarValue, AccGreenBarValue);
    p.SetBuggyAcc(BuggyPos, acc.bar);
    p.SetBuggyGreenAcc(BuggyPos, acc.green);
    const Raised speed = Raise(StrengthBar.Get(), StrengthGreenBar.Get(), StrengthIncrement, StrengthBarValue, StrengthGreenBarValue);
    p.SetBuggyStrength(BuggyPos, speed.bar);
    p.SetBuggyGreenStrength(BuggyPos, speed.green);
    const Raised handling = Raise(HandleBar.Get(), HandleGreenBar.Get(), HandleIncrement, HandleBarValue, HandleGreenBarValue);
    p.SetBuggyHandling(BuggyPos, handling.bar);
    p.SetBuggyGreenHandling(BuggyPos, handling.green);

    const int next = level + 1;
    ShowLevel(next);
    // An accepted price of 200 takes 500 coins to 300; the label is then written from the stored
    // amount.
    p.SetCoin(p.Coin() - *price);
    SetText(CoinsText.Get(), std::to_string(p.Coin()));
    p.SetBuggyUpgrade(BuggyPos, next);
    // The model list may be shorter than the garage; a buggy without a model is still upgraded.
    if (static_cast<size_t>(BuggyPos) < vehicleParts.size()) {
        if (VehiclePartsUpgradeMenu* parts = vehicleParts[static_cast<size_t>(BuggyPos)].Get()) parts->UpgradeParts(next);
    }
    SetText(UpgradeText.Get(), Entry(UpgradeCost, next, "upgrade label", std::string()));
    if (acc.bar >= 1.0f) {
        SetShown(UpgradedBtn.Get(), true);
        Prefs::SetInt(kFullUpgradedKey + std::to_string(BuggyPos), 1);
    }
}

// Reads the price from the label as the upgrade does, and a label that is no price or a refused
// spend changes nothing.
void UpdateBarValues::OnBuyBuggy(engine::Ref<engine::Text> txt) {
    if (!ValidBuggy(BuggyPos, "a purchase asked")) return;
    const engine::Text* label = txt.Get();
    const std::optional<int> price = label ? ParsePrice(label->text) : std::nullopt;
    if (!price) {
        Log::Warning("Garage: the price label '" + (label ? label->text : std::string()) + "' is no price; nothing bought");
        return;
    }
    RewardProperties& p = Progress();
    if (!MaySpendStrictly(p.Coin(), *price)) return;
    // Unlocked and selected before ShowButtons runs, so the buy button gives way to the upgrade
    // button and the label reads SELECTED.
    p.SetBuggyUnlock(BuggyPos, 1);
    p.SetBuggySelected(BuggyPos);
    p.SetCoin(p.Coin() - *price);
    SetText(CoinsText.Get(), std::to_string(p.Coin()));
    ShowButtons(BuggyPos);
}

// Only moves the selection; the bars already show this buggy, so just the buttons are redrawn.
void UpdateBarValues::OnSelectBuggy() {
    if (!ValidBuggy(BuggyPos, "a selection asked")) return;
    Progress().SetBuggySelected(BuggyPos);
    ShowButtons(BuggyPos);
}

}  // namespace Velomark
