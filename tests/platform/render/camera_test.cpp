/*
 * Checks the render model without drawing anything: camera projection and selection, camera
 * callbacks, light attenuation, the choice of sun, fog and sky colours. Each scene test creates
 * its objects in a fresh World, then compares results with values worked out by hand. Screen size
 * and RenderSettings are global, so the camera fixture restores the first and the settings tests
 * reset the second at both ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/testing/world.h"
#include "platform/render/render.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// With the default tag every camera made here is a candidate for Camera::main(), so tests that
// need a bystander pass another tag.
Camera& MakeCamera(const Vector3& position, const Vector3& euler, const std::string& tag = "MainCamera") {
    GameObject& o = GameObject::Create("camera");
    o.SetTag(tag);
    o.transform().SetPosition(position);
    o.transform().SetEulerAngles(euler);
    return o.AddComponent<Camera>();
}

// The fixed 1280 by 720 screen puts its centre at (640, 360), which the expected pixels below rely
// on. The size is set again afterwards because one test changes it.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetSize(1280, 720); }
    void TearDown() override { Screen::SetSize(1280, 720); }
    engine::testing::World world;
};

TEST_F(CameraTest, ProjectsWhatIsAheadRightAndAboveToTheMatchingSideOfTheScreen) {
    Camera& cam = MakeCamera(Vector3(10, 2, -5), Vector3(0, 90, 0));  // looking along +x
    const Vector3 ahead = Vector3(10, 2, -5) + Vector3(20, 0, 0);
    // The z of a screen point is the depth in front of the camera, here the 20 units between the
    // two points.
    ExpectNear(cam.WorldToScreenPoint(ahead), Vector3(640, 360, 20), 1e-3f, "ahead");

    // Turned to +x, the camera's right is -z and its up is +y.
    const Vector3 right = cam.WorldToScreenPoint(ahead + Vector3(0, 0, -3));
    EXPECT_GT(right.x, 640.0f);
    EXPECT_NEAR(right.y, 360.0f, 1e-3f);
    const Vector3 above = cam.WorldToScreenPoint(ahead + Vector3(0, 3, 0));
    EXPECT_GT(above.y, 360.0f);

    // The top edge of a 60° view at 20 m is 20·tan 30° above the centre line.
    const Vector3 topEdge = cam.WorldToScreenPoint(ahead + Vector3(0, 20.0f * std::tan(30.0f * Mathf::Deg2Rad), 0));
    // Screen y grows upwards, so the top edge is 720. This relies on the camera's default field of
    // view being 60 degrees, half of it above the centre line.
    EXPECT_NEAR(topEdge.y, 720.0f, 0.05f);
    // A point behind the camera is still converted and shows itself by a negative depth.
    EXPECT_NEAR(cam.WorldToScreenPoint(Vector3(10, 2, -5) + Vector3(-4, 0, 0)).z, -4.0f, 1e-3f) << "behind";
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
    struct Case {
        Vector3 position, euler;
        float fov;
        int width, height;
        Rect viewport;
    };
    const Case cases[] = {
        {Vector3::zero(), Vector3::zero(), 60.0f, 1280, 720, Rect(0, 0, 1, 1)},
        {Vector3(3, 4, 5), Vector3(20, -135, 5), 75.0f, 800, 600, Rect(0, 0, 1, 1)},
        {Vector3(-100, 30, 250), Vector3(80, 10, 0), 30.0f, 320, 180, Rect(0.5f, 0, 0.5f, 0.5f)},
    };
    // The x and y are fractions of the camera's pixel rectangle and z is a depth, so the same
    // points suit every screen size and viewport. In the third case the viewport covers pixels 160
    // to 320 across, and 0.5 becomes 240.
    const Vector3 screenPoints[] = {Vector3(0.5f, 0.5f, 1.0f), Vector3(0.1f, 0.9f, 10.0f), Vector3(0.99f, 0.02f, 300.0f)};
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        Camera& cam = MakeCamera(c.position, c.euler);
        cam.fieldOfView = c.fov;
        cam.rect = c.viewport;
        const Rect px = cam.pixelRect();
        for (const Vector3& n : screenPoints) {
            const Vector3 screen(px.x + n.x * px.width, px.y + n.y * px.height, n.z);
            const Vector3 world = cam.ScreenToWorldPoint(screen);
            // z is the distance along the camera's forward, not along the ray.
            EXPECT_NEAR(Vector3::Dot(world - c.position, cam.transform().forward()), n.z, 1e-3f * n.z);
            const std::string what = "fov " + std::to_string(c.fov) + " at " + screen.ToString();
            // The tolerance grows with depth because float error does: about 0.02 at depth 1 and
            // 0.62 at depth 300.
            ExpectNear(cam.WorldToScreenPoint(world), screen, 2e-3f * n.z + 2e-2f, what);
            // The ray through the same pixel passes through the same world point.
            const Ray ray = cam.ScreenPointToRay(screen);
            const Vector3 toWorld = world - ray.origin();
            // The cross product is zero exactly when the world point lies on the line of the ray,
            // so this checks direction without caring how far along the point is.
            EXPECT_NEAR(Vector3::Cross(ray.direction(), toWorld).magnitude(), 0.0f, 1e-3f * n.z + 1e-3f) << what;
        }
    }
}

TEST_F(CameraTest, ACustomMirroredProjectionSwapsLeftAndRightUntilReset) {
    Camera& cam = MakeCamera(Vector3::zero(), Vector3::zero());
    const Vector3 onTheRight(2, 0, 10);
    EXPECT_GT(cam.WorldToScreenPoint(onTheRight).x, 640.0f);
    cam.ResetWorldToCameraMatrix();
    cam.ResetProjectionMatrix();
    // Scaling by -1 on the right negates x in camera space before the projection applies, so a
    // point on the right lands on the left half of the screen.
    cam.SetProjectionMatrix(cam.projectionMatrix() * Matrix4x4::Scale(Vector3(-1, 1, 1)));
    EXPECT_LT(cam.WorldToScreenPoint(onTheRight).x, 640.0f);
    cam.ResetProjectionMatrix();
    EXPECT_GT(cam.WorldToScreenPoint(onTheRight).x, 640.0f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    // Created first on purpose: being the oldest camera must not make up for the missing tag.
    Camera& untagged = MakeCamera(Vector3::zero(), Vector3::zero(), "Untagged");
    Camera& first = MakeCamera(Vector3::zero(), Vector3::zero());
    Camera& second = MakeCamera(Vector3::zero(), Vector3::zero());
    EXPECT_EQ(Camera::main(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &second);
    // An inactive object rules its camera out just as disabling the component does.
    second.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    first.SetEnabled(true);
    EXPECT_EQ(Camera::main(), &first);
    Destroy(first.gameObject());
    // The step lets the destruction take effect before the checks. The second camera is still
    // inactive, so only the untagged one remains in the list.
    world.Step();
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{&untagged});
}

TEST_F(CameraTest, AllCamerasAreInDepthOrder) {
    Camera& top = MakeCamera(Vector3::zero(), Vector3::zero());
    top.depth = 5;
    Camera& base = MakeCamera(Vector3::zero(), Vector3::zero());
    base.depth = -1;
    Camera& middle = MakeCamera(Vector3::zero(), Vector3::zero());
    // The cameras were created out of order, and the middle one keeps its default depth, which has
    // to sort between -1 and 5.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&base, &middle, &top}));
}

TEST_F(CameraTest, LayerMaskAndCullDistances) {
    Camera& cam = MakeCamera(Vector3::zero(), Vector3::zero());
    cam.farClipPlane = 500;
    // Clears bit 4 alone, so every other layer from 0 to 31 is drawn. Layer 32 has no bit in the
    // mask and must be refused.
    cam.cullingMask = ~(1 << 4);
    cam.layerCullDistances[9] = 80;
    cam.layerCullDistances[10] = 900;
    EXPECT_TRUE(cam.DrawsLayer(0));
    EXPECT_FALSE(cam.DrawsLayer(4));
    EXPECT_TRUE(cam.DrawsLayer(31));
    EXPECT_FALSE(cam.DrawsLayer(32));
    // A layer with no distance of its own is drawn up to the far plane.
    EXPECT_FLOAT_EQ(cam.CullDistance(0), 500);
    EXPECT_FLOAT_EQ(cam.CullDistance(9), 80);
    EXPECT_FLOAT_EQ(cam.CullDistance(10), 500) << "never beyond the far plane";
}

// One list shared by all listeners, so that the order between them can be checked. It outlives
// each test and has to be cleared before use.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class Listener : public Behaviour, public CameraListener {
public:
    explicit Listener(std::string n = "listener", bool throws = false) : label(std::move(n)), throws_(throws) {}
    std::string label;
    void OnPreCull() override { Note("PreCull"); }
    void OnPreRender() override { Note("PreRender"); }
    void OnPostRender() override { Note("PostRender"); }

private:
    // Records the call before throwing, so a failing listener still appears in the list.
    void Note(const std::string& what) {
        Calls().push_back(label + "." + what);
        if (throws_) throw std::runtime_error("listener failed");
    }
    bool throws_;
};

TEST_F(CameraTest, ListenersOnTheCameraObjectHearItsDrawingInOrder) {
    Calls().clear();
    Camera& cam = MakeCamera(Vector3::zero(), Vector3::zero());
    cam.gameObject().AddComponent<Listener>("bad", true);
    cam.gameObject().AddComponent<Listener>("good");
    Listener& off = cam.gameObject().AddComponent<Listener>("off");
    // Two listeners must stay silent: this disabled one on the camera's object, and an enabled one
    // on an object without the camera.
    off.SetEnabled(false);
    GameObject::Create("elsewhere").AddComponent<Listener>("elsewhere");

    LogCapture log;
    cam.SendPreCull();
    cam.SendPreRender();
    cam.SendPostRender();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"bad.PreCull", "good.PreCull", "bad.PreRender", "good.PreRender",
                                                 "bad.PostRender", "good.PostRender"}));
    // The failing listener throws once in each of the three phases, which makes three errors.
    EXPECT_EQ(log.Count(LogLevel::Error), 3) << "a failing listener is logged and the others still run";
}

TEST(RenderLights, AttenuationFallsToZeroAtTheRangeAndOutsideASpotCone) {
    engine::testing::World world;
    GameObject& o = GameObject::Create("lamp");
    Light& light = o.AddComponent<Light>();
    light.range = 10;
    EXPECT_FLOAT_EQ(light.AttenuationAt(Vector3::zero()), 1.0f);
    float previous = 1.0f;
    // Only the shape of the curve is fixed here: each point is darker than the one before and
    // still lit inside the range of 10.
    for (float d : {2.0f, 5.0f, 9.0f}) {
        const float a = light.AttenuationAt(Vector3(d, 0, 0));
        EXPECT_LT(a, previous) << d;
        EXPECT_GT(a, 0.0f) << d;
        previous = a;
    }
    EXPECT_FLOAT_EQ(light.AttenuationAt(Vector3(10, 0, 0)), 0.0f);
    EXPECT_FLOAT_EQ(light.AttenuationAt(Vector3(0, 50, 0)), 0.0f);

    light.type = LightType::Spot;
    light.spotAngle = 40;  // looking along +z
    EXPECT_GT(light.AttenuationAt(Vector3(0, 0, 5)), 0.0f);
    EXPECT_FLOAT_EQ(light.AttenuationAt(Vector3(0, 0, -5)), 0.0f);
    // The point is about 7.07 away, within the range of 10, so it is the cone and not the distance
    // that makes this zero.
    EXPECT_FLOAT_EQ(light.AttenuationAt(Vector3(5, 0, 5)), 0.0f) << "45° is outside a 40° cone";

    light.type = LightType::Directional;
    // At distance 1000 with the range still 10, this shows that a directional light ignores range.
    EXPECT_FLOAT_EQ(light.AttenuationAt(Vector3(0, 1000, 0)), 1.0f);
}

TEST(RenderSettingsModel, TheSunIsTheSetLightOrElseTheFirstEnabledDirectionalOne) {
    RenderSettings::ResetForTests();
    engine::testing::World world;
    EXPECT_EQ(RenderSettings::ActiveSun(), nullptr);
    Light& lamp = GameObject::Create("lamp").AddComponent<Light>();
    Light& moon = GameObject::Create("moon").AddComponent<Light>();
    moon.type = LightType::Directional;
    Light& sun = GameObject::Create("sun").AddComponent<Light>();
    sun.type = LightType::Directional;
    // The lamp is older but not directional, so it is passed over, and the moon wins over the sun
    // by being created first.
    EXPECT_EQ(RenderSettings::ActiveSun(), &moon);
    RenderSettings::sun = &sun;
    EXPECT_EQ(RenderSettings::ActiveSun(), &sun);
    sun.SetEnabled(false);
    // A chosen sun that is disabled does not count, and the search falls back to the first enabled
    // directional light.
    EXPECT_EQ(RenderSettings::ActiveSun(), &moon);
    moon.gameObject().SetActive(false);
    EXPECT_EQ(RenderSettings::ActiveSun(), nullptr);
    EXPECT_EQ(Light::activeLights(), std::vector<Light*>{&lamp});
    // Drops the pointer to the sun light before the world that owns it is destroyed.
    RenderSettings::ResetForTests();
}

TEST(RenderSettingsModel, FogAmountByMode) {
    RenderSettings::ResetForTests();
    struct Case {
        bool on;
        FogMode mode;
        float distance, expected;
    };
    RenderSettings::fogDensity = 0.008f;
    RenderSettings::fogStartDistance = 10;
    RenderSettings::fogEndDistance = 110;
    // Linear fog runs from 10 to 110, so distance 60 gives (60 - 10) / 100 = 0.5, clamped to 0 and
    // 1 outside. For the exponential modes, density times distance is 0.008 * 100 = 0.8, and the
    // squared mode uses 0.8 * 0.8 = 0.64. The first row is beyond the end distance yet gives 0,
    // because fog is off.
    const Case cases[] = {
        {false, FogMode::Linear, 500, 0.0f},
        {true, FogMode::Linear, 5, 0.0f},
        {true, FogMode::Linear, 60, 0.5f},
        {true, FogMode::Linear, 200, 1.0f},
        {true, FogMode::Exponential, 100, 1.0f - std::exp(-0.8f)},
        {true, FogMode::ExponentialSquared, 100, 1.0f - std::exp(-0.64f)},
        {true, FogMode::ExponentialSquared, 0, 0.0f},
    };
    for (const Case& c : cases) {
        RenderSettings::fog = c.on;
        RenderSettings::fogMode = c.mode;
        EXPECT_NEAR(RenderSettings::FogAmount(c.distance), c.expected, 1e-5f) << int(c.mode) << " at " << c.distance;
    }
    RenderSettings::ResetForTests();
}

TEST(RenderSettingsModel, ASkyMaterialReplacesTheGradientColours) {
    RenderSettings::ResetForTests();
    const Color top = RenderSettings::EffectiveSkyTop();
    RenderSettings::skybox = Material::Create("lit by mistake", ShaderKind::Lit, Color::red());
    // A material of another kind is ignored, leaving the colour read before any was set.
    EXPECT_EQ(RenderSettings::EffectiveSkyTop(), top) << "only a Sky material is a sky";
    RenderSettings::skybox = Material::Create("night", ShaderKind::Sky, Color(0.02f, 0.03f, 0.1f));
    RenderSettings::skybox->gradientColor = Color(0.1f, 0.1f, 0.2f);
    EXPECT_EQ(RenderSettings::EffectiveSkyTop(), Color(0.02f, 0.03f, 0.1f));
    // The material's main colour is the top of the sky and its gradientColor is the horizon.
    EXPECT_EQ(RenderSettings::EffectiveSkyHorizon(), Color(0.1f, 0.1f, 0.2f));
    RenderSettings::ResetForTests();
}

}  // namespace
