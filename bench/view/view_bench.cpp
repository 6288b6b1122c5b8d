// The cost of drawing one frame at 1280x720 in software GL (Mesa llvmpipe, off screen): 100 lit
// meshes of about 3000 triangles each on a ground plane, a sun and four lamps, fog, a particle
// system, a trail and a HUD of texts. The figure is reported, not asserted; the goal is 16 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "platform/core/testing/world.h"
#include "platform/render/render.h"
#include "platform/view/view_renderer.h"
#include "platform/view/window.h"

using namespace engine;

namespace {

void BuildScene(int meshCount, int segments) {
    GameObject& cam = GameObject::Create("camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition(Vector3(0, 12, -30));
    cam.transform().LookAt(Vector3(0, 0, 20));
    cam.AddComponent<Camera>().farClipPlane = 500;

    Light& sun = GameObject::Create("sun").AddComponent<Light>();
    sun.type = LightType::Directional;
    sun.transform().SetEulerAngles(Vector3(45, 30, 0));
    RenderSettings::sun = &sun;
    RenderSettings::fog = true;
    RenderSettings::fogDensity = 0.008f;
    for (int i = 0; i < 4; ++i) {
        Light& lamp = GameObject::Create("lamp").AddComponent<Light>();
        lamp.transform().SetPosition(Vector3(float(i) * 10 - 15, 2, 5));
        lamp.color = Color(1, 0.8f, 0.5f);
        lamp.range = 15;
    }

    GameObject& ground = GameObject::Create("ground");
    ground.AddComponent<MeshFilter>().mesh = shapes::Share(shapes::Plane(400, 400, 20, 20));
    auto sand = Material::Create("sand", ShaderKind::Lit);
    sand->mainTexture = shapes::NoiseTexture(256, Color(0.7f, 0.6f, 0.4f), Color(0.85f, 0.75f, 0.55f));
    sand->mainTextureScale = Vector2(40, 40);
    ground.AddComponent<MeshRenderer>().SetSharedMaterial(sand);

    // Ten columns by ten rows, each object its own mesh of about 3000 triangles.
    for (int i = 0; i < meshCount; ++i) {
        GameObject& o = GameObject::Create("prop");
        o.transform().SetPosition(Vector3(float(i % 10) * 5 - 22.5f, 1, float(i / 10) * 5));
        o.transform().SetEulerAngles(Vector3(0, float(i) * 37, 0));
        o.AddComponent<MeshFilter>().mesh = shapes::Share(shapes::Sphere(1.0f, segments, segments * 2 / 3));
        o.AddComponent<MeshRenderer>().SetSharedMaterial(
            Material::Create("paint", ShaderKind::Lit, Color::HSVToRGB(float(i) / float(meshCount), 0.7f, 0.9f)));
    }

    ParticleSystem& dust = GameObject::Create("dust").AddComponent<ParticleSystem>();
    dust.transform().SetPosition(Vector3(0, 0.5f, 0));
    dust.simulationSpace = SimulationSpace::World;
    dust.startColor = Color(0.8f, 0.7f, 0.5f, 0.5f);
    dust.rateOverTime = 0;
    dust.Emit(500);

    TrailRenderer& trail = GameObject::Create("trail").AddComponent<TrailRenderer>();
    trail.minVertexDistance = 0.0f;
    (void)trail;
}

void BM_Frame1280x720(benchmark::State& state) {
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
    BuildScene(int(state.range(0)), int(state.range(1)));
    renderer.SetUiSource([](std::vector<UiDrawList>& lists) {
        UiDrawList hud;
        hud.items.push_back(UiDrawItem::Label(Rect(20, 20, 400, 40), "Lap 2/3   01:23.45", 32, Color::white()));
        hud.items.push_back(UiDrawItem::Label(Rect(20, 660, 300, 40), "124 km/h", 28, Color::yellow()));
        UiDrawItem nitro = UiDrawItem::Box(Rect(1000, 660, 240, 24), Color(0.2f, 0.6f, 1.0f));
        nitro.fill = UiFill::Horizontal;
        nitro.fillAmount = 0.6f;
        hud.items.push_back(nitro);
        lists.push_back(std::move(hud));
    });
    world.Step();
    renderer.Render();  // uploads meshes and bakes the font outside the timing
    renderer.Finish();
    for (auto _ : state) {
        renderer.Render();
        renderer.Finish();
        window.Swap();
    }
    state.counters["meshes"] = renderer.stats().meshes;
    state.counters["triangles"] = double(renderer.stats().triangles);
}
// Arguments: meshes, and segments around each sphere (48: 2976 triangles, 40: 2054, 0 meshes: the
// fixed cost of sky, ground, lights, particles and HUD).
BENCHMARK(BM_Frame1280x720)->Args({100, 48})->Args({100, 40})->Args({0, 48})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
