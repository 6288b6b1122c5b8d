/*
 * Records immediate-mode drawing calls as a list of commands. The static GUI calls build a command
 * and hand it to the current runtime's GuiSystem, which stamps it with the colour and depth set at
 * that moment. BeginGUI opens a frame, and LastFrame shows its commands only after EndGUI.
 */
#include "platform/ui/gui.h"

#include <algorithm>

namespace engine {
namespace {
GuiSystem& System() { return Runtime::Current().GetOrAddSystem<GuiSystem>(); }
}  // namespace

void GuiSystem::BeginGUI() {
    // Colour and depth are reset too, so settings from one frame do not leak into the next.
    current_.clear();
    color = Color::white();
    depth = 0;
}

void GuiSystem::EndGUI() {
    // The sort is stable, so at equal depth a later call is painted over an earlier one.
    std::stable_sort(current_.begin(), current_.end(),
                     [](const GuiDrawCommand& a, const GuiDrawCommand& b) { return a.depth > b.depth; });
    last_.swap(current_);
}

void GuiSystem::Add(GuiDrawCommand c) {
    // Overwrites whatever colour and depth the command came with.
    c.color = color;
    c.depth = depth;
    current_.push_back(std::move(c));
}

Color GUI::color() { return System().color; }
void GUI::SetColor(const Color& c) { System().color = c; }
int GUI::depth() { return System().depth; }
void GUI::SetDepth(int d) { System().depth = d; }

void GUI::DrawTexture(const Rect& rect, const std::shared_ptr<const Texture>& texture) {
    if (!texture) return;
    GuiDrawCommand c;
    c.kind = GuiDrawCommand::Kind::Texture;
    c.rect = rect;
    c.texture = texture;
    System().Add(std::move(c));
}

void GUI::Label(const Rect& rect, std::string text) {
    GuiDrawCommand c;
    c.kind = GuiDrawCommand::Kind::Label;
    c.rect = rect;
    c.text = std::move(text);
    System().Add(std::move(c));
}

void GUI::Box(const Rect& rect, std::string text) {
    GuiDrawCommand c;
    c.kind = GuiDrawCommand::Kind::Box;
    c.rect = rect;
    c.text = std::move(text);
    System().Add(std::move(c));
}

const std::vector<GuiDrawCommand>& GUI::LastFrame() { return System().last(); }

}  // namespace engine
