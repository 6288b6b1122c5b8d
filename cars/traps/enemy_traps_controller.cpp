/*
 * Turns each power-up box into one randomly drawn trap use. DeployTrap only queues a timed call;
 * when it arrives, a use is drawn and UseNow either drops an object above the car or fires one
 * from its muzzle. UseNow checks Car first, because Drop and Fire use it unchecked. Apart from
 * this, Update pushes IceRb forward while value is set.
 */
#include "cars/traps/enemy_traps_controller.h"

#include "cars/traps/trap_links.h"
#include "platform/physics/physics.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace cars {

void EnemyTrapsController::Methods(engine::MethodTable<EnemyTrapsController>& m) {
    m.Add("DeployTrap", &EnemyTrapsController::DeployTrap);
    m.Add("DeployTrapWithDelay", &EnemyTrapsController::DeployTrapWithDelay);
}

void EnemyTrapsController::Awake() {
    if (!Car) Car = gameObject();
}

void EnemyTrapsController::Update() {
    engine::Rigidbody* ice = IceRb.Get();
    const GameObject* car = Car.Get();
    if (value && ice && car) ice->AddForce(car->transform().forward() * speed);
}

void EnemyTrapsController::DeployTrap() { Invoke("DeployTrapWithDelay", engine::Random::Range(kMinDelay, kMaxDelay)); }

// kUseCount has to stay last in the enum so that a new kind joins the draw; without its own case
// in UseNow, drawing it would only log a warning.
void EnemyTrapsController::DeployTrapWithDelay() { UseNow(engine::Random::Range(0, kUseCount)); }

void EnemyTrapsController::UseNow(int use) {
    if (!Car) {
        engine::Log::Warning("EnemyTrapsController: no car; the power-up is not used");
        return;
    }
    switch (use) {
        case kSpikeTrap:
            Drop("Traps/Trap_Anim", kSpikeAndOilHeight);
            Play(trapClip);
            break;
        case kOilSpill:
            Drop("Traps/OilSpillTrigger", kSpikeAndOilHeight);
            Play(oilClip);
            break;
        case kIceShot:
            Fire("Traps/IceShoot");
            Play(iceClip);
            break;
        case kBomb: Drop("Traps/BombTrigger", kBombHeight); break;
        case kRocket:
            Fire("Traps/RocketShoot");
            Play(rocketClip);
            break;
        default: engine::Log::Warning("EnemyTrapsController: no use " + std::to_string(use)); break;
    }
}

void EnemyTrapsController::Drop(const char* path, float height) {
    const engine::Transform& car = Car->transform();
    const Vector3 at = car.position();
    // Only the heading is taken over, so a trap dropped by a tilted car still lies level. The
    // height is added along the world's y axis: a car at y 2.0 drops its bomb at 3.7.
    const Quaternion yaw = Quaternion::Euler(0.0f, car.eulerAngles().y, 0.0f);
    traps::Spawn(path, Vector3(at.x, at.y + height, at.z), yaw);
}

void EnemyTrapsController::Fire(const char* path) {
    const engine::Transform* muzzle = Car->transform().Find("IcePosition");
    if (!muzzle) {
        engine::Log::Warning("EnemyTrapsController: '" + Car->name() + "' has no \"IcePosition\"; \"" + path + "\" is not fired");
        return;
    }
    GameObject* shot = traps::Spawn(path, muzzle->position(), muzzle->rotation());
    if (!shot) return;
    const auto* carBody = Car->GetComponent<engine::Rigidbody>();
    // The shot starts with the car's own velocity; from rest, a moving car would run into what it
    // has just fired.
    if (auto* body = shot->GetComponent<engine::Rigidbody>(); body && carBody) body->SetVelocity(carBody->velocity());
}

void EnemyTrapsController::Play(const std::shared_ptr<engine::AudioClip>& clip) {
    if (engine::AudioSource* s = source.Get(); s && clip) s->PlayOneShot(clip);
}

void EnemyTrapsController::ShootIceCube(GameObject*) {
    // The game's buggies carry no kit engine, so its speed reads 0.
    value = true;
    speed = kIcePush;
}

}  // namespace cars
