// Guns, pooled bullets and health: the pool's growth and its mended entries, a bullet timing out
// in every life it has, the pool staying bounded under continuous fire, what a bullet hits, and a
// car's health falling to its destruction.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cars/weapons/car_weapon.h"
#include "cars/weapons/weapon_templates.h"
#include "tests/cars/cars_fixture.h"

namespace carstest {
namespace {

class WeaponsTest : public CarsTest {
protected:
    // Open flat ground with the weapon templates and one pool.
    void Start(int pooledAmount = 20, bool willGrow = true) {
        world = std::make_unique<engine::testing::World>(kStep);
        // Registration has to come before Load, because the scene builder below looks up the
        // bullet template.
        cars::RegisterBuggyTemplates(world->runtime());
        cars::RegisterWeaponTemplates(world->runtime());
        // The arguments are captured by value, so the builder the world holds does not refer to
        // parameters that end with Start.
        world->AddScene("Range", [=, this](Scene& s) {
            FlatRun::BuildGround(s);
            auto& p = GameObject::Create("BulletPool").AddComponent<BulletPooler>();
            // The pool fills itself from these three fields, so they are set while the scene is
            // still being built.
            p.pooledObject = Resources::LoadTemplate(cars::kBulletTemplate);
            p.pooledAmount = pooledAmount;
            p.willGrow = willGrow;
            pool = p;
        });
        world->Load("Range");
        world->Step();
    }
    // An armed battle buggy, settled on the ground.
    GameObject& Buggy(const Vector3& at, const Quaternion& facing, bool ai = false, int index = 0) {
        const std::string path = ai ? cars::BattleAIBuggyPath(index) : cars::BattleBuggyPath(index);
        return *Instantiate(Resources::LoadTemplate(path), at, facing);
    }
    static Car_Weapon& WeaponOf(const GameObject& car) {
        return *car.transform().Find("Weapon")->gameObject().GetComponent<Car_Weapon>();
    }
    int Flying() const {
        // An entry whose bullet was destroyed is null and is passed over, so the count is of live,
        // active bullets only.
        return static_cast<int>(std::count_if(pool->pooledObjects.begin(), pool->pooledObjects.end(),
                                              [](const Ref<GameObject>& b) { return b && b->activeSelf(); }));
    }
    static int Count(const std::string& name) {
        int n = 0;
        // A match at position 0 is a prefix test, so a suffix on an instance's name does no harm.
        // Effects go away after a time, so callers compare counts taken close together.
        for (auto* d : FindObjectsOfType<cars::DestroyAfter>()) n += d->gameObject().name().rfind(name, 0) == 0 ? 1 : 0;
        return n;
    }

    std::unique_ptr<engine::testing::World> world;
    Ref<BulletPooler> pool;
};

TEST_F(WeaponsTest, ThePoolGrowsOnlyWhenAllowedAndMendsADestroyedEntry) {
    Start();
    ASSERT_EQ(pool->pooledObjects.size(), 20u);
    EXPECT_EQ(Flying(), 0) << "made inactive";
    // Asking for a bullet does not reserve it: the pool looks for the first inactive entry.
    // Without the SetActive call each round would return entry 0 again.
    for (int i = 0; i < 20; ++i) {
        GameObject* b = pool->GetPooledObject();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b, pool->pooledObjects[static_cast<size_t>(i)].Get()) << "the first free entry";
        b->SetActive(true);
    }
    // All 20 entries are active now, so the pool adds a 21st. It comes active, unlike a free or
    // replaced entry, which the caller has to switch on.
    GameObject* grown = pool->GetPooledObject();
    ASSERT_NE(grown, nullptr);
    EXPECT_TRUE(grown->activeSelf()) << "a grown bullet comes active";
    EXPECT_EQ(pool->pooledObjects.size(), 21u);

    Destroy(pool->pooledObjects[3].Get());
    world->Step();
    GameObject* fresh = pool->GetPooledObject();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh, pool->pooledObjects[3].Get()) << "the destroyed entry is replaced in place";
    EXPECT_FALSE(fresh->activeSelf());
    EXPECT_EQ(pool->pooledObjects.size(), 21u);

    pool->willGrow = false;
    // With the replaced entry switched on, all 21 are in flight, and with growth off the caller
    // gets null and has to cope with it.
    fresh->SetActive(true);
    EXPECT_EQ(pool->GetPooledObject(), nullptr) << "all in flight and no growth";
    EXPECT_EQ(pool->pooledObjects.size(), 21u);
}

