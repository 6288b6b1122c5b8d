/*
 * Sets the pitch of one looping source from the car's speed at each update, until the player's
 * racer finishes. Then noSound ends the speed-driven pitch and a tween calls SetFinishPitch
 * instead. Pausing is applied last in Update, so it overrides the pitch set earlier there.
 */
#include "cars/effects/car_sound_script.h"

#include <algorithm>
#include <cmath>

#include "cars/player_manager.h"
#include "cars/vehicle_handling.h"
#include "core/shared_state.h"
#include "platform/tween/tween.h"
#include "race/racer_register.h"


// With p0 0, p1 1 and maxSpeed 50, a speed of 25 gives 0.5 and 10 gives 0.2, raised to 0.3. There
// is no upper limit: 75 gives 1.5.
float CarSoundScript::PitchAt(float speed, float p0, float p1, float maxSpeed) {
    const float share = maxSpeed > 0.0f && std::isfinite(speed) ? speed / maxSpeed : 0.0f;
    const float pitch = p0 + share * (p1 - p0);
    return std::isfinite(pitch) ? std::max(pitch, kLowestPitch) : kLowestPitch;
}

void CarSoundScript::FindPlayersRegister() {
    if (racerReg) return;
    if (const PlayerManagerScript* hub = PlayerManagerScript::instance.Get()) {
        if (engine::GameObject* car = hub->Car.Get()) racerReg = car->GetComponent<Velomark::Racer_Register>();
    }
}

void CarSoundScript::Start() {
    if (!carHandling) carHandling = GetComponent<vehicleHandling>();
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    FindPlayersRegister();
    if (engine::AudioSource* source = audioSource.Get()) {
        source->Play();
        source->pitch = kStartPitch;
    }
}

void CarSoundScript::Update() {
    engine::AudioSource* source = audioSource.Get();
    if (!source) return;
    if (!noSound && !GlobalVariables::isPause) {
        const float speed = carHandling ? carHandling->_VehicleSpeed() : 0.0f;
        factor = PitchAt(speed, p0, p1, maxSpeed);
        source->pitch = factor;
    }
    // The hub may take the player's car after this car started.
    FindPlayersRegister();
    // Clearing finishCheck makes the fall start only once.
    if (finishCheck && racerReg && racerReg->IsRacerFinished) {
        finishCheck = false;
        noSound = true;
        SetFinishPitch(kFinishFrom);
        engine::TweenOptions fall;
        fall.time = kFinishSeconds;
        // The tween holds a reference that is checked at each step, so it does nothing once the
        // component is gone.
        const engine::Ref<CarSoundScript> self(*this);
        engine::Tween::ValueTo(gameObject(), kFinishFrom, kFinishTo, fall, [self](float value) {
            if (CarSoundScript* sound = self.Get()) sound->SetFinishPitch(value);
        });
    }
    if (GlobalVariables::isPause) source->pitch = 0.0f;
}

void CarSoundScript::SetFinishPitch(float value) {
    if (engine::AudioSource* source = audioSource.Get()) source->pitch = std::isfinite(value) ? std::max(value, 0.0f) : 0.0f;
}
