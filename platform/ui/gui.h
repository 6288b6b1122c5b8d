#pragma once
// The immediate-mode interface that OnGUI callbacks draw with. Each frame's calls are recorded
// as draw commands; the window layer paints them, tests read them.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/math/math.h"
#include "platform/ui/texture.h"

namespace engine {

struct GuiDrawCommand {
    enum class Kind { Texture, Label, Box };
    Kind kind = Kind::Texture;
    Rect rect;
    std::shared_ptr<const Texture> texture;
    std::string text;
    Color color = Color::white();
    // Lower depth is drawn on top, so commands are painted from the highest depth down.
    int depth = 0;
};

class GUI {
public:
    static Color color();
    static void SetColor(const Color& c);
    static int depth();
    static void SetDepth(int d);
    static void DrawTexture(const Rect& rect, const std::shared_ptr<const Texture>& texture);
    static void Label(const Rect& rect, std::string text);
    static void Box(const Rect& rect, std::string text);
    // The commands of the last completed frame, in painting order.
    static const std::vector<GuiDrawCommand>& LastFrame();
};

class GuiSystem : public EngineSystem {
public:
    void BeginGUI() override;
    void EndGUI() override;
    void Add(GuiDrawCommand c);
    const std::vector<GuiDrawCommand>& last() const { return last_; }
    Color color = Color::white();
    int depth = 0;

private:
    std::vector<GuiDrawCommand> current_;
    std::vector<GuiDrawCommand> last_;
};

}  // namespace engine
