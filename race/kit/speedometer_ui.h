#pragma once
// The kit's dial gauge as a component: loads its template, places itself on the screen and draws
// with the immediate-mode interface. Connectors feed it from a kit car's engine; the gauge test
// sweeps it.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/gui.h"
#include "race/kit/speedometer_gauge.h"
#include "race/kit_car_interfaces.h"

namespace Velomark::UI {

// The gauge's pictures by resource path. The kit's own ("kit/gauge_dial", "kit/gauge_needle",
// "kit/gauge_cap") are painted here; any other path is none.
std::shared_ptr<const engine::Texture> GaugeTexture(const std::string& path);

class SpeedometerUI : public engine::Behaviour {
public:
    bool LoadSettingsFromFile = true;
    // The template's resource name; empty means the gauge keeps its own settings.
    std::string ConfigurationAsset;
    int Depth = 0;
    SpeedometerSettings Settings;
    float Speed = 0;
    float RPM = 0;
    std::string Gear = "0";

    void Start() override;
    void OnGUI() override;
    // Reloads the template and places the gauge again.
    void LoadUITeemplate();
    void RefreshScreenPosition();
    engine::Vector2 Corner() const { return corner_; }

private:
    void DrawNeedle(const std::shared_ptr<const engine::Texture>& needle, engine::Vector2 pivot, float angle,
                    float centreDistance, engine::Vector2 size);
    void ResolveTextures();
    engine::Vector2 corner_;
    std::shared_ptr<const engine::Texture> dial_, speedoNeedle_, speedoCap_, rpmNeedle_, rpmCap_;
    bool hasSkin_ = false;
};

// Feeds every gauge of its object from the kit engine of `Car`: the object's own, else the
// player's car.
class SpeedometerUIVehicleConnector : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Car;
    void Update() override;
};

// The gauge test screen's sweep: speed 0..240 at 40 a second, rpm 0..8000 at 2000 a second,
// each turning back at its ends; the gear text follows the speed in bands of 50.
struct SpeedometerSweep {
    float maxSpeed = 240, maxRPM = 8000;
    float speed = 0, rpm = 0;
    bool speedRising = true, rpmRising = true;
    std::string gear = "1";
    void Step(float dt);
};

class SpeedometerUITest : public engine::Behaviour {
public:
    SpeedometerSweep Sweep;
    void Update() override;
};

}  // namespace Velomark::UI
