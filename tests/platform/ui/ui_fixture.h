/*
 * Gives each test a world with one scene loaded and lets it hang a small UI tree there. The image,
 * text and button builders all go through AddElement, which creates the object, parents it and
 * lays it out from a Box before the visible component is added. Receiver stands at the other end:
 * UI calls reach it by method name and leave strings in calls, in the order they came, for the
 * test to compare.
 */
#pragma once
// A loaded empty scene with a 1280x720-reference canvas, and builders for UI elements.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/testing/world.h"
#include "platform/ui/ui.h"

namespace uitest {

using namespace engine;

// With nothing set, an element is 100 by 100 and centred on its parent. When the two anchors
// differ, size is added to the span between them, so anchors 0 and 1 with size 0 fill the parent.
struct Box {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position{0.0f, 0.0f};
    Vector2 size{100.0f, 100.0f};
};

// Each of the four fields may be off by the tolerance on its own. A NaN fails, because its
// comparison is false.
inline ::testing::AssertionResult Near(const Rect& actual, const Rect& expected, float tolerance = 1e-3f) {
    const bool ok = std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
                    std::fabs(actual.width - expected.width) <= tolerance &&
                    std::fabs(actual.height - expected.height) <= tolerance;
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.ToString() << " is not " << expected.ToString();
}

// Records what the UI calls on it by name.
class Receiver : public Behaviour {
public:
    std::vector<std::string> calls;
    void ResumeGame() { calls.push_back("ResumeGame"); }
    void TrapPress(int i) { calls.push_back("TrapPress " + std::to_string(i)); }
    void OnBrake(bool pressed) { calls.push_back(pressed ? "OnBrake true" : "OnBrake false"); }
    void SoundToggle() { calls.push_back("SoundToggle"); }
    void SetMusic(bool on) { calls.push_back(on ? "SetMusic true" : "SetMusic false"); }
    // std::to_string writes six decimals, so SetVolume(0.5f) is recorded as "SetVolume 0.500000".
    void SetVolume(float v) { calls.push_back("SetVolume " + std::to_string(v)); }
    // Throws without adding to calls, so nothing in the record shows that it ran.
    void Fail() { throw std::runtime_error("boom"); }
    static void Methods(MethodTable<Receiver>& m) {
        m.Add("ResumeGame", &Receiver::ResumeGame);
        m.Add("TrapPress", &Receiver::TrapPress);
        m.Add("OnBrake", &Receiver::OnBrake);
        m.Add("SoundToggle", &Receiver::SoundToggle);
        m.Add("SetMusic", &Receiver::SetMusic);
        m.Add("SetVolume", &Receiver::SetVolume);
        m.Add("Fail", &Receiver::Fail);
    }
};

class UiTest : public ::testing::Test {
public:
    UiTest() {
        Screen::SetSize(1280, 720);
        world.AddScene("Ui", 0, [](Scene&) {});
        world.Load("Ui");
    }
    // Screen is static and outlives the test, so a size set by a test must be put back for the
    // next one.
    ~UiTest() override { Screen::SetSize(1280, 720); }

    static GameObject& AddCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject& go = GameObject::Create(name);
        go.AddComponent<Canvas>().sortingOrder = sortingOrder;
        go.AddComponent<CanvasScaler>();  // 1280x720 reference, matched on width
        return go;
    }

    static GameObject& AddElement(GameObject& parent, const std::string& name, const Box& box = {}) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetParent(&parent.transform(), false);
        auto& rt = go.AddComponent<RectTransform>();
        rt.SetAnchors(box.anchorMin, box.anchorMax);
        rt.SetPivot(box.pivot);
        rt.SetSizeDelta(box.size);
        rt.SetAnchoredPosition(box.position);
        return go;
    }

    static Image& AddImage(GameObject& parent, const std::string& name, const Box& box = {},
                           Color color = Color::white()) {
        Image& image = AddElement(parent, name, box).AddComponent<Image>();
        image.color = color;
        return image;
    }

    static Text& AddText(GameObject& parent, const std::string& name, const std::string& text, const Box& box = {}) {
        Text& t = AddElement(parent, name, box).AddComponent<Text>();
        t.text = text;
        return t;
    }

    // An image with a button, and a stretched label under it.
    static Button& AddButton(GameObject& parent, const std::string& name, const Box& box = {},
                             const std::string& label = "") {
        GameObject& go = AddElement(parent, name, box);
        go.AddComponent<Image>();
        Button& b = go.AddComponent<Button>();
        // The label is a child object, made only for non-empty text; without it the button has no
        // Text below it.
        if (!label.empty()) AddText(go, "Label", label, Box{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
        return b;
    }

    static Receiver& AddReceiver() { return GameObject::Create("Receiver").AddComponent<Receiver>(); }

    engine::testing::World world;
};

}  // namespace uitest
