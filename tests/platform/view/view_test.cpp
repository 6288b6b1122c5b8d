/*
 * Draws small 3D scenes into an offscreen window and judges the result by the colours in the saved
 * pictures. A fixture test builds objects, steps the world, then usually calls Shoot, which
 * renders, saves the frame, swaps and reads the file back as a Picture. The checks compare mean
 * colours of blocks or count the pixels that changed between two pictures. RenderSettings and
 * Screen are shared by the whole process, so the fixture puts both back after each test. The last
 * test works without the fixture and opens windows of its own.
 */
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/testing/world.h"
#include "platform/render/render.h"
#include "platform/ui/gui.h"
#include "platform/ui/ui.h"
#include "platform/view/view_renderer.h"
#include "platform/view/window.h"

using namespace engine;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;

// An empty variable counts as unset and gives the system's temporary directory. This only puts the
// path together; it creates no directory.
std::string ArtefactPath(const std::string& name) {
    const char* dir = std::getenv("BUGGY_TEST_BINARY_DIR");
    const std::filesystem::path base = dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
    return (base / "artefacts" / "view" / name).string();
}

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;

    static Picture Load(const std::string& path) {
        Picture p;
        int channels = 0;
        // The last argument makes stb_image convert to three channels whatever the file holds, so
        // the copy below can count on 3 bytes a pixel. A null result leaves rgb empty.
        unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
        if (data) {
            p.rgb.assign(data, data + size_t(p.width) * size_t(p.height) * 3);
            stbi_image_free(data);
        }
        return p;
    }
    // Rows run from the top, with 3 bytes a pixel: at width 320, (2, 1) starts at byte (320 + 2) *
    // 3 = 966. The index is not checked, so x and y must lie inside the picture.
    Color32 At(int x, int y) const {
        const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2], 255};
    }
    // Mean colour of a block, x and y from the top-left corner.
    Color Mean(int x0, int y0, int x1, int y1) const {
        // The end column and row are left out, so (0, 0, 320, 12) covers rows 0 to 11. Sums are in
        // 0..255 and scaled to 0..1 at the end; an empty block gives a default Color instead of
        // dividing by zero.
        float r = 0, g = 0, b = 0;
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Color32 c = At(x, y);
                r += c.r;
                g += c.g;
                b += c.b;
                ++n;
            }
        return n ? Color(r / float(n) / 255.0f, g / float(n) / 255.0f, b / float(n) / 255.0f) : Color();
    }
};

// Sums the three channel distances, so the result runs from 0 to 3 for colours in 0..1. Alpha
// plays no part.
float Difference(const Color& a, const Color& b) {
    return Mathf::Abs(a.r - b.r) + Mathf::Abs(a.g - b.g) + Mathf::Abs(a.b - b.b);
}

