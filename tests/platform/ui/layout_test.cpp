/*
 * Lays out elements from anchors, pivots, offsets and sizes, and compares their ScreenRect with
 * hand-computed pixels. The screen size and the CanvasScaler's reference give a scale; anchors
 * pick points in the parent's rect, size adds to the distance between them, and the pivot says
 * which point of the element the position places. These rects have a bottom-left origin with y up.
 * Changes to the screen, the scaler or a Transform show up at the next ScreenRect call without a
 * separate layout step. Tests that set no screen size rely on 1280x720.
 */
#include <gtest/gtest.h>

#include "tests/platform/math/math_matchers.h"
#include "tests/platform/ui/ui_fixture.h"

using namespace engine;
using namespace uitest;

namespace {

class Layout : public UiTest {};

// One HUD laid out for the 1280x720 reference: a pause button in the top-right corner, a
// progress bar stretched along the bottom, and a centred panel.
struct Hud {
    RectTransform* pause;
    RectTransform* bar;
    RectTransform* panel;
};

Hud BuildHud(GameObject& canvas) {
    // Anchor and pivot share the top-right corner, so the offset of -20 is the margin and the left
    // edge lies 20 + 80 = 100 units from the right.
    auto& pause = UiTest::AddElement(canvas, "Pause",
                                     {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .position = {-20, -20}, .size = {80, 80}});
    // The anchors are apart in x, so a size of -40 means 40 less than the parent, 20 on each side.
    // In y they coincide, and 30 is the plain height.
    auto& bar = UiTest::AddElement(canvas, "Bar",
                                   {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0}, .position = {0, 10}, .size = {-40, 30}});
    auto& panel = UiTest::AddElement(canvas, "Panel", {.size = {400, 300}});
    return {pause.GetComponent<RectTransform>(), bar.GetComponent<RectTransform>(), panel.GetComponent<RectTransform>()};
}

