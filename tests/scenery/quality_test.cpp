// The quality chooser's thresholds, the per-layer draw distances it gives a camera, the face
// that keeps turned to the camera, dropping onto the track, and the one-shot sound object.
#include <array>

#include "platform/audio/audio.h"
#include "platform/device/quality_settings.h"
#include "platform/input/system_info.h"
#include "platform/render/camera.h"
#include "scenery/quality/camera_culling.h"
#include "scenery/quality/camera_helpers.h"
#include "scenery/quality/quality_manager.h"
#include "scenery_fixture.h"

namespace scenerytest {
namespace {

using Velomark::CameraCulling;
using Velomark::QualityManager;

// The base fixture puts back only the physics, render settings and log-once statics. These tests
// also write the device description and the quality level, so both are reset here or one test's
// device would decide the next test's set-up.
class QualityTest : public SceneryTest {
protected:
    void TearDown() override {
        SystemInfo::ResetForTests();
        QualitySettings::ResetForTests();
        SceneryTest::TearDown();
    }
};

TEST_F(QualityTest, TheDevicesProcessorAndGraphicsMemoryPickTheLowOrHighSetUp) {
    struct Case {
        int mhz, mb;
        bool high;
        std::vector<std::string> lines;  // what it logs, in order
    };
    // The rows bracket each threshold while the other value is ample: 1399 and 1401 MHz with 2048
    // MB, then 512 and 513 MB at 2000 MHz. The 800 MHz row shows that plenty of memory does not
    // make up for a slow processor.
    const Case cases[] = {
        {1399, 2048, false, {"low Quality"}},
        {1401, 2048, true, {"High Quality"}},
        {2000, 512, false, {"low Quality"}},
        {2000, 513, true, {"High Quality"}},
        {800, 4096, false, {"low Quality"}},
        // Exactly 1400 MHz applies the low set-up first, then the one the memory picks.
        {1400, 1024, true, {"low Quality", "High Quality"}},
        {1400, 256, false, {"low Quality", "low Quality"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mhz) + " MHz, " + std::to_string(c.mb) + " MB");
        DeviceInfo device;
        device.processorFrequency = c.mhz;
        device.graphicsMemorySize = c.mb;
        SystemInfo::Set(device);
        GameObject& shadow = Make("BlobShadow");
        // Starts off, so finding it on later proves that the low set-up ran. In the row with 1400
        // MHz and 1024 MB it stays on although the high set-up follows, because only the low one
        // touches it.
        shadow.SetActive(false);
        GameObject& extra = Make("Extra");
        GameObject& hd = Make("HD");
        GameObject& sd = Make("SD");
        auto& q = Make("Quality").AddComponent<QualityManager>();
        q.BlobShadow = &shadow;
        q.Objects = {&extra};
        q.HD_Items = &hd;
        q.SD_Items = &sd;
        LogCapture log;
        // The manager's fields are filled after AddComponent and the capture opens just before
        // this step, so the choice and its log lines both fall inside it.
        world.Step();
        std::vector<std::string> lines;
        for (const LogEntry& e : log.Entries()) {
            // Both messages contain "Quality" with a capital Q. Other log entries are dropped, so
            // the comparison checks just the set-ups applied and their order.
            if (e.text.find("Quality") != std::string::npos) lines.push_back(e.text);
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.high ? 1 : 0);
        EXPECT_EQ(extra.activeSelf(), c.high);
        EXPECT_EQ(hd.activeSelf(), c.high);
        EXPECT_EQ(sd.activeSelf(), !c.high);
        // The low set-up switches the blob shadow on and the high one leaves it as it was.
        EXPECT_EQ(shadow.activeSelf(), c.lines.front() == "low Quality");
        // The next row makes objects with the same names. Clearing these and stepping once keeps
        // an earlier row's manager from running beside the new one.
        for (GameObject* o : {&shadow, &extra, &hd, &sd, &q.gameObject()}) Destroy(o);
        world.Step();
    }
}

TEST_F(QualityTest, AnEntryOfObjectsThatNamesNothingIsLoggedAndSkipped) {
    DeviceInfo device;
    device.processorFrequency = 3000;
    device.graphicsMemorySize = 4096;
    SystemInfo::Set(device);
    GameObject& extra = Make("Extra");
    // Starts off and sits after the null entry, so it can only come on if the loop carries on past
    // the null.
    extra.SetActive(false);
    auto& q = Make("Quality").AddComponent<QualityManager>();
    q.Objects = {nullptr, &extra};
    LogCapture log;
    world.Step();
    EXPECT_TRUE(extra.activeSelf());
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "an entry of Objects names no object"));
    EXPECT_EQ(q.getCurrentCpuUsage(), "");
    EXPECT_EQ(q.getAvailableRAM(), "");
}

