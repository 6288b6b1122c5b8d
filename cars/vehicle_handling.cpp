/*
 * Turns throttle and steering inputs into wheel torques, steering angles and body torques at each
 * physics step. FixedUpdate waits for the race gate, takes the player's inputs from Controls (an
 * AI car's are set from outside), measures the velocity in the car's frame, and then runs Drive,
 * Steer and selfRight, which depend on that fresh measurement or on the current pose. The
 * accelerating flag makes drive and brake torque exclude each other, and drifting selects the
 * friction curves. Update handles the visible wheels and the stuck timer per frame, while the
 * turbo runs beside both as a coroutine.
 */
#include "cars/vehicle_handling.h"

#include <cmath>
#include <string>

#include "cars/car_seams.h"
#include "cars/character_animation.h"
#include "cars/controls.h"
#include "cars/player_manager.h"
#include "core/game_data.h"
#include "core/shared_state.h"
#include "platform/audio/audio.h"
#include "race/race_manager.h"
#include "race/race_seams.h"
#include "race/racer_register.h"

using engine::Log;
using engine::Rigidbody;
using engine::Vector3;
using engine::WheelCollider;

// Invoke, StartCoroutine and StopCoroutine in this class refer to methods by string, so
// \"EnableSecondTime\" and \"Turbo\" must keep exactly these names.
void vehicleHandling::Methods(engine::MethodTable<vehicleHandling>& m) {
    m.Add("EnableSecondTime", &vehicleHandling::EnableSecondTime);
    m.Add("EnableFirstTime", &vehicleHandling::EnableFirstTime);
    m.Add("StartTurbo", &vehicleHandling::StartTurbo);
    m.Add("EndTurbo", &vehicleHandling::EndTurbo);
    m.Add("DestroyCar", &vehicleHandling::DestroyCar);
    m.Add("selfRight", &vehicleHandling::selfRight);
    m.Add("Turbo", &vehicleHandling::Turbo);
}

std::array<WheelCollider*, 4> vehicleHandling::Wheels() const {
    return {wheelColliderFR.Get(), wheelColliderFL.Get(), wheelColliderRR.Get(), wheelColliderRL.Get()};
}

void vehicleHandling::Awake() {
    if (!GameData::isSound) {
        if (auto* sound = GetComponent<engine::AudioSource>()) sound->mute = true;
    }
    race_register = GetComponent<Velomark::Racer_Register>();
    // Having an AI driver on the same object decides this once; FixedUpdate then leaves the inputs
    // alone instead of overwriting them from Controls.
    isManagedByAI = static_cast<bool>(gameObject().GetInterface<cars::IAiDriver>());
    rigid = GetComponent<Rigidbody>();
    if (!rigid) Log::Warning("vehicleHandling on '" + name() + "': the car has no rigid body; it will not drive");
    // A local position is relative to the parent, so CoM has to be a direct child of the car's
    // root for this to be the intended point on the body.
    if (rigid && CoM) rigid->SetCenterOfMass(CoM->localPosition());

    const auto wheels = Wheels();
    // The effects are stored in the order of Wheels; a missing wheel leaves an empty entry, which
    // ApplyDriveTorque skips.
    for (size_t i = 0; i < wheels.size(); ++i) {
        tyreEffects_[i] = wheels[i] ? wheels[i]->gameObject().GetInterface<cars::ITyreEffects>() : nullptr;
    }

    // The left wheels' curves are the template's; the right wheels are made to match them.
    if (WheelCollider* fl = wheelColliderFL.Get()) {
        frontGrip = frontDrift = fl->sidewaysFriction();
    } else {
        Log::Warning("vehicleHandling on '" + name() + "': no front-left wheel collider");
    }
    if (WheelCollider* rl = wheelColliderRL.Get()) {
        rearGrip = rearDrift = rl->sidewaysFriction();
    } else {
        Log::Warning("vehicleHandling on '" + name() + "': no rear-left wheel collider");
    }
    // The drift curves are copies of the grip curves that differ only in stiffness, so this must
    // come after the copies are taken from the left wheels.
    frontDrift.stiffness = frontDriftStiffness;
    rearDrift.stiffness = rearDriftStiffness;
    if (WheelCollider* fr = wheelColliderFR.Get()) fr->SetSidewaysFriction(frontGrip);
    if (WheelCollider* rr = wheelColliderRR.Get()) rr->SetSidewaysFriction(rearGrip);

    engine::Screen::SetSleepTimeout(engine::kNeverSleep);

    if (!isManagedByAI && HeadLights) {
        if (const cars::IWeather* weather = engine::FindInterface<cars::IWeather>().Get())
            HeadLights->SetActive(weather->IsNight());
    }
}