// Pixels of a block whose colour differs between two pictures of the same size.
int ChangedPixels(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
    int changed = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Color32 p = a.At(x, y), q = b.At(x, y);
            // The threshold is on the sum of the three channels: 8 off in each makes 24 and still
            // counts as unchanged, 9 off in each counts as changed. The bytes are promoted to int
            // before subtracting, so a darker pixel does not wrap round.
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24) ++changed;
        }
    return changed;
}

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this when its video system starts, so it must be set before the window opens.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        RenderSettings::ResetForTests();
        WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.vsync = false;
        // A fatal failure here skips the test body, but TearDown still runs. It then meets an
        // empty renderer pointer, on which reset does nothing.
        ASSERT_TRUE(window.Open(options)) << window.error();
        renderer = std::make_unique<ViewRenderer>(window);
        ASSERT_TRUE(renderer->ok());
    }
    void TearDown() override {
        // The renderer was built on the window, so it goes first, while the window is still open.
        renderer.reset();
        window.Close();
        RenderSettings::ResetForTests();
        // Opening or resizing the window also changes the static Screen size.
        Screen::SetSize(1280, 720);
    }

    // A camera above and behind the origin, looking a little down at it: sky in the top rows,
    // ground in the bottom rows, and whatever stands at the origin in the middle.
    Camera& BuildScene(bool withBox = true) {
        GameObject& cam = GameObject::Create("camera");
        cam.SetTag("MainCamera");
        // The camera drops 1.7 over a distance of 7, about 14 degrees, which lifts the horizon
        // above the middle row of the picture.
        cam.transform().SetPosition(Vector3(0, 2.5f, -7));
        cam.transform().LookAt(Vector3(0, 0.8f, 0));
        Camera& camera = cam.AddComponent<Camera>();

        Light& sun = GameObject::Create("sun").AddComponent<Light>();
        sun.type = LightType::Directional;
        sun.transform().SetEulerAngles(Vector3(50, 30, 0));
        RenderSettings::sun = &sun;

        GameObject& ground = GameObject::Create("ground");
        ground.AddComponent<MeshFilter>().mesh = shapes::Share(shapes::Plane(200, 200));
        ground.AddComponent<MeshRenderer>().SetSharedMaterial(
            Material::Create("sand", ShaderKind::Lit, Color(0.76f, 0.66f, 0.46f)));
        if (withBox) {
            GameObject& box = GameObject::Create("box");
            // A box 2 high centred at height 1 stands exactly on the ground plane. The turn of 35
            // degrees shows the camera two of its sides, which the shading check needs.
            box.transform().SetPosition(Vector3(0, 1, 0));
            box.transform().SetEulerAngles(Vector3(0, 35, 0));
            box.AddComponent<MeshFilter>().mesh = shapes::Share(shapes::Box(Vector3(2, 2, 2)));
            box.AddComponent<MeshRenderer>().SetSharedMaterial(Material::Create("paint", ShaderKind::Lit, Color::red()));
        }
        return camera;
    }

    // Does not step the world, so a caller that adds or moves objects steps first where that
    // matters. The checks are EXPECT because gtest's fatal assertions work only in functions that
    // return void. The size check ties it to a window of kWidth by kHeight.
    Picture Shoot(const std::string& name) {
        renderer->Render();
        const std::string path = ArtefactPath(name);
        // Taken before the swap, since OpenGL does not promise what the back buffer holds
        // afterwards.
        EXPECT_TRUE(renderer->Screenshot(path)) << path;
        window.Swap();
        Picture p = Picture::Load(path);
        EXPECT_EQ(p.width, kWidth) << path;
        EXPECT_EQ(p.height, kHeight) << path;
        return p;
    }

    engine::testing::World world;
    Window window;
    std::unique_ptr<ViewRenderer> renderer;
};

TEST_F(ViewTest, DrawsSkyGroundAndALitBox) {
    BuildScene();
    world.Step();
    const Picture p = Shoot("scene.png");
    ASSERT_FALSE(p.rgb.empty());

    // The three samples are the top 12 rows, a 60 by 12 block in the bottom-left corner clear of
    // the box, and 8 by 8 pixels around the middle.
    const Color sky = p.Mean(0, 0, kWidth, 12);
    const Color ground = p.Mean(0, kHeight - 12, 60, kHeight);
    const Color centre = p.Mean(kWidth / 2 - 4, kHeight / 2 - 4, kWidth / 2 + 4, kHeight / 2 + 4);
    EXPECT_GT(sky.b, sky.r) << "a day sky is blue";
    EXPECT_GT(ground.r, ground.b) << "sand is warm";
    EXPECT_GT(Difference(sky, ground), 0.3f);
    EXPECT_GT(centre.r, 2.0f * centre.g) << "the red box is in the middle";
    EXPECT_GT(Difference(centre, ground), 0.3f);

    // Two faces of the box turned differently to the sun are lit differently.
    bool shadedApart = false;
    // Turned by 35 degrees, the box has its nearest upright edge only cos 35 - sin 35 = 0.25 units
    // off the middle. Blocks 12 to 20 pixels to either side therefore fall on different faces.
    const Color left = p.Mean(kWidth / 2 - 20, kHeight / 2, kWidth / 2 - 12, kHeight / 2 + 6);
    const Color right = p.Mean(kWidth / 2 + 12, kHeight / 2, kWidth / 2 + 20, kHeight / 2 + 6);
    shadedApart = Mathf::Abs(left.r - right.r) > 0.05f;
    EXPECT_TRUE(shadedApart) << left.ToString() << " vs " << right.ToString();

    const FrameStats& stats = renderer->stats();
    EXPECT_EQ(stats.cameras, 1);
    // The ground and the box; the sky is not counted as a mesh.
    EXPECT_EQ(stats.meshes, 2);
}

