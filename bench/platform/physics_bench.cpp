// Cost of the physics world: one fixed step with a few dozen bodies at rest and in motion, and
// ray casts against a track-like scene (terrain plus scattered boxes).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/core/testing/world.h"
#include "platform/physics/physics.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;

std::shared_ptr<TerrainData> RollingTerrain(int res, float size) {
    auto data = std::make_shared<TerrainData>();
    data->heightmapResolution = res;
    data->size = Vector3(size, 8.0f, size);
    data->heights.resize(size_t(res) * size_t(res));
    for (int z = 0; z < res; ++z) {
        for (int x = 0; x < res; ++x) {
            data->heights[size_t(z * res + x)] = 0.5f + 0.25f * std::sin(float(x) * 0.2f) * std::cos(float(z) * 0.15f);
        }
    }
    return data;
}

void BuildTrack(int bodies) {
    GameObject& t = GameObject::Create("terrain");
    t.transform().SetPosition(Vector3(-100.0f, -4.0f, -100.0f));
    t.AddComponent<TerrainCollider>().terrainData = RollingTerrain(129, 200.0f);
    for (int i = 0; i < bodies; ++i) {
        GameObject& o = GameObject::Create("body");
        o.transform().SetPosition(Vector3(float(i % 10) * 6.0f - 27.0f, 6.0f + float(i % 3), float(i / 10) * 6.0f - 12.0f));
        if (i % 2) {
            o.AddComponent<SphereCollider>().radius = 0.6f;
        } else {
            o.AddComponent<BoxCollider>().size = Vector3(2.0f, 0.8f, 4.0f);
        }
        o.AddComponent<Rigidbody>().SetMass(100.0f + float(i));
    }
}

// One physics step (one frame of a fixed-step world) with the given number of bodies.
void BM_PhysicsStep(benchmark::State& state) {
    Physics::ResetForTests();
    testing::World world(kStep);
    BuildTrack(static_cast<int>(state.range(0)));
    world.Step(100);  // settled on the terrain
    for (auto _ : state) world.Step();
}
BENCHMARK(BM_PhysicsStep)->Arg(50)->Unit(benchmark::kMicrosecond);

// One step of a few bodies among many static colliders, as on a track with its props: every
// collider is looked at in every step.
void BM_PhysicsStepAmongProps(benchmark::State& state) {
    Physics::ResetForTests();
    testing::World world(kStep);
    BuildTrack(5);
    GameObject& props = GameObject::Create("props");
    for (int i = 0; i < static_cast<int>(state.range(0)); ++i) {
        GameObject& o = GameObject::Create("prop");
        o.transform().SetParent(&props.transform(), false);
        o.transform().SetLocalPosition(Vector3(float(i % 25) * 7.0f - 84.0f, 1.0f, float(i / 25) * 7.0f - 84.0f));
        o.AddComponent<BoxCollider>().size = Vector3(1.0f, 2.0f, 1.0f);
    }
    world.Step(100);
    for (auto _ : state) world.Step();
}
BENCHMARK(BM_PhysicsStepAmongProps)->Arg(600)->Unit(benchmark::kMicrosecond);

// Downward rays as wheels and sensors cast them, against terrain and bodies.
void BM_Raycast(benchmark::State& state) {
    Physics::ResetForTests();
    testing::World world(kStep);
    BuildTrack(50);
    world.Step(100);
    uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    const float reach = static_cast<float>(state.range(0));
    long hits = 0;
    for (auto _ : state) {
        const Vector3 from(next() * 160.0f - 80.0f, 10.0f, next() * 160.0f - 80.0f);
        RaycastHit hit;
        hits += Physics::Raycast(from, Vector3(0.1f, -1.0f, 0.05f), hit, reach) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Raycast)->Arg(20)->Arg(1000000);

// A road as one triangle mesh along a 400 m loop, 10 m wide, in 2 m slices: a track's road.
std::shared_ptr<Mesh> RoadLoop() {
    auto mesh = std::make_shared<Mesh>();
    constexpr int kSlices = 620;
    constexpr float kRadius = 100.0f;
    for (int i = 0; i <= kSlices; ++i) {
        const float a = 6.2831853f * float(i) / float(kSlices);
        const Vector3 centre(std::cos(a) * kRadius, 0.3f * std::sin(5.0f * a), std::sin(a) * kRadius);
        const Vector3 out(std::cos(a), 0.0f, std::sin(a));
        mesh->vertices.push_back(centre - out * 5.0f);
        mesh->vertices.push_back(centre + out * 5.0f);
        if (i > 0) {
            const int b = 2 * (i - 1);
            mesh->triangles.insert(mesh->triangles.end(), {b, b + 2, b + 1, b + 1, b + 2, b + 3});
        }
    }
    return mesh;
}

// Wheel rays (1.5 m down, range 0) and sensor rays (25 m across the road, range 1) on the road.
void BM_RaycastOnRoadMesh(benchmark::State& state) {
    Physics::ResetForTests();
    testing::World world(kStep);
    GameObject::Create("road").AddComponent<MeshCollider>().sharedMesh = RoadLoop();
    world.Step(1);
    const bool sensor = state.range(0) != 0;
    int i = 0;
    long hits = 0;
    for (auto _ : state) {
        const float a = 0.0137f * float(i++);
        const Vector3 on(std::cos(a) * 101.0f, 1.0f, std::sin(a) * 101.0f);
        const Vector3 dir = sensor ? Vector3(-std::sin(a), -0.05f, std::cos(a)) : Vector3(0.0f, -1.0f, 0.0f);
        RaycastHit hit;
        hits += Physics::Raycast(on, dir, hit, sensor ? 25.0f : 1.5f) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastOnRoadMesh)->Arg(0)->Arg(1);

}  // namespace