Velomark::Race_Manager* vehicleHandling::RaceManager() const {
    // The manager is looked up on each call rather than stored, so one that the hub receives later
    // is picked up.
    if (const PlayerManagerScript* hub = PlayerManagerScript::instance.Get()) {
        if (Velomark::Race_Manager* m = hub->_RaceManager.Get()) return m;
    }
    // Without a hub (or one not wired yet) the scene's own race manager decides.
    engine::GameObject* object = engine::GameObject::Find("_RaceManager");
    return object ? object->GetComponent<Velomark::Race_Manager>() : nullptr;
}

bool vehicleHandling::RaceGateOpen() const {
    const Velomark::Race_Manager* manager = RaceManager();
    if (!manager) {
        engine::LogOnce::ForRun().Info("vehicleHandling: no race manager in the scene; cars drive without a start gate");
        return true;
    }
    // Online the manager's started flag opens the gate; offline it opens when the countdown
    // reaches 0.
    return Constants::isMultiplayerSelected ? manager->IsRaceStarted : manager->CurrentCount <= 0;
}

bool vehicleHandling::AnyWheelGrounded() const {
    for (const WheelCollider* w : Wheels()) {
        if (w && w->isGrounded()) return true;
    }
    return false;
}

bool vehicleHandling::DriftRatio(const Vector3& local, float& ratio) {
    if (local.x == 0.0f && local.z == 0.0f) return false;
    // Purely sideways motion counts as an infinite ratio, which avoids a division by zero and
    // passes the drift-entry test. Sideways -3 with forward 10 gives 0.3, as the sign is dropped.
    ratio = local.z == 0.0f ? engine::Mathf::Infinity : std::fabs(local.x / local.z);
    return true;
}

void vehicleHandling::FixedUpdate() {
    Rigidbody* body = rigid.Get();
    if (!body) return;

    if (!RaceGateOpen()) {
        // The return skips the speed measurement as well as the driving, so vehicleSpeed keeps its
        // last value while the gate is closed.
        ApplyBrakeTorque(brakingForce);
        return;
    }

    if (!isManagedByAI) {
        accelerationInput = Controls::acceleration;
        steeringInput = Controls::steerVal;
        const Velomark::Racer_Register* reg = race_register.Get();
        if (reg && reg->IsRacerFinished) {
            // The drive step below releases this brake again: a finished car coasts.
            ApplyBrakeTorque(kFinishBrake);
            accelerationInput = 0.0f;
            steeringInput = 1.0f;
        }
        // The lights are on whenever the throttle is not pressed, so coasting at exactly 0 lights
        // them too.
        if (BrakeLights) BrakeLights->SetActive(accelerationInput <= 0.0f);
    }

    if (Constants::isMultiplayerSelected && isFirstTime) {
        body->SetKinematic(true);
        body->SetKinematic(false);
        isFirstTime = false;
    }

    // The inverse rotation takes the world velocity into the car's frame, where z is forward and x
    // sideways. This must precede Drive and Steer, which read vehicleSpeed, and the drift tests,
    // which read vehicleTrajectory.
    vehicleTrajectory = engine::Quaternion::Inverse(transform().rotation()) * body->velocity();
    vehicleSpeed = vehicleTrajectory.z;
    isSleeping = vehicleSpeed >= kSleepSpeed && body->angularVelocity().magnitude() <= kSleepAngularSpeed;

    if (drifting) {
        float ratio = 0.0f;
        // A motionless car has no ratio and keeps its drift state. As drifting starts out true,
        // the first step with mostly forward motion ends it and sets the grip curves on both
        // axles.
        if (DriftRatio(vehicleTrajectory, ratio) && ratio < kDriftExitRatio) {
            drifting = false;
            SetFrontSidewaysFriction(frontGrip);
            SetRearSidewaysFriction(rearGrip);
        }
    }

    Drive(accelerationInput);
    Steer(steeringInput);
    selfRight();

    // A car without any wheel colliders counts as airborne here.
    if (airborneDownforce != 0.0f && !AnyWheelGrounded()) body->AddForce(Vector3::down() * airborneDownforce);
}

