#pragma once
// An AI car's use of a power-up box it drove through: after a random delay it drops a spike trap,
// an oil spill or a bomb behind it, or fires an ice shot or a rocket ahead. Each box schedules its
// own use.
#include <memory>

#include "cars/car_seams.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace cars {

class EnemyTrapsController : public engine::Behaviour, public IAiTrapUser {
public:
    static constexpr float kMinDelay = 0.5f;
    static constexpr float kMaxDelay = 3.5f;
    static constexpr float kSpikeAndOilHeight = 1.2f;
    static constexpr float kBombHeight = 1.7f;
    static constexpr float kIcePush = 500.0f;
    // The AI's own numbering of what it uses.
    enum Use { kSpikeTrap = 0, kOilSpill = 1, kIceShot = 2, kBomb = 3, kRocket = 4, kUseCount = 5 };

    engine::Ref<engine::GameObject> Car;
    engine::Ref<engine::Rigidbody> IceRb;
    bool value = false;
    float speed = 0.0f;
    engine::Ref<engine::AudioSource> source;
    std::shared_ptr<engine::AudioClip> oilClip, iceClip, rocketClip, trapClip;

    void Awake() override;
    void Update() override;

    // A box the car drove through: one use, a random moment later.
    void DeployTrap() override;
    void DeployTrapWithDelay();
    // Uses one kind now (what the delayed use draws).
    void UseNow(int use);
    void ShootIceCube(engine::GameObject* ice);
    static void Methods(engine::MethodTable<EnemyTrapsController>& m);

private:
    void Play(const std::shared_ptr<engine::AudioClip>& clip);
    void Drop(const char* path, float height);
    void Fire(const char* path);
};

}  // namespace cars
