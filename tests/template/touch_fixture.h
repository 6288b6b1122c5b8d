/*
 * Builds a small touch scene and keeps pointers to its parts, so that tests can feed touches in
 * and read the results. Loading the scene runs a loader that creates the manager, parents the
 * items to it and hands them over; one frame then runs before the test body. Tests begin, move or
 * end touches through the shared input state and step the world to have them handled.
 */
#pragma once
// A loaded scene with the touch manager and its items as children, on a 1280x720 screen.
#include <gtest/gtest.h>

#include "platform/core/screen.h"
#include "platform/core/testing/world.h"
#include "platform/input/input.h"
#include "platform/ui/gui.h"
#include "template/touch/glidepad_manager.h"
#include "template/touch/touch_wheel.h"

namespace touchtest {

using namespace engine;
using engine::testing::World;
using Velomark::GlidepadManager;

class TouchFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1280, 720);
        world.AddScene("Touch", [this](Scene&) {
            GameObject& root = GameObject::Create("Glidepad");
            manager = &root.AddComponent<GlidepadManager>();
            // The layout is read while the scene loads, so a derived fixture must set it before
            // calling this SetUp; later changes go through SwitchTemplate.
            manager->ControlTemplate = layout;
            auto addButton = [&](const char* name, bool toggle) -> Velomark::TouchButton& {
                GameObject& go = GameObject::Create(name);
                go.transform().SetParent(&root.transform());
                // The texture goes on before the button, and ButtonTexture, which Centre relies
                // on, is not assigned anywhere in this setup.
                auto& tex = go.AddComponent<Velomark::ScreenTexture>();
                tex.pixelSize = Vector2(100.0f, 200.0f);
                return toggle ? go.AddComponent<Velomark::TouchToggleButton>() : go.AddComponent<Velomark::TouchButton>();
            };
            throttle = &addButton("Throttle", false);
            brake = &addButton("Brake", false);
            steerLeft = &addButton("SteerLeft", false);
            steerRight = &addButton("SteerRight", false);
            // The only toggle button, which is what makes the toggle test's cast valid.
            shiftUp = &addButton("ShiftUp", true);
            shiftDown = &addButton("ShiftDown", false);
            GameObject& w = GameObject::Create("Wheel");
            w.transform().SetParent(&root.transform());
            wheel = &w.AddComponent<Velomark::TouchWheel>();
            manager->Throttle = throttle;
            manager->Brake = brake;
            manager->SteerLeft = steerLeft;
            manager->SteerRight = steerRight;
            manager->ShiftUp = shiftUp;
            manager->ShiftDown = shiftDown;
            manager->Wheel = wheel;
        });
        ASSERT_TRUE(world.Load("Touch"));
        // Lets the manager and its items run a frame before a test asks for their places.
        world.Step();
    }

    // The centre of an item's element, in screen pixels from the bottom-left.
    static Vector2 Centre(const Velomark::TouchButton& b) {
        // A 100 x 200 element at (20, 30) has its centre at (70, 130), which can be passed to
        // BeginTouch as it is.
        const Rect r = b.ButtonTexture->PixelRect();
        return Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    }

    InputState& input() { return InputState::Current(); }

    World world;
    GlidepadManager::eControlTemplate layout = GlidepadManager::eControlTemplate::ThrottleBrakeButton_Steer;
    // These pointers stay null until the loader has run, and they belong to the scene's objects,
    // not to the fixture.
    GlidepadManager* manager = nullptr;
    Velomark::TouchButton *throttle = nullptr, *brake = nullptr, *steerLeft = nullptr, *steerRight = nullptr,
                          *shiftUp = nullptr, *shiftDown = nullptr;
    Velomark::TouchWheel* wheel = nullptr;
};

}  // namespace touchtest
