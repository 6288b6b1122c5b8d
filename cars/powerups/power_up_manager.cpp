/*
 * Carries a power-up from the box on the track to the button on the HUD. A tagged car entering a
 * box hides it and starts its wait to return; the tag then decides whether the HUD rolls a kind or
 * an AI car uses a trap. A roll ends in a call made by name after a delay, which picks the kind,
 * fills the deploy button and may stop the game for the tutorial. Boxes reach the manager through
 * the static Instance, and the manager reaches the player's car and nitro through
 * PlayerManagerScript::instance.
 */
#include "cars/powerups/power_up_manager.h"

#include <string>

#include "cars/vehicle_handling.h"
#include "core/game_data.h"
#include "core/shared_state.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/render/renderers.h"
#include "platform/tween/tween.h"
#include "platform/ui/controls.h"

using engine::GameObject;
using engine::Log;

// ---- PowerUpManager ----

void PowerUpManager::Methods(engine::MethodTable<PowerUpManager>& m) {
    // These strings have to match the ones used elsewhere: Invoke names RandomPowerUpSelected, the
    // pulse names AnimateButtonCallback, and the tutorial's button is bound to DisableTutoril,
    // spelled just so. Rename both ends together.
    m.Add("SelectRandomPowerUp", &PowerUpManager::SelectRandomPowerUp);
    m.Add("RandomPowerUpSelected", &PowerUpManager::RandomPowerUpSelected);
    m.Add("NitroPressed", &PowerUpManager::NitroPressed);
    m.Add("Nitro", &PowerUpManager::Nitro);
    m.Add("OnEmptyNitro", &PowerUpManager::OnEmptyNitro);
    m.Add("DisableTutoril", &PowerUpManager::DisableTutoril);
    m.Add("ActivatePowerUp", &PowerUpManager::ActivatePowerUp);
    m.Add("ActivateSpecificPowerUp", &PowerUpManager::ActivateSpecificPowerUp);
    m.Add("AnimateButtonCallback", &PowerUpManager::AnimateButtonCallback);
}

void PowerUpManager::OnEnable() { Instance = this; }

void PowerUpManager::Start() {
    // BuildPowerUpHud leaves the cube and the deploy button switched on, so this is what hides
    // them before the first roll.
    if (GameObject* cube = randomizorCube.Get()) cube->SetActive(false);
    HideDeployButton();
}

void PowerUpManager::SelectRandomPowerUp() {
    // The old button goes first, so the last kind can't be pressed while the cube spins. selected_
    // still holds that kind until the timed call replaces it.
    HideDeployButton();
    if (GameObject* cube = randomizorCube.Get()) cube->SetActive(true);
    Invoke("RandomPowerUpSelected", kRollSeconds);
}

void PowerUpManager::RandomPowerUpSelected() {
    // ShowKind turns away a kind equal to kTrapKindCount, so the roll relies on Range leaving out
    // its upper end.
    selected_ = engine::Random::Range(0, PlayerManagerScript::kTrapKindCount);
    ShowKind(selected_);
    if (GameObject* cube = randomizorCube.Get()) cube->SetActive(false);

    // With no stored value the key reads as 1, so a new player gets the tutorial; istutorialshown
    // keeps this manager from showing it twice. Game time stands still from here until
    // DisableTutoril sets the scale back to 1. The button is already filled and shown by now, so
    // the message has something to point at.
    if (engine::Prefs::GetInt(GameData::TUTORIALKEY, 1) == 1 && !istutorialshown) {
        istutorialshown = true;
        engine::Time::SetTimeScale(0.0f);
        for (const auto* overlay : {&black, &blank, &tutorialmsg}) {
            if (GameObject* o = overlay->Get()) o->SetActive(true);
        }
    }
}

std::shared_ptr<const engine::Sprite> PowerUpManager::SpriteFor(int kind) const {
    switch (kind) {
        case PlayerManagerScript::kBomb: return bombSprite;
        case PlayerManagerScript::kIceShot: return iceCubeSprite;
        case PlayerManagerScript::kNitro: return nitroSprite;
        case PlayerManagerScript::kSpikeTrap: return trapSprite;
        case PlayerManagerScript::kOilSpill: return oilSpilSprite;
        case PlayerManagerScript::kRocket: return rocketSprite;
        default:
            Log::Warning("PowerUpManager: power-up kind " + std::to_string(kind) + " does not exist; no picture");
            return nullptr;
    }
}