// The sign of the input and the rolling direction choose between driving, braking and reversing.
// With the default tuning, full throttle at 10 m/s gives 100 / (0.1 * 10 + 1) = 50, or the full
// 100 with the boost on.
void vehicleHandling::Drive(float input) {
    const float v = vehicleSpeed;
    if (input >= 0.0f) {
        if (v >= 0.0f) {
            const PlayerManagerScript* hub = PlayerManagerScript::instance.Get();
            const bool boost = hub && hub->BoostON;
            ApplyDriveTorque(boost ? maximumAcceleration * input
                                   : maximumAcceleration * input / (accelerationDropOff * v + 1.0f));
        } else {
            // There is no drop-off while the car still rolls backwards: the forward formula's
            // divisor would reach 0 at -10 m/s with the default drop-off of 0.1.
            ApplyDriveTorque(maximumAcceleration * input);
        }
    } else if (v > 0.1f) {
        // Negative input brakes while the car rolls forward faster than 0.1 m/s, and below that it
        // reverses. An input of -0.5 brakes with 6000 * 0.5 = 3000.
        ApplyBrakeTorque(brakingForce * -input);
    } else {
        // The speed is at most 0.1 here and mostly negative, so the divisor grows with the
        // reversing speed: full reverse at -10 m/s gives -100 / 2 = -50.
        ApplyDriveTorque(reverseAcceleration * input / (1.0f - v * accelerationDropOff));
    }
}

void vehicleHandling::ApplyDriveTorque(float torque) {
    // The torque is split between the axles and then halved per wheel. A torque of 100 puts 50 on
    // each rear wheel with rear drive, or 25 on each of the four with four-wheel drive and a bias
    // of 0.5.
    const float rearShare = fourWheelDrive ? rearAccelerationBias : 1.0f;
    for (WheelCollider* w : {wheelColliderRR.Get(), wheelColliderRL.Get()}) {
        if (w) w->motorTorque = rearShare * torque * 0.5f;
    }
    if (fourWheelDrive) {
        for (WheelCollider* w : {wheelColliderFR.Get(), wheelColliderFL.Get()}) {
            if (w) w->motorTorque = (1.0f - rearAccelerationBias) * torque * 0.5f;
        }
    }
    // This block runs only on the change from braking to driving. It releases the brakes, which
    // would otherwise go on holding against the motor, and it is the only place where a drift
    // begins.
    if (!accelerating) {
        accelerating = true;
        for (WheelCollider* w : Wheels()) {
            if (w) w->brakeTorque = 0.0f;
        }
        float ratio = 0.0f;
        if (DriftRatio(vehicleTrajectory, ratio) && ratio > kDriftEnterRatio) {
            drifting = true;
            SetFrontSidewaysFriction(frontDrift);
            SetRearSidewaysFriction(rearDrift);
        }
    }
    for (size_t i = 0; i < tyreEffects_.size(); ++i) {
        if (cars::ITyreEffects* fx = tyreEffects_[i].Get()) fx->EmitTyreSmoke();
    }
}

// Brake torque is split by frontBrakeBias and halved per wheel: 6000 with a bias of 0.6 gives 1800
// on each front wheel and 1200 on each rear one.
void vehicleHandling::ApplyBrakeTorque(float torque) {
    for (WheelCollider* w : {wheelColliderRR.Get(), wheelColliderRL.Get()}) {
        if (w) w->brakeTorque = (1.0f - frontBrakeBias) * torque * 0.5f;
    }
    for (WheelCollider* w : {wheelColliderFR.Get(), wheelColliderFL.Get()}) {
        if (w) w->brakeTorque = frontBrakeBias * torque * 0.5f;
    }
    // Motor torque stays on a wheel until it is overwritten, so the change to braking clears it.
    // The front wheels need this only with four-wheel drive, since ApplyDriveTorque does not touch
    // them otherwise.
    if (accelerating) {
        accelerating = false;
        for (WheelCollider* w : {wheelColliderRR.Get(), wheelColliderRL.Get()}) {
            if (w) w->motorTorque = 0.0f;
        }
        if (fourWheelDrive) {
            for (WheelCollider* w : {wheelColliderFR.Get(), wheelColliderFL.Get()}) {
                if (w) w->motorTorque = 0.0f;
            }
        }
    }
}

