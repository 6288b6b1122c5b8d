/*
 * Drives sliders, toggles and input fields as a user would, by pointer, click and typing, and also
 * through their setters. Two fixtures build the element trees, then the tests compare values, the
 * shown visuals, the notifications received and the logged warnings. A control keeps three things
 * in step: its value, the parts that show it and its listeners. Much of the checking is about
 * which calls change one of these without the others, and about input that must be refused.
 */
#include <gtest/gtest.h>

#include "tests/platform/ui/ui_fixture.h"

using namespace engine;
using namespace uitest;

namespace {

// Adds a ready-made slider to the shared UI fixture. The slider works through links to its fill
// and handle, so a test can replace how those parts look without touching the value logic.
class Controls : public UiTest {
protected:
    // A 400x40 slider centred on the screen, its fill and handle under stretched areas as a
    // scene lays them out: the track runs from x 440 to 840.
    Slider& AddSlider(GameObject& canvas, const std::string& name = "Slider") {
        GameObject& go = AddElement(canvas, name, {.size = {400, 40}});
        Slider& s = go.AddComponent<Slider>();
        AddImage(go, "Background", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
        GameObject& fillArea = AddElement(go, "Fill Area", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
        // Anchored to the left edge with no width of its own, so the fill shows nothing until the
        // slider spreads its anchors to match the value. The handle below has a width of 20 and is
        // moved instead of stretched.
        Image& fill = AddImage(fillArea, "Fill", {.anchorMin = {0, 0}, .anchorMax = {0, 1}, .size = {0, 0}});
        GameObject& handleArea = AddElement(go, "Handle Slide Area", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
        Image& handle = AddImage(handleArea, "Handle", {.anchorMin = {0, 0}, .anchorMax = {0, 1}, .size = {20, 0}});
        // Without these links the slider would have no parts to move.
        s.fillRect = fill.GetComponent<RectTransform>();
        s.handleRect = handle.GetComponent<RectTransform>();
        return s;
    }
};

TEST_F(Controls, SliderClampsAndRoundsWholeNumbers) {
    Slider& slider = AddSlider(AddCanvas());
    struct Case {
        float min, max;
        bool whole;
        float in, out;
    };
    const Case cases[] = {
        {0, 1, false, 0.3f, 0.3f},
        {0, 1, false, 1.5f, 1.0f},
        {0, 1, false, -2.0f, 0.0f},
        {0, 10, true, 2.5f, 2.0f},  // half to even
        {0, 10, true, 3.5f, 4.0f},
        {0, 10, true, 7.2f, 7.0f},
        {0, 10, true, 11.0f, 10.0f},
        {10, 0, false, 5.0f, 5.0f},  // a reversed range still clamps
        {10, 0, false, 15.0f, 10.0f},
        {0.5f, 2.5f, true, 2.6f, 2.5f},  // bounds that are not whole stay bounds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max) + " <- " + std::to_string(c.in));
        // The slider is reused, so rounding is turned off and the range opened wide before the
        // next bounds go in. Otherwise limits left from the previous row could affect this one.
        slider.SetWholeNumbers(false);
        slider.SetMinValue(-100);
        slider.SetMaxValue(100);
        slider.SetMinValue(c.min);
        slider.SetMaxValue(c.max);
        slider.SetWholeNumbers(c.whole);
        slider.SetValue(c.in);
        // Rounding comes before clamping, as the last row shows: 2.6 rounds to 3 and is cut to
        // 2.5. The other way round, 2.6 would be cut to 2.5 and then rounded to 2.
        EXPECT_FLOAT_EQ(slider.value(), c.out);
    }
}

TEST_F(Controls, SliderNotifiesOnlyRealChanges) {
    Slider& slider = AddSlider(AddCanvas());
    Receiver& hud = AddReceiver();
    // The binding finds its target by name, and the receiver records a call as the name followed
    // by the argument.
    slider.onValueChanged.AddBinding(hud, "SetVolume");
    slider.SetValue(0.5f);
    slider.SetValue(0.5f);
    slider.SetValue(7.0f);  // clamps to 1
    slider.SetValue(1.0f);
    slider.SetValueWithoutNotify(0.25f);
    slider.SetMaxValue(0.2f);  // re-clamps the value, and says so
    // Three calls from six changes: repeating 0.5 is silent, 7.0 arrives as 1, setting 1.0 again
    // is silent, and the silent set to 0.25 is heard of just when the new maximum cuts it to 0.2.
    EXPECT_EQ(hud.calls, (std::vector<std::string>{"SetVolume 0.500000", "SetVolume 1.000000", "SetVolume 0.200000"}));

    LogCapture log;
    // A value or bound that is not finite is refused with a warning, and the old one stays.
    // Letting it in would spoil later clamping.
    slider.SetValue(std::nanf(""));
    slider.SetMinValue(INFINITY);
    EXPECT_FLOAT_EQ(slider.value(), 0.2f);
    EXPECT_FLOAT_EQ(slider.minValue(), 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    // Minimum and maximum are now both 0.2, so the fraction would be zero divided by zero; the
    // slider reports 0 instead.
    slider.SetMinValue(0.2f);
    EXPECT_EQ(slider.normalizedValue(), 0.0f) << "an empty range has no fraction to show";
}

TEST_F(Controls, SliderMovesItsFillAndHandle) {
    GameObject& canvas = AddCanvas();
    Slider& slider = AddSlider(canvas);
    slider.SetValue(0.25f);
    // A quarter of the 400 wide track is 100, starting at x 440. The 20 wide handle is centred on
    // the end of the fill at 540, so it starts at 530.
    EXPECT_TRUE(Near(slider.fillRect->ScreenRect(), Rect(440, 340, 100, 40)));
    EXPECT_TRUE(Near(slider.handleRect->ScreenRect(), Rect(530, 340, 20, 40)));

    slider.direction = Slider::Direction::RightToLeft;
    // The direction is a plain field, so the visuals must be refreshed by hand. The fill then
    // grows from the right end: 840 - 100 = 740.
    slider.UpdateVisuals();
    EXPECT_TRUE(Near(slider.fillRect->ScreenRect(), Rect(740, 340, 100, 40)));

    // A filled image shows the value as its fill instead of being stretched.
    Slider& ring = AddSlider(canvas, "Ring");
    Image& fill = *ring.fillRect->GetComponent<Image>();
    // The type is set before the value, so the update made by SetValue already finds a filled
    // image.
    fill.type = Image::Type::Filled;
    ring.SetValue(0.6f);
    EXPECT_FLOAT_EQ(fill.fillAmount(), 0.6f);
}

TEST_F(Controls, PointerSetsAndDragsASlider) {
    Slider& slider = AddSlider(AddCanvas());
    slider.SetMaxValue(4);
    slider.SetWholeNumbers(true);
    EventSystem& es = EventSystem::Current();
    // (540 - 440) / 400 = 0.25, and a quarter of the range 0 to 4 is 1. Pressing sets the value at
    // once, with no drag needed.
    es.PointerDown(Vector2(540, 360), 0);  // a quarter along the track
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
    es.PointerMove(Vector2(545, 360), 0);  // within the drag threshold
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
    // (760 - 440) / 400 = 0.8 gives 3.2, rounded to 3. Once dragging, the slider follows the
    // pointer outside its rectangle and ignores the vertical position.
    es.PointerMove(Vector2(760, 300), 0);  // 80 %, and off the slider vertically
    EXPECT_FLOAT_EQ(slider.value(), 3.0f);
    es.PointerMove(Vector2(2000, 360), 0);
    EXPECT_FLOAT_EQ(slider.value(), 4.0f);
    es.PointerUp(Vector2(2000, 360), 0);

    slider.interactable = false;
    // Were the slider still active, this press near the left end would set it to 0.
    es.PointerDown(Vector2(450, 360), 0);
    es.PointerUp(Vector2(450, 360), 0);
    EXPECT_FLOAT_EQ(slider.value(), 4.0f);
}

TEST_F(Controls, ToggleFlipsOnClickAndShowsItsCheckMark) {
    GameObject& canvas = AddCanvas();
    GameObject& go = AddImage(canvas, "Music").gameObject();
    Toggle& toggle = go.AddComponent<Toggle>();
    Image& check = AddImage(go, "Checkmark", {.size = {20, 20}});
    // The check mark lies over the toggle's own image, so it is kept from taking the pointer.
    check.raycastTarget = false;
    toggle.graphic = check;
    Receiver& settings = AddReceiver();
    toggle.onValueChanged.AddBinding(settings, "SetMusic");     // receives the new state
    toggle.onValueChanged.AddBinding(settings, "SoundToggle");  // takes no argument

    // A new toggle starts on, so the first click turns it off.
    EXPECT_TRUE(UI::Click("Canvas/Music"));
    EXPECT_FALSE(toggle.isOn());
    EXPECT_FALSE(check.enabled());
    EXPECT_EQ(settings.calls, (std::vector<std::string>{"SetMusic false", "SoundToggle"}));

    // Skipping the notification still updates the check mark. The count of two calls at the end
    // proves that neither this nor the refused click reached the receiver.
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_TRUE(check.enabled());
    toggle.interactable = false;
    UI::Click("Canvas/Music");
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(settings.calls.size(), 2u);
}

// Builds input fields for the tests below. The typed text and the placeholder fill the same area,
// and the field shows the placeholder while it is empty.
class Fields : public UiTest {
protected:
    // A field with its text and placeholder as children, as a login screen has them.
    InputField& AddField(GameObject& canvas, const std::string& name) {
        GameObject& go = AddImage(canvas, name, {.size = {300, 40}}).gameObject();
        InputField& f = go.AddComponent<InputField>();
        f.textComponent = AddText(go, "Text", "", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
        f.placeholder = AddText(go, "Placeholder", "Password", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
        // Both texts cover the whole field, so they let the pointer through to it.
        f.textComponent->raycastTarget = false;
        f.placeholder->raycastTarget = false;
        return f;
    }
};

TEST_F(Fields, PasswordIsLimitedAndMasked) {
    InputField& field = AddField(AddCanvas(), "PasswordInput");
    field.SetContentType(InputField::ContentType::Password);
    field.SetCharacterLimit(6);
    int changes = 0;
    std::vector<std::string> ended;
    field.onValueChanged.AddListener([&](std::string) { ++changes; });
    field.onEndEdit.AddListener([&](std::string s) { ended.push_back(s); });

    // Nine characters are typed against a limit of 6. The change event fires once for each
    // accepted character, while the end event fires once for the whole edit.
    EXPECT_TRUE(UI::Type("Canvas/PasswordInput", "secret123"));
    EXPECT_EQ(field.text(), "secret");
    // Reading the field gives the real text, while reading its text child gives the mask that is
    // on show.
    EXPECT_EQ(UI::ReadText("Canvas/PasswordInput"), "secret");
    EXPECT_EQ(UI::ReadText("Canvas/PasswordInput/Text"), "******");
    EXPECT_FALSE(field.placeholder->enabled());
    EXPECT_EQ(changes, 6) << "characters past the limit change nothing";
    EXPECT_EQ(ended, std::vector<std::string>{"secret"});

    // Typing above ended the edit, so the field must be focused again before Backspace can reach
    // it.
    field.ActivateInputField();
    EventSystem::Current().Backspace();
    EventSystem::Current().Submit();
    EXPECT_EQ(field.text(), "secre");
    EXPECT_EQ(ended.back(), "secre");

    field.SetText("");
    EXPECT_TRUE(field.placeholder->enabled());
}

TEST_F(Fields, TextIsValidatedAndCountedInCharacters) {
    InputField& field = AddField(AddCanvas(), "Field");
    struct Case {
        InputField::ContentType type;
        int limit;
        const char* in;
        const char* out;
        const char* shown;
    };
    const Case cases[] = {
        {InputField::ContentType::Standard, 3, "åäöü", "åäö", "åäö"},
        {InputField::ContentType::Password, 3, "åäöü", "åäö", "***"},
        {InputField::ContentType::Standard, 0, "two\nlines", "twolines", "twolines"},
        {InputField::ContentType::EmailAddress, 0, "ann smith@@exämple.com", "annsmith@exmple.com", "annsmith@exmple.com"},
        {InputField::ContentType::EmailAddress, 8, "a.b+c@d.org", "a.b+c@d.", "a.b+c@d."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        // A limit of 0 means none. It is lifted first so the previous row's limit does not carry
        // over, and the text goes in last, under the row's full rules.
        field.SetCharacterLimit(0);
        field.SetContentType(c.type);
        field.SetCharacterLimit(c.limit);
        field.SetText(c.in);
        // Limits count characters, not bytes: å, ä and ö take two bytes each in UTF-8, yet three
        // of them fit a limit of 3. An email address loses spaces, a second @ and letters outside
        // ASCII, and a plain field loses line breaks.
        EXPECT_EQ(field.text(), c.out);
        EXPECT_EQ(field.textComponent->text, c.shown);
    }

    field.SetContentType(InputField::ContentType::Standard);
    field.SetCharacterLimit(0);
    field.SetText("123456");
    LogCapture log;
    // A negative limit is refused with a warning, so the text stays whole until the valid limit of
    // 4 trims it on the spot.
    field.SetCharacterLimit(-1);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "character limit -1 ignored"));
    field.SetCharacterLimit(4);
    EXPECT_EQ(field.text(), "1234") << "a lower limit trims the text";
}

TEST_F(Fields, TypingSubmitsOnNewlineAndRespectsInteractable) {
    GameObject& canvas = AddCanvas();
    InputField& code = AddField(canvas, "Code");
    std::vector<std::string> ended;
    code.onEndEdit.AddListener([&](std::string s) { ended.push_back(s); });
    // The newline submits and ends the edit, so the XYZ after it is dropped.
    EXPECT_TRUE(UI::Type("Canvas/Code", "ABC123\nXYZ"));
    EXPECT_EQ(code.text(), "ABC123");
    EXPECT_EQ(ended, std::vector<std::string>{"ABC123"}) << "the edit ends once, at the newline";

    // The group sits on the canvas, so the field is blocked by its parent although its own setting
    // is unchanged.
    canvas.AddComponent<CanvasGroup>().interactable = false;
    LogCapture log;
    EXPECT_FALSE(UI::Type("Canvas/Code", "more"));
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "'Canvas/Code' is not interactable"));
    EXPECT_EQ(code.text(), "ABC123");
    code.AppendText("x");
    EXPECT_EQ(code.text(), "ABC123") << "an unfocused field takes no typing";
}

}  // namespace