TEST_F(ViewTest, NightSkyAndFogFollowTheRenderSettings) {
    BuildScene(false);
    world.Step();
    const Picture day = Shoot("day.png");
    RenderSettings::skybox = Material::Create("night", ShaderKind::Sky, Color(0.01f, 0.01f, 0.05f));
    RenderSettings::skybox->gradientColor = Color(0.05f, 0.05f, 0.12f);
    RenderSettings::ambientLight = Color(0.05f, 0.05f, 0.1f);
    // With the sun out, what light remains comes from the dim ambient colour, the lamp and the
    // marker's own glow, so the checks below can tell them apart.
    RenderSettings::sun->intensity = 0.0f;
    // A lamp on the ground to the right, and a glowing marker on the left.
    Light& lamp = GameObject::Create("lamp").AddComponent<Light>();
    lamp.transform().SetPosition(Vector3(2.5f, 0.4f, 0));
    lamp.color = Color(1.0f, 0.9f, 0.6f);
    lamp.intensity = 2.0f;
    lamp.range = 3.0f;
    GameObject& marker = GameObject::Create("brake light");
    marker.transform().SetPosition(Vector3(-2.5f, 0.5f, 0));
    marker.AddComponent<MeshFilter>().mesh = shapes::Share(shapes::Box(Vector3(0.6f, 0.6f, 0.6f)));
    auto glow = Material::Create("glow", ShaderKind::Lit, Color(0.2f, 0.0f, 0.0f));
    glow->emissionColor = Color(1.0f, 0.1f, 0.1f);
    marker.AddComponent<MeshRenderer>().SetSharedMaterial(glow);
    world.Step();
    const Picture night = Shoot("night.png");
    // Both limits are relative to the day picture, so they hold even if the exact day colours
    // shift.
    EXPECT_LT(night.Mean(0, 0, kWidth, 12).grayscale(), day.Mean(0, 0, kWidth, 12).grayscale() * 0.3f);
    EXPECT_LT(night.Mean(0, kHeight - 12, 60, kHeight).grayscale(),
              day.Mean(0, kHeight - 12, 60, kHeight).grayscale() * 0.5f);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    auto around = [&](const Vector3& world) {
        const Vector3 s = cam->WorldToScreenPoint(world);
        // Screen points count y from the bottom and pictures from the top, hence the flip. The
        // block read is 6 by 4 pixels around the point.
        const int x = int(s.x), y = kHeight - int(s.y);
        return night.Mean(x - 3, y - 2, x + 3, y + 2);
    };
    // Both points are on the ground. The first is about 0.9 from the lamp, the second about 2.7,
    // close to the lamp's range of 3, where little of its light arrives.
    const Color lit = around(Vector3(2.5f, 0, -0.8f)), unlit = around(Vector3(0, 0, -0.8f));
    EXPECT_GT(lit.grayscale(), unlit.grayscale() + 0.2f) << "the lamp lights the ground by it";
    // The marker is 0.6 deep and centred on z = 0, so z = -0.3 is on the face towards the camera.
    const Color glowing = around(Vector3(-2.5f, 0.5f, -0.3f));
    EXPECT_GT(glowing.r, 0.8f) << "emission shows without light: " << glowing.ToString();
    lamp.gameObject().SetActive(false);
    marker.SetActive(false);

    RenderSettings::ResetForTests();
    // The reset above clears the night settings, so the sun is named again. Its intensity was set
    // on the light itself and is not changed back here.
    RenderSettings::sun = GameObject::Find("sun")->GetComponent<Light>();
    RenderSettings::fog = true;
    RenderSettings::fogColor = Color(1.0f, 0.0f, 1.0f);
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogStartDistance = 0.0f;
    // Linear fog from 0 to 40 gives a surface 10 away a quarter of the fog colour and hides one at
    // 40 or beyond completely.
    RenderSettings::fogEndDistance = 40.0f;
    const Picture fogged = Shoot("fog.png");
    // Far ground, just below the horizon, is deep in the fog; the near ground much less so.
    const int horizon = 52;
    const Color far = fogged.Mean(0, horizon + 2, kWidth, horizon + 6);
    const Color near = fogged.Mean(0, kHeight - 6, kWidth, kHeight);
    // Sand has more green than blue, while the magenta fog has no green at all, so blue well above
    // green can only come from the fog.
    EXPECT_GT(far.b, far.g + 0.3f) << far.ToString();
    EXPECT_LT(near.b, far.b) << near.ToString();
}

