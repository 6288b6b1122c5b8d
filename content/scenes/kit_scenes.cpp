/*
 * Builds three small scenes that show the kit's touch controls, its debug readout and its start
 * screen. The pictures are painted in memory by WheelPicture and Patch, so no image files are
 * needed for them. BuildTouchControls makes the controls as children of one Glidepad object and
 * stores pointers to them in its manager, which ties them together. RegisterKitScenes gives the
 * builders to the runtime under the names used to load the scenes.
 */
#include "content/scenes/kit_scenes.h"

#include <cmath>
#include <memory>

#include "platform/core/engine.h"
#include "template/devtools/frame_counters.h"
#include "template/samples/pause_menu.h"
#include "template/samples/start_screen.h"
#include "template/touch/glidepad_manager.h"
#include "template/touch/touch_wheel.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// A steering-wheel picture: a rim with a marker at the top, so its turn shows.
std::shared_ptr<const engine::Texture> WheelPicture() {
    auto t = std::make_shared<engine::Texture>();
    t->name = "kit_touch_wheel";
    t->width = t->height = 128;
    // Starts with every pixel fully transparent, so whatever the loop skips stays see-through.
    t->pixels.assign(static_cast<std::size_t>(t->width * t->height * 4), 0);
    for (int y = 0; y < t->height; ++y) {
        for (int x = 0; x < t->width; ++x) {
            // Columns and rows run from 0 to 127, so the centre lies at 63.5, between two pixels.
            const float dx = static_cast<float>(x) - 63.5f, dy = static_cast<float>(y) - 63.5f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const bool rim = r > 48.0f && r < 62.0f;
            const bool marker = std::fabs(dx) < 6.0f && dy < -40.0f && r < 62.0f;
            // A disc in the middle plus a horizontal spoke. The spoke reaches radius 50 and the
            // rim starts at 48, so they overlap and leave no gap.
            const bool hub = r < 14.0f || (std::fabs(dy) < 4.0f && r < 50.0f);
            if (!rim && !marker && !hub) continue;
            uint8_t* p = &t->pixels[static_cast<std::size_t>((y * t->width + x) * 4)];
            // The marker is tested first and wins where it overlaps the rim. Pixel (64, 10) has dx
            // 0.5, dy -53.5 and a radius of about 53.5, so it is both and gets the marker's red.
            p[0] = marker ? 230 : 220;
            p[1] = marker ? 60 : 220;
            p[2] = marker ? 40 : 225;
            p[3] = 255;
        }
    }
    return t;
}

// Makes a child of root with a coloured ScreenTexture and then the control itself, so the texture
// is already on the object when the control is added. The returned reference belongs to the new
// object, and the manager keeps its address.
template <class Item>
Item& AddItem(GameObject& root, const char* name, Vector2 size, Color color) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetParent(&root.transform());
    auto& tex = go.AddComponent<Velomark::ScreenTexture>();
    tex.pixelSize = size;
    tex.color = color;
    return go.AddComponent<Item>();
}

void BuildTouchControls(engine::Scene&) {
    GameObject& root = GameObject::Create("Glidepad");
    auto& manager = root.AddComponent<Velomark::GlidepadManager>();
    manager.EnableMouseEmulation = true;
    manager.ControlTemplate = Velomark::GlidepadManager::eControlTemplate::ThrottleBrakeWheel_Steer;
    manager.Throttle = &AddItem<Velomark::TouchButton>(root, "Throttle", {100, 200}, Color(0.2f, 0.8f, 0.3f, 1));
    manager.Brake = &AddItem<Velomark::TouchButton>(root, "Brake", {150, 100}, Color(0.9f, 0.3f, 0.2f, 1));
    manager.SteerLeft = &AddItem<Velomark::TouchButton>(root, "SteerLeft", {100, 200}, Color(0.3f, 0.5f, 0.9f, 1));
    manager.SteerRight = &AddItem<Velomark::TouchButton>(root, "SteerRight", {100, 200}, Color(0.3f, 0.5f, 0.9f, 1));
    manager.ShiftUp = &AddItem<Velomark::TouchButton>(root, "ShiftUp", {200, 100}, Color(0.9f, 0.8f, 0.2f, 1));
    manager.ShiftDown = &AddItem<Velomark::TouchButton>(root, "ShiftDown", {200, 100}, Color(0.9f, 0.8f, 0.2f, 1));
    GameObject& w = GameObject::Create("Wheel");
    w.transform().SetParent(&root.transform());
    auto& wheel = w.AddComponent<Velomark::TouchWheel>();
    wheel.WheelTexture = WheelPicture();
    // Starting turned by 30 degrees brings the marker away from the top, so the turn can be seen
    // before any touch.
    wheel.SetCurrentAngle(30.0f);
    manager.Wheel = &wheel;
    auto& pause = AddItem<Velomark::TouchButton>(root, "Pause", {100, 60}, Color(0.8f, 0.8f, 0.8f, 1));
    // Pause is the only control given a position here; AddItem sets none for the others.
    pause.transform().SetPosition(engine::Vector3(0.9f, 0.88f, 100.0f));
    manager.PauseButton = &pause;
    GameObject::Create("Info").AddComponent<Velomark::ShowInfo>();
    // The menu is given the Glidepad object itself, not its manager component.
    GameObject::Create("PauseMenu").AddComponent<Velomark::PauseMenu>().glidepadManager = &root;
}

// A plain picture of one colour, standing in for the demo menu's artwork.
std::shared_ptr<const engine::Texture> Patch(const char* name, uint8_t r, uint8_t g, uint8_t b) {
    auto t = std::make_shared<engine::Texture>();
    t->name = name;
    t->width = t->height = 4;
    t->pixels.clear();
    // Sixteen is width times height, giving 64 bytes; a change of size above must change this
    // count too.
    for (int i = 0; i < 16; ++i) t->pixels.insert(t->pixels.end(), {r, g, b, 255});
    return t;
}

void BuildStartScreen(engine::Scene&) {
    auto& s = GameObject::Create("StartScreen").AddComponent<Velomark::StartScreen>();
    s.QTXLogo = Patch("kit_logo", 240, 240, 240);
    s.SprintRace = Patch("kit_sprint", 220, 70, 50);
    s.CircuitRace = Patch("kit_circuit", 60, 160, 220);
    s.TimeTrialRace = Patch("kit_time_trial", 240, 200, 40);
    s.KnockOutRace = Patch("kit_knockout", 150, 70, 200);
    s.SpeedTrapRace = Patch("kit_speed_trap", 60, 200, 90);
    s.LoadingScreen = Patch("kit_loading", 20, 20, 30);
}

void BuildDebugInfo(engine::Scene&) { GameObject::Create("Info").AddComponent<Velomark::ShowInfo>(); }

}  // namespace

void RegisterKitScenes(engine::Runtime& runtime) {
    runtime.RegisterScene("KitTouchControls", BuildTouchControls);
    runtime.RegisterScene("KitDebugInfo", BuildDebugInfo);
    runtime.RegisterScene("KitStartScreen", BuildStartScreen);
}

}  // namespace content
