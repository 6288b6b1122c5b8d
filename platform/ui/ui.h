#pragma once
// Canvases for game screens, and the by-path operations that tests and input scripts use to drive
// them headless. Paths are names separated by '/', from a root object: "Canvas/Pause/Resume".
#include <string>
#include <string_view>

#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_event.h"

namespace engine {

class UI {
public:
    // The pointer id scripted presses use, apart from the mouse (-1) and real touches.
    static constexpr int kScriptPointer = 100;

    // The object at the path, active or not; null when there is none.
    static GameObject* Find(std::string_view path);

    // Presses the object's centre as a pointer would: down, up, and so a click. The press lands
    // on whatever is topmost there, so a covered, hidden or pass-through object is not pressed.
    // True when the press reached the object (a non-interactable button still ignores it);
    // otherwise a warning says why.
    static bool Click(std::string_view path);
    // The two halves of a click, for controls that act while held. Release goes to whatever
    // the pointer pressed, wherever the object has moved.
    static bool Press(std::string_view path, int pointerId = kScriptPointer);
    static void Release(std::string_view path, int pointerId = kScriptPointer);

    // What the object shows: its Text, else its InputField's text, else the first active Text
    // below it. Empty, with a warning, when there is none.
    static std::string ReadText(std::string_view path);

    // Focuses the input field at the path, types the text and ends the edit. False, with a
    // warning, when there is no active, interactable field there.
    static bool Type(std::string_view path, std::string_view text);
};

}  // namespace engine
