// The cost of a race-like frame at 1280x720 in software GL (Mesa llvmpipe, off screen) with the
// cars' effects in it: a textured ground, five cars' worth of lit boxes, dust and smoke from
// every wheel, sparks and exhaust flames, and a full ring of 1024 skid-mark sections to which
// four sections are added every frame (so the marks' mesh is sent again each frame, as while
// cars slide). The figure is reported, not asserted; the goal is 16 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/core/testing/world.h"
#include "platform/fx/skid_marks.h"
#include "platform/render/render.h"
#include "platform/view/view_renderer.h"
#include "platform/view/window.h"

using namespace engine;

namespace {

ParticleSystem& Cloud(const Vector3& at, const Color& color, int count, float size, bool additive) {
    ParticleSystem& p = GameObject::Create("effect").AddComponent<ParticleSystem>();
    p.transform().SetPosition(at);
    p.simulationSpace = SimulationSpace::World;
    p.rateOverTime = 0.0f;
    p.startColor = color;
    p.startSize = size;
    p.startSpeed = {0.5f, 2.0f};
    p.startLifetime = 1000.0f;  // they stay for the whole benchmark
    p.shape = EmitterShape::Sphere;
    p.shapeRadius = 0.8f;
    if (additive) p.material = Material::Create("glow", ShaderKind::Additive);
    p.randomSeed = 7;
    p.Emit(count);
    return p;
}

SkidMarks& BuildScene() {
    GameObject& cam = GameObject::Create("camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition(Vector3(0, 4, -9));
    cam.transform().LookAt(Vector3(0, 0, 12));
    cam.AddComponent<Camera>().farClipPlane = 500;
    Light& sun = GameObject::Create("sun").AddComponent<Light>();
    sun.type = LightType::Directional;
    sun.transform().SetEulerAngles(Vector3(45, 30, 0));
    RenderSettings::sun = &sun;
    RenderSettings::fog = true;
    RenderSettings::fogDensity = 0.008f;

    GameObject& ground = GameObject::Create("ground");
    ground.AddComponent<MeshFilter>().mesh = shapes::Share(shapes::Plane(400, 400, 20, 20));
    auto dirt = Material::Create("dirt", ShaderKind::Lit);
    dirt->mainTexture = shapes::NoiseTexture(256, Color(0.5f, 0.4f, 0.3f), Color(0.65f, 0.52f, 0.38f));
    dirt->mainTextureScale = Vector2(40, 40);
    ground.AddComponent<MeshRenderer>().SetSharedMaterial(dirt);

    for (int car = 0; car < 5; ++car) {
        const Vector3 at(float(car % 3) * 4.0f - 4.0f, 0.0f, 4.0f + float(car) * 6.0f);
        GameObject& body = GameObject::Create("car");
        body.transform().SetPosition(at + Vector3(0, 0.7f, 0));
        body.AddComponent<MeshFilter>().mesh = shapes::Share(shapes::Box(Vector3(1.6f, 0.6f, 3.2f)));
        body.AddComponent<MeshRenderer>().SetSharedMaterial(Material::Create("paint", ShaderKind::Lit, Color::HSVToRGB(float(car) / 5.0f, 0.8f, 0.9f)));
        for (int w = 0; w < 4; ++w) {
            const Vector3 wheel = at + Vector3(w % 2 ? 0.8f : -0.8f, 0.3f, w < 2 ? 1.3f : -1.3f);
            Cloud(wheel, Color(0.66f, 0.56f, 0.42f, 0.55f), 40, 0.9f, false);  // dust
            Cloud(wheel, Color(0.88f, 0.88f, 0.88f, 0.5f), 20, 1.2f, false);   // smoke
        }
        Cloud(at + Vector3(0, 0.6f, -1.8f), Color(1.0f, 0.55f, 0.15f, 0.9f), 20, 0.35f, true);  // flames
    }
    Cloud(Vector3(0, 0.6f, 8.0f), Color(1.0f, 0.85f, 0.35f, 1.0f), 24, 0.12f, true);  // sparks

    GameObject& marksObject = GameObject::Create("SkidmarksManager");
    SkidMarks& marks = marksObject.AddComponent<SkidMarks>();
    // Curving trails over the road ahead of the camera, enough to fill the ring.
    for (int trail = 0; trail < 64; ++trail) {
        int last = -1;
        for (int i = 0; i < 16; ++i) {
            const float z = float(i) * 1.5f + float(trail % 8) * 2.0f;
            const float x = float(trail / 8) - 4.0f + std::sin(z * 0.3f) * 1.5f;
            last = marks.AddSkidMark(Vector3(x, 0.0f, z), Vector3::up(), 0.8f, last);
        }
    }
    return marks;
}

void BM_RaceEffectsFrame1280x720(benchmark::State& state) {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Log::SetConsoleLevel(LogLevel::Warning);
    Window window;
    WindowOptions options;
    options.vsync = false;
    options.allowOffscreen = true;
    if (!window.Open(options)) {
        state.SkipWithError(window.error().c_str());
        return;
    }
    ViewRenderer renderer(window);
    testing::World world;
    SkidMarks& marks = BuildScene();
    world.Step();
    renderer.Render();
    renderer.Finish();
    int trails[4] = {-1, -1, -1, -1};
    float z = 0.0f;
    for (auto _ : state) {
        // Four wheels sliding: one section each, then the frame's end rewrites the mesh.
        z += 0.5f;
        for (int w = 0; w < 4; ++w) trails[w] = marks.AddSkidMark(Vector3(float(w) - 1.5f, 0.0f, std::fmod(z, 30.0f)), Vector3::up(), 1.0f, trails[w]);
        world.Step();
        renderer.Render();
        renderer.Finish();
        window.Swap();
    }
    state.counters["particles"] = renderer.stats().particles;
    state.counters["triangles"] = double(renderer.stats().triangles);
}
BENCHMARK(BM_RaceEffectsFrame1280x720)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