TEST_F(ViewTest, TextAndUiRectsArePaintedOverTheScene) {
    BuildScene();
    world.Step();
    const Picture plain = Shoot("before_text.png");
    // A canvas's image in the bottom-left corner, painted with no wiring.
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& badge = GameObject::Create("badge");
    badge.transform().SetParent(&canvas.transform(), false);
    auto& rt = badge.AddComponent<RectTransform>();
    rt.SetAnchors(Vector2(0, 0), Vector2(0, 0));
    rt.SetPivot(Vector2(0, 0));
    rt.SetSizeDelta(Vector2(30, 20));
    // The badge covers columns 4 to 33 and, counted from the top, rows 156 to 175. That keeps it
    // out of the blocks compared with the plain picture below.
    rt.SetAnchoredPosition(Vector2(4, 4));
    badge.AddComponent<Image>().color = Color::cyan();
    world.Step();
    renderer->SetUiSource([](std::vector<UiDrawList>& lists) {
        UiDrawList hud;
        hud.canvasSize = Vector2(kWidth * 2, kHeight * 2);  // laid out at twice the size: scaled down
        // At half scale the label's rect becomes 150 by 30 at (4, 4), so its text stays above row
        // 40, where the unchanged block starts.
        hud.items.push_back(UiDrawItem::Label(Rect(8, 8, 300, 60), "Lap 1/3", 40, Color::white()));
        UiDrawItem bar = UiDrawItem::Box(Rect(400, 300, 200, 40), Color::green());
        bar.fill = UiFill::Horizontal;
        bar.fillAmount = 0.5f;
        hud.items.push_back(bar);
        lists.push_back(std::move(hud));
    });
    const Picture text = Shoot("text.png");
    EXPECT_GT(ChangedPixels(plain, text, 0, 0, 80, 30), 60) << "the label changes the top-left corner";
    EXPECT_EQ(ChangedPixels(plain, text, 0, 40, 160, 140), 0) << "and nothing under it";
    // The half-filled bar covers the left half of its rect (200..300 of 200..300 scaled by 0.5).
    EXPECT_GT(text.Mean(202, 152, 248, 168).g, 0.9f);
    EXPECT_EQ(ChangedPixels(plain, text, 252, 152, 298, 168), 0) << "the unfilled half";
    EXPECT_GE(renderer->MeasureText("Lap 1/3", 40).x, 100.0f);
    const Color badgeColour = text.Mean(8, kHeight - 20, 30, kHeight - 8);
    EXPECT_GT(badgeColour.g, 0.9f) << badgeColour.ToString();
    EXPECT_GT(badgeColour.b, 0.9f) << badgeColour.ToString();
    EXPECT_LT(badgeColour.r, 0.1f) << badgeColour.ToString();
}

class GuiBox : public Behaviour {
public:
    void OnGUI() override {
        GUI::SetColor(Color::blue());
        // The texture is white, so the GUI colour alone decides what is seen. The rect covers
        // columns 260 to 309 and rows 140 to 169, counted from the top-left corner.
        GUI::DrawTexture(Rect(kWidth - 60, kHeight - 40, 50, 30), Texture::Solid("white"));
    }
};

TEST_F(ViewTest, ImmediateGuiIsPaintedOnTop) {
    BuildScene();
    world.Step();
    const Picture plain = Shoot("before_gui.png");
    GameObject::Create("overlay").AddComponent<GuiBox>();
    world.Step();
    const Picture gui = Shoot("gui.png");
    // Lies 5 pixels inside the drawn rect on every side.
    const Color block = gui.Mean(kWidth - 55, kHeight - 35, kWidth - 15, kHeight - 15);
    EXPECT_GT(block.b, 0.9f);
    EXPECT_LT(block.r, 0.1f);
    // Columns 0 to 249 must match exactly, which also shows that the GUI colour does not leak into
    // the scene.
    EXPECT_EQ(ChangedPixels(plain, gui, 0, 0, kWidth - 70, kHeight), 0);
}

