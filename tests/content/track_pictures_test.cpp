// Tracks as the player sees them: a built track with its visuals and the race lighting, a buggy
// on the grid and a chase camera, drawn off screen by the view (SDL's offscreen driver, Mesa's
// software GL) and checked as pictures. The PNGs are kept under <build>/artefacts/tracks/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cars/templates/buggy_templates.h"
#include "cars/vehicle_handling.h"
#include "content/scenes/race_lighting.h"
#include "scenery/life/weather_manager.h"
#include "content/tracks/track_builder.h"
#include "platform/core/testing/world.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/view/view_renderer.h"
#include "platform/view/window.h"

using namespace engine;
using content::tracks::TrackGeometry;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// An unset or empty BUGGY_TEST_BINARY_DIR falls back to the system's temporary directory. Only the
// path is put together here; no folder is created.
std::string ArtefactPath(const std::string& name) {
    const char* dir = std::getenv("BUGGY_TEST_BINARY_DIR");
    const std::filesystem::path base = dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
    return (base / "artefacts" / "tracks" / name).string();
}

// A failed load is recorded as a non-fatal failure with the loader's message, and the null pointer
// still goes back to the caller. Build therefore asserts on the result before it uses the
// geometry.
std::shared_ptr<const TrackGeometry> Generated(const std::string& name) {
    content::tracks::TrackError error;
    auto g = content::tracks::LoadTrack(name, &error);
    EXPECT_TRUE(g) << error.ToString();
    return g;
}

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // top row first

    // Averages the half-open rectangle from (x0, y0) up to but not including (x1, y1), with
    // channels scaled to 0..1. The corners are clamped first, so a rectangle hanging over an edge
    // averages just the part inside the picture. Alpha is ignored and comes back as 1.
    Color Mean(int x0, int y0, int x1, int y1) const {
        x0 = std::clamp(x0, 0, width);
        x1 = std::clamp(x1, 0, width);
        y0 = std::clamp(y0, 0, height);
        y1 = std::clamp(y1, 0, height);
        double r = 0, g = 0, b = 0;
        long n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // Four bytes a pixel, row after row: in a picture 1280 wide, pixel (10, 2) starts
                // at (2 * 1280 + 10) * 4 = 10280.
                const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
                r += rgba[i];
                g += rgba[i + 1];
                b += rgba[i + 2];
                ++n;
            }
        // A rectangle that is empty, inverted or wholly outside leaves n at zero; black is
        // returned instead of dividing by it.
        if (!n) return Color(0, 0, 0, 1);
        return Color(float(r / double(n) / 255.0), float(g / double(n) / 255.0), float(b / double(n) / 255.0), 1.0f);
    }
    // Colours told apart at five bits a channel.
    size_t DistinctColours() const {
        std::set<uint32_t> seen;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
            // Dropping the low three bits makes near shades count as one: 8 and 15 both become 1.
            // The rest is packed into 15 bits, so (255, 128, 7) gives 31, 16, 0 and the key 31 *
            // 1024 + 16 * 32 = 32256.
            seen.insert(uint32_t(rgba[i] >> 3) << 10 | uint32_t(rgba[i + 1] >> 3) << 5 | uint32_t(rgba[i + 2] >> 3));
        }
        return seen.size();
    }
};

float Brightness(const Color& c) { return (c.r + c.g + c.b) / 3.0f; }
// The sum over three channels, so the range is 0 to 3 for colours within 0..1, and alpha plays no
// part. (0.2, 0.4, 0.9) against (0.5, 0.4, 0.7) gives 0.5.
float Difference(const Color& a, const Color& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// How far a colour is from the sky's gradient between the horizon and the zenith.
float DistanceToSky(const Color& c) {
    float best = 1e9f;
    // Tries 21 evenly spaced blends, both ends included, and keeps the nearest. The gradient is
    // read from the static settings at call time, so the call has to come before TearDown resets
    // them.
    for (int i = 0; i <= 20; ++i) {
        const float t = float(i) / 20.0f;
        const Color a = RenderSettings::skyHorizonColor, b = RenderSettings::skyTopColor;
        best = std::min(best, Difference(c, Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f)));
    }
    return best;
}

// One picture to take. The layout doubles as the scene's name, and the file name also supplies the
// name of the parameterised test.
struct Shot {
    const char* layout;
    bool day;
    int environment;
    const char* file;
    // From high above the island's south coast rather than behind the buggy.
    bool overview = false;
};
// GoogleTest finds this by argument-dependent lookup and prints it in failure messages in place of
// the struct's raw bytes.
void PrintTo(const Shot& s, std::ostream* os) { *os << s.layout << (s.day ? " by day" : " at night") << " -> " << s.file; }

class TrackPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to be set before the window opens, because SDL picks its driver when video starts.
        // The final 1 replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        RenderSettings::ResetForTests();
        Physics::ResetForTests();
        WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.vsync = false;
        // A fatal failure leaves SetUp here, so no renderer is built on a window that did not
        // open. GoogleTest then skips the test body but still runs TearDown, where resetting the
        // empty renderer_ does nothing.
        ASSERT_TRUE(window_.Open(options)) << window_.error();
        renderer_ = std::make_unique<ViewRenderer>(window_);
        ASSERT_TRUE(renderer_->ok());
    }
    void TearDown() override {
        // The renderer was built on window_, so it goes before the window closes.
        renderer_.reset();
        window_.Close();
        RenderSettings::ResetForTests();
        Physics::ResetForTests();
        Screen::SetSize(1280, 720);
    }

    // The track, its lighting, the player's buggy on grid slot 1 and a chase camera behind it.
    void Build(const Shot& shot) {
        // The assertions below leave only Build, not the test that called it, so callers check
        // HasFatalFailure afterwards.
        geometry_ = Generated(shot.layout);
        ASSERT_TRUE(geometry_);
        // The scene's builder holds its own copy of shot, so it does not depend on the caller's
        // temporary staying alive.
        world_.AddScene(shot.layout, [this, shot](Scene& scene) {
            content::tracks::BuildTrack(scene, geometry_);
            content::ApplyRaceLighting(scene, shot.day, shot.environment);
            scene.Create("WeatherManager").AddComponent<Velomark::WeatherManager>().isDay = shot.day;
            // front() relies on the track having at least one spawn point.
            const content::tracks::Pose& slot = geometry_->spawnPoints.front();
            GameObject& buggy = scene.Create("Buggy");
            buggy.transform().SetPosition(slot.position);
            buggy.transform().SetRotation(slot.rotation);
            cars::BuildBuggy(buggy, 0, cars::BuggyRole::Player);
            buggy_ = buggy;

            GameObject& cam = scene.Create("Camera");
            cam.SetTag("MainCamera");
            const Vector3 ahead = slot.forward();
            if (shot.overview) {
                // Looks down at about 17 degrees: a drop of 180 over a horizontal 570, from z =
                // -420 to z = 150.
                cam.transform().SetPosition(Vector3(0.0f, 180.0f, -420.0f));
                cam.transform().LookAt(Vector3(0.0f, 0.0f, 150.0f));
            } else {
                // On a level slot the camera tilts down by about 8 degrees: it sits 3.2 up and 7.5
                // behind, and aims at a point 0.5 up and 12 ahead, a drop of 2.7 over 19.5.
                cam.transform().SetPosition(slot.position - ahead * 7.5f + Vector3(0.0f, 3.2f, 0.0f));
                cam.transform().LookAt(slot.position + ahead * 12.0f + Vector3(0.0f, 0.5f, 0.0f));
            }
            camera_ = cam.AddComponent<Camera>();
        });
        ASSERT_TRUE(world_.Load(shot.layout));
        // The buggy settles on its wheels.
        world_.RunFor(0.5f);
    }

    // Draws one frame and reads it back without advancing the world, so two calls in a row show
    // the same moment. A screenshot that can't be written is a non-fatal failure; the pixels are
    // still returned.
    Picture Render(const std::string& file = "") {
        renderer_->Render();
        renderer_->Finish();
        Picture p;
        p.rgba = renderer_->ReadPixels(p.width, p.height);
        if (!file.empty()) {
            EXPECT_TRUE(renderer_->Screenshot(ArtefactPath(file)));
        }
        return p;
    }

    // Where a world point shows, in picture pixels from the top-left corner.
    Vector2 PixelOf(const Vector3& world) const {
        const Vector3 s = camera_->WorldToScreenPoint(world);
        // Screen points count y upwards from the bottom while picture rows count down from the
        // top, hence the flip: 180 on a screen 720 high becomes row 540. The division scales for a
        // Screen size that differs from the picture's.
        return Vector2(s.x / float(Screen::width()) * float(kWidth), float(kHeight) - s.y / float(Screen::height()) * float(kHeight));
    }

    // Members are destroyed in reverse order, so renderer_ is declared after the window it draws
    // to, and buggy_ and camera_ after the world that holds their objects.
    Window window_;
    std::unique_ptr<ViewRenderer> renderer_;
    engine::testing::World world_{0.02f};
    std::shared_ptr<const TrackGeometry> geometry_;
    Ref<GameObject> buggy_;
    Ref<Camera> camera_;
};

