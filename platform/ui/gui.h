#pragma once
// The immediate-mode interface that OnGUI callbacks draw with. Each frame's calls are recorded
// as draw commands; the window layer paints them, tests read them.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/math/math.h"
#include "platform/ui/texture.h"

namespace engine {

// How a box or label looks: a skin names several of these, a draw call picks one by name.
struct GuiStyle {
    Color textColor = Color::white();
    // Box fill; a texture, when set, is drawn tinted by it instead.
    Color background = Color(0.1f, 0.1f, 0.1f, 0.7f);
    std::shared_ptr<const Texture> backgroundTexture;
    float fontSize = 14.0f;
    bool centred = true;  // text centred at the top of its rect, else from its top-left
};

struct GuiSkin {
    GuiStyle box;
    GuiStyle label{Color::white(), Color(0.0f, 0.0f, 0.0f, 0.0f), nullptr, 14.0f, false};
    std::map<std::string, GuiStyle> custom;
    // The named style, or the box style for a name the skin does not hold.
    const GuiStyle& Find(const std::string& name) const;
};

// Where draw calls land: rotation (degrees clockwise on screen) about a pivot, after an offset
// (the open groups). Saved and restored by the caller around a rotated part of the drawing.
struct GuiMatrix {
    Vector2 offset;
    float rotation = 0.0f;
    Vector2 pivot;
};

struct GuiDrawCommand {
    enum class Kind { Texture, Label, Box };
    Kind kind = Kind::Texture;
    // Screen pixels, top-left origin, groups applied; before rotation.
    Rect rect;
    std::shared_ptr<const Texture> texture;
    std::string text;
    Color color = Color::white();
    // Lower depth is drawn on top, so commands are painted from the highest depth down.
    int depth = 0;
    float rotation = 0.0f;
    Vector2 pivot;  // screen pixels
    GuiStyle style;
};

class GUI {
public:
    static Color color();
    static void SetColor(const Color& c);
    static int depth();
    static void SetDepth(int d);
    // Null draws with the built-in look.
    static void SetSkin(std::shared_ptr<const GuiSkin> skin);
    static std::shared_ptr<const GuiSkin> skin();
    static GuiMatrix matrix();
    static void SetMatrix(const GuiMatrix& m);
    // Turns what is drawn next by `degrees` about `pivot` (group coordinates).
    static void RotateAroundPivot(float degrees, Vector2 pivot);
    // Coordinates inside a group are relative to its corner; groups nest.
    static void BeginGroup(const Rect& rect);
    static void EndGroup();
    static void DrawTexture(const Rect& rect, const std::shared_ptr<const Texture>& texture);
    static void Label(const Rect& rect, std::string text);
    static void Label(const Rect& rect, std::string text, const std::string& style);
    static void Box(const Rect& rect, std::string text);
    static void Box(const Rect& rect, std::string text, const std::string& style);
    // A box that reports true in the frame the left mouse button is let go over it (its rect
    // with the open groups; a rotation is not taken into account).
    static bool Button(const Rect& rect, std::string text);
    static bool Button(const Rect& rect, std::string text, const std::string& style);
    static bool Button(const Rect& rect, const std::shared_ptr<const Texture>& picture);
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
    std::shared_ptr<const GuiSkin> skin;
    GuiMatrix matrix;
    std::vector<Vector2> groups;

private:
    std::vector<GuiDrawCommand> current_;
    std::vector<GuiDrawCommand> last_;
};

}  // namespace engine