TEST_F(QualityTest, CullingGivesTheNamedLayersTheirDistancesAndEveryOtherLayerTheFarPlane) {
    const char* names[] = {"Stones", "Bushes", "Trees", "Houses", "LightHouse", "Environment", "Destructable", "BigRocks"};
    // Layers 20 to 27 take the names in array order, and the values array below uses the same
    // order, so index k means the same layer in both.
    for (int k = 0; k < 8; ++k) LayerMask::SetLayerName(20 + k, names[k]);
    GameObject& cam = Make("Camera");
    auto& camera = cam.AddComponent<engine::Camera>();
    auto& culling = cam.AddComponent<CameraCulling>();
    culling.StonesDistance = 100;
    culling.BushesDistance = 150;
    culling.TreesDistance = 400;
    culling.HousesDistance = 500;
    culling.LightHouseDistance = 0;
    culling.EnvironmentDistance = 350;
    culling.DestructableDiatance = 200;
    culling.BigRocksDistance = 600;
    // None of the eight named layers belongs to this distance, so 50 must not turn up anywhere in
    // the expected array.
    culling.RaceCarDistance = 50;
    // Applied whenever it is enabled.
    culling.SetEnabled(false);
    // The distances were set after AddComponent, so switching the component off and on makes it
    // apply them at once, with no world step.
    culling.SetEnabled(true);
    // Value-initialised to zero, which is what each layer without a distance must hold.
    std::array<float, 32> expected{};
    const float values[] = {100, 150, 400, 500, 0, 350, 200, 600};
    for (int k = 0; k < 8; ++k) expected[size_t(20 + k)] = values[k];
    EXPECT_EQ(camera.layerCullDistances, expected);
    // What the distances mean to drawing: beyond its distance a layer is not drawn.
    EXPECT_FLOAT_EQ(camera.CullDistance(20), 100.0f);
    // Layer 24 is LightHouse, whose distance is 0. A stored zero means no limit of its own, so
    // drawing falls back to the far plane, as it does for the unnamed layer 0.
    EXPECT_FLOAT_EQ(camera.CullDistance(24), camera.farClipPlane);
    EXPECT_FLOAT_EQ(camera.CullDistance(0), camera.farClipPlane);
}

TEST_F(QualityTest, AMissingLayerOrCameraIsLoggedAndSkipped) {
    LayerMask::SetLayerName(20, "Trees");
    LogCapture log;
    GameObject& cam = Make("Camera");
    auto& camera = cam.AddComponent<engine::Camera>();
    auto& culling = cam.AddComponent<CameraCulling>();
    culling.TreesDistance = 300;
    culling.StonesDistance = 80;
    culling.ApplyCulling();
    EXPECT_FLOAT_EQ(camera.layerCullDistances[20], 300.0f);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "no layer named 'Stones'; its distance is not applied"));
    float sum = 0.0f;
    for (float d : camera.layerCullDistances) sum += d;
    // Only Trees may have received a distance. If the 80 for Stones had landed on some layer, the
    // sum would be 380.
    EXPECT_FLOAT_EQ(sum, 300.0f);

    // No step follows, so the warning has to come from AddComponent itself.
    Make("NoCamera").AddComponent<CameraCulling>();
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "CameraCulling on 'NoCamera': no camera on this object"));
}

