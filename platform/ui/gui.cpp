/*
 * Records immediate-mode GUI calls as draw commands rather than painting them. The static GUI
 * functions act on the current runtime's GuiSystem: setters change its state, and draw calls pass
 * through Add, which stamps that state on the command. Calls belong between BeginGUI, which resets
 * the state, and EndGUI, which sorts the commands and publishes them for LastFrame.
 */
#include "platform/ui/gui.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/input/input.h"

namespace engine {
namespace {
GuiSystem& System() { return Runtime::Current().GetOrAddSystem<GuiSystem>(); }

const GuiSkin& BuiltInSkin() {
    static const GuiSkin skin;
    return skin;
}

const GuiSkin& CurrentSkin() {
    const auto& s = System().skin;
    return s ? *s : BuiltInSkin();
}

void AddStyled(GuiDrawCommand::Kind kind, const Rect& rect, std::string text, const GuiStyle& style) {
    GuiDrawCommand c;
    c.kind = kind;
    c.rect = rect;
    c.text = std::move(text);
    // Copied, so the command keeps its look after BeginGUI lets go of the skin.
    c.style = style;
    System().Add(std::move(c));
}
// Whether the left button was let go this frame over the rect (group coordinates).
bool Released(const Rect& rect) {
    if (!Input::GetMouseButtonUp(0)) return false;
    const Vector2 offset = System().matrix.offset;
    const Vector3 m = Input::mousePosition();
    const float x = m.x - offset.x;
    // The mouse's y runs up from the bottom while GUI rects run down from the top. On a screen 600
    // high with a group offset of 20, a mouse y of 550 becomes 600 - 550 - 20 = 30.
    const float y = static_cast<float>(Screen::height()) - m.y - offset.y;
    // The right and bottom edges are left out, so buttons that touch do not both report the same
    // release.
    return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
}
}  // namespace

const GuiStyle& GuiSkin::Find(const std::string& name) const {
    auto it = custom.find(name);
    return it == custom.end() ? box : it->second;
}

void GuiSystem::BeginGUI() {
    // last_ is left alone, so LastFrame keeps showing the finished frame while a new one is
    // recorded.
    current_.clear();
    color = Color::white();
    depth = 0;
    skin.reset();
    matrix = GuiMatrix{};
    groups.clear();
}

void GuiSystem::EndGUI() {
    if (!groups.empty()) {
        Log::Warning("GUI: " + std::to_string(groups.size()) + " group(s) left open at the end of the frame");
        groups.clear();
    }
    // Stable, so among commands of equal depth the later call is painted over the earlier one.
    std::stable_sort(current_.begin(), current_.end(),
                     [](const GuiDrawCommand& a, const GuiDrawCommand& b) { return a.depth > b.depth; });
    last_.swap(current_);
}

void GuiSystem::Add(GuiDrawCommand c) {
    c.color = color;
    c.depth = depth;
    c.rect.x += matrix.offset.x;
    c.rect.y += matrix.offset.y;
    c.rotation = matrix.rotation;
    c.pivot = matrix.pivot;
    current_.push_back(std::move(c));
}

Color GUI::color() { return System().color; }
void GUI::SetColor(const Color& c) { System().color = c; }
int GUI::depth() { return System().depth; }
void GUI::SetDepth(int d) { System().depth = d; }
void GUI::SetSkin(std::shared_ptr<const GuiSkin> skin) { System().skin = std::move(skin); }
std::shared_ptr<const GuiSkin> GUI::skin() { return System().skin; }
GuiMatrix GUI::matrix() { return System().matrix; }
void GUI::SetMatrix(const GuiMatrix& m) { System().matrix = m; }

void GUI::RotateAroundPivot(float degrees, Vector2 pivot) {
    // The pivot is stored with the group offset added, so a group opened later does not move it:
    // offset (50, 20) and pivot (10, 10) give (60, 30).
    GuiMatrix& m = System().matrix;
    // One rotation is kept; a second one about a different pivot is folded in as the sum, which
    // is exact when the pivots agree (the only use the drawing code makes of it).
    if (m.rotation == 0.0f) m.pivot = Vector2(pivot.x + m.offset.x, pivot.y + m.offset.y);
    m.rotation += degrees;
}

void GUI::BeginGroup(const Rect& rect) {
    GuiSystem& s = System();
    s.groups.push_back(s.matrix.offset);
    s.matrix.offset = Vector2(s.matrix.offset.x + rect.x, s.matrix.offset.y + rect.y);
}

void GUI::EndGroup() {
    GuiSystem& s = System();
    if (s.groups.empty()) {
        Log::Warning("GUI: EndGroup without a matching BeginGroup");
        return;
    }
    // Put back rather than subtracted, so an offset set through SetMatrix inside the group does
    // not outlast it; the rotation is left as it is.
    s.matrix.offset = s.groups.back();
    s.groups.pop_back();
}

void GUI::DrawTexture(const Rect& rect, const std::shared_ptr<const Texture>& texture) {
    if (!texture) return;
    GuiDrawCommand c;
    c.kind = GuiDrawCommand::Kind::Texture;
    c.rect = rect;
    c.texture = texture;
    System().Add(std::move(c));
}

void GUI::Label(const Rect& rect, std::string text) {
    AddStyled(GuiDrawCommand::Kind::Label, rect, std::move(text), CurrentSkin().label);
}
void GUI::Label(const Rect& rect, std::string text, const std::string& style) {
    AddStyled(GuiDrawCommand::Kind::Label, rect, std::move(text), CurrentSkin().Find(style));
}
void GUI::Box(const Rect& rect, std::string text) {
    AddStyled(GuiDrawCommand::Kind::Box, rect, std::move(text), CurrentSkin().box);
}
void GUI::Box(const Rect& rect, std::string text, const std::string& style) {
    AddStyled(GuiDrawCommand::Kind::Box, rect, std::move(text), CurrentSkin().Find(style));
}

bool GUI::Button(const Rect& rect, std::string text) {
    Box(rect, std::move(text));
    return Released(rect);
}
bool GUI::Button(const Rect& rect, std::string text, const std::string& style) {
    Box(rect, std::move(text), style);
    return Released(rect);
}
bool GUI::Button(const Rect& rect, const std::shared_ptr<const Texture>& picture) {
    if (picture) {
        DrawTexture(rect, picture);
    } else {
        // A missing picture still leaves a box to see and click.
        Box(rect, "");
    }
    return Released(rect);
}

// The contents change at the next EndGUI, so a caller that wants to keep a frame must copy it.
const std::vector<GuiDrawCommand>& GUI::LastFrame() { return System().last(); }

}  // namespace engine
