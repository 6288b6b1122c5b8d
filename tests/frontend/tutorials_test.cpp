// The first-run tutorial: its two keys from a fresh install to the end, the hints each screen
// shows while it runs, and the lifted buttons.
#include <map>

#include "frontend/tutorials.h"
#include "frontend_fixture.h"

namespace {

using engine::GameObject;
using engine::Prefs;
using namespace Velomark;

// A screen with enough other children that the hints' sibling places exist.
struct Screen {
    GameObject* root = nullptr;
    std::map<std::string, GameObject*> parts;

    // The hints are moved to fixed sibling places, the highest checked on the main menu being 32,
    // so the fillers must be numerous enough for those places to exist. Screens whose hints sit
    // lower, or whose places are not checked, pass a smaller count.
    explicit Screen(const char* name, int fillers = 34) {
        root = &GameObject::Create(name);
        root->SetActive(false);  // shown by the test, as the menu shows its screens
        for (int i = 0; i < fillers; ++i) Add("Filler" + std::to_string(i), true);
    }
    GameObject& Add(const std::string& name, bool active = false) {
        GameObject& o = GameObject::Create(name);
        o.transform().SetParent(&root->transform(), false);
        o.SetActive(active);
        // A repeated name replaces the earlier entry here, while both objects remain children of
        // the root and still count towards the sibling places.
        parts[name] = &o;
        return o;
    }
    // Looking up with at() makes a misspelt name throw instead of adding an empty entry, as the
    // map's own brackets would.
    engine::Ref<GameObject> operator[](const std::string& name) { return parts.at(name); }
    bool Shown(const std::string& name) { return parts.at(name)->activeSelf(); }
    int Place(const std::string& name) { return parts.at(name)->transform().GetSiblingIndex(); }
    // The screen opens again.
    void Reopen() {
        // Switching off first makes this work from either state: a hidden screen gets its first
        // opening, a shown one gets a new opening.
        root->SetActive(false);
        root->SetActive(true);
    }
};

class TutorialsTest : public FrontendTest {
protected:
    // Adds the hint parts hidden and the two buttons shown, then wires them up while the root is
    // off, so the tutorial has its references before the first opening. Call it once per screen,
    // before showing it.
    MainMenuTutorial& MainMenu(Screen& s) {
        for (const char* n : {"bg1", "hand1", "bg2", "hand2", "a1", "a2", "a3"}) s.Add(n);
        for (const char* n : {"btn1", "btn2"}) s.Add(n, true);
        s.root->SetActive(false);
        auto& t = s.root->AddComponent<MainMenuTutorial>();
        t.bg1 = s["bg1"], t.btn1 = s["btn1"], t.hand1 = s["hand1"];
        t.bg2 = s["bg2"], t.btn2 = s["btn2"], t.hand2 = s["hand2"];
        t.a1 = s["a1"], t.a2 = s["a2"], t.a3 = s["a3"];
        return t;
    }
    // A key that was never stored reads as 1, the same as a running tutorial, so a fresh install
    // needs no setup.
    static int Key(const char* key) { return Prefs::GetInt(key, 1); }
};

TEST_F(TutorialsTest, AFreshInstallRunsTheMainMenuHintsOnceAndTheTutorialEnds) {
    Screen menu("MainMenu");
    MainMenu(menu);
    EXPECT_EQ(Key(TutorialKeys::kTutorial), 1);
    EXPECT_EQ(Key(TutorialKeys::kMainKey), 1);

    menu.root->SetActive(true);  // the first main menu: hint 1
    // The first opening already clears the main key, while the tutorial key stays at 1 until the
    // third opening.
    EXPECT_EQ(Key(TutorialKeys::kMainKey), 0);
    EXPECT_TRUE(menu.Shown("bg1") && menu.Shown("hand1"));
    // Shading at 30, button at 31, hand at 32: the button is lifted above the shading and the hand
    // lies over both.
    EXPECT_EQ(menu.Place("bg1"), 30);
    EXPECT_EQ(menu.Place("btn1"), 31);
    EXPECT_EQ(menu.Place("hand1"), 32);
    EXPECT_FALSE(menu.Shown("bg2"));

    menu.Reopen();  // hint 2
    EXPECT_TRUE(menu.Shown("bg2") && menu.Shown("hand2"));
    EXPECT_EQ(menu.Place("btn2"), 31);
    EXPECT_EQ(Key(TutorialKeys::kTutorial), 1);

    menu.Reopen();  // the closing hint ends the tutorial
    EXPECT_FALSE(menu.Shown("bg2") || menu.Shown("hand2"));
    EXPECT_TRUE(menu.Shown("a1") && menu.Shown("a2") && menu.Shown("a3"));
    EXPECT_EQ(menu.Place("a3"), 32);
    EXPECT_EQ(Key(TutorialKeys::kTutorial), 0);

    menu.Reopen();  // and from then on nothing
    // The closing hint was left showing by the previous opening, so this also proves that an
    // opening after the end hides it.
    EXPECT_FALSE(menu.Shown("a1"));
    EXPECT_FALSE(menu.Shown("a3"));
    Screen selection("Selection");
    auto& t = selection.root->AddComponent<SelectionTutorial>();
    // Starts shown, so that the check below passes only if the opening hides it.
    t.buggyBG = &selection.Add("buggyBG", true);
    selection.Reopen();
    EXPECT_FALSE(selection.Shown("buggyBG")) << "no hint anywhere once the tutorial has ended";
}

// The keys live in the store: they survive a restart, and the step counter does not.
TEST_F(TutorialsTest, TheKeysOutliveTheProgramAndTheStepCounterOnlyItsMenuScene) {
    {
        // The inner block ends the test's raw pointers to the first menu, so none of them can be
        // used after Restart.
        Screen menu("MainMenu");
        MainMenu(menu);
        menu.root->SetActive(true);  // hint 1
        menu.Reopen();               // hint 2
    }
    Restart();
    EXPECT_EQ(Key(TutorialKeys::kMainKey), 0);
    EXPECT_EQ(Key(TutorialKeys::kTutorial), 1);
    // With the main key at 0 and a new step counter, the first opening goes straight to hint 2 and
    // the second to the closing hint, which sets the tutorial key to 0.
    Screen menu("MainMenu");
    MainMenu(menu);
    menu.root->SetActive(true);
    EXPECT_TRUE(menu.Shown("bg2")) << "a new menu scene shows hint 2 again";
    menu.Reopen();
    EXPECT_TRUE(menu.Shown("a1"));
    EXPECT_EQ(Key(TutorialKeys::kTutorial), 0);
    Restart();
    EXPECT_EQ(Key(TutorialKeys::kTutorial), 0) << "the tutorial never starts again";
}

TEST_F(TutorialsTest, TheMainSelectionPointsAtGarageDriverAndNextThenNothing) {
    Screen s("Selection", 5);
    auto& t = s.root->AddComponent<SelectionTutorial>();
    // The rows are in the order the hints appear, since the row index is compared with the step
    // below. The columns are shading, hand and button.
    const char* groups[3][3] = {{"buggyBG", "buggyHand", "buggyBtn"},
                                {"characterBG", "characterHand", "characterBtn"},
                                {"nextBG", "nextHand", "nextBtn"}};
    for (auto& g : groups) {
        s.Add(g[0]);
        s.Add(g[1]);
        s.Add(g[2], true);
    }
    t.buggyBG = s["buggyBG"], t.buggyHand = s["buggyHand"], t.buggyBtn = s["buggyBtn"];
    t.characterBG = s["characterBG"], t.characterHand = s["characterHand"], t.characterBtn = s["characterBtn"];
    t.nextBG = s["nextBG"], t.nextHand = s["nextHand"], t.nextBtn = s["nextBtn"];
    // Taken after all parts are added: 5 fillers and 9 parts make 14 children, so the last place
    // is 13 and each step expects its button at 13 and its shading at 12.
    const int last = int(s.root->transform().childCount()) - 1;
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        s.Reopen();
        // All three groups are checked at each step, so a hint left over from the step before
        // would fail too.
        for (int g = 0; g < 3; ++g) {
            EXPECT_EQ(s.Shown(groups[g][0]), g == step);
            EXPECT_EQ(s.Shown(groups[g][1]), g == step);
        }
        EXPECT_EQ(s.Place(groups[step][2]), last) << "the button on top";
        EXPECT_EQ(s.Place(groups[step][0]), last - 1) << "the shading just below it";
    }
    s.Reopen();  // a fourth showing
    for (auto& g : groups) EXPECT_FALSE(s.Shown(g[0]) || s.Shown(g[1]));
}

