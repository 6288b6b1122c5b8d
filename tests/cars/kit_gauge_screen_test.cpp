// The gauge as a component: its template from the resource store, what it draws, the connector
// from a kit car's engine and the gauge test's sweep.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/testing/world.h"
#include "platform/ui/gui.h"
#include "race/kit/speedometer_ui.h"

namespace {

using namespace Velomark::UI;
using engine::GuiDrawCommand;

// Steps the gauge test's sweep by hand, then runs the gauge in a small world and checks the draw
// commands of the last GUI frame instead of pixels. The screen tests set the resource root first,
// load a scene holding one gauge, and step the world before they read that frame.
TEST(KitGaugeSweep, SpeedRpmAndGearTurnAtTheirEnds) {
    SpeedometerSweep s;
    struct Check {
        float at;  // seconds since the start
        float speed, rpm;
        const char* gear;
    };
    float t = 0;
    // Speed moves by 40 a second and turns at 240 and 0, revs by 2000 a second and turn at 8000
    // and 0. At 9 s that gives 240 - 3 * 40 = 120, and revs that touched 0 at 8 s and are back at
    // 2000.
    for (const Check& c : {Check{1, 40, 2000, "1"}, Check{2, 80, 4000, "2"}, Check{4, 160, 8000, "4"},
                           Check{5, 200, 6000, "4"}, Check{6, 240, 4000, "4"}, Check{7, 200, 2000, "4"},
                           Check{9, 120, 2000, "3"}, Check{12, 0, 8000, "1"}, Check{13, 40, 6000, "1"}}) {
        // The margin absorbs rounding in the summed time. One step too many would move the speed
        // by 2, far outside the tolerance.
        while (t < c.at - 1e-4f) {
            s.Step(0.05f);
            t += 0.05f;
        }
        EXPECT_NEAR(s.speed, c.speed, 0.01f) << c.at;
        EXPECT_NEAR(s.rpm, c.rpm, 0.01f) << c.at;
        EXPECT_EQ(s.gear, c.gear) << c.at;
    }
    // A boundary keeps the gear it had.
    SpeedometerSweep b;
    b.speed = 49.9f;
    // 49.9 + 40 * 0.0025 lands exactly on 50.
    b.Step(0.0025f);
    EXPECT_FLOAT_EQ(b.speed, 50.0f);
    EXPECT_EQ(b.gear, "1");
}

// The world is built with the fixture, before SetUp, but scenes load only in the test bodies, when
// the root is already set.
class KitGaugeScreen : public ::testing::Test {
protected:
    void SetUp() override { engine::Resources::SetRoot(std::filesystem::path(BUGGY_CONTENT_DIR) / "resources"); }
    engine::testing::World world{0.02f};
};

TEST_F(KitGaugeScreen, TheTemplatedGaugeDrawsItsDialNeedlesAndTexts) {
    world.AddScene("Gauge", [](engine::Scene& s) {
        auto& o = s.Create("Gauge");
        auto& g = o.AddComponent<SpeedometerUI>();
        g.ConfigurationAsset = "kit_speedometer";
        g.Speed = 120;
        g.RPM = 4000;
        g.Gear = "3";
    });
    ASSERT_TRUE(world.Load("Gauge"));
    world.Step(2);
    const auto& frame = engine::GUI::LastFrame();
    int textures = 0;
    std::vector<std::string> labels;
    for (const GuiDrawCommand& c : frame) {
        if (c.kind == GuiDrawCommand::Kind::Texture) ++textures;
        if (c.kind == GuiDrawCommand::Kind::Label) labels.push_back(c.text);
    }
    ASSERT_FALSE(frame.empty());
    // Commands come in drawing order, so the dial must be first or it would cover the needles.
    EXPECT_EQ(frame.front().texture->name, "kit/gauge_dial");
    EXPECT_GT(textures, 10) << "dial, two needles and two caps";
    EXPECT_EQ(labels, (std::vector<std::string>{"3", "120", "Km/h", "4000"}));
    // The speed needle at 120 of 240 points straight up from the pivot.
    auto* gauge = engine::FindObjectOfType<SpeedometerUI>();
    const engine::Vector2 pivot(gauge->Corner().x + 100, gauge->Corner().y + 100);
    bool above = false;
    for (const GuiDrawCommand& c : frame) {
        // Screen y grows downwards, so a needle piece above the pivot has the smaller y.
        if (c.texture && c.texture->name == "kit/gauge_needle" && c.rect.y + c.rect.height / 2 < pivot.y - 70 &&
            std::fabs(c.rect.x + c.rect.width / 2 - pivot.x) < 1.0f) {
            above = true;
        }
    }
    EXPECT_TRUE(above);
}

TEST_F(KitGaugeScreen, AMissingTemplateWarnsAndTheGaugeKeepsItsOwnSettings) {
    // Must exist before the scene loads, or a warning given during loading would be missed.
    engine::LogCapture log;
    world.AddScene("Gauge", [](engine::Scene& s) {
        auto& g = s.Create("Gauge").AddComponent<SpeedometerUI>();
        g.ConfigurationAsset = "no_such_gauge";
    });
    ASSERT_TRUE(world.Load("Gauge"));
    world.Step(2);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "no_such_gauge.txt not found in DATA folder or its not readable!"));
    auto* gauge = engine::FindObjectOfType<SpeedometerUI>();
    EXPECT_FLOAT_EQ(gauge->Settings.GaugeSize.x, 100);
    // Built-in settings name no dial or skin, so nothing is drawn.
    EXPECT_TRUE(engine::GUI::LastFrame().empty());
}

}  // namespace
