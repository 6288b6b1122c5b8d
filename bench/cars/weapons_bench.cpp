// Continuous fire: two armed buggies shoot without pause for ten minutes of game time, one into
// a wall 20 m ahead (every bullet hits and leaves sparks), one into the open sky (every bullet
// times out after 5 s). Reports the bullet pool's size and the resident memory along the way;
// both should stay flat once the first few seconds have filled the pool.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "cars/templates/buggy_templates.h"
#include "cars/weapons/car_weapon.h"
#include "cars/weapons/weapon_templates.h"
#include "platform/core/testing/world.h"
#include "platform/physics/physics.h"
#include "tests/fixtures/physics/test_track.h"

using namespace engine;

namespace {

double ResidentMb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_ContinuousFireForTenMinutes(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Warning);
    for (auto _ : state) {
        engine::testing::World world(0.02f);
        cars::RegisterBuggyTemplates(world.runtime());
        cars::RegisterWeaponTemplates(world.runtime());
        Ref<BulletPooler> pool;
        world.AddScene("Range", [&pool](Scene& s) {
            enginetest::BuildFlatGround(s);
            GameObject& wall = GameObject::Create("Wall");
            wall.SetTag("Environment");
            wall.transform().SetPosition(Vector3(0.0f, 2.0f, 22.0f));
            wall.AddComponent<BoxCollider>().size = Vector3(20.0f, 4.0f, 1.0f);
            auto& p = GameObject::Create("BulletPool").AddComponent<BulletPooler>();
            p.pooledObject = Resources::LoadTemplate(cars::kBulletTemplate);
            pool = p;
        });
        world.Load("Range");
        GameObject* atWall = Instantiate(Resources::LoadTemplate(cars::BattleBuggyPath(0)), Vector3::zero(), Quaternion::identity());
        GameObject* atSky = Instantiate(Resources::LoadTemplate(cars::BattleBuggyPath(1)), Vector3(30.0f, 0.0f, 0.0f),
                                        Quaternion::identity());
        world.RunFor(1.0f);
        auto gun = [](GameObject* car) { return car->transform().Find("Weapon")->gameObject().GetComponent<Car_Weapon>(); };
        gun(atSky)->BulletEmitPoint->SetLocalRotation(Quaternion::Euler(-60.0f, 0.0f, 0.0f));
        gun(atWall)->FireBulletPressed();
        gun(atSky)->FireBulletPressed();
        world.RunFor(10.0f);
        const double poolAt10s = double(pool->pooledObjects.size());
        const double memoryAt10s = ResidentMb();
        world.RunFor(50.0f);
        const double poolAt1min = double(pool->pooledObjects.size());
        const double memoryAt1min = ResidentMb();
        world.RunFor(540.0f);
        state.counters["pool_10s"] = poolAt10s;
        state.counters["pool_1min"] = poolAt1min;
        state.counters["pool_10min"] = double(pool->pooledObjects.size());
        state.counters["rss_MB_10s"] = memoryAt10s;
        state.counters["rss_MB_1min"] = memoryAt1min;
        state.counters["rss_MB_10min"] = ResidentMb();
        state.counters["bullets_10min"] = double(FindObjectsOfType<Car_Bullet>(true).size());
        // Hit sparks of the wall gun's last half second or so, each gone after its burst.
        state.counters["sparks_10min"] = double(FindObjectsOfType<cars::DestroyAfter>().size());
    }
}
BENCHMARK(BM_ContinuousFireForTenMinutes)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
