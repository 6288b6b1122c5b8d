/*
 * Lets scripts work the UI by object path. Click and Press resolve the path, check that a pointer
 * at the object's centre would really reach it, and then feed the EventSystem as the window layer
 * would; Release ends a press by pointer id. ReadText and Type go straight to the components
 * instead. Failures are logged as warnings and reported by the return value where there is one.
 */
#include "platform/ui/ui.h"

#include "platform/ui/ui_layout.h"

namespace engine {
namespace {

// Clicks use their own pointer, so a click never ends a press held through UI::Press.
constexpr int kClickPointer = UI::kScriptPointer - 1;

std::string Quoted(std::string_view path) { return "'" + std::string(path) + "'"; }

// The active object at the path, or null after a warning that says why not.
GameObject* ActiveTarget(const char* op, std::string_view path) {
    // Checked first so the warning names the real cause, as Find returns null both without a
    // runtime and for a missing object.
    if (!Runtime::CurrentOrNull()) {
        Log::Warning(std::string(op) + ": no runtime");
        return nullptr;
    }
    GameObject* go = UI::Find(path);
    if (!go) {
        Log::Warning(std::string(op) + ": no object at " + Quoted(path));
        return nullptr;
    }
    if (!go->activeInHierarchy()) {
        Log::Warning(std::string(op) + ": " + Quoted(path) + " is not active; ignored");
        return nullptr;
    }
    return go;
}

// The point a pointer would press on the object, when it is the topmost thing there.
bool PressPoint(const char* op, std::string_view path, GameObject& target, Vector2& point) {
    Rect r;
    if (!ScreenRectOf(target, r)) {
        Log::Warning(std::string(op) + ": " + Quoted(path) + " is not under a canvas");
        return false;
    }
    point = r.center();
    // The same hit test real input uses, so a script cannot press what a user could not reach.
    const std::vector<RaycastResult> hits = EventSystem::Current().RaycastAll(point);
    GameObject* top = hits.empty() ? nullptr : hits.front().gameObject.Get();
    if (!top) {
        Log::Warning(std::string(op) + ": nothing a pointer can hit at the centre of " + Quoted(path));
        return false;
    }
    // The hit may be a descendant, such as the label on a button, because events climb to the
    // nearest handler.
    if (!top->transform().IsChildOf(target.transform())) {
        Log::Warning(std::string(op) + ": " + Quoted(path) + " is covered by '" + top->name() + "'");
        return false;
    }
    return true;
}

}  // namespace

GameObject* UI::Find(std::string_view path) {
    Runtime* rt = Runtime::CurrentOrNull();
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // A path made only of slashes is empty by now and finds nothing.
    if (!rt || path.empty()) return nullptr;
    // "Canvas/Menu/Play" splits into the root name "Canvas" and the rest "Menu/Play". Without a
    // slash the root itself is the target.
    const size_t cut = path.find('/');
    const std::string_view rootName = path.substr(0, cut);
    const std::string_view rest = cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
    // Several roots may share a name (one canvas per screen); an active match wins.
    GameObject* active = nullptr;
    GameObject* inactive = nullptr;
    rt->ForEachObject([&](GameObject& o) {
        // The callback has no way to stop the walk, so once an active match is found the remaining
        // objects are skipped here.
        if (active || o.transform().parent() || o.name() != rootName) return;
        GameObject* found = &o;
        if (!rest.empty()) {
            Transform* t = o.transform().Find(rest);
            found = t ? &t->gameObject() : nullptr;
        }
        if (!found) return;
        if (found->activeInHierarchy()) {
            active = found;
        } else if (!inactive) {
            // Only the first inactive match is kept, and it is used only if no active one turns
            // up.
            inactive = found;
        }
    });
    return active ? active : inactive;
}

bool UI::Click(std::string_view path) {
    GameObject* go = ActiveTarget("UI.Click", path);
    Vector2 point;
    if (!go || !PressPoint("UI.Click", path, *go, point)) return false;
    EventSystem& es = EventSystem::Current();
    // Both calls use the same point and run their handlers before returning, so the effects of the
    // click are visible to the caller at once. True means the click was fed in, not that a handler
    // took it.
    es.PointerDown(point, kClickPointer);
    es.PointerUp(point, kClickPointer);
    return true;
}

// The pointer stays down until Release is called with the same id.
bool UI::Press(std::string_view path, int pointerId) {
    GameObject* go = ActiveTarget("UI.Press", path);
    Vector2 point;
    if (!go || !PressPoint("UI.Press", path, *go, point)) return false;
    EventSystem::Current().PointerDown(point, pointerId);
    return true;
}

void UI::Release(std::string_view path, int pointerId) {
    if (!Runtime::CurrentOrNull()) return;
    EventSystem& es = EventSystem::Current();
    if (!es.IsPointerDown(pointerId)) {
        Log::Warning("UI.Release: pointer " + std::to_string(pointerId) + " is not pressed (" + Quoted(path) + ")");
        return;
    }
    // Released where the object is now; a pointer that moved off it still releases, but does not click.
    Vector2 point(-1.0f, -1.0f);
    Rect r;
    // If the object is gone, inactive or off any canvas, the point stays at (-1, -1), outside the
    // screen, and the press is still ended.
    if (GameObject* go = Find(path); go && go->activeInHierarchy() && ScreenRectOf(*go, r)) point = r.center();
    es.PointerUp(point, pointerId);
}

std::string UI::ReadText(std::string_view path) {
    GameObject* go = Find(path);
    if (!go) {
        Log::Warning("UI.ReadText: no object at " + Quoted(path));
        return {};
    }
    // The object's own components come first, so an input field gives its value and not the text
    // of some child.
    if (const Text* t = go->GetComponent<Text>()) return t->text;
    if (const InputField* f = go->GetComponent<InputField>()) return f->text();
    // Active children are preferred; inactive ones are searched only when no active child has a
    // text.
    const Text* below = go->GetComponentInChildren<Text>(false);
    if (!below) below = go->GetComponentInChildren<Text>(true);
    if (below) return below->text;
    Log::Warning("UI.ReadText: " + Quoted(path) + " shows no text");
    return {};
}

bool UI::Type(std::string_view path, std::string_view text) {
    GameObject* go = ActiveTarget("UI.Type", path);
    if (!go) return false;
    InputField* field = go->GetComponent<InputField>();
    if (!field || !field->isActiveAndEnabled()) {
        Log::Warning("UI.Type: " + Quoted(path) + " has no enabled input field");
        return false;
    }
    if (!field->IsInteractable()) {
        Log::Warning("UI.Type: " + Quoted(path) + " is not interactable; nothing typed");
        return false;
    }
    // No pointer or hit test is involved, so a covered field can be typed into as well. The text
    // is appended to what the field holds, and the edit ends before the call returns.
    field->ActivateInputField();
    field->AppendText(text);
    field->DeactivateInputField();
    return true;
}

}  // namespace engine
