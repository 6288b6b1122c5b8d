// The track scenery as the player sees it: the island's beach road by day, with a crate and a
// barrel on the road, the ford across it and a boat offshore, drawn off screen by the view and
// kept under <build>/artefacts/scenery/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/scenery/track_spots.h"
#include "content/scenes/race_lighting.h"
#include "content/scenes/race_scenes.h"
#include "content/scenes/race_tracks.h"
#include "content/tracks/track_components.h"
#include "platform/core/testing/world.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/view/view_renderer.h"
#include "platform/view/window.h"
#include "scenery/obstacles/destruction.h"
#include "scenery/water/floating.h"

using namespace engine;

namespace {

// PixelOf scales to this size and the test checks the width it reads back against it, so a window
// that opened at another size stops the test before a pixel is looked up.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// An unset or empty variable falls back to the system's temporary folder. The folders are made on
// each call, which does nothing when they are already there.
std::string ArtefactPath(const std::string& name) {
    const char* dir = std::getenv("BUGGY_TEST_BINARY_DIR");
    const std::filesystem::path base = dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(base / "artefacts" / "scenery");
    return (base / "artefacts" / "scenery" / name).string();
}

class SceneryPicture : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to be set before the window opens. The last argument replaces a value already in the
        // environment, so the test draws off screen on a desktop too.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        RenderSettings::ResetForTests();
        Physics::ResetForTests();
        WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.vsync = false;
        ASSERT_TRUE(window_.Open(options)) << window_.error();
        renderer_ = std::make_unique<ViewRenderer>(window_);
        ASSERT_TRUE(renderer_->ok());
    }
    void TearDown() override {
        // The renderer was built on the window, so it goes first. When SetUp stopped early this
        // pointer is still null, and resetting it does nothing.
        renderer_.reset();
        window_.Close();
        RenderSettings::ResetForTests();
        Physics::ResetForTests();
        Screen::SetSize(1280, 720);
    }

    // The pixel a world point lands on, from the top-left; false when it is off the picture.
    bool PixelOf(const Vector3& world, int& x, int& y) const {
        // Screen points count up from the bottom and picture rows count down from the top, so y is
        // flipped: on a 720 high screen, s.y of 180 gives row 540. A z of zero or less means the
        // point is not in front of the camera. Only the position is tested, so a point hidden
        // behind a hill still counts, and x and y are written even when the answer is false.
        const Vector3 s = camera_->WorldToScreenPoint(world);
        x = int(s.x / float(Screen::width()) * float(kWidth));
        y = int(float(kHeight) - s.y / float(Screen::height()) * float(kHeight));
        return s.z > 0.0f && x >= 0 && x < kWidth && y >= 0 && y < kHeight;
    }

    Window window_;
    std::unique_ptr<ViewRenderer> renderer_;
    engine::testing::World world_{0.02f};
    Ref<Camera> camera_;
};

TEST_F(SceneryPicture, ByDayTheFordABoatAndTheRoadsPropsAreInView) {
    Ref<GameObject> track;
    world_.AddScene("Beach", [&](Scene& scene) {
        GameObject& root = scene.Create("Track");
        // An ASSERT in here leaves only this lambda, not the test. Track is set after it, so the
        // ASSERT_TRUE(track) below the load is what stops the test when the track was not built.
        ASSERT_TRUE(content::BuildRaceTrack(root, "forest_1"));
        track = root;
        content::ApplyRaceLighting(scene, true, content::kForestEnvironment);
        const auto* info = root.GetComponent<content::tracks::TrackInfo>();
        const content::scenery::RoadSpot from = content::scenery::SpotAt(*info->geometry, 0.163f, -1.0f);
        GameObject& cam = scene.Create("Camera");
        cam.transform().SetPosition(from.position + Vector3(0.0f, 3.5f, 0.0f));
        cam.transform().LookAt(content::scenery::SpotAt(*info->geometry, 0.2f, 22.0f).position);
        camera_ = cam.AddComponent<Camera>();
    });
    ASSERT_TRUE(world_.Load("Beach"));
    world_.RunFor(0.5f);
    ASSERT_TRUE(track);

    renderer_->Render();
    renderer_->Finish();
    int w = 0, h = 0;
    const std::vector<uint8_t> rgba = renderer_->ReadPixels(w, h);
    ASSERT_EQ(w, kWidth);
    EXPECT_TRUE(renderer_->Screenshot(ArtefactPath("beach_by_day.png")));

    const auto at = [&](int x, int y) {
        // Four bytes a pixel, rows from the top as PixelOf counts them: x 10, y 2 in a 1280 wide
        // picture starts at byte (2560 + 10) * 4 = 10280.
        const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
        return Color(rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, 1.0f);
    };
    const GameObject* boat = track->transform().Find("Scenery/Boat_1") ? &track->transform().Find("Scenery/Boat_1")->gameObject() : nullptr;
    const GameObject* ford = track->transform().Find("Scenery/Ford_1") ? &track->transform().Find("Scenery/Ford_1")->gameObject() : nullptr;
    ASSERT_NE(boat, nullptr);
    ASSERT_NE(ford, nullptr);
    int x = 0, y = 0;
    EXPECT_TRUE(PixelOf(boat->transform().position() + Vector3(0.0f, 1.3f, -1.2f), x, y)) << "the boat's cabin is in view";
    // Asserted where the boat is only expected, because x and y index the pixel buffer next and
    // must lie inside the picture.
    ASSERT_TRUE(PixelOf(ford->transform().position() + Vector3(0.0f, 0.25f, 0.0f), x, y)) << "the ford is in view";
    const Color water = at(x, y);
    // A margin of 0.1 is about 26 steps of 255: with blue at 150, red may be 124 at most.
    EXPECT_GT(water.b, water.r + 0.1f) << "the ford reads as water";
    bool propInView = false;
    for (const auto* prop : FindObjectsOfType<Velomark::destruction>()) {
        // One prop in the picture is enough; once it is found, the || skips the rest.
        propInView = propInView || PixelOf(prop->transform().position() + Vector3(0.0f, 0.5f, 0.0f), x, y);
    }
    EXPECT_TRUE(propInView) << "a crate or barrel on the road is in view";
}

}  // namespace