TEST_F(Layout, ReferenceLayoutScalesWithTheScreen) {
    Hud hud = BuildHud(AddCanvas());
    struct Case {
        int w, h;
        float scale;
    };
    // The four sizes are 16:9 like the reference, so width and height give the same ratio:
    // 1920/1280 and 1080/720 are both 1.5.
    for (const Case c : {Case{1280, 720, 1.0f}, Case{2560, 1440, 2.0f}, Case{1920, 1080, 1.5f}, Case{640, 360, 0.5f}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Screen::SetSize(c.w, c.h);
        const float s = c.scale, W = static_cast<float>(c.w), H = static_cast<float>(c.h);
        EXPECT_TRUE(Near(hud.pause->ScreenRect(), Rect(W - 100 * s, H - 100 * s, 80 * s, 80 * s)));
        EXPECT_TRUE(Near(hud.bar->ScreenRect(), Rect(20 * s, 10 * s, W - 40 * s, 30 * s)));
        EXPECT_TRUE(Near(hud.panel->ScreenRect(), Rect(W / 2 - 200 * s, H / 2 - 150 * s, 400 * s, 300 * s)));
    }
}

TEST_F(Layout, OtherAspectsKeepAnchorsAtTheirEdges) {
    GameObject& canvas = AddCanvas();
    Hud hud = BuildHud(canvas);
    auto& scaler = *canvas.GetComponent<CanvasScaler>();
    // A wider screen: matched on width the scale is 2 and the canvas is 1280x540 units; matched
    // on height it is 1.5 and the canvas is 1706.7x720.
    Screen::SetSize(2560, 1080);
    EXPECT_FLOAT_EQ(scaler.ComputeScale(), 2.0f);
    EXPECT_TRUE(Near(hud.pause->ScreenRect(), Rect(2560 - 200, 1080 - 200, 160, 160)));
    EXPECT_TRUE(Near(hud.bar->ScreenRect(), Rect(40, 20, 2560 - 80, 60)));
    scaler.matchWidthOrHeight = 1.0f;
    EXPECT_FLOAT_EQ(scaler.ComputeScale(), 1.5f);
    EXPECT_TRUE(Near(hud.pause->ScreenRect(), Rect(2560 - 150, 1080 - 150, 120, 120)));
    EXPECT_TRUE(Near(hud.panel->ScreenRect(), Rect(1280 - 300, 540 - 225, 600, 450)));
    scaler.matchWidthOrHeight = 0.5f;  // geometric blend of 2 and 1.5
    // sqrt(2 * 1.5) is about 1.732; a plain average would be 1.75 and fail this tolerance.
    EXPECT_NEAR(scaler.ComputeScale(), std::sqrt(3.0f), 1e-5f);
}

TEST_F(Layout, AnchorsAndPivotsPlaceChildrenInTheirParent) {
    GameObject& canvas = AddCanvas();
    GameObject& parent = AddElement(canvas, "Parent", {.size = {400, 200}});  // (440, 260) to (840, 460)
    struct Case {
        const char* what;
        Box box;
        Rect expected;
    };
    // The parent's centre is (640, 360). A right-edge pivot puts the child's right side there, so
    // it starts at 540. Where anchors meet, the size is absolute; where they part, it is a
    // difference, as in 400 - 20 = 380. The quarter anchor lies at 440 + 0.25 * 400 = 540, and
    // half the width of 20 brings the left edge to 530.
    const Case cases[] = {
        {"centred", {.size = {100, 50}}, Rect(590, 335, 100, 50)},
        {"pivot on the right edge", {.pivot = {1, 0.5f}, .size = {100, 50}}, Rect(540, 335, 100, 50)},
        {"bottom-left corner", {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .position = {10, 20}, .size = {50, 30}},
         Rect(450, 280, 50, 30)},
        {"top-right corner", {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .position = {-10, -10}, .size = {50, 30}},
         Rect(780, 420, 50, 30)},
        {"stretched with margins", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-20, -20}}, Rect(450, 270, 380, 180)},
        {"stretched across the middle", {.anchorMin = {0, 0.5f}, .anchorMax = {1, 0.5f}, .pivot = {0.5f, 0}, .position = {0, 5}, .size = {0, 40}},
         Rect(440, 365, 400, 40)},
        {"anchored to a quarter", {.anchorMin = {0.25f, 0}, .anchorMax = {0.25f, 0}, .pivot = {0.5f, 0}, .size = {20, 20}},
         Rect(530, 260, 20, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& child = AddElement(parent, c.what, c.box);
        EXPECT_TRUE(Near(child.GetComponent<RectTransform>()->ScreenRect(), c.expected));
    }
}

TEST_F(Layout, ScaleGrowsAnElementAroundItsPivot) {
    GameObject& canvas = AddCanvas();
    GameObject& tile = AddElement(canvas, "Tile", {.pivot = {0.5f, 0}, .size = {200, 100}});
    GameObject& icon = AddElement(tile, "Icon", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
    tile.transform().SetLocalScale(Vector3(1.5f, 1.5f, 1.5f));
    // The bottom centre stays at the screen centre; the stretched child scales with its parent.
    const Rect grown(640 - 150, 360, 300, 150);
    EXPECT_TRUE(Near(tile.GetComponent<RectTransform>()->ScreenRect(), grown));
    EXPECT_TRUE(Near(icon.GetComponent<RectTransform>()->ScreenRect(), grown));
    tile.transform().SetLocalScale(Vector3::zero());
    EXPECT_EQ(tile.GetComponent<RectTransform>()->ScreenRect().width, 0.0f);
}

TEST_F(Layout, WorldPositionsAreScreenPixelsSoTransformMovesMoveTheUi) {
    Screen::SetSize(2560, 1440);
    GameObject& canvas = AddCanvas();
    GameObject& panel = AddElement(canvas, "Panel", {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .size = {300, 300}});
    // Anchored at the panel's centre, which is (150, 150) in canvas units; the button's anchored
    // positions count from there.
    GameObject& button = AddElement(panel, "Button", {.position = {10, 10}, .size = {50, 50}});
    GameObject& mark = AddElement(canvas, "Mark", {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .position = {-100, -100}, .size = {10, 10}});
    auto* rt = button.GetComponent<RectTransform>();

    // The pivot's world position is its screen position, whoever its parent is.
    EXPECT_TRUE(mathtest::Near(mark.transform().position(), Vector3(2560 - 200, 1440 - 200, 0)));
    // A tween moves the button onto the mark: the layout takes the move as its new position.
    button.transform().SetPosition(mark.transform().position());
    EXPECT_TRUE(Near(rt->ScreenRect(), Rect(2360 - 50, 1240 - 50, 100, 100)));
    // The pixel position is divided by the scale and measured from the panel's centre: 2360/2 -
    // 150 = 1030 and 1240/2 - 150 = 470. Wrapping the vectors in a Rect without size lets the
    // tolerant Near compare them.
    EXPECT_TRUE(Near(Rect(rt->anchoredPosition(), Vector2::zero()), Rect(1180 - 150, 620 - 150, 0, 0)));

    // Another aspect changes the canvas's height: elements keep their anchored positions, so
    // the mark stays by the top-right corner and the button beside the bottom-left panel.
    Screen::SetSize(1280, 1024);
    // Width still decides the scale, now 1, so the canvas is 1280x1024 units and the mark sits at
    // (1280 - 100, 1024 - 100).
    EXPECT_TRUE(Near(mark.GetComponent<RectTransform>()->ScreenRect(), Rect(1180 - 5, 924 - 5, 10, 10)));
    // The anchored position survived the resize: 150 + 1030 = 1180 and 150 + 470 = 620.
    EXPECT_TRUE(Near(rt->ScreenRect(), Rect(1180 - 25, 620 - 25, 50, 50)));

    // Values written to the Transform are kept exactly (game code compares them with ==).
    button.transform().SetLocalPosition(Vector3(-45, 7, 0));
    // Called for its effect, not its result: layout is brought up to date before and after the
    // resize, and neither pass may disturb the stored -45 by rounding.
    rt->ScreenRect();
    Screen::SetSize(1000, 700);
    rt->ScreenRect();
    EXPECT_EQ(button.transform().localPosition().x, -45.0f);
}

TEST_F(Layout, ReparentingKeepsTheAnchoredLayout) {
    GameObject& canvas = AddCanvas();
    GameObject& left = AddElement(canvas, "Left", {.anchorMin = {0, 0}, .anchorMax = {0, 1}, .pivot = {0, 0.5f}, .size = {200, 0}});
    GameObject& right = AddElement(canvas, "Right", {.anchorMin = {1, 0}, .anchorMax = {1, 1}, .pivot = {1, 0.5f}, .size = {200, 0}});
    GameObject& item = AddElement(left, "Item", {.anchorMin = {0.5f, 1}, .anchorMax = {0.5f, 1}, .pivot = {0.5f, 1}, .size = {100, 40}});
    // Top middle of a strip 200 wide: 100 - 50 = 50 across and 720 - 40 = 680 up.
    EXPECT_TRUE(Near(item.GetComponent<RectTransform>()->ScreenRect(), Rect(50, 680, 100, 40)));
    item.transform().SetParent(&right.transform());  // world position would stay; the layout wins
    // The same anchored values in the right strip: its middle is 1280 - 100 = 1180, less half the
    // item's width of 100.
    EXPECT_TRUE(Near(item.GetComponent<RectTransform>()->ScreenRect(), Rect(1130, 680, 100, 40)));
}

TEST_F(Layout, ObjectsWithoutRectTransformCoverTheirParent) {
    GameObject& canvas = AddCanvas();
    GameObject& panel = AddElement(canvas, "Panel", {.size = {400, 200}});
    GameObject& group = GameObject::Create("Group");
    group.transform().SetParent(&panel.transform(), false);
    Image& image = group.AddComponent<Image>();
    EXPECT_TRUE(Near(image.ScreenRect(), Rect(440, 260, 400, 200)));

    GameObject& loose = GameObject::Create("Loose");
    Rect r;
    // With no canvas above there is no rect to give: ScreenRectOf says so by returning false,
    // Image::ScreenRect by an empty Rect.
    EXPECT_FALSE(ScreenRectOf(loose, r));
    EXPECT_EQ(loose.AddComponent<Image>().ScreenRect(), Rect());
}

TEST_F(Layout, BadValuesAreRefusedWithAWarning) {
    LogCapture log;
    GameObject& canvas = AddCanvas();
    auto& scaler = *canvas.GetComponent<CanvasScaler>();
    // A zero width gives no usable ratio, so the scaler falls back to a scale of 1 and warns.
    scaler.referenceResolution = Vector2(0, 720);
    GameObject& panel = AddElement(canvas, "Panel", {.size = {100, 100}});
    auto* rt = panel.GetComponent<RectTransform>();
    EXPECT_TRUE(Near(rt->ScreenRect(), Rect(590, 310, 100, 100)));  // scale 1
    // Asks again with the same bad reference, which must not add a second warning.
    rt->ScreenRect();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "one warning per scaler, not one per layout";

    // One bad component refuses the whole vector: the finite height of 10 is not taken over
    // either, and the panel stays 100x100.
    rt->SetSizeDelta(Vector2(std::nanf(""), 10));
    rt->SetAnchoredPosition(Vector2(INFINITY, 0));
    EXPECT_TRUE(Near(rt->ScreenRect(), Rect(590, 310, 100, 100)));
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "is not a finite value"));
}

}  // namespace