void vehicleHandling::SetFrontSidewaysFriction(const engine::WheelFrictionCurve& c) {
    if (WheelCollider* w = wheelColliderFR.Get()) w->SetSidewaysFriction(c);
    if (WheelCollider* w = wheelColliderFL.Get()) w->SetSidewaysFriction(c);
}

void vehicleHandling::SetRearSidewaysFriction(const engine::WheelFrictionCurve& c) {
    if (WheelCollider* w = wheelColliderRR.Get()) w->SetSidewaysFriction(c);
    if (WheelCollider* w = wheelColliderRL.Get()) w->SetSidewaysFriction(c);
}

void vehicleHandling::Steer(float input) {
    // The curve sees only the size of the input and the sign is put back afterwards, so one curve
    // shapes left and right alike.
    float amount = steeringCurve.Evaluate(std::fabs(input));
    if (input < 0.0f) amount = -amount;
    // The angle shrinks with speed in either direction: a full amount gives 40 degrees at rest and
    // 40 / (0.02 * 50 + 1) = 20 at 50 m/s.
    const float angle = amount * maxSteeringAngle / (steeringDropOff * std::fabs(vehicleSpeed) + 1.0f);
    auto setFront = [this](float degrees) {
        if (WheelCollider* w = wheelColliderFR.Get()) w->steerAngle = degrees;
        if (WheelCollider* w = wheelColliderFL.Get()) w->steerAngle = degrees;
    };
    float factor = standardSteeringFactor;
    if (isOilSpil) {
        factor = kOilSteeringFactor;
        if (FirstTimeSpill) {
            setFront(angle + kOilKickDegrees);
            // Clearing the flag in the same step keeps the kick and its timer from being repeated
            // at every physics step on the oil.
            FirstTimeSpill = false;
            Invoke("EnableSecondTime", kOilKickSeconds);
        } else if (SecondTimeSpill) {
            setFront(angle);
        }
        // Between the kick and EnableSecondTime the wheels hold the kicked angle.
    } else {
        setFront(angle);
    }
    // The yaw torque uses the shaped amount without the speed drop-off. A full amount gives 4000
    // with the default factor and 20000 on oil.
    if (Rigidbody* body = rigid.Get()) body->AddTorque(transform().up() * (amount * factor));
}

float vehicleHandling::RightingTorque(float angle) {
    // Tilts up to 30 degrees, and those from 320 up, are left to the suspension. At 90 the result
    // is (90 - 30) * -100 = -6000; at 270 it is (330 - 270) * 100 = 6000, turning the car back the
    // other way.
    if (!(angle > 30.0f && angle < 320.0f)) return 0.0f;
    return angle < 180.0f ? (angle - 30.0f) * -100.0f : (330.0f - angle) * 100.0f;
}

void vehicleHandling::selfRight() {
    Rigidbody* body = rigid.Get();
    if (!body) return;
    // Euler angles are read as 0..360, so a roll of -60 arrives as 300 and yields a torque of
    // 3000.
    const Vector3 euler = transform().eulerAngles();
    const float pitch = RightingTorque(euler.x);
    const float roll = RightingTorque(euler.z);
    if (pitch != 0.0f) body->AddTorque(transform().right() * pitch);
    if (roll != 0.0f) body->AddTorque(transform().forward() * roll);
}

void vehicleHandling::Update() {
    MoveVisibleWheels();
    StuckTest();
}

// Each visible wheel copies its collider's pose, which includes suspension travel, steering and
// spin. A pair with either half unset is skipped.
void vehicleHandling::MoveVisibleWheels() {
    const std::array<std::pair<WheelCollider*, engine::Transform*>, 4> pairs = {{
        {wheelColliderFR.Get(), wheelFR.Get()},
        {wheelColliderFL.Get(), wheelFL.Get()},
        {wheelColliderRR.Get(), wheelRR.Get()},
        {wheelColliderRL.Get(), wheelRL.Get()},
    }};
    for (const auto& [collider, visible] : pairs) {
        if (!collider || !visible) continue;
        Vector3 position;
        engine::Quaternion rotation;
        collider->GetWorldPose(position, rotation);
        visible->SetPositionAndRotation(position, rotation);
    }
}

