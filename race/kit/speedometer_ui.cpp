/*
 * Paints the gauge's pictures in memory, draws the gauge each time the interface is drawn, and
 * supplies it with readings. Loading settles the settings first, then looks up the textures they
 * name, then computes the screen corner; drawing uses those stored results. Speed, RPM and Gear
 * are plain public fields that drawing reads as they stand. Either the vehicle connector or the
 * test sweep writes them on its own update.
 */
#include "race/kit/speedometer_ui.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "race/json_utils.h"
#include "race/racer_register.h"

namespace Velomark::UI {
namespace {

using engine::Rect;
using engine::Texture;
using engine::Vector2;

// Overwrites one four-byte RGBA pixel without blending, rows running from y = 0. Points outside
// the picture are dropped, so callers need not clip.
void Put(Texture& t, int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (x < 0 || y < 0 || x >= t.width || y >= t.height) return;
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width) + static_cast<std::size_t>(x)) * 4;
    t.pixels[i] = r;
    t.pixels[i + 1] = g;
    t.pixels[i + 2] = b;
    t.pixels[i + 3] = a;
}

std::shared_ptr<Texture> Dial() {
    auto t = Texture::Solid("kit/gauge_dial", 128, 128);
    // Clears the picture to fully transparent, so the corners outside the round dial let the
    // screen show through.
    t->pixels.assign(128 * 128 * 4, 0);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            // 63.5 is the middle of pixels 0 to 127, which keeps the circle symmetrical.
            const float dx = static_cast<float>(x) - 63.5f, dy = static_cast<float>(y) - 63.5f;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d < 60) Put(*t, x, y, 20, 24, 32, 220);
            if (d >= 60 && d < 64) Put(*t, x, y, 200, 200, 210, 255);
        }
    }
    // A tick every 20 of the 240 scale, from -210 to 30 degrees.
    for (int i = 0; i <= 12; ++i) {
        // The ticks are part of the picture, so they match only a scale of 0 to 240 over -210 to
        // 30 degrees. A template with other angles or another maximum moves the needle but not
        // these marks.
        const float a = (-210.0f + 20.0f * static_cast<float>(i)) * std::numbers::pi_v<float> / 180.0f;
        // Half-pixel steps leave no holes in slanted ticks. The ticks are painted after the face
        // because Put replaces what is there.
        for (float r = 50; r < 58; r += 0.5f) {
            Put(*t, static_cast<int>(63.5f + std::cos(a) * r), static_cast<int>(63.5f + std::sin(a) * r), 240, 240, 240, 255);
        }
    }
    return t;
}

std::shared_ptr<Texture> Plain(const char* name, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    auto t = Texture::Solid(name, w, h);
    t->pixels.assign(static_cast<std::size_t>(w * h * 4), 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) Put(*t, x, y, r, g, b, 255);
    }
    return t;
}

}  // namespace

std::shared_ptr<const Texture> GaugeTexture(const std::string& path) {
    // All three pictures are painted on the first call, whatever the path, and then shared by
    // every gauge. An unknown path returns null, so callers must test the result before drawing.
    static const std::shared_ptr<const Texture> dial = Dial();
    static const std::shared_ptr<const Texture> needle = Plain("kit/gauge_needle", 4, 4, 230, 40, 30);
    static const std::shared_ptr<const Texture> cap = Plain("kit/gauge_cap", 8, 8, 150, 150, 160);
    if (path == "kit/gauge_dial") return dial;
    if (path == "kit/gauge_needle") return needle;
    if (path == "kit/gauge_cap") return cap;
    return nullptr;
}

void SpeedometerUI::Start() {
    if (LoadSettingsFromFile) LoadUITeemplate();
    // Repeated here because LoadUITeemplate returns early when there is no asset name or no text,
    // and the gauge must still be set up from its own settings. Textures come first, as
    // RefreshScreenPosition does nothing without a dial.
    ResolveTextures();
    RefreshScreenPosition();
}