TEST_F(WeaponsTest, AReusedBulletTimesOutFiveSecondsIntoEachOfItsLives) {
    // One bullet and no growth, so each life below must be the same object.
    Start(1, false);
    GameObject& bullet = *pool->pooledObjects[0];
    bullet.transform().SetPositionAndRotation(Vector3(0.0f, 30.0f, 0.0f), Quaternion::Euler(-90.0f, 0.0f, 0.0f));
    bullet.SetActive(true);
    world->RunFor(2.0f);
    // Ends the first life 2 s in, with 3 s left on its timer. The next life starts 1 s later, so a
    // timer left over would strike 2 s into it.
    bullet.GetComponent<Car_Bullet>()->Deactivate();  // as a hit does
    world->RunFor(1.0f);
    for (int life = 0; life < 3; ++life) {
        SCOPED_TRACE(life);
        ASSERT_EQ(pool->GetPooledObject(), &bullet);
        bullet.transform().SetPositionAndRotation(Vector3(0.0f, 30.0f, 0.0f), Quaternion::Euler(-90.0f, 0.0f, 0.0f));
        bullet.SetActive(true);
        // 4.9 s and then 5.1 s bracket the 5 s lifetime.
        world->RunFor(4.9f);
        EXPECT_TRUE(bullet.activeSelf()) << "an earlier life's timer does not cut this one short";
        world->RunFor(0.2f);
        EXPECT_FALSE(bullet.activeSelf()) << "and this life ends on its own";
    }
}

TEST_F(WeaponsTest, UnderContinuousFireThePoolStaysAsLargeAsFiveSecondsOfBullets) {
    Start();
    GameObject& car = Buggy(Vector3::zero(), Quaternion::identity());
    world->RunFor(0.5f);
    Car_Weapon& gun = WeaponOf(car);
    // Up into the open sky, where nothing ends a bullet but its time.
    gun.BulletEmitPoint->SetLocalRotation(Quaternion::Euler(-60.0f, 0.0f, 0.0f));
    gun.FireBulletPressed();
    size_t most = 0;
    for (int second = 0; second < 40; ++second) {
        world->RunFor(1.0f);
        most = std::max(most, pool->pooledObjects.size());
    }
    // A shot every 0.15 s (0.16 s in whole frames of 0.02 s) that lives 5 s: 32 to 34 in the air.
    EXPECT_GE(most, 32u);
    // Forty seconds at 0.16 s a shot are about 250 bullets. A pool that did not take back its
    // timed-out ones would grow towards that number, while reuse keeps it near 5 / 0.15, about 33.
    EXPECT_LE(most, 35u);
    EXPECT_LE(Flying(), 35);
    gun.FireBulletReleased();
    world->RunFor(5.2f);
    EXPECT_EQ(Flying(), 0);
}

TEST_F(WeaponsTest, PressingAgainWithinAShotLeavesTwoRoutinesFiringTwiceAsOften) {
    // Sixty entries are enough for both runs: 3 s at 0.16 s a shot is about 19 bullets, and two
    // routines make about 38.
    Start(60);
    GameObject& car = Buggy(Vector3::zero(), Quaternion::identity());
    world->RunFor(0.5f);
    Car_Weapon& gun = WeaponOf(car);
    gun.BulletEmitPoint->SetLocalRotation(Quaternion::Euler(-60.0f, 0.0f, 0.0f));
    gun.FireBulletPressed();
    world->RunFor(3.0f);
    const int once = Flying();
    gun.FireBulletReleased();
    // Longer than a bullet's life, so the second count starts from an empty sky.
    world->RunFor(5.2f);
    ASSERT_EQ(Flying(), 0);
    gun.FireBulletPressed();
    world->Step();
    // Only one step has passed, so the first routine is still in its pause between shots. It wakes
    // to find the button down again and carries on beside the new one.
    gun.FireBulletReleased();
    gun.FireBulletPressed();
    world->RunFor(3.0f);
    // Nothing times out within 3 s, so the bullets in flight are all the shots fired.
    EXPECT_NEAR(Flying(), 2 * once, 2) << "one routine fired " << once;
}

