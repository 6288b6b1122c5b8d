// The five traps offline on the game's own buggies: who is caught by what, how long each trap and
// each effect lasts with the timed calls it queues, the ice trap's mass, and the AI's power-up use.
#include <algorithm>
#include <functional>

#include "cars/traps/enemy_traps_controller.h"
#include "cars/traps/trap_links.h"
#include "core/shared_state.h"
#include "platform/render/particle_system.h"
#include "tests/cars/traps_fixture.h"

namespace carstest {
namespace {

using cars::BuggyRole;

// The kind decides three things in the matrix below: which template is spawned, which sign of a
// hit is looked for, and how the trap arrives. Ice and Rocket are shot at the car, the other three
// are dropped on it.
enum class Kind { Bomb, Spike, Oil, Ice, Rocket };
enum class Who { Player, AI };

const char* PathOf(Kind k) {
    switch (k) {
        case Kind::Bomb: return "Traps/BombTrigger";
        case Kind::Spike: return "Traps/Trap_Anim";
        case Kind::Oil: return "Traps/OilSpillTrigger";
        case Kind::Ice: return "Traps/IceShoot";
        case Kind::Rocket: return "Traps/RocketShoot";
    }
    // Every enumerator returns from its own case, so this is reached only by a value cast from
    // outside the enum.
    return "";
}

// Turns a freshly spawned trap into a player's one; the matrix treats a trap that was not marked
// as an AI's. The search takes in children and inactive objects, so the marked behaviour may sit
// anywhere in the trap.
void MarkDeployed(GameObject& trap) {
    for (auto* b : trap.GetComponentsInChildren<Behaviour>(true)) {
        // A cross-cast from the behaviour to the interface: it gives null for a behaviour that
        // does not implement it, so several can be marked and none is required.
        if (auto* d = dynamic_cast<cars::IPlayerDeployed*>(b)) d->MarkDeployedByPlayer();
    }
}

// Whether the car shows the trap's effect right now.
bool Affected(Kind kind, const GameObject& car, const GameObject* trap) {
    // Four kinds leave their sign on the car itself. Spikes leave none there and are read from the
    // trap, so the answer for them does not depend on which car is passed.
    switch (kind) {
        case Kind::Bomb: return car.transform().Find("AttachedBomb")->gameObject().activeSelf();
        // Sprung spikes switch their Trigger object off, and the trap is destroyed soon after. A
        // null trap therefore counts as sprung, which keeps the answer true once the object has
        // gone.
        case Kind::Spike: return !trap || !trap->transform().Find("Trigger")->gameObject().activeSelf();
        case Kind::Oil: {
            // A car with the AI spill component is read through its two phases, either of which
            // counts as caught; a car without it falls through to the flag on its handling.
            if (const auto* ai = car.GetComponent<cars::AICarSpillEffect>()) return ai->OilSpill || ai->SecondSpill;
            return car.GetComponent<vehicleHandling>()->isOilSpil;
        }
        // The exact comparison works because freezing assigns this very constant and computes
        // nothing. It can tell frozen from free only on a car whose own mass is a different
        // number.
        case Kind::Ice: return car.GetComponent<Rigidbody>()->mass() == cars::IceCubeTrap::kFrozenMass;
        case Kind::Rocket: return car.GetComponent<cars::BombEffect>()->Value;
    }
    return false;
}

class TrapMatrix : public TrapTest {};

TEST_F(TrapMatrix, WhoIsCaughtByWhatOffline) {
    struct Row {
        Kind kind;
        Who by;
        Who meets;
        bool caught;
        bool notice;
    };
    // The player's own bomb, spill and spikes never touch the player's car, and its spikes never
    // spring at all; an AI's traps catch every car; a shot catches whatever it hits. The notice
    // is for the player's traps catching an AI.
    const Row rows[] = {
        {Kind::Bomb, Who::Player, Who::Player, false, false},  {Kind::Bomb, Who::Player, Who::AI, true, true},
        {Kind::Bomb, Who::AI, Who::Player, true, false},       {Kind::Bomb, Who::AI, Who::AI, true, false},
        {Kind::Spike, Who::Player, Who::Player, false, false}, {Kind::Spike, Who::Player, Who::AI, false, false},
        {Kind::Spike, Who::AI, Who::Player, true, false},      {Kind::Spike, Who::AI, Who::AI, true, false},
        {Kind::Oil, Who::Player, Who::Player, false, false},   {Kind::Oil, Who::Player, Who::AI, true, true},
        {Kind::Oil, Who::AI, Who::Player, true, false},        {Kind::Oil, Who::AI, Who::AI, true, false},
        {Kind::Ice, Who::Player, Who::Player, true, false},    {Kind::Ice, Who::Player, Who::AI, true, false},
        {Kind::Ice, Who::AI, Who::Player, true, false},        {Kind::Ice, Who::AI, Who::AI, true, false},
        {Kind::Rocket, Who::Player, Who::Player, true, false}, {Kind::Rocket, Who::Player, Who::AI, true, false},
        {Kind::Rocket, Who::AI, Who::Player, true, false},     {Kind::Rocket, Who::AI, Who::AI, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(PathOf(row.kind)) + (row.by == Who::Player ? " by the player" : " by an AI") +
                     (row.meets == Who::Player ? " meets the player" : " meets an AI"));
        // The twenty rows run inside one test, so the fixture's set-up runs once for all of them.
        // Static state outlives a TrapWorld and has to be cleared here, or one row's effect would
        // be seen by the next.
        ResetTrapStatics();
        TrapWorld w;
        GameObject& player = w.Car(BuggyRole::Player, Vector3(0.0f, 0.0f, 0.0f));
        // The cars stand 12 m apart along x, while the shots below are turned to fly along z, so
        // neither a dropped trap nor a shot should reach the car that is not the victim.
        GameObject& ai = w.Car(BuggyRole::AI, Vector3(12.0f, 0.0f, 0.0f));
        w.Settle();
        GameObject& victim = row.meets == Who::Player ? player : ai;
        const bool shot = row.kind == Kind::Ice || row.kind == Kind::Rocket;
        // Traps are dropped where the car stands; shots come at its nose from 20 m ahead.
        Ref<GameObject> trap = shot ? TrapWorld::Spawn(PathOf(row.kind), TrapWorld::InFrontOf(victim, 20.0f),
                                                       Quaternion::Euler(0.0f, 180.0f, 0.0f))
                                    : TrapWorld::Spawn(PathOf(row.kind), victim.transform().position());
        ASSERT_TRUE(trap);
        // The mark has to be set before the first step, since from then on the trap can arm and
        // decide whom it catches.
        if (row.by == Who::Player) MarkDeployed(*trap);
        bool caught = false, notice = false;
        // The condition never holds on purpose: RunUntil then goes on for the whole 1.6 s and the
        // lambda serves as a probe. Both flags latch, so an effect or notice that ends early still
        // counts. The window outlasts the longest arming delay, the oil's 1.0 s.
        w.world.RunUntil(
            [&] {
                caught = caught || Affected(row.kind, victim, trap.Get());
                notice = notice || w.notice->content->activeSelf();
                return false;
            },
            1.6f);
        EXPECT_EQ(caught, row.caught);
        EXPECT_EQ(notice, row.notice);
        const GameObject& bystander = row.meets == Who::Player ? ai : player;
        // Affected answers true for spikes whenever the trap is null, so without the second half
        // of this condition all four spike rows would fail here.
        EXPECT_FALSE(Affected(row.kind, bystander, nullptr) && row.kind != Kind::Spike) << "only the car that met it";
    }
}

// ---- lifetimes and timed calls, one frame = one 0.02 s step ----

class TrapTiming : public TrapTest {
protected:
    // The base set-up runs first, and the cars are left to settle before a test starts, so that
    // heights, speeds and times are measured from rest.
    void SetUp() override {
        TrapTest::SetUp();
        w = std::make_unique<TrapWorld>();
        // Buggies 1 and 2 weigh 750 and 1300 kg.
        player = w->Car(BuggyRole::Player, Vector3(0.0f, 0.0f, 0.0f), 1);
        ai = w->Car(BuggyRole::AI, Vector3(12.0f, 0.0f, 0.0f), 2);
        w->Settle();
    }
    // Runs until the condition holds; the seconds it took, or -1.
    float Until(const std::function<bool()>& condition, float max) {
        // Time here is simulated, so results move in steps of 0.02 s. The tolerances follow from
        // that: 0.021 allows one step either way, 0.041 two and 0.061 three. A timeout's -1 fails
        // the ASSERT_GT checks against 0 and the EXPECT_NEAR ones.
        const float start = Time::time();
        return w->world.RunUntil(condition, max) ? Time::time() - start : -1.0f;
    }
    // Declared ahead of the references, so it is destroyed after them and they never outlive the
    // world they point into.
    std::unique_ptr<TrapWorld> w;
    Ref<GameObject> player, ai;
};

TEST_F(TrapTiming, TrapsArmAfterTheirDelays) {
    struct Case {
        const char* path;
        const char* trigger;  // the object whose box arms
        float armed;
    };
    for (const Case& c : {Case{"Traps/OilSpillTrigger", "", 1.0f}, Case{"Traps/BombTrigger", "", 0.2f},
                          Case{"Traps/Trap_Anim", "Trigger", 0.2f}, Case{"Traps/IceShoot", "", 0.5f}}) {
        SCOPED_TRACE(c.path);
        // Thirty metres to the side and 3 m up, where no car can set the trap off while its delay
        // is being measured.
        Ref<GameObject> trap = TrapWorld::Spawn(c.path, Vector3(-30.0f, 3.0f, 0.0f));
        // The spikes carry their box on a child object and the others on the root, so the holder
        // is chosen for each case.
        GameObject& holder = *c.trigger ? trap->transform().Find(c.trigger)->gameObject() : *trap;
        const BoxCollider* box = holder.GetComponent<BoxCollider>();
        EXPECT_FALSE(box->enabled());
        // The box was just seen disabled, so this measures the arming delay from the spawn. A 0.2
        // s delay may read as anything from 0.18 to 0.22 s.
        EXPECT_NEAR(Until([&] { return box->enabled(); }, 2.0f), c.armed, 0.021f);
        // The next trap appears at the same point, so this one is taken away first.
        Destroy(trap.Get());
    }
    // The rocket stays out of the table because it has a capsule and no delay to wait for.
    Ref<GameObject> rocket = TrapWorld::Spawn("Traps/RocketShoot", Vector3(-30.0f, 3.0f, 0.0f));
    EXPECT_TRUE(rocket->GetComponent<CapsuleCollider>()->enabled()) << "a rocket is armed at once";
}

TEST_F(TrapTiming, OilHoldsThePlayersCarForFourSecondsAndTheAiCarsForAboutFourAndAHalf) {
    Ref<GameObject> spill = TrapWorld::Spawn("Traps/OilSpillTrigger", player->transform().position());
    auto& handling = *player->GetComponent<vehicleHandling>();
    ASSERT_GT(Until([&] { return handling.isOilSpil; }, 1.5f), 0.0f);
    // On a player's hit the spill is only switched off and lives on until the effect ends; the AI
    // case further down destroys it straight away.
    EXPECT_FALSE(spill->activeSelf()) << "hidden at the hit";
    EXPECT_NEAR(Until([&] { return !handling.isOilSpil; }, 5.0f), 4.0f, 0.021f);
    // The destruction is asked for in the step that ends the effect, so one more step is given
    // before the reference is checked.
    w->world.Step();
    EXPECT_TRUE(TrapWorld::Gone(spill)) << "destroyed with the effect's end";

    Ref<GameObject> aiSpill = TrapWorld::Spawn("Traps/OilSpillTrigger", ai->transform().position());
    auto& effect = *ai->GetComponent<cars::AICarSpillEffect>();
    ASSERT_GT(Until([&] { return effect.OilSpill; }, 1.5f), 0.0f);
    w->world.Step();
    EXPECT_TRUE(TrapWorld::Gone(aiSpill)) << "an AI hit destroys the spill at once";
    // Spin and push for 2 s; the "Disable" calls queued each frame meanwhile keep the second phase
    // going until the last one, 2 s on, and its "DisableSecondSpill" half a second after that.
    EXPECT_NEAR(Until([&] { return !effect.OilSpill; }, 3.0f), 2.0f, 0.041f);
    EXPECT_TRUE(effect.SecondSpill);
    // Timed from the end of the first phase: 2 s until the last queued "Disable", plus 0.5 s for
    // its "DisableSecondSpill", make 2.5 s, or about 4.5 s in all. IsInvoking is part of the
    // condition so that the wait ends only when no timed call is left.
    EXPECT_NEAR(Until([&] { return !effect.OilSpill && !effect.SecondSpill && !effect.IsInvoking(); }, 4.0f), 2.5f, 0.061f);
}

TEST_F(TrapTiming, ABombBlowsThePlayersCarUpThreeSecondsOnAndHoldsItUntilTheQueuedCallsRunOut) {
    Ref<GameObject> bomb = TrapWorld::Spawn("Traps/BombTrigger", player->transform().position());
    auto& blast = *player->GetComponent<cars::BombEffect>();
    // Three child objects show the bomb's stages: the attached bomb during the fuse, then the
    // exchange of the body collider for the dummy one from the blast until the controls return.
    GameObject& attached = player->transform().Find("AttachedBomb")->gameObject();
    GameObject& body = player->transform().Find("BodyCollider")->gameObject();
    GameObject& dummy = player->transform().Find("DummyCollider")->gameObject();
    ASSERT_GT(Until([&] { return attached.activeSelf(); }, 1.0f), 0.0f);
    EXPECT_FALSE(bomb->activeSelf());
    // The fuse counts from the moment the bomb is attached, not from its spawn, so the arming
    // delay is no part of the 3 s.
    EXPECT_NEAR(Until([&] { return blast.Value; }, 4.0f), 3.0f, 0.041f);
    EXPECT_FALSE(attached.activeSelf());
    EXPECT_FALSE(body.activeSelf());
    EXPECT_TRUE(dummy.activeSelf());
    EXPECT_TRUE(Constants::isBombEffectEnable);
    EXPECT_TRUE(FindObjectOfType<ParticleSystem>() != nullptr) << "the explosion";
    w->world.Step();
    EXPECT_TRUE(TrapWorld::Gone(bomb));

    // 1.4 s of lift and turn-over.
    const float y0 = player->transform().position().y;
    // The step just taken has already used 0.02 s of the lift, which the two-step tolerance
    // absorbs.
    EXPECT_NEAR(Until([&] { return !blast.Value; }, 2.0f), 1.4f, 0.041f);
    EXPECT_GT(player->transform().position().y, y0 + 1.0f) << "lifted";
    // The angle between the car's up and the world's up is 0 when upright and 180 on the roof, so
    // anything past 60 shows a real turn.
    EXPECT_GT(Vector3::Angle(player->transform().up(), Vector3::up()), 60.0f) << "turning over";
    EXPECT_FALSE(Constants::isBombEffectEnable);
    // The calls queued through the lift keep zeroing the velocity for about as long again, and the
    // controls come back half a second after the first of them.
    auto& rb = *player->GetComponent<Rigidbody>();
    EXPECT_NEAR(Until([&] { return body.activeSelf(); }, 1.0f), 0.5f, 0.041f);
    EXPECT_FALSE(dummy.activeSelf());
    // Together with the 0.5 s already waited, this reads the speed 1.2 s after the lift. The
    // queued calls last about 1.4 s, so the car must still be held although its controls are back.
    w->world.RunFor(0.7f);
    EXPECT_LT(rb.velocity().magnitude(), 0.3f) << "still held 1.2 s after the lift";
    // Now 1.7 s after the lift, about 0.3 s past the last queued call. Ordinary gravity gives
    // nearly 3 m/s in that time, well over the 1 m/s asked for.
    w->world.RunFor(0.5f);
    EXPECT_LT(rb.velocity().y, -1.0f) << "falling once the queued calls ran out";
}

TEST_F(TrapTiming, ABombLiftsAnAiCarFor1Point8Seconds) {
    TrapWorld::Spawn("Traps/BombTrigger", ai->transform().position());
    auto& blast = *ai->GetComponent<cars::BombEffect>();
    // Counted from the spawn this time: 0.2 s of arming and 3.0 s of fuse make 3.2 s, with a wider
    // tolerance because two waits and the contact add up.
    ASSERT_NEAR(Until([&] { return blast.Value; }, 4.0f), 3.2f, 0.1f);
    EXPECT_FALSE(Constants::isBombEffectEnable) << "the camera's flag is the player's";
    EXPECT_NEAR(Until([&] { return !blast.Value; }, 3.0f), 1.8f, 0.041f);
}

TEST_F(TrapTiming, SpikesSpringWhenACarDrivesInAndTheTrapGoes1Point3SecondsLater) {
    Ref<GameObject> trap = TrapWorld::Spawn("Traps/Trap_Anim", ai->transform().position());
    GameObject& zone = trap->transform().Find("Trigger")->gameObject();
    GameObject& spikes = trap->transform().Find("Spikes")->gameObject();
    // Left harmless here (no solid spikes), so they can be watched standing up over 0.2 s.
    zone.GetComponent<cars::TrapTriggerController>()->TrapToMoveCollider = nullptr;
    // The resting rotation is kept before the trap can spring, as the spikes turn from it to the
    // identity rotation and both ends are compared below.
    const Quaternion flat = spikes.transform().localRotation();
    ASSERT_GT(Until([&] { return !zone.activeSelf(); }, 1.0f), 0.0f);
    // Halfway through the 0.2 s rise the spikes must have left the flat pose without having
    // reached the upright one; a jump to the end would fail the second check.
    w->world.RunFor(0.1f);
    EXPECT_GT(Quaternion::Angle(spikes.transform().localRotation(), flat), 5.0f);
    EXPECT_GT(Quaternion::Angle(spikes.transform().localRotation(), Quaternion::identity()), 0.5f);
    w->world.RunFor(0.12f);
    EXPECT_LT(Quaternion::Angle(spikes.transform().localRotation(), Quaternion::identity()), 0.5f);
    // The trap's 1.3 s run from the springing, of which 0.1 + 0.12 = 0.22 s have passed; one step
    // is added for the removal, which leaves 1.10 s.
    EXPECT_NEAR(Until([&] { return TrapWorld::Gone(trap); }, 2.0f), 1.3f - 0.22f + kStep, 0.041f);

    // A player's car that hits the spikes plays its trap sound and breaks them.
    Ref<GameObject> second = TrapWorld::Spawn("Traps/Trap_Anim", player->transform().position());
    GameObject& secondSpikes = second->transform().Find("Spikes")->gameObject();
    // This trap keeps its TrapToMoveCollider, so its spikes are solid and the car really strikes
    // them.
    ASSERT_GT(Until([&] { return !secondSpikes.activeSelf(); }, 1.0f), 0.0f) << "broken";
    EXPECT_EQ(player->GetComponent<SoundRecorder>()->trap, 1);
}

TEST_F(TrapTiming, IceFreezesACarForEightSecondsAndGivesItsOwnMassBack) {
    auto& rb = *player->GetComponent<Rigidbody>();
    // Read before the shot, since the body's mass is overwritten while the car is frozen and this
    // is the value that has to return.
    const float own = rb.mass();
    ASSERT_NE(own, 1000.0f) << "a buggy is not 1000 kg";
    GameObject& block = *player->GetComponent<vehicleHandling>()->IceCube;
    // The shot starts 20 m ahead and is yawed by 180 degrees, so it flies back towards the car's
    // nose.
    Ref<GameObject> shot = TrapWorld::Spawn("Traps/IceShoot", TrapWorld::InFrontOf(*player, 20.0f), Quaternion::Euler(0.0f, 180.0f, 0.0f));
    ASSERT_GT(Until([&] { return rb.mass() == cars::IceCubeTrap::kFrozenMass; }, 2.0f), 0.0f);
    EXPECT_TRUE(block.activeSelf());
    EXPECT_FALSE(shot->activeSelf());
    EXPECT_EQ(player->GetComponent<SoundRecorder>()->ice, 1);
    EXPECT_NEAR(Until([&] { return rb.mass() != cars::IceCubeTrap::kFrozenMass; }, 9.0f), 8.0f, 0.041f);
    EXPECT_FLOAT_EQ(rb.mass(), own);
    EXPECT_FALSE(block.activeSelf());

    // Frozen twice within 8 s: the first timer ends it, with the car's own mass still.
    auto& aiBody = *ai->GetComponent<Rigidbody>();
    const float aiOwn = aiBody.mass();
    TrapWorld::Spawn("Traps/IceShoot", TrapWorld::InFrontOf(*ai, 20.0f), Quaternion::Euler(0.0f, 180.0f, 0.0f));
    ASSERT_GT(Until([&] { return aiBody.mass() == cars::IceCubeTrap::kFrozenMass; }, 2.0f), 0.0f);
    // The second shot is fired 3 s into the first freeze. It meets a car that already has the
    // frozen mass, so taking that reading for the car's own would leave the car heavy or light for
    // good.
    w->world.RunFor(3.0f);
    TrapWorld::Spawn("Traps/IceShoot", TrapWorld::InFrontOf(*ai, 20.0f), Quaternion::Euler(0.0f, 180.0f, 0.0f));
    w->world.RunFor(1.5f);
    EXPECT_FLOAT_EQ(aiBody.mass(), cars::IceCubeTrap::kFrozenMass);
    // 3.0 + 1.5 = 4.5 s of the 8 are gone, so 3.5 s remain. Had the second hit restarted the
    // timer, at least 6.5 s would remain and the 5 s limit would run out.
    EXPECT_NEAR(Until([&] { return aiBody.mass() != cars::IceCubeTrap::kFrozenMass; }, 5.0f), 3.5f, 0.1f);
    EXPECT_FLOAT_EQ(aiBody.mass(), aiOwn);
}

TEST_F(TrapTiming, ShotsThatMissLastTenSecondsAndAnIceShotOnTheGroundEndsAtOnce) {
    // A yaw of -90 degrees points a shot along -x, away from both cars, and the two start at
    // different heights and depths so they do not meet.
    Ref<GameObject> ice = TrapWorld::Spawn("Traps/IceShoot", Vector3(-30.0f, 2.0f, 0.0f), Quaternion::Euler(0.0f, -90.0f, 0.0f));
    Ref<GameObject> rocket = TrapWorld::Spawn("Traps/RocketShoot", Vector3(-30.0f, 4.0f, 5.0f), Quaternion::Euler(0.0f, -90.0f, 0.0f));
    // The checks at 9.9 s and 10.1 s bracket the 10 s lifetime; a Ref turns false once its object
    // is destroyed.
    w->world.RunFor(9.9f);
    EXPECT_TRUE(ice && rocket);
    w->world.RunFor(0.2f);
    EXPECT_FALSE(ice || rocket);

    LogCapture log;
    // A pitch of 90 degrees points the shot straight down, with 2 m to go to the ground.
    Ref<GameObject> down = TrapWorld::Spawn("Traps/IceShoot", Vector3(-30.0f, 2.0f, 0.0f), Quaternion::Euler(90.0f, 0.0f, 0.0f));
    EXPECT_LT(Until([&] { return TrapWorld::Gone(down); }, 2.0f), 1.0f) << "destroyed when it hits the ground";
    Ref<GameObject> rocketDown = TrapWorld::Spawn("Traps/RocketShoot", Vector3(-30.0f, 2.0f, 0.0f), Quaternion::Euler(90.0f, 0.0f, 0.0f));
    EXPECT_LT(Until([&] { return TrapWorld::Gone(rocketDown); }, 2.0f), 1.0f);
    EXPECT_TRUE(log.HasContaining(LogLevel::Info, "Missile hit "));
}

TEST_F(TrapTiming, ARocketBlastsTheCarItHits) {
    Ref<GameObject> rocket = TrapWorld::Spawn("Traps/RocketShoot", TrapWorld::InFrontOf(*player, 20.0f), Quaternion::Euler(0.0f, 180.0f, 0.0f));
    auto& blast = *player->GetComponent<cars::BombEffect>();
    ASSERT_GT(Until([&] { return blast.Value; }, 2.0f), 0.0f);
    EXPECT_TRUE(Constants::isBombEffectEnable);
    EXPECT_FALSE(player->transform().Find("BodyCollider")->gameObject().activeSelf());
    EXPECT_EQ(player->GetComponent<SoundRecorder>()->missile, 1) << "the local car's missile sound";
    w->world.Step();
    // Unlike the bomb, which is hidden through its fuse, a rocket is gone one step after it takes
    // effect.
    EXPECT_TRUE(TrapWorld::Gone(rocket));
    EXPECT_NEAR(Until([&] { return !blast.Value; }, 2.0f), 1.4f, 0.061f);
}

TEST_F(TrapTiming, TheNoticeShowsFor3Point3SecondsAndASecondOneKeepsTheFirstsHide) {
    cars::TrapDetailManager& notice = *w->notice;
    auto a = Sprite::Create(Texture::Solid("a")), b = Sprite::Create(Texture::Solid("b"));
    notice.ShowTrapDetail(a, b);
    EXPECT_TRUE(notice.content->activeSelf());
    EXPECT_EQ(notice.trap->sprite, a);
    w->world.RunFor(2.0f);
    // The second notice comes 2 s into the first. It replaces the pictures at once, but the hide
    // already queued stays, so the notice has 3.3 - 2.0 = 1.3 s left and does not start over.
    notice.ShowTrapDetailOnline(b, "someone", a);
    EXPECT_EQ(notice.trap->sprite, b);
    EXPECT_EQ(notice.avatar->sprite, a);
    EXPECT_NEAR(Until([&] { return !notice.content->activeSelf(); }, 3.0f), 1.3f, 0.041f);
}

// ---- the AI's power-up use ----

// Every trap or shot object in the scene (the roots carry these components).
std::vector<GameObject*> TrapObjects() {
    // Inactive objects are included, so a trap hidden by a hit counts until it is destroyed. The
    // pointers are plain ones and hold only until the next destruction.
    std::vector<GameObject*> out;
    for (auto* c : FindObjectsOfType<cars::BombTrigger>(true)) out.push_back(&c->gameObject());
    for (auto* c : FindObjectsOfType<cars::TrapSpawnerOnline>(true)) out.push_back(&c->gameObject());
    for (auto* c : FindObjectsOfType<cars::OilSpillTriggerController>(true)) out.push_back(&c->gameObject());
    for (auto* c : FindObjectsOfType<cars::IceCubeController>(true)) out.push_back(&c->gameObject());
    for (auto* c : FindObjectsOfType<cars::RocketController>(true)) out.push_back(&c->gameObject());
    return out;
}

TEST_F(TrapTiming, EachBoxAnAiCarTakesIsUsedOnceAfterItsOwnDelay) {
    cars::AddEnemyTraps(*ai);
    auto& traps = *ai->GetComponent<cars::EnemyTrapsController>();
    // Away from the player's car, so nothing it uses comes back at the test.
    ai->transform().SetPosition(Vector3(60.0f, ai->transform().position().y, 0.0f));
    // The car was moved through its transform, so physics has to be told before anything queries
    // the new place.
    Physics::SyncTransforms();
    // Three boxes are taken in the same instant, so each use has to keep its own queued delay; a
    // shared timer would lose some of them.
    for (int i = 0; i < 3; ++i) traps.DeployTrap();
    // References are kept instead of addresses: one whose object is gone no longer matches, so a
    // new object at a reused address would still be counted.
    std::vector<Ref<GameObject>> seen;
    std::vector<float> at;
    const float start = Time::time();
    // The whole 4 s are run, past the latest delay of 3.5 s, so a fourth use would be noticed as
    // well as a missing third.
    w->world.RunUntil(
        [&] {
            for (GameObject* o : TrapObjects()) {
                if (std::none_of(seen.begin(), seen.end(), [&](const Ref<GameObject>& r) { return r.Get() == o; })) {
                    seen.emplace_back(o);
                    at.push_back(Time::time() - start);
                }
            }
            return false;
        },
        4.0f);
    ASSERT_EQ(at.size(), 3u) << "three boxes, three uses";
    for (float t : at) {
        EXPECT_GE(t, 0.5f - kStep);
        EXPECT_LE(t, 3.5f + kStep);
    }
}

TEST_F(TrapTiming, TheAiDropsTrapsAboveItselfAndFiresShotsFromItsMuzzle) {
    cars::AddEnemyTraps(*ai);
    auto& traps = *ai->GetComponent<cars::EnemyTrapsController>();
    // The 30 degree yaw gives the check of the dropped trap's heading something to find; on an
    // unturned car a trap that ignored the yaw would pass.
    ai->transform().SetPositionAndRotation(Vector3(60.0f, ai->transform().position().y, 0.0f), Quaternion::Euler(0.0f, 30.0f, 0.0f));
    auto& body = *ai->GetComponent<Rigidbody>();
    Physics::SyncTransforms();
    struct Case {
        int use;
        float above;  // 0 for a shot
    };
    for (const Case& c : {Case{cars::EnemyTrapsController::kSpikeTrap, 1.2f}, Case{cars::EnemyTrapsController::kOilSpill, 1.2f},
                          Case{cars::EnemyTrapsController::kBomb, 1.7f}, Case{cars::EnemyTrapsController::kIceShot, 0.0f},
                          Case{cars::EnemyTrapsController::kRocket, 0.0f}}) {
        SCOPED_TRACE(c.use);
        // The previous case's object has to be gone, and a step taken for that, before the count
        // of exactly one below means anything.
        for (GameObject* o : TrapObjects()) Destroy(o);
        w->world.Step();
        // Set after the step, which would otherwise change the speed. No step follows until the
        // new object has been checked, so position and velocity can be compared to within 0.001.
        body.SetVelocity(Vector3(0.0f, 0.0f, 4.0f));
        const Vector3 car = ai->transform().position();
        const float yaw = ai->transform().eulerAngles().y;
        const Transform& muzzle = *ai->transform().Find("IcePosition");
        const Vector3 muzzleAt = muzzle.position();
        traps.UseNow(c.use);
        const std::vector<GameObject*> made = TrapObjects();
        ASSERT_EQ(made.size(), 1u);
        const Transform& t = made[0]->transform();
        if (c.above > 0.0f) {
            EXPECT_LT((t.position() - (car + Vector3(0.0f, c.above, 0.0f))).magnitude(), 1e-3f);
            EXPECT_NEAR(t.eulerAngles().y, yaw, 1e-2f) << "the car's yaw only";
            EXPECT_NEAR(t.eulerAngles().x, 0.0f, 1e-2f);
            Ref<GameObject> dropped = made[0];
            // One step brings the trap down from more than a metre, where free fall would cover
            // only millimetres in 0.02 s; it is placed on the ground, not left to drop.
            w->world.Step();
            EXPECT_NEAR(dropped->transform().position().y, 0.0f, 0.05f) << "it comes to rest on the ground";
        } else {
            EXPECT_LT((t.position() - muzzleAt).magnitude(), 1e-3f);
            // The car faces 30 degrees off its direction of travel, so this shows that the shot
            // takes the velocity vector itself and not the speed along the muzzle.
            EXPECT_LT((made[0]->GetComponent<Rigidbody>()->velocity() - Vector3(0.0f, 0.0f, 4.0f)).magnitude(), 1e-3f) << "the car's velocity";
        }
    }

    // Without a muzzle there is nothing to fire from.
    for (GameObject* o : TrapObjects()) Destroy(o);
    w->world.Step();
    Destroy(&ai->transform().Find("IcePosition")->gameObject());
    w->world.Step();
    LogCapture log;
    // With the muzzle gone the use is dropped: nothing is spawned, and the warning names the child
    // that was looked for.
    traps.UseNow(cars::EnemyTrapsController::kRocket);
    EXPECT_TRUE(TrapObjects().empty());
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "\"IcePosition\""));
}

TEST_F(TrapTiming, AnUnknownTemplatePathIsNamedInAWarningAndSpawnsNothing) {
    LogCapture log;
    const size_t before = TrapObjects().size();
    // An unknown path gives a null result, so a caller of Spawn has to check the pointer before
    // using it.
    EXPECT_EQ(cars::traps::Spawn("Traps/NoSuchTrap", Vector3::zero(), Quaternion::identity()), nullptr);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "\"Traps/NoSuchTrap\""));
    EXPECT_EQ(TrapObjects().size(), before);
}

}  // namespace
}  // namespace carstest