void SpeedometerUI::LoadUITeemplate() {
    if (ConfigurationAsset.empty()) return;
    const std::string text = Helpers::JsonUtils::ReadJsonFile(ConfigurationAsset);
    if (text.empty()) return;
    // The result is not needed: unless the template is applied, Settings is unchanged and the
    // steps below resolve the same names again.
    ApplyTemplate(text, ConfigurationAsset, Settings);
    ResolveTextures();
    RefreshScreenPosition();
}

void SpeedometerUI::ResolveTextures() {
    dial_ = GaugeTexture(Settings.GaugeDialTexture);
    speedoNeedle_ = GaugeTexture(Settings.SpeedoNeedleTexture);
    speedoCap_ = GaugeTexture(Settings.SpeedoCapTexture);
    rpmNeedle_ = GaugeTexture(Settings.RpmNeedleTexture);
    rpmCap_ = GaugeTexture(Settings.RpmCapTexture);
    // Only whether a skin is named matters here. With an empty SpeedoSkin, OnGUI draws nothing at
    // all, even when the dial texture was found.
    hasSkin_ = !Settings.SpeedoSkin.empty();
}

void SpeedometerUI::RefreshScreenPosition() {
    if (!dial_) return;
    // The corner is stored, not worked out per draw, so a change of screen size, gauge size or
    // anchor takes effect only when this is called again.
    corner_ = GaugeCorner(Settings.GaugePosition, engine::Screen::width(), engine::Screen::height(), Settings.GaugeSize,
                          Settings.GaugePositionOffset);
}

void SpeedometerUI::DrawNeedle(const std::shared_ptr<const Texture>& needle, Vector2 pivot, float angle,
                               float centreDistance, Vector2 size) {
    // The needle runs out from the pivot along the turned axis, drawn as squares of its width
    // until the drawing matrix can turn a texture.
    const float a = angle * std::numbers::pi_v<float> / 180.0f;
    // Screen y grows downwards, so 0 degrees points right, -90 points straight up and larger
    // angles turn clockwise.
    const Vector2 dir(std::cos(a), std::sin(a));
    // size.x is the needle's length and size.y its thickness. The minimum of 1 also keeps the
    // loop's step above zero; with a thickness of 0 it would never end.
    const float thickness = std::max(size.y, 1.0f);
    // Squares overlap by half their width. With size (5, 10) and distance 90 the step is 5, so
    // squares are centred at 90 and 95 from the pivot.
    for (float s = centreDistance; s <= centreDistance + size.x; s += thickness * 0.5f) {
        engine::GUI::DrawTexture(Rect(pivot.x + dir.x * s - thickness / 2, pivot.y + dir.y * s - thickness / 2, thickness,
                                      thickness),
                                 needle);
    }
}

void SpeedometerUI::OnGUI() {
    if (!hasSkin_ || !dial_) return;
    const SpeedometerSettings& s = Settings;
    engine::GUI::SetDepth(Depth);
    // Later calls paint over earlier ones: the dial goes first, then the texts, then the needles,
    // each with its cap on top to hide the pivot.
    engine::GUI::DrawTexture(Rect(corner_, s.GaugeSize), dial_);
    // Text offsets count from the dial's top-left corner, whereas the needle offsets below count
    // from its centre.
    auto text = [&](Vector2 offset, std::string value) {
        engine::GUI::Label(Rect(corner_.x + offset.x, corner_.y + offset.y, 100, 20), std::move(value));
    };
    if (s.ShowGearText) text(s.GearTextOffset, Gear);
    if (s.ShowSpeedText) text(s.SpeedTextOffset, std::to_string(static_cast<int>(std::lround(Speed))));
    if (s.ShowSpeedUnitText) text(s.SpeedUnitTextOffset, s.SpeedUnitText);
    const Vector2 centre(corner_.x + s.GaugeSize.x / 2, corner_.y + s.GaugeSize.y / 2);
    const Vector2 speedPivot(centre.x + s.SpeedoNeedleOffset.x, centre.y + s.SpeedoNeedleOffset.y);
    if (speedoNeedle_) {
        DrawNeedle(speedoNeedle_, speedPivot,
                   NeedleAngle(Speed, s.SpeedoNeedleMaxValue, s.SpeedoNeedleMinValueAngle, s.SpeedoNeedleMaxValueAngle),
                   s.SpeedoNeedleCenterDistance, s.SpeedoNeedleSize);
    }
    if (speedoCap_) {
        engine::GUI::DrawTexture(Rect(speedPivot.x - s.SpeedoCapSize.x / 2, speedPivot.y - s.SpeedoCapSize.y / 2,
                                      s.SpeedoCapSize.x, s.SpeedoCapSize.y),
                                 speedoCap_);
    }
    // Switches off the rpm text, needle and cap together; the gear text above is not affected.
    if (s.EnableRPM) {
        if (s.ShowRPMText) text(s.RPMTextOffset, std::to_string(static_cast<int>(std::lround(RPM))));
        const Vector2 rpmPivot(centre.x + s.RPMNeedleOffset.x, centre.y + s.RPMNeedleOffset.y);
        if (rpmNeedle_) {
            DrawNeedle(rpmNeedle_, rpmPivot,
                       NeedleAngle(RPM, s.RPMNeedleMaxValue, s.RPMNeedleMinValueAngle, s.RPMNeedleMaxValueAngle),
                       s.RPMNeedleCenterDistance, s.RPMNeedleSize);
        }
        if (rpmCap_) {
            engine::GUI::DrawTexture(Rect(rpmPivot.x - static_cast<float>(rpmCap_->width / 2),
                                          rpmPivot.y - static_cast<float>(rpmCap_->height / 2), s.RPMCapSize.x,
                                          s.RPMCapSize.y),
                                     rpmCap_);
        }
    }
}