// One screen for any tutorial type that has these six members under the same names, so a single
// check can serve the garage, track and driver screens.
template <class T>
struct UnlockBackScreen {
    Screen s{"Screen", 22};
    T* t = nullptr;
    UnlockBackScreen() {
        // The component can be added before its parts because Screen leaves the root off; the
        // references below are filled in before the first Reopen.
        t = &s.root->template AddComponent<T>();
        for (const char* n : {"unlockBG", "unlockHand", "backBG", "backHand"}) s.Add(n);
        for (const char* n : {"unlocbtn", "backBtn"}) s.Add(n, true);
        t->unlockBG = s["unlockBG"], t->unlockHand = s["unlockHand"], t->backBG = s["backBG"], t->backHand = s["backHand"];
        t->unlocbtn = s["unlocbtn"], t->backBtn = s["backBtn"];
    }
};

TEST_F(TutorialsTest, UnlockAndBackScreensMoveTheHintFromUnlockToBack) {
    // A generic lambda, because each screen has a different component type while the hint sequence
    // is the same.
    auto check = [](auto& screen) {
        Screen& s = screen.s;
        s.Reopen();
        EXPECT_TRUE(s.Shown("unlockBG") && s.Shown("unlockHand"));
        EXPECT_FALSE(s.Shown("backBG") || s.Shown("backHand"));
        // Before the unlock press the back button lies under the shading at 19, and the unlock
        // button and hand lie above it, at 20 and 21.
        EXPECT_EQ(s.Place("backBtn"), 18);
        EXPECT_EQ(s.Place("unlockBG"), 19);
        EXPECT_EQ(s.Place("unlocbtn"), 20);
        EXPECT_EQ(s.Place("unlockHand"), 21);
        screen.t->OnUnlockPress();
        EXPECT_FALSE(s.Shown("unlockBG") || s.Shown("unlockHand"));
        EXPECT_TRUE(s.Shown("backBG") && s.Shown("backHand"));
        // Put at 19, 20 and 21 in turn: the shading under the back button, the hand on top.
        EXPECT_LT(s.Place("backBG"), s.Place("backBtn"));
        // Lifting the back button from 18 to 20 takes it out from beneath the shading, which then
        // slides from 19 to 18. That is why the shading is checked only by its order, while the
        // button and the hand have exact places.
        EXPECT_EQ(s.Place("backBtn"), 20);
        EXPECT_EQ(s.Place("backHand"), 21);
        screen.t->OnBackPress();
        for (const char* n : {"unlockBG", "unlockHand", "backBG", "backHand"}) EXPECT_FALSE(s.Shown(n)) << n;
    };
    UnlockBackScreen<BuggySelectionTutorial> garage;
    check(garage);
    UnlockBackScreen<TrackSelectionTutorial> tracks;
    check(tracks);
    UnlockBackScreen<CharacterSelectionTutorial> drivers;
    // Added after the other parts, so it becomes the last child and leaves the places checked
    // above unchanged.
    auto& price = drivers.s.Add("Price", true).AddComponent<engine::Text>();
    price.text = "500";
    drivers.t->text = &price;
    check(drivers);
    EXPECT_EQ(price.text, "100") << "the driver screen's price during the tutorial";
}