TEST_F(WeaponsTest, ABulletPassesItsOwnCarAndOtherBulletsAndHitsAnythingElse) {
    Start();
    GameObject& target = Buggy(Vector3(10.0f, 0.0f, 0.0f), Quaternion::identity());
    GameObject& rock = GameObject::Create("Rock");
    rock.SetTag("Environment");
    // An empty object with a buggy's name is enough, because a bullet knows its own car by
    // comparing names with FiredBy.
    GameObject& shooter = GameObject::Create("Buggy0");
    GameObject& otherBullet = *Instantiate(Resources::LoadTemplate(cars::kBulletTemplate));
    world->Step();
    const CarHealth& health = *target.GetComponent<CarHealth>();
    struct Case {
        const char* what;
        GameObject* hit;
        bool stops;
        const char* effect;
        float health;
    };
    // All rows share one target, whose health carries over. The only row that does damage comes
    // last, so the earlier ones can expect the full 100.
    const Case cases[] = {
        {"the car that fired it", &shooter, false, nullptr, 100.0f},
        {"another bullet", &otherBullet, false, nullptr, 100.0f},
        {"scenery", &rock, true, "BulletHitEnvironment", 100.0f},
        {"a car", &target, true, "BulletHitVehicle", 100.0f - cars::kBulletDamage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& bullet = *pool->GetPooledObject();
        auto& b = *bullet.GetComponent<Car_Bullet>();
        b.FiredBy = "Buggy0";
        bullet.SetActive(true);
        // Effects of earlier rows may still be in the scene, so the checks use the difference; the
        // expected side is a bool that counts as 0 or 1.
        const int environment = Count("BulletHitEnvironment"), vehicle = Count("BulletHitVehicle");
        LogCapture log;
        EXPECT_EQ(b.Hit(*c.hit), c.stops);
        EXPECT_TRUE(log.Has(LogLevel::Info, c.hit->name())) << "the hit object's name is logged";
        EXPECT_EQ(bullet.activeSelf(), !c.stops);
        EXPECT_EQ(Count("BulletHitEnvironment") - environment, c.effect && std::string(c.effect) == "BulletHitEnvironment");
        EXPECT_EQ(Count("BulletHitVehicle") - vehicle, c.effect && std::string(c.effect) == "BulletHitVehicle");
        EXPECT_FLOAT_EQ(health.Health, c.health);
        // Passing bullets stay active, so each row hands its bullet back to the pool.
        bullet.SetActive(false);
    }
}

TEST_F(WeaponsTest, ABuggyShootsAnotherAndItsHealthBarShrinksUntilTheCarIsRemoved) {
    Start();
    GameObject& shooter = Buggy(Vector3::zero(), Quaternion::identity());
    // Another buggy: bullets pass a car of the shooter's own name.
    GameObject& target = Buggy(Vector3(0.0f, 0.0f, 25.0f), Quaternion::Euler(0.0f, 90.0f, 0.0f), false, 1);
    world->RunFor(1.0f);
    CarHealth& health = *target.GetComponent<CarHealth>();
    ASSERT_FLOAT_EQ(health.Health, 100.0f);
    WeaponOf(shooter).FireBulletPressed();
    ASSERT_TRUE(world->RunUntil([&] { return health.Health < 100.0f; }, 2.0f)) << "the bullets reach it along the ground";
    WeaponOf(shooter).FireBulletReleased();
    EXPECT_FLOAT_EQ(shooter.GetComponent<CarHealth>()->Health, 100.0f) << "its own bullets pass it";
    // Bullets already in the air may still land, so the health is read only after they have had
    // time to.
    world->RunFor(0.5f);
    const float left = health.Health;
    EXPECT_NEAR(health.RemainingHealthBar->transform().localScale().z, left / 100.0f, 1e-5f);

    // Down to nothing: the car explodes, stops and goes 2 s later; hits meanwhile explode again.
    while (health.Health > cars::kBulletDamage) health.Damage(cars::kBulletDamage);
    // The loop stops while some health is left, at most one bullet's damage, so the next hit is
    // the one that destroys the car.
    EXPECT_EQ(Count("DeathExplosion"), 0);
    health.Damage(cars::kBulletDamage);
    EXPECT_EQ(Count("DeathExplosion"), 1);
    EXPECT_TRUE(target.GetComponent<Rigidbody>()->isKinematic());
    EXPECT_FLOAT_EQ(health.RemainingHealthBar->transform().localScale().z, 0.0f);
    Ref<GameObject> gone = &target;
    world->RunFor(1.0f);
    // A hit on the wreck 1 s after its end. The removal must still come at 2 s, between the checks
    // at 1.9 and 2.1 s, so the hit may not restart the countdown. Health is past zero here, and a
    // bar scaled by it directly would be mirrored.
    health.Damage(cars::kBulletDamage);
    EXPECT_EQ(Count("DeathExplosion"), 2);
    EXPECT_GE(health.RemainingHealthBar->transform().localScale().z, 0.0f) << "the bar never turns inside out";
    world->RunFor(0.9f);
    EXPECT_TRUE(gone) << "1.9 s";
    world->RunFor(0.2f);
    EXPECT_FALSE(gone) << "2.1 s";
}

TEST_F(WeaponsTest, AnAiGunFiresWhileAnotherArmedCarIsInItsTrigger) {
    Start();
    GameObject& ai = Buggy(Vector3::zero(), Quaternion::identity(), true);
    GameObject& player = Buggy(Vector3(0.0f, 0.0f, 60.0f), Quaternion::identity());
    world->RunFor(0.5f);
    Car_Weapon& gun = WeaponOf(ai);
    EXPECT_TRUE(gun.IsAICar);
    EXPECT_FALSE(gun.CanFire) << "nobody in range";
    // Kinematic, so that neither gravity nor a bullet moves the car and its distance is only what
    // the test sets: 20 m is inside the trigger, 60 m and 120 m are outside.
    player.GetComponent<Rigidbody>()->SetKinematic(true);
    player.transform().SetPosition(Vector3(0.0f, 0.0f, 20.0f));
    // A few steps for physics to report the car entering; the gun learns of it from its trigger
    // and not from the move itself.
    world->RunFor(0.2f);
    EXPECT_TRUE(gun.CanFire) << "an armed car ahead";
    EXPECT_FALSE(WeaponOf(player).CanFire) << "the player's gun fires only from its button";
    player.transform().SetPosition(Vector3(0.0f, 0.0f, 120.0f));
    world->RunFor(0.2f);
    EXPECT_FALSE(gun.CanFire) << "gone again";
}

}  // namespace
}  // namespace carstest