void SpeedometerUIVehicleConnector::Update() {
    // Repeats on each update until a player's register is found, since the car may join the grid
    // later. Once Car is set the search stops, and Car is read in preference to this object.
    if (!Car && !gameObject().GetInterface<Interfaces::IQTXEngineReadout>()) {
        // A gauge on the screen rather than on the car reads the player's car once it is on the grid.
        for (Racer_Register* reg : engine::FindObjectsOfType<Racer_Register>()) {
            if (reg->IsPlayer) Car = &reg->gameObject();
        }
    }
    const engine::GameObject& car = Car ? *Car : gameObject();
    const engine::InterfaceRef<Interfaces::IQTXEngineReadout> engineReadout =
        car.GetInterface<Interfaces::IQTXEngineReadout>();
    // Without an engine readout the gauges keep their last values.
    if (!engineReadout) return;
    for (SpeedometerUI* gauge : gameObject().GetComponents<SpeedometerUI>()) {
        gauge->Speed = engineReadout->SpeedAsKM();
        gauge->RPM = engineReadout->RPM();
        gauge->Gear = Interfaces::GearText(engineReadout->CurrentGear());
    }
}

// Overshoot at either end is cut off, not reflected: from 230 rising, a dt of 0.5 would reach 250,
// so speed stops at 240 and turns round. At the default limits speed takes 6 seconds to climb and
// rpm 4, so the two drift apart.
void SpeedometerSweep::Step(float dt) {
    speed += (speedRising ? 40.0f : -40.0f) * dt;
    if (speed >= maxSpeed) {
        speed = maxSpeed;
        speedRising = false;
    } else if (speed <= 0) {
        speed = 0;
        speedRising = true;
    }
    rpm += (rpmRising ? 2000.0f : -2000.0f) * dt;
    if (rpm >= maxRPM) {
        rpm = maxRPM;
        rpmRising = false;
    } else if (rpm <= 0) {
        rpm = 0;
        rpmRising = true;
    }
    // The bands exclude their ends, so at exactly 50 the gear stays what it was: "1" on the way
    // up, "2" on the way down.
    if (speed > 0 && speed < 50) gear = "1";
    if (speed > 50 && speed < 100) gear = "2";
    if (speed > 100 && speed < 150) gear = "3";
    if (speed > 150 && speed < 250) gear = "4";
}

void SpeedometerUITest::Update() {
    // The sweep advances even when the object has no gauge to show it.
    Sweep.Step(engine::Time::deltaTime());
    if (SpeedometerUI* gauge = GetComponent<SpeedometerUI>()) {
        gauge->Speed = Sweep.speed;
        gauge->RPM = Sweep.rpm;
        gauge->Gear = Sweep.gear;
    }
}

}  // namespace Velomark::UI