TEST_F(QualityTest, AFacingObjectKeepsItsFaceTurnedToTheCamera) {
    GameObject& cam = Make("Main", Vector3(0, 5, -10));
    cam.SetTag("MainCamera");
    cam.AddComponent<engine::Camera>();
    cam.transform().LookAt(Vector3(0, 0, 10));
    // Placed off the camera's axis on purpose. The face must oppose the camera's viewing
    // direction, not point at its position; pointing at the position would give a dot product of
    // about 0.992 here and fail the tolerance.
    GameObject& sign = Make("Sign", Vector3(2, 1, 5));
    sign.AddComponent<Velomark::CameraFacingObject>();
    world.Step();
    // Its up axis (the face of a flat plane) points back at the camera.
    EXPECT_NEAR(Vector3::Dot(sign.transform().up(), -cam.transform().forward()), 1.0f, 1e-4f);
    cam.transform().SetEulerAngles(Vector3(10, 70, 0));
    world.Step();
    EXPECT_NEAR(Vector3::Dot(sign.transform().up(), -cam.transform().forward()), 1.0f, 1e-4f);
    // The up axis alone leaves the sign free to spin about it. This pins that spin down as well.
    EXPECT_NEAR(Vector3::Dot(sign.transform().forward(), -cam.transform().up()), 1.0f, 1e-4f);
}

TEST_F(QualityTest, DroppingOntoTheTrackMovesOnlyOverTheTrack) {
    GameObject& road = Make("Road", Vector3(0, -0.5f, 0));
    road.SetTag("Track");
    // The box is 1 high and centred at y = -0.5, so its top is at y = 0 and an object's height
    // equals its distance from the ground.
    road.AddComponent<BoxCollider>().size = Vector3(10, 1, 10);
    GameObject& grass = Make("Grass", Vector3(20, -0.5f, 0));
    grass.AddComponent<BoxCollider>().size = Vector3(10, 1, 10);
    world.Step();
    auto& onRoad = Make("Cone", Vector3(0, 3, 0)).AddComponent<Velomark::DistanceFromGround>();
    auto& onGrass = Make("Rock", Vector3(20, 2.5f, 0)).AddComponent<Velomark::DistanceFromGround>();
    auto& inAir = Make("Kite", Vector3(50, 2.5f, 0)).AddComponent<Velomark::DistanceFromGround>();
    world.Step();
    EXPECT_NEAR(onRoad.GroundDistanceBefore, 3.0f, 1e-3f);
    EXPECT_NEAR(onRoad.transform().position().y, 0.0f, 1e-3f);
    EXPECT_NEAR(onRoad.GroundDistanceAfter, 0.0f, 1e-3f);
    // The untagged ground is still measured, but the object is not moved, so both distances stay
    // at 2.5.
    EXPECT_NEAR(onGrass.GroundDistanceBefore, 2.5f, 1e-3f);
    EXPECT_NEAR(onGrass.GroundDistanceAfter, 2.5f, 1e-3f);
    EXPECT_EQ(onGrass.transform().position(), Vector3(20, 2.5f, 0));
    // The grass ends at x = 25, so nothing lies under x = 50. A zero here means no ground was
    // found, not that the object touches it.
    EXPECT_EQ(inAir.GroundDistanceBefore, 0.0f);
    EXPECT_EQ(inAir.transform().position(), Vector3(50, 2.5f, 0));
}

TEST_F(QualityTest, AOneShotSoundObjectGoesOnceItsSoundHasPlayed) {
    GameObject& boom = Make("Boom");
    auto& source = boom.AddComponent<AudioSource>();
    source.clip = AudioClip::Create("boom", 0.5f);
    source.Play();
    boom.AddComponent<Velomark::DestroyAudio>();
    // The Ref tests false once the object is destroyed, whereas the plain reference must not be
    // used after that.
    Ref<GameObject> ref(&boom);
    world.RunFor(0.3f);
    EXPECT_TRUE(ref);
    // 0.7 s in all, past the 0.5 s clip; the check before it falls at 0.3 s, while the sound still
    // plays.
    world.RunFor(0.4f);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace scenerytest