// A buggy without a "HeadLights" child counts as having its lamps off.
bool HeadLightsOn(const GameObject& buggy) {
    const Transform* lamps = buggy.transform().Find("HeadLights");
    return lamps && lamps->gameObject().activeSelf();
}

// A class of its own, because GoogleTest does not let TEST_F and TEST_P share one suite, and the
// lamp test below uses the plain fixture.
class TrackPictures : public TrackPictureTest, public ::testing::WithParamInterface<Shot> {};

// Every look: sky at the top, ground below that is not the sky's colour, many colours rather
// than a few flat fills, within the frame's triangle budget; the player's head lamps follow the
// time of day.
TEST_P(TrackPictures, DrawSkyGroundAndRoad) {
    const Shot& shot = GetParam();
    Build(shot);
    ASSERT_FALSE(HasFatalFailure());
    const Picture p = Render(shot.file);
    ASSERT_EQ(p.width, kWidth);
    const Color sky = p.Mean(0, 0, kWidth, 40);
    const Color ground = p.Mean(0, kHeight - 120, kWidth, kHeight);
    // The limit is on the sum of three channels, so an average gap of just over 0.04 a channel is
    // enough.
    EXPECT_GT(Difference(sky, ground), 0.12f) << "sky and ground look the same";
    EXPECT_GT(p.DistinctColours(), 80u);
    EXPECT_LT(DistanceToSky(sky), 0.3f) << "the top of the picture is not sky";
    const FrameStats& stats = renderer_->stats();
    EXPECT_GT(stats.meshes, 20);
    EXPECT_LT(stats.triangles, 150000) << "over the frame's triangle budget";
    ASSERT_TRUE(buggy_);
    EXPECT_EQ(HeadLightsOn(*buggy_), !shot.day);
    // By day the bottom 120 rows must be bright; at night it is the top 40 rows that must be dark,
    // since lamps may light the ground.
    if (shot.day) {
        EXPECT_GT(Brightness(ground), 0.25f);
    } else {
        EXPECT_LT(Brightness(sky), 0.2f);
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, TrackPictures,
                         ::testing::Values(Shot{"forest_1", true, content::kForestEnvironment, "forest_1_day.png"},
                                           Shot{"desert_3", false, content::kDesertEnvironment, "desert_3_night.png"},
                                           Shot{"forest_1", false, content::kForestEnvironment, "forest_1_night.png"},
                                           Shot{"desert_3", true, content::kDesertEnvironment, "desert_3_day.png"},
                                           Shot{"forest_1", true, content::kForestEnvironment, "forest_1_overview.png", true}),
                         [](const ::testing::TestParamInfo<Shot>& info) {
                             // GoogleTest wants unique test names made of letters and digits, so
                             // "forest_1_day.png" becomes "forestX1Xday". Two shots with the same
                             // file name would clash.
                             std::string name = info.param.file;
                             name = name.substr(0, name.find('.'));
                             std::replace(name.begin(), name.end(), '_', 'X');
                             return name;
                         });

// At night the road ahead of the buggy is visibly lit by its head lamps, not only by the moon.
TEST_F(TrackPictureTest, HeadLampsLightTheRoadAheadAtNight) {
    Build({"desert_3", false, content::kDesertEnvironment, ""});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(buggy_ && HeadLightsOn(*buggy_));
    const Transform& body = buggy_->transform();
    const Vector2 spot = PixelOf(body.position() + body.forward() * 9.0f);
    // These margins leave room for the patch measured below, 40 pixels to each side and 15 up and
    // down, so Mean has nothing to clamp.
    ASSERT_GT(spot.x, 40.0f);
    ASSERT_LT(spot.x, float(kWidth - 40));
    ASSERT_GT(spot.y, 20.0f);
    ASSERT_LT(spot.y, float(kHeight - 20));
    const auto around = [&](const Picture& p) {
        return Brightness(p.Mean(int(spot.x) - 40, int(spot.y) - 15, int(spot.x) + 40, int(spot.y) + 15));
    };
    const float lit = around(Render());
    // The lamps are the one thing changed between the two pictures: the world does not run in
    // between, so buggy, camera and moonlight stay as they were.
    body.Find("HeadLights")->gameObject().SetActive(false);
    const float dark = around(Render());
    // With the lamps off at 0.10, the lit patch must exceed 0.10 * 1.3 + 0.02 = 0.15. The fixed
    // part still demands a visible gain when the dark patch is near black.
    EXPECT_GT(lit, dark * 1.3f + 0.02f) << "lamps on " << lit << ", off " << dark;
}

}  // namespace
