/*
 * Builds small canvases in code, gathers the paint list with CollectUiDrawItems and compares the
 * resulting items with numbers worked out by hand. Tests pick their items by text through Texts or
 * by red channel through ByRed, which is why elements in one scene get different reds. Draw rects
 * are pixels with y down, whereas positions given to the event system have y up. Screen size and
 * text measure are static state shared between tests, and the expected numbers depend on both.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/platform/ui/ui_fixture.h"

using namespace engine;
using namespace uitest;

namespace {

class Draw : public UiTest {};

// Keeps the paint order, so one comparison checks both what is drawn and when.
std::vector<std::string> Texts(const std::vector<UiDrawItem>& items) {
    std::vector<std::string> out;
    for (const UiDrawItem& i : items) out.push_back(i.text);
    return out;
}

// Images are told apart by their red channel.
const UiDrawItem* ByRed(const std::vector<UiDrawItem>& items, float red) {
    // The tolerance is needed because tinted reds are computed. The first match wins, so reds in
    // one scene must differ by more than 1e-4.
    auto it = std::find_if(items.begin(), items.end(), [&](const UiDrawItem& i) { return std::fabs(i.color.r - red) < 1e-4f; });
    // Points into the caller's vector, so it is valid only until that vector is reassigned or
    // destroyed.
    return it == items.end() ? nullptr : &*it;
}

TEST_F(Draw, CanvasesPaintBySortingOrderThenHierarchy) {
    GameObject& top = AddCanvas("Top", 5);  // made first, painted last
    AddText(top, "T", "Top");
    GameObject& base = AddCanvas("Base", 0);
    Text& a = AddText(base, "A", "A");
    AddText(a.gameObject(), "A1", "A1");
    AddText(a.gameObject(), "A2", "A2");
    AddText(base, "B", "B");
    EXPECT_EQ(Texts(CollectUiDrawItems()), (std::vector<std::string>{"A", "A1", "A2", "B", "Top"}));

    top.GetComponent<Canvas>()->sortingOrder = -1;
    a.transform().GetChild(1).SetSiblingIndex(0);
    EXPECT_EQ(Texts(CollectUiDrawItems()), (std::vector<std::string>{"Top", "A", "A2", "A1", "B"}));
}

TEST_F(Draw, GroupAlphaMultipliesDownTheHierarchy) {
    GameObject& canvas = AddCanvas();
    GameObject& outer = AddElement(canvas, "Outer");
    outer.AddComponent<CanvasGroup>().alpha = 0.5f;
    GameObject& inner = AddElement(outer, "Inner");
    inner.AddComponent<CanvasGroup>().alpha = 0.5f;
    // Own alpha times both groups: 0.8 * 0.5 * 0.5 = 0.2.
    AddImage(inner, "Nested", {}, Color(0.1f, 1, 1, 0.8f));
    GameObject& own = AddElement(outer, "Own");
    auto& ownGroup = own.AddComponent<CanvasGroup>();
    ownGroup.alpha = 0.9f;
    // Cuts the chain at this group: 0.9 stands alone instead of 0.5 * 0.9 = 0.45.
    ownGroup.ignoreParentGroups = true;
    AddImage(own, "Independent", {}, Color(0.2f, 1, 1, 1));
    GameObject& off = AddElement(outer, "Off");
    off.AddComponent<CanvasGroup>().SetEnabled(false);
    AddImage(off, "DisabledGroup", {}, Color(0.3f, 1, 1, 1));

    std::vector<UiDrawItem> items = CollectUiDrawItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_FLOAT_EQ(ByRed(items, 0.1f)->color.a, 0.2f);
    EXPECT_FLOAT_EQ(ByRed(items, 0.2f)->color.a, 0.9f);
    EXPECT_FLOAT_EQ(ByRed(items, 0.3f)->color.a, 0.5f);

    outer.GetComponent<CanvasGroup>()->alpha = 0.0f;  // a faded-out panel paints nothing...
    items = CollectUiDrawItems();
    // Nested and DisabledGroup multiply to zero and yield no item at all, not an item with zero
    // alpha.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FLOAT_EQ(items[0].color.r, 0.2f);  // ...except what ignores it
}

TEST_F(Draw, HiddenThingsPaintNothing) {
    GameObject& canvas = AddCanvas();
    AddImage(canvas, "Visible", {}, Color(0.05f, 1, 1, 1));
    struct Case {
        const char* what;
        std::function<void(Image&)> hide;
    };
    const Case cases[] = {
        {"inactive object", [](Image& i) { i.gameObject().SetActive(false); }},
        {"inactive parent", [](Image& i) { i.transform().parent()->gameObject().SetActive(false); }},
        {"disabled graphic", [](Image& i) { i.SetEnabled(false); }},
        {"disabled nested canvas", [](Image& i) { i.transform().parent()->gameObject().AddComponent<Canvas>().SetEnabled(false); }},
        {"zero size", [](Image& i) { i.GetComponent<RectTransform>()->SetSizeDelta(Vector2::zero()); }},
        {"scaled to zero", [](Image& i) { i.transform().SetLocalScale(Vector3::zero()); }},
        {"transparent colour", [](Image& i) { i.color.a = 0.0f; }},
        {"empty fill", [](Image& i) { i.type = Image::Type::Filled; i.SetFillAmount(0.0f); }},
    };
    // Reds run from 0.1 to 0.8, clear of the visible image's 0.05, so the one surviving item can
    // be identified.
    float red = 0.1f;
    for (const Case& c : cases) {
        GameObject& holder = AddElement(canvas, std::string("Holder ") + c.what);
        Image& image = AddImage(holder, c.what, {}, Color(red, 1, 1, 1));
        c.hide(image);
        red += 0.1f;
    }
    const std::vector<UiDrawItem> items = CollectUiDrawItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FLOAT_EQ(items[0].color.r, 0.05f);

    canvas.GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_TRUE(CollectUiDrawItems().empty());
}

TEST_F(Draw, ItemsCarryWhatThePainterNeeds) {
    Screen::SetSize(2560, 1440);  // twice the reference
    GameObject& canvas = AddCanvas();
    auto atlas = std::make_shared<Texture>();
    atlas->width = 256;
    atlas->height = 128;
    Image& avatar = AddImage(canvas, "Avatar",
                             {.anchorMin = {0, 1}, .anchorMax = {0, 1}, .pivot = {0, 1}, .position = {10, -20}, .size = {100, 50}},
                             Color(0.1f, 1, 1, 1));
    // Pixels become fractions of the atlas: 64/256 and 32/128 are both 0.25, for offset and size
    // alike.
    avatar.sprite = Sprite::Create(atlas, Rect(64, 32, 64, 32));
    Image& ring = AddImage(canvas, "Ring", {}, Color(0.2f, 1, 1, 1));
    ring.type = Image::Type::Filled;
    ring.fillMethod = Image::FillMethod::Radial360;
    ring.fillOrigin = 2;
    ring.SetFillAmount(0.3f);
    Image& plain = AddImage(canvas, "Plain", {}, Color(0.3f, 1, 1, 1));
    plain.SetFillAmount(0.3f);  // only filled images use it
    Text& label = AddText(canvas, "Label", "GO!", {.size = {200, 60}});
    label.fontSize = 20;
    label.alignment = TextAnchor::MiddleCenter;
    label.color = Color(0.4f, 1, 1, 1);
    // The button comes before its image here, so its target graphic was never set.
    GameObject& offObject = AddElement(canvas, "Off");
    Button& off = offObject.AddComponent<Button>();
    offObject.AddComponent<Image>().color = Color(1, 0.5f, 1, 1);
    off.interactable = false;

    const std::vector<UiDrawItem> items = CollectUiDrawItems();
    const UiDrawItem* a = ByRed(items, 0.1f);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->kind, UiDrawItem::Kind::Rect);
    // Two pixels per unit: 10 right and 20 down become (20, 40), and 100x50 becomes 200x100.
    EXPECT_TRUE(Near(a->rect, Rect(20, 40, 200, 100))) << "top-left origin, y down";
    EXPECT_EQ(a->texture.get(), atlas.get());
    EXPECT_TRUE(Near(a->uv, Rect(0.25f, 0.25f, 0.25f, 0.25f)));

    const UiDrawItem* r = ByRed(items, 0.2f);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->texture, nullptr);
    EXPECT_EQ(r->fill, UiFill::Radial360);
    EXPECT_FLOAT_EQ(r->fillAmount, 0.3f);
    EXPECT_EQ(r->fillOrigin, 2);
    EXPECT_EQ(ByRed(items, 0.3f)->fill, UiFill::None);

    const UiDrawItem* t = ByRed(items, 0.4f);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->kind, UiDrawItem::Kind::Text);
    EXPECT_EQ(t->text, "GO!");
    EXPECT_FLOAT_EQ(t->fontSize, 40.0f) << "font size in pixels";
    EXPECT_EQ(t->alignment, TextAnchor::MiddleCenter);
    EXPECT_TRUE(Near(t->rect, Rect(1280 - 200, 720 - 60, 400, 120)));

    // The disabled tint multiplies the image colour: red 1 * 0.78 = 0.78, green 0.5 * 0.78 = 0.39,
    // and alpha ends at 0.5.
    const UiDrawItem* o = ByRed(items, 0.78f);
    ASSERT_NE(o, nullptr) << "a disabled button is drawn tinted";
    EXPECT_NEAR(o->color.g, 0.39f, 1e-5f);
    EXPECT_NEAR(o->color.a, 0.5f, 1e-5f);
}

TEST_F(Draw, TurnedElementsKeepTheirRectAndReportTheTurn) {
    Image& needle = AddImage(AddCanvas(), "Needle", {.pivot = {0.5f, 0}, .size = {10, 100}});
    needle.transform().SetLocalEulerAngles(Vector3(0, 0, 90));  // counter-clockwise, y up
    const std::vector<UiDrawItem> items = CollectUiDrawItems();
    ASSERT_EQ(items.size(), 1u);
    // The sign flips because the draw list measures y downwards: 90 counter-clockwise with y up
    // reads as -90.
    EXPECT_NEAR(items[0].rotation, -90.0f, 1e-3f);
    // This is the unturned rect, 10 wide around x 640 and reaching 100 up from the pivot at y 360.
    // The turn is reported separately through rotation and pivot.
    EXPECT_TRUE(Near(items[0].rect, Rect(635, 260, 10, 100)));
    EXPECT_NEAR(items[0].pivot.x, 640.0f, 1e-3f);
    EXPECT_NEAR(items[0].pivot.y, 360.0f, 1e-3f);
    // Hit tests use the turned element's bounding box: it now points left from the centre.
    const auto hits = EventSystem::Current().RaycastAll(Vector2(560, 360));
    ASSERT_EQ(hits.size(), 1u);
    // Inside the unturned needle, which in y-up pixels spans 360 to 460, but outside the turned
    // one, which spans about 355 to 365.
    EXPECT_TRUE(EventSystem::Current().RaycastAll(Vector2(640, 420)).empty());
}

TEST_F(Draw, FillAmountIsClampedAndNaNRefused) {
    Image& bar = AddImage(AddCanvas(), "Bar");
    for (const auto& [in, out] : {std::pair{-0.5f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {1.5f, 1.0f}}) {
        bar.SetFillAmount(in);
        EXPECT_FLOAT_EQ(bar.fillAmount(), out) << in;
    }
    LogCapture log;
    bar.SetFillAmount(0.4f);
    // Ordered comparisons with NaN are false, so it has no place in the range; the setter keeps
    // the earlier 0.4 and warns.
    bar.SetFillAmount(std::nanf(""));
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.4f);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "fill amount NaN"));
}

TEST_F(Draw, BestFitShrinksTextToItsRect) {
    // A font whose glyphs are half an em wide and one em tall keeps the arithmetic visible.
    Text::SetMeasure([](std::string_view s, float size) { return Vector2(0.5f * size * float(s.size()), size); });
    Text& t = AddText(AddCanvas(), "Name", "", {.size = {100, 30}});
    t.resizeTextForBestFit = true;
    t.resizeTextMinSize = 8;
    t.resizeTextMaxSize = 24;
    struct Case {
        const char* text;
        int size;
    };
    // Width sets the limit here. Eight characters at 24 need 96 of the 100 available and keep the
    // maximum. Thirteen need 6.5 times the size, so 15 gives 97.5 and fits while 16 gives 104.
    // Twenty-eight would need about 7, below the minimum, so 8 is used although the text is then
    // 112 wide.
    for (const Case c : {Case{"Hi", 24}, Case{"Racer 12", 24}, Case{"Player Eleven", 15}, Case{"A very long player name here", 8}}) {
        t.text = c.text;
        EXPECT_EQ(t.ResolvedFontSize(), c.size) << c.text;
    }
    t.text = "Player Eleven";
    EXPECT_FLOAT_EQ(CollectUiDrawItems().at(0).fontSize, 15.0f);
    // The measure is static and outlives this test, so it is reset to keep later tests from using
    // the fake font.
    Text::SetMeasure(nullptr);
}

}  // namespace