TEST_F(ViewTest, LinesTrailsAndParticlesShowUp) {
    BuildScene(false);
    world.Step();
    const Picture plain = Shoot("before_effects.png");

    LineRenderer& line = GameObject::Create("line").AddComponent<LineRenderer>();
    line.SetPositions({Vector3(-3, 0.5f, 0), Vector3(-1, 0.5f, 0)});
    line.startWidth = line.endWidth = 0.3f;
    line.SetSharedMaterial(Material::Create("line", ShaderKind::Unlit, Color::magenta()));

    ParticleSystem& smoke = GameObject::Create("smoke").AddComponent<ParticleSystem>();
    smoke.transform().SetPosition(Vector3(2, 1, 0));
    // No particles come on their own, so the count checked at the end is just the 40 emitted. With
    // no speed they stay in the small cloud where they start.
    smoke.rateOverTime = 0;
    smoke.startSpeed = 0.0f;
    smoke.startSize = 0.6f;
    smoke.shapeRadius = 0.3f;
    smoke.startColor = Color(0.1f, 1.0f, 0.1f);
    smoke.Emit(40);
    world.Step();
    const Picture effects = Shoot("effects.png");

    // Where (-2, 0.5, 0) and (2, 1, 0) land on the screen, from the top-left corner.
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    // The first point is halfway along the line; the second is the centre of the particle cloud.
    const Vector3 l = cam->WorldToScreenPoint(Vector3(-2, 0.5f, 0));
    const Vector3 s = cam->WorldToScreenPoint(Vector3(2, 1, 0));
    const int lx = int(l.x), ly = kHeight - int(l.y), sx = int(s.x), sy = kHeight - int(s.y);
    const Color lineColour = effects.Mean(lx - 2, ly - 1, lx + 2, ly + 1);
    EXPECT_GT(lineColour.r, 0.8f) << lineColour.ToString();
    EXPECT_GT(lineColour.b, 0.8f) << lineColour.ToString();
    // The block holds 256 pixels and only 40 need to change, so the random placing of the
    // particles has plenty of room.
    EXPECT_GT(ChangedPixels(plain, effects, sx - 8, sy - 8, sx + 8, sy + 8), 40) << "the particles";
    EXPECT_EQ(renderer->stats().particles, 40);
    EXPECT_EQ(renderer->stats().ribbons, 1);
}

// Mirrors its camera's picture left to right, inverting which face is the front while it draws.
class Mirror : public Behaviour, public CameraListener {
public:
    void OnPreCull() override {
        Camera* cam = GetComponent<Camera>();
        // Start from fresh matrices on each frame. Without the reset, the second frame would
        // multiply the flip in again, and -1 * -1 would bring back the unmirrored picture.
        cam->ResetWorldToCameraMatrix();
        cam->ResetProjectionMatrix();
        cam->SetProjectionMatrix(cam->projectionMatrix() * Matrix4x4::Scale(Vector3(-1, 1, 1)));
    }
    // A mirrored triangle winds the other way, so normal culling would drop the faces towards the
    // camera. The flag is static and must be cleared after drawing, or later cameras would draw
    // inside out.
    void OnPreRender() override { RenderState::invertCulling = true; }
    void OnPostRender() override { RenderState::invertCulling = false; }
};

TEST_F(ViewTest, ACameraListenerCanMirrorThePicture) {
    Camera& camera = BuildScene();
    GameObject::Find("box")->transform().SetPosition(Vector3(-2.5f, 1, 0));  // left of the screen
    world.Step();
    const Picture plain = Shoot("unmirrored.png");
    camera.gameObject().AddComponent<Mirror>();
    const Picture mirrored = Shoot("mirrored.png");
    // Red minus green, averaged over rows 60 to 119 of one half. Sand adds only a little to both
    // halves, so the half with the red box stands out.
    auto redness = [](const Picture& p, int x0, int x1) {
        const Color c = p.Mean(x0, 60, x1, 120);
        return c.r - c.g;
    };
    EXPECT_GT(redness(plain, 0, kWidth / 2), redness(plain, kWidth / 2, kWidth) + 0.1f);
    EXPECT_GT(redness(mirrored, kWidth / 2, kWidth), redness(mirrored, 0, kWidth / 2) + 0.1f)
        << "the box moved to the right and its faces are still drawn";
    // The listener's last call must have put the shared flag back.
    EXPECT_FALSE(RenderState::invertCulling);
}