void PowerUpManager::ShowKind(int kind) {
    if (kind < 0 || kind >= PlayerManagerScript::kTrapKindCount) {
        Log::Warning("PowerUpManager: power-up kind " + std::to_string(kind) + " does not exist; the deploy button stays hidden");
        return;
    }
    // Picture and crosshair are set before the button is switched on, so it doesn't appear with
    // the previous kind's look.
    engine::Image* button = deployButton.Get();
    if (button) button->sprite = SpriteFor(kind);
    // Shown for the aimed kinds only: the icon stays with the button, so a later kind that is
    // dropped behind must not keep the last shot's crosshair.
    if (GameObject* aim = aimIcon.Get()) aim->SetActive(Aims(kind));
    if (button) button->gameObject().SetActive(true);
}

void PowerUpManager::HideDeployButton() {
    // The crosshair is the button's child on the HUD, so it disappears too without being touched
    // here.
    if (engine::Image* button = deployButton.Get()) button->gameObject().SetActive(false);
}

void PowerUpManager::NitroPressed() {
    // The nitro goes in before Nitro runs, because Nitro asks isEmpty to choose between turbo and
    // refill.
    if (PlayerManagerScript* hub = PlayerManagerScript::instance.Get()) hub->addNitro(1);
    Nitro();
}

void PowerUpManager::Nitro() {
    PlayerManagerScript* hub = PlayerManagerScript::instance.Get();
    vehicleHandling* car = hub ? hub->_vehicleHandling() : nullptr;
    // A missing hub also leaves car null, so past this check both pointers can be used.
    if (!car) {
        Log::Warning("PowerUpManager: no player car for the nitro power-up");
        return;
    }
    // Tested before the tank, so a locked turbo causes no refill either.
    if (car->turboLocked) return;
    if (hub->isEmpty()) {
        OnEmptyNitro();
    } else {
        car->StartTurbo();
    }
}

void PowerUpManager::OnEmptyNitro() {
    Log::Info(kEmptyNitroLine);
    // The line is logged even during a pause, but nitro is added only outside one. The turbo isn't
    // started here; that takes another call to Nitro.
    if (GlobalVariables::isPause) return;
    if (PlayerManagerScript* hub = PlayerManagerScript::instance.Get()) hub->addNitro(1);
}

void PowerUpManager::DisableTutoril() {
    engine::Time::SetTimeScale(1.0f);
    for (const auto* overlay : {&black, &blank, &tutorialmsg}) {
        if (GameObject* o = overlay->Get()) o->SetActive(false);
    }
}

void PowerUpManager::ActivateSpecificPowerUp(int type) {
    switch (type) {
        case NITRO:
            if (PlayerManagerScript* hub = PlayerManagerScript::instance.Get()) {
                hub->addNitro(1);
                if (GameObject* button = hub->NitroButton.Get()) AnimateButton(*button);
            }
            break;
        case SHIELD: Log::Info("SHIELD"); break;
        case WEAPON: Log::Info("WEAPON"); break;
        default: Log::Warning("PowerUpManager: power-up type " + std::to_string(type) + " does not exist"); break;
    }
}

void PowerUpManager::AnimateButton(GameObject& button) {
    // The completion call carries no argument, so the button is remembered here for
    // AnimateButtonCallback. There is room for one button, that of the latest call.
    pulsed_ = button;
    engine::TweenOptions grow;
    grow.time = kPulseGrowSeconds;
    grow.onComplete = "AnimateButtonCallback";
    grow.onCompleteTarget = gameObject();
    engine::Tween::ScaleTo(button, kPulseScale, grow);
}

void PowerUpManager::AnimateButtonCallback() {
    GameObject* button = pulsed_.Get();
    // The button may have gone while it was growing. The settling tween aims at scale 1, not at
    // the scale the button had before, so this suits buttons whose normal scale is 1.
    if (!button) return;
    engine::TweenOptions settle;
    settle.time = kPulseSettleSeconds;
    settle.ease = engine::Ease::OutBounce;
    engine::Tween::ScaleTo(*button, 1.0f, settle);
}

