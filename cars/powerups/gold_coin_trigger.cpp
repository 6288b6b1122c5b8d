/*
 * Lets a car pick up the coin by driving into its trigger. A hit by the local player is credited
 * with a popup, the reward, the race count and a sound. Other players and AI cars only make the
 * coin vanish, and Respawn brings it back.
 */
#include "cars/powerups/gold_coin_trigger.h"

#include "cars/car_seams.h"
#include "cars/player_manager.h"
#include "core/reward_properties.h"
#include "core/shared_state.h"
#include "platform/math/saturating.h"
#include "platform/physics/physics.h"
#include "race/hud/hud_popups.h"
#include "race/hud/hud_script.h"
#include "race/hud/pause_screen.h"

using engine::GameObject;

void GoldCoinTrigger::Start() {
    // Each coin clears the shared count, so all of them must have started before the first
    // pick-up.
    Constants::coinsCollected = 0;
    if (!desertUIManager) desertUIManager = engine::FindObjectOfType<Velomark::DesertUIManager>(true);
    if (!uD_Script) uD_Script = engine::FindObjectOfType<Velomark::HUD_Script>(true);
}

void GoldCoinTrigger::Show(bool show) {
    // The trigger stays on and is not listened to while the coin is away, as the boxes do: a
    // collider without a body switched off makes the physics rebuild its tree of unmoving ones.
    shown_ = show;
    for (const auto& o : objs) {
        if (GameObject* part = o.Get()) part->SetActive(show);
    }
}

void GoldCoinTrigger::Respawn() { Show(true); }

void GoldCoinTrigger::OnTriggerEnter(engine::Collider& other) {
    // A car with several colliders can enter more than once; after the first hit hides the coin,
    // this check stops a second credit.
    if (!shown_) return;
    GameObject& root = other.transform().root().gameObject();
    if (other.gameObject().CompareTag("Player")) {
        const PlayerManagerScript* hub = PlayerManagerScript::instance.Get();
        // Without a hub the pick-up is credited offline only, since online the car's owner cannot
        // be told.
        const bool mine = hub ? hub->isMine(&root) : !Constants::isMultiplayerSelected;
        if (mine) Credit(root);
        Show(false);
    } else if (root.CompareTag(Constants::TAG_AI_CAR)) {
        Show(false);
    }
}

void GoldCoinTrigger::Credit(GameObject& car) {
    // The popup the pause screen's manager holds.
    if (!desertUIManager) desertUIManager = engine::FindObjectOfType<Velomark::DesertUIManager>(true);
    GameObject* popup = desertUIManager ? desertUIManager->coinImage.Get() : nullptr;
    if (Velomark::coinhud* coins = popup ? popup->GetComponent<Velomark::coinhud>() : nullptr) {
        popup->transform().SetLocalPosition(engine::Vector3::zero());
        coins->StartAnim();
    } else {
        log_.Info("no-popup", "no coin popup on the HUD; the pick-up shows nothing");
    }
    // The reward is added whether or not the popup could be shown.
    RewardProperties::Instance().AddCoin(1);
    Constants::coinsCollected = engine::AddToCount(Constants::coinsCollected, 1);
    if (cars::IPickUpSounds* sounds = car.GetInterface<cars::IPickUpSounds>().Get()) {
        sounds->PlayCoinPickUp();
    } else {
        log_.Info("no-sound", "the player's car has no pick-up sounds");
    }
}
