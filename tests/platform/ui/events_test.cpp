/*
 * Drives buttons, event triggers, an input field and raw pointers, then checks what arrived.
 * UI::Click, UI::Press and UI::Release address objects by a path starting at the canvas name,
 * while EventSystem takes pixel positions and a pointer id. Results gather in a Receiver's calls,
 * in a journal shared by PointerLog components, or in vectors filled by listeners. Where a warning
 * is expected, a LogCapture has to exist before the action that causes it. Objects destroyed
 * during a test need a world step before the next action relies on their absence.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/platform/ui/ui_fixture.h"

using namespace engine;
using namespace uitest;

namespace {

class Events : public UiTest {};

// Writes every pointer event it receives into a shared journal.
class PointerLog : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    // Note writes through this pointer, so it has to be set before the first event, and the vector
    // has to outlive the last one.
    std::vector<std::string>* journal = nullptr;
    void OnPointerDown(const PointerEventData&) override { Note("down"); }
    void OnPointerUp(const PointerEventData&) override { Note("up"); }
    void OnPointerClick(const PointerEventData&) override { Note("click"); }
    void OnPointerEnter(const PointerEventData&) override { Note("enter"); }
    void OnPointerExit(const PointerEventData&) override { Note("exit"); }

private:
    // The object's name comes first, so entries from several components sharing one journal can be
    // told apart and their relative order checked.
    void Note(const char* what) { journal->push_back(name() + " " + what); }
};

// Refuses hits in the left half of the screen.
class RightHalfOnly : public Behaviour, public ICanvasRaycastFilter {
public:
    // 640 is the middle of the 1280-pixel width; the vertical position does not matter.
    bool IsRaycastLocationValid(const Vector2& p) override { return p.x >= 640; }
};

TEST_F(Events, ClickByPathCallsTheBoundMethodsByName) {
    Receiver& screen = AddReceiver();
    GameObject& canvas = AddCanvas();
    GameObject& pause = AddElement(canvas, "PausePanel", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
    Button& resume = AddButton(pause, "ResumeButton", {.position = {0, 100}}, "Resume");
    resume.onClick.AddBinding(screen, "ResumeGame");
    Button& trap = AddButton(pause, "TrapButton", {.position = {0, -100}});
    trap.onClick.AddBinding(screen, "TrapPress", 3);
    std::vector<std::string> order;
    trap.onClick.AddListener([&] { order.push_back("listener"); });
    trap.onClick.AddBinding(screen, "SoundToggle");

    EXPECT_TRUE(UI::Click("Canvas/PausePanel/ResumeButton"));
    EXPECT_TRUE(UI::Click("Canvas/PausePanel/TrapButton"));
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"ResumeGame", "TrapPress 3", "SoundToggle"}));
    // The listener writes to its own vector, so both kinds of subscriber are shown to run, but not
    // their order relative to each other.
    EXPECT_EQ(order, std::vector<std::string>{"listener"});
    // Asked for a button, ReadText finds the text of the Label below it; the next line reads the
    // label directly.
    EXPECT_EQ(UI::ReadText("Canvas/PausePanel/ResumeButton"), "Resume");
    EXPECT_EQ(UI::ReadText("Canvas/PausePanel/ResumeButton/Label"), "Resume");
}

TEST_F(Events, BadPathsAndBrokenBindingsLogInsteadOfFailing) {
    GameObject& canvas = AddCanvas();
    Button& button = AddButton(canvas, "Button");
    Receiver& gone = AddReceiver();
    Receiver& screen = AddReceiver();
    button.onClick.AddBinding(gone, "ResumeGame");
    button.onClick.AddBinding(screen, "NoSuchMethod");
    button.onClick.AddBinding(screen, "TrapPress", std::string("three"));  // wrong argument type
    button.onClick.AddBinding(screen, "Fail");
    button.onClick.AddListener([] { throw std::runtime_error("listener boom"); });
    button.onClick.AddBinding(screen, "ResumeGame");
    Destroy(gone.gameObject());
    // The step comes between Destroy and the click so that the receiver is really gone while the
    // button still holds a binding to it.
    world.Step();

    LogCapture log;
    EXPECT_FALSE(UI::Click("Canvas/Missing"));
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "no object at 'Canvas/Missing'"));
    EXPECT_EQ(UI::ReadText("Nowhere/Text"), "");
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "UI.ReadText: no object at 'Nowhere/Text'"));
    // An existing object without text gives the same empty string as a missing one; the warning is
    // what tells them apart.
    EXPECT_EQ(UI::ReadText("Canvas"), "");
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "'Canvas' shows no text"));

    // Drops the path warnings, so the checks below can match messages from this click alone.
    log.Clear();
    // True means the click landed on the button, whatever its subscribers then do.
    EXPECT_TRUE(UI::Click("Canvas/Button"));
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "target of 'ResumeGame' is missing"));
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "no method 'NoSuchMethod'"));
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "needs an argument of type int"));
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "boom"));
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "listener boom"));
    EXPECT_EQ(screen.calls, std::vector<std::string>{"ResumeGame"}) << "the bindings after the broken ones still run";
}

TEST_F(Events, NonInteractableOrHiddenButtonsIgnoreClicks) {
    struct Case {
        const char* what;
        std::function<void(Button&)> disable;
        bool pressLands;     // whether a pointer still reaches the button
        bool buttonRefuses;  // whether the button itself refuses (Press() in code as well)
    };
    // In the first three cases the pointer lands and the button refuses it. With an inactive
    // object or panel both fail. In the last three only the pointer's way is blocked, so Press()
    // from code still runs the binding.
    const Case cases[] = {
        {"not interactable", [](Button& b) { b.interactable = false; }, true, true},
        {"group not interactable", [](Button& b) { b.transform().parent()->gameObject().AddComponent<CanvasGroup>().interactable = false; }, true, true},
        {"button disabled", [](Button& b) { b.SetEnabled(false); }, true, true},
        {"object inactive", [](Button& b) { b.gameObject().SetActive(false); }, false, true},
        {"panel inactive", [](Button& b) { b.transform().parent()->gameObject().SetActive(false); }, false, true},
        {"canvas disabled", [](Button& b) { b.transform().root().GetComponent<Canvas>()->SetEnabled(false); }, false, false},
        {"group lets rays through", [](Button& b) { b.transform().parent()->gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false; }, false, false},
        {"graphic not a target", [](Button& b) { b.GetComponent<Image>()->raycastTarget = false; }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& canvas = AddCanvas(c.what);
        GameObject& panel = AddElement(canvas, "Panel", {.size = {400, 400}});
        Button& button = AddButton(panel, "Button");
        Receiver& screen = AddReceiver();
        button.onClick.AddBinding(screen, "ResumeGame");
        c.disable(button);
        LogCapture log;
        EXPECT_EQ(UI::Click(std::string(c.what) + "/Panel/Button"), c.pressLands);
        // Empty in every case, whether the pointer missed or the button refused, so a call seen
        // further down must come from Press().
        EXPECT_TRUE(screen.calls.empty());
        if (!c.pressLands) {
            EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        }
        button.Press();
        EXPECT_EQ(screen.calls.empty(), c.buttonRefuses);
        // Removed before the next round, as a canvas left behind could cover the next button in
        // the same place.
        Destroy(canvas);
        world.Step();
    }
}

TEST_F(Events, TopmostGraphicWinsHitTests) {
    GameObject& hud = AddCanvas("Hud", 10);  // registered first, but sorted above
    // In x, Cover spans 740 to 940, Front and Glass 540 to 740, and Back 240 to 1040. So 640 meets
    // Front and Back, 400 meets Back alone, and 840 meets Cover above the menu.
    Image& cover = AddImage(hud, "Cover", {.position = {200, 0}, .size = {200, 200}});
    GameObject& menu = AddCanvas("Menu", 0);
    Image& back = AddImage(menu, "Back", {.size = {800, 600}});
    Image& front = AddImage(menu, "Front", {.size = {200, 200}});
    Image& glass = AddImage(menu, "Glass", {.size = {200, 200}});
    glass.raycastTarget = false;
    Button& under = AddButton(menu, "Under", {.position = {200, 0}});

    auto topAt = [](float x, float y) {
        const auto hits = EventSystem::Current().RaycastAll(Vector2(x, y));
        return hits.empty() ? std::string("nothing") : hits.front().gameObject->name();
    };
    EXPECT_EQ(topAt(640, 360), "Front") << "later siblings are on top; non-targets let rays pass";
    EXPECT_EQ(topAt(400, 360), "Back");
    EXPECT_EQ(topAt(840, 360), "Cover") << "a higher canvas is on top";
    EXPECT_EQ(topAt(10, 10), "nothing");
    EXPECT_EQ(EventSystem::Current().RaycastAll(Vector2(640, 360)).size(), 2u);

    LogCapture log;
    // Under sits at the same place as Cover but on a lower canvas, so the click is refused and the
    // warning names what is in the way.
    EXPECT_FALSE(UI::Click("Menu/Under"));
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "'Menu/Under' is covered by 'Cover'"));
    // A raycast filter on the cover refuses hits on the left half of the screen.
    cover.gameObject().AddComponent<RightHalfOnly>();
    EXPECT_EQ(topAt(840, 360), "Cover");
    // Both move 400 pixels left to x 440, where the filter refuses Cover and the hit falls through
    // to Under.
    under.GetComponent<RectTransform>()->SetAnchoredPosition(Vector2(-200, 0));
    cover.GetComponent<RectTransform>()->SetAnchoredPosition(Vector2(-200, 0));
    EXPECT_EQ(topAt(440, 360), "Under");
    EXPECT_TRUE(UI::Click("Menu/Under"));
    (void)back;
    (void)front;
}

TEST_F(Events, PointerEventsFollowThePress) {
    std::vector<std::string> journal;
    GameObject& canvas = AddCanvas();
    GameObject& panel = AddElement(canvas, "Panel", {.size = {600, 200}});
    panel.AddComponent<PointerLog>().journal = &journal;
    Image& a = AddImage(panel, "A", {.position = {-150, 0}});
    a.gameObject().AddComponent<PointerLog>().journal = &journal;
    Image& b = AddImage(panel, "B", {.position = {150, 0}});
    b.gameObject().AddComponent<PointerLog>().journal = &journal;
    EventSystem& es = EventSystem::Current();
    const Vector2 overA(490, 360), overB(790, 360);

    es.PointerDown(overA, 0);
    es.PointerUp(overA, 0);
    // Enter and exit events run from the object under the pointer up to its parent, child first.
    // Down, up and click stop at A and do not reach Panel. Pointer 0 is gone after its release, so
    // both exits follow.
    EXPECT_EQ(journal, (std::vector<std::string>{"A enter", "Panel enter", "A down", "A up", "A click", "A exit", "Panel exit"}));

    journal.clear();
    es.PointerDown(overA, 0);
    // Panel contains both images, so moving from one to the other neither exits nor re-enters it.
    es.PointerMove(overB, 0);
    es.PointerUp(overB, 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"A enter", "Panel enter", "A down", "A exit", "B enter", "A up", "B exit", "Panel exit"}))
        << "released over another object: the pressed one gets its release but no click";

    journal.clear();
    es.PointerMove(overA, -1);  // the mouse hovers without pressing
    es.PointerMove(overB, -1);
    EXPECT_EQ(journal, (std::vector<std::string>{"A enter", "Panel enter", "A exit", "B enter"}));
    // The hovering mouse has no release that would end its stay, so it still counts as over B.
    EXPECT_TRUE(es.IsPointerOverGameObject(-1));
}

TEST_F(Events, EventTriggersBindPressAndReleaseForHeldControls) {
    Receiver& controls = AddReceiver();
    GameObject& canvas = AddCanvas();
    // Press and release call the same method with opposite arguments, so the receiver learns about
    // a held control from a pair of calls.
    auto holdable = [&](const char* name, Vector2 at) {
        GameObject& go = AddImage(canvas, name, {.position = at}).gameObject();
        auto& trigger = go.AddComponent<EventTrigger>();
        trigger.onPointerDown.AddBinding(controls, "OnBrake", true);
        trigger.onPointerUp.AddBinding(controls, "OnBrake", false);
        return &trigger;
    };
    holdable("Brake", Vector2(300, -200));
    EventTrigger* left = holdable("Left", Vector2(-300, -200));
    // Clears what holdable bound, so this control reports TrapPress on press and nothing on
    // release.
    left->onPointerDown.RemoveAllBindings();
    left->onPointerUp.RemoveAllBindings();
    left->onPointerDown.AddBinding(controls, "TrapPress", 1);

    EXPECT_TRUE(UI::Press("Canvas/Brake", 0));
    EXPECT_TRUE(UI::Press("Canvas/Left", 1));  // a second finger at the same time
    world.Step(4);
    // Still one call per control after four steps: the trigger fires on the press and does not
    // repeat while held.
    EXPECT_EQ(controls.calls, (std::vector<std::string>{"OnBrake true", "TrapPress 1"}));
    UI::Release("Canvas/Brake", 0);
    EXPECT_EQ(controls.calls.back(), "OnBrake false");
    // Pointers are tracked by id, so releasing 0 leaves 1 down.
    EXPECT_TRUE(EventSystem::Current().IsPointerDown(1));

    LogCapture log;
    UI::Release("Canvas/Brake", 0);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "pointer 0 is not pressed"));
}

TEST_F(Events, PressingElsewhereEndsAnEdit) {
    GameObject& canvas = AddCanvas();
    // The image gives the field a graphic that the pointer can hit, so both components sit on one
    // object.
    InputField& name = AddImage(canvas, "Name", {.position = {0, 100}, .size = {300, 40}}).gameObject().AddComponent<InputField>();
    AddButton(canvas, "Ok", {.position = {0, -100}});
    std::vector<std::string> ended;
    name.onEndEdit.AddListener([&](std::string s) { ended.push_back(s); });

    EXPECT_TRUE(UI::Click("Canvas/Name"));
    EXPECT_TRUE(name.isFocused());
    EventSystem::Current().TypeText("Ann");
    // No explicit commit is needed: pressing another object takes the focus away, and onEndEdit
    // runs once with the typed text.
    EXPECT_TRUE(UI::Click("Canvas/Ok"));
    EXPECT_FALSE(name.isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"Ann"});
    EventSystem::Current().TypeText("x");  // nothing is focused now
    EXPECT_EQ(name.text(), "Ann");
}

}  // namespace
