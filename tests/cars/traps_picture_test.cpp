// A frame of the traps as a player sees them, drawn off screen and kept as a test artefact
// (artefacts/traps/traps.png under the build folder): a buggy frozen in an ice block, an AI buggy
// with a bomb stuck to it, a bomb, a dark oil pool and a sprung spike plate on the road, a rocket
// in flight and an explosion.
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>

#include "platform/render/render.h"
#include "platform/view/view_renderer.h"
#include "platform/view/window.h"
#include "tests/cars/traps_fixture.h"

namespace carstest {
namespace {

std::string ArtefactPath(const std::string& name) {
    const char* dir = std::getenv("BUGGY_TEST_BINARY_DIR");
    const std::filesystem::path base = dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
    const std::filesystem::path folder = base / "artefacts" / "traps";
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

TEST_F(TrapTest, AFrameShowsTheTrapsAndAFrozenCar) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    RenderSettings::ResetForTests();
    Window window;
    WindowOptions options;
    options.width = 1280;
    options.height = 720;
    options.vsync = false;
    ASSERT_TRUE(window.Open(options)) << window.error();
    auto renderer = std::make_unique<ViewRenderer>(window);
    ASSERT_TRUE(renderer->ok());
    {
        TrapWorld w;
        GameObject& sun = GameObject::Create("Sun");
        auto& light = sun.AddComponent<Light>();
        light.type = LightType::Directional;
        sun.transform().SetEulerAngles(Vector3(50.0f, -30.0f, 0.0f));
        RenderSettings::sun = &light;
        GameObject& ground = GameObject::Create("Sand");
        ground.AddComponent<MeshFilter>().mesh = shapes::Share(shapes::Plane(200.0f, 200.0f));
        ground.AddComponent<MeshRenderer>().SetSharedMaterial(Material::Create("Sand", ShaderKind::Lit, Color(0.78f, 0.68f, 0.5f)));

        GameObject& frozen = w.Car(cars::BuggyRole::Player, Vector3(-2.5f, 0.0f, 6.0f), 1);
        GameObject& bombed = w.Car(cars::BuggyRole::AI, Vector3(3.5f, 0.0f, 9.0f), 2);
        w.Settle();
        // The ice shot has just frozen the player's buggy; the AI buggy drove onto a bomb.
        cars::IceCubeTrap::Of(frozen)->Freeze();
        bombed.GetComponent<cars::BombEffect>()->ShowAttachedBomb(true);
        TrapWorld::Spawn("Traps/FX_IceExplosion", TrapWorld::InFrontOf(frozen, 0.3f));
        TrapWorld::Spawn("Traps/BombTrigger", Vector3(-1.5f, 0.0f, 0.5f), Quaternion::Euler(0.0f, 20.0f, 0.0f));
        TrapWorld::Spawn("Traps/OilSpillTrigger", Vector3(2.0f, 0.0f, 2.0f));
        GameObject* spikes = TrapWorld::Spawn("Traps/Trap_Anim", Vector3(-1.0f, 0.0f, 13.5f));
        spikes->transform().Find("Spikes")->SetLocalRotation(Quaternion::identity());
        GameObject* rocket = TrapWorld::Spawn("Traps/RocketShoot", Vector3(5.5f, 1.6f, 3.0f), Quaternion::Euler(0.0f, -15.0f, 0.0f));
        rocket->GetComponent<Rigidbody>()->SetKinematic(true);
        TrapWorld::Spawn("Traps/FX_Explosion_Chunks", Vector3(8.0f, 0.5f, 16.0f));
        w.world.Step(12);

        GameObject& cam = GameObject::Create("Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition(Vector3(0.5f, 4.5f, -7.0f));
        cam.transform().LookAt(Vector3(0.5f, 0.5f, 7.0f));
        cam.AddComponent<Camera>();
        renderer->Render();
        const std::string path = ArtefactPath("traps.png");
        ASSERT_TRUE(renderer->Screenshot(path)) << path;
        int width = 0, height = 0, channels = 0;
        unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 3);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(width, 1280);
        // The bomb and the oil are the darkest things on the sand: some near-black pixels.
        int dark = 0;
        for (int i = 0; i < width * height; ++i) {
            const unsigned char* p = data + size_t(i) * 3;
            if (p[0] < 30 && p[1] < 30 && p[2] < 30) ++dark;
        }
        stbi_image_free(data);
        EXPECT_GT(dark, 2000);
    }
    renderer.reset();
    window.Close();
    RenderSettings::ResetForTests();
    Screen::SetSize(1280, 720);
}

}  // namespace
}  // namespace carstest