TEST_F(ViewTest, TheWindowFollowsResizesAndSoDoesTheScreen) {
    BuildScene();
    // Screen has to follow at once: both sizes are checked before the world steps or anything is
    // drawn.
    window.Resize(640, 360);
    EXPECT_EQ(window.width(), 640);
    EXPECT_EQ(Screen::width(), 640);
    EXPECT_EQ(Screen::height(), 360);
    world.Step();
    renderer->Render();
    const std::string path = ArtefactPath("resized.png");
    ASSERT_TRUE(renderer->Screenshot(path));
    // Loaded directly, because Shoot expects the fixture's 320 by 180. The new size keeps the 16:9
    // shape, so the box stays around the middle, now (320, 180).
    const Picture p = Picture::Load(path);
    EXPECT_EQ(p.width, 640);
    EXPECT_EQ(p.height, 360);
    EXPECT_GT(p.Mean(310, 170, 330, 190).r, 0.5f) << "the box is still in the middle";
}

TEST_F(ViewTest, AMissingFontOrCameraIsLoggedNotFatal) {
    // Must exist before the renderer is built, since the font error is logged during construction.
    LogCapture log;
    renderer = std::make_unique<ViewRenderer>(window, "/nonexistent/font.ttf");
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "/nonexistent/font.ttf"));
    EXPECT_FALSE(renderer->Screenshot(ArtefactPath("nothing.png"))) << "no frame drawn yet";
    renderer->SetUiSource([](std::vector<UiDrawList>& lists) {
        lists.push_back({Vector2(), {UiDrawItem::Label(Rect(0, 0, 100, 20), "no font", 14, Color::white())}});
    });
    renderer->Render();
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "no camera"));
    const Picture p = Shoot("no_camera.png");
    // A mean of exactly zero means that every pixel is black, so a single drawn letter would fail
    // this.
    EXPECT_EQ(p.Mean(0, 0, kWidth, kHeight).grayscale(), 0.0f) << "black, with no text";
}

TEST(WindowErrors, NoDisplayIsAClearError) {
    struct Case {
        const char* driver;  // null: not set
        bool allowOffscreen;
    };
    const char* display = std::getenv("DISPLAY");
    // Copied into a string because the pointer from getenv may no longer be valid once the
    // variable is removed.
    const std::string savedDisplay = display ? display : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // One case names a driver that needs a display, the other leaves the choice to SDL. Both must
    // fail in the same way instead of quietly drawing off screen.
    for (const Case& c : {Case{"x11", false}, Case{nullptr, false}}) {
        if (c.driver) {
            setenv("SDL_VIDEODRIVER", c.driver, 1);
        } else {
            unsetenv("SDL_VIDEODRIVER");
        }
        Window window;
        WindowOptions options;
        options.allowOffscreen = c.allowOffscreen;
        // A new capture for each case, so the second cannot pass on the message logged by the
        // first.
        LogCapture log;
        EXPECT_FALSE(window.Open(options)) << (c.driver ? c.driver : "(none)");
        // rfind from position 0 can match only at the start, so this checks that the message
        // begins with these words.
        EXPECT_EQ(window.error().rfind("no display available", 0), 0u) << window.error();
        EXPECT_FALSE(window.isOpen());
        EXPECT_TRUE(log.HasContaining(LogLevel::Error, "no display available"));
    }
    // Asked for, drawing off screen is fine.
    unsetenv("SDL_VIDEODRIVER");
    Window window;
    WindowOptions options;
    options.width = 64;
    options.height = 32;
    options.allowOffscreen = true;
    EXPECT_TRUE(window.Open(options)) << window.error();
    EXPECT_EQ(window.videoDriver(), "offscreen");
    // The checks above are all EXPECT, so a failed one does not return early and the display
    // variable is still restored for later tests.
    if (!savedDisplay.empty()) setenv("DISPLAY", savedDisplay.c_str(), 1);
}

}  // namespace