// The timer starts at 10 s, so a car that has not yet left the speed band is reported after 10 s,
// and later ones after 5 s. Leaving the band for one frame clears carStuck and restarts the count.
// A finished car is not tested, so coming to rest after the race is not reported.
void vehicleHandling::StuckTest() {
    if (const Velomark::Racer_Register* reg = race_register.Get(); reg && reg->IsRacerFinished) return;
    if (vehicleSpeed > -kStuckSpeed && vehicleSpeed < kStuckSpeed) {
        respawnTimer -= engine::Time::deltaTime();
        if (respawnTimer < 0.0f) {
            carStuck = true;
            respawnTimer = kStuckSeconds;
        }
    } else {
        carStuck = false;
        respawnTimer = kStuckSeconds;
    }
}

void vehicleHandling::StartTurbo() {
    PlayerManagerScript* hub = PlayerManagerScript::instance.Get();
    if (!hub) {
        engine::LogOnce::ForRun().Info("vehicleHandling.StartTurbo: no player hub holds a nitro tank; no turbo");
        return;
    }
    // The lock is held while Turbo runs, which keeps a second press from starting another
    // coroutine on the same tank.
    if (hub->isEmpty() || turboLocked) return;
    if (nitroObj) nitroObj->SetActive(true);
    if (Velomark::Race_Manager* manager = hub->_RaceManager.Get()) {
        if (auto* camera = manager->GameCamereComponent.Get()) camera->SetIsShakeCameraOnNitro(true);
    }
    if (CharacterAnimationController* driver = hub->_animController.Get()) driver->PlayBoostAniamtions();
    StartCoroutine("Turbo");
}

engine::Routine vehicleHandling::Turbo() {
    turboLocked = true;
    // Comparing with exactly 1 works because _turbo is reset by assigning 1, not by arithmetic. If
    // the test fails, the routine waits one physics step and then releases the lock and hides the
    // nitro object.
    if (engine::Time::time() - _lastTurbo > _turboCooldown && _turbo == 1.0f) {
        _lastTurbo = engine::Time::time();
        _turboCooldown = turboDuration;
        // Drive does not read this value; its boost comes from the hub's BoostON.
        _turbo = turboStrength;
        for (;;) {
            PlayerManagerScript* hub = PlayerManagerScript::instance.Get();
            if (!hub || hub->isEmpty()) {
                _turbo = 1.0f;
                turboLocked = false;
                if (nitroObj) nitroObj->SetActive(false);
                co_return;
            }
            co_await engine::wait::Seconds(kBurnPeriod);
            // The hub is fetched again because it may have gone during the wait.
            if (PlayerManagerScript* h = PlayerManagerScript::instance.Get()) h->burn(kBurnShare);
        }
    }
    co_await engine::wait::FixedStep();
    turboLocked = false;
    if (nitroObj) nitroObj->SetActive(false);
}

void vehicleHandling::EndTurbo() {
    // A value of 1 means no turbo is burning, so repeated calls do nothing.
    if (_turbo == 1.0f) return;
    if (cars::ICarSounds* sounds = gameObject().GetInterface<cars::ICarSounds>().Get()) {
        sounds->StopNitroSound();
    } else {
        engine::LogOnce::ForRun().Info("vehicleHandling.EndTurbo: the car has no sound component; no nitro sound to stop");
    }
    // Stopping the coroutine ends the burning but skips its own clean-up, so the lock, the
    // multiplier and the nitro object are reset here.
    StopCoroutine("Turbo");
    turboLocked = false;
    if (PlayerManagerScript* hub = PlayerManagerScript::instance.Get()) hub->BoostON = false;
    _turbo = 1.0f;
    // The cooldown becomes the time the turbo ran. Started at 20 s and ended at 23 s, it is 3 s
    // counted from 20, so Turbo accepts a new start as soon as the clock passes 23.
    _turboCooldown = engine::Time::time() - _lastTurbo;
    if (nitroObj) nitroObj->SetActive(false);
}

void vehicleHandling::DestroyCar() {
    // The object is removed only after the delay, so the car is still there when this method
    // returns.
    engine::Destroy(gameObject(), kDestroyDelay);
    if (engine::Behaviour* switcher = randomargetSwitcher.Get()) switcher->CallMethod("RemoveDestroyedItemsFromList");
}