engine::Button* PowerUpManager::ShownTutorialButton() const {
    const GameObject* o = blank.Get();
    // Being active in the hierarchy also covers a parent that is switched off, so callers get a
    // button only when it is really on screen.
    if (!o || !o->activeInHierarchy()) return nullptr;
    return o->GetComponent<engine::Button>();
}

engine::Button* PowerUpManager::ShownDeployButton() const {
    const engine::Image* image = deployButton.Get();
    if (!image || !image->gameObject().activeInHierarchy()) return nullptr;
    return image->gameObject().GetComponent<engine::Button>();
}

// ---- PowerUps ----

void PowerUps::Start() {
    // A reference that is already set is kept. The scene search is the fallback for when no
    // manager has been enabled yet.
    if (!powerUp) powerUp = PowerUpManager::Instance.Get() ? PowerUpManager::Instance.Get() : engine::FindObjectOfType<PowerUpManager>(true);
}

void PowerUps::Show(bool show) {
    // The trigger stays on and is not listened to while the box is away: switching a collider
    // that has no body off and on makes the physics rebuild its tree of every unmoving collider
    // (a few milliseconds on a track), which a box would do twice for each car through it.
    shown_ = show;
    // Only the renderer and the children are switched. The root stays active, as it carries the
    // trigger and the coroutine that brings the box back.
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(show);
    for (engine::Transform* child : transform().children()) child->gameObject().SetActive(show);
}

engine::Routine PowerUps::Respawn() {
    co_await engine::wait::Seconds(kRespawnSeconds);
    Show(true);
}

void PowerUps::OnTriggerEnter(engine::Collider& other) {
    if (!shown_) return;
    const GameObject& hit = other.gameObject();
    const bool player = hit.CompareTag("Player");
    const bool ai = hit.CompareTag("AI");
    if (!player && !ai && !hit.CompareTag("Enemy")) return;
    // Hiding comes before any reward, so a second collider of the same car entering afterwards
    // stops at the shown_ test and the box pays once. An "Enemy" car gets this far too: it uses up
    // the box and starts the wait, but receives nothing.
    Show(false);
    StartCoroutine(Respawn());
    if (player) TakenByPlayer(other.transform().root().gameObject());
    if (ai) TakenByAi(other);
}

void PowerUps::TakenByPlayer(GameObject& root) {
    const PlayerManagerScript* hub = PlayerManagerScript::instance.Get();
    // Other players' cars may carry the "Player" tag as well, so the hub decides whose car this
    // is. Without a hub, the car counts as the local one only outside multiplayer. For a car that
    // isn't, the box has still been taken, but no roll starts.
    const bool mine = hub ? hub->isMine(&root) : !Constants::isMultiplayerSelected;
    if (!mine) return;
    // A box made after the HUD looks for the manager at its start; one met before that looks now.
    if (!powerUp) Start();
    if (PowerUpManager* manager = powerUp.Get()) {
        manager->SelectRandomPowerUp();
    } else {
        log_.Warning("no-manager", "no PowerUpManager in the scene; the box rolls nothing");
    }
    if (cars::IPickUpSounds* sounds = root.GetInterface<cars::IPickUpSounds>().Get()) {
        sounds->PlayPowerUpPickUp();
    } else {
        log_.Info("no-sound", "the player's car has no pick-up sounds");
    }
}

void PowerUps::TakenByAi(engine::Collider& other) {
    // The collider may sit deep inside the car, so the search climbs from it towards the root. The
    // nearest object with an IAiTrapUser gets the call and the climb ends, so one box sets off one
    // trap.
    for (engine::Transform* t = &other.transform(); t; t = t->parent()) {
        if (cars::IAiTrapUser* user = t->gameObject().GetInterface<cars::IAiTrapUser>().Get()) {
            user->DeployTrap();
            return;
        }
    }
    log_.Info("no-ai-traps", "an AI car took a box but carries nothing that uses it");
}