TEST_F(TutorialsTest, OutsideTheTutorialTheHintsStayHiddenAndPressesTouchNothing) {
    Prefs::SetInt(TutorialKeys::kTutorial, 0);
    UnlockBackScreen<CharacterSelectionTutorial> drivers;
    auto& price = drivers.s.Add("Price", true).AddComponent<engine::Text>();
    price.text = "500";
    drivers.t->text = &price;
    Screen& s = drivers.s;
    // Shown beforehand, so that finding it hidden proves the opening hides the hints even when the
    // tutorial is over.
    s.parts["backBG"]->SetActive(true);
    s.Reopen();
    for (const char* n : {"unlockBG", "unlockHand", "backBG", "backHand"}) EXPECT_FALSE(s.Shown(n)) << n;
    // Read after the opening, so the comparison below covers the press alone.
    const int unlockPlace = s.Place("unlocbtn");
    s.parts["unlockHand"]->SetActive(true);  // put there by something else
    // While the tutorial runs, this press would hide the unlock hand and show the back hand; with
    // the key at 0 it must do neither.
    drivers.t->OnUnlockPress();
    EXPECT_TRUE(s.Shown("unlockHand"));
    EXPECT_FALSE(s.Shown("backHand"));
    EXPECT_EQ(s.Place("unlocbtn"), unlockPlace);
    EXPECT_EQ(price.text, "500");
}

TEST_F(TutorialsTest, ATutorialPanelShowsItsObjectsExactlyWhileTheTutorialRuns) {
    for (int running : {1, 0}) {
        Prefs::SetInt(TutorialKeys::kTutorial, running);
        Screen s("Panel", 0);
        // The object starts in the opposite state to the expected one, hidden when running is 1
        // and shown when it is 0, so a panel that did nothing would fail both rounds.
        GameObject& shown = s.Add("Hint", !running);
        auto& panel = s.root->AddComponent<TutorialPanel>();
        panel.objects = {&shown};
        s.Reopen();
        EXPECT_EQ(shown.activeSelf(), running == 1);
    }
}

}  // namespace
