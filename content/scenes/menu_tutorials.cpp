/*
 * Adds the first-run hints to menu screens that are already built. For a screen it attaches the
 * tutorial component, then creates shadings as children of the screen and hands as children of the
 * buttons, and stores pointers to all of them in the component. The hint objects start inactive,
 * so nothing shows until they are switched on. The unlock-and-back variant also binds the two
 * buttons' clicks to the component.
 */
#include "content/scenes/menu_tutorials.h"

#include "content/scenes/menu_pictures.h"
#include "frontend/tutorials.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_tree.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;

namespace {

// Side of the square hand picture. The offset in Hand scales with it, so changing it leaves the
// picture's pointing spot on the same place of the button.
constexpr float kHandSize = 110.0f;

// Over the whole screen. It dims what the hint does not point at but lets every press through,
// so no step of the tutorial can hold the player on a screen.
GameObject& Shading(GameObject& screen, const std::string& name) {
    GameObject& o = engine::CreateUiElement(screen, name, Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f));
    RectTransform& rect = *o.GetComponent<RectTransform>();
    // With the anchors at the parent's opposite corners, size is counted relative to the parent,
    // so the zero delta below means exactly the screen's size at any resolution.
    rect.SetAnchors(Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f));
    rect.SetSizeDelta(Vector2(0.0f, 0.0f));
    Image& image = o.AddComponent<Image>();
    image.color = Color(0.0f, 0.0f, 0.0f, 0.65f);
    image.raycastTarget = false;
    o.SetActive(false);
    return o;
}

// On the button, below and right of its centre with the finger's tip on it: it goes where the
// button goes (the screens' intros move them) and is drawn above it. Presses pass through.
GameObject& Hand(GameObject& button, const std::string& name) {
    // Used when the button has no RectTransform to measure.
    Vector2 size(100.0f, 60.0f);
    if (auto* rect = button.GetComponent<RectTransform>()) size = rect->sizeDelta();
    // The offset runs from the button's centre. A 200 x 80 button gives x = 60 + 27.5 = 87.5 and y
    // = -40 - 22 = -62, so the hand hangs from the lower right edge.
    GameObject& o = engine::CreateUiElement(button, name, Vector2(size.x * 0.3f + kHandSize * 0.25f, -size.y * 0.5f - kHandSize * 0.2f),
                                            Vector2(kHandSize, kHandSize));
    Image& image = o.AddComponent<Image>();
    image.sprite = MenuPictureSprite(MenuPicture::Hand);
    image.raycastTarget = false;
    o.SetActive(false);
    return o;
}

}  // namespace

// The first button gets two hands, one for hint 1 and one for the closing hint. They are separate
// objects with their own names, so each can be switched without the other.
Velomark::MainMenuTutorial& AddMainMenuHints(GameObject& mainMenu, GameObject& first, GameObject& second) {
    auto& t = mainMenu.AddComponent<Velomark::MainMenuTutorial>();
    t.bg1 = &Shading(mainMenu, "HintShading1");
    t.btn1 = &first;
    t.hand1 = &Hand(first, "HintHand1");
    t.bg2 = &Shading(mainMenu, "HintShading2");
    t.btn2 = &second;
    t.hand2 = &Hand(second, "HintHand2");
    // The closing hint only says that the player is ready.
    GameObject& closing = Shading(mainMenu, "HintDone");
    // Lighter than the 0.65 of the other shadings, since this hint has no single button to bring
    // out.
    closing.GetComponent<Image>()->color = Color(0.0f, 0.0f, 0.0f, 0.35f);
    t.a1 = &closing;
    // A child of the closing shading: it is left active itself and stays hidden through its
    // inactive parent.
    GameObject& message = engine::CreateUiElement(closing, "Message", Vector2(0.0f, 250.0f), Vector2(900.0f, 80.0f));
    auto& text = message.AddComponent<engine::Text>();
    text.text = "You're all set. Enjoy the race!";
    text.fontSize = 44;
    text.alignment = engine::TextAnchor::MiddleCenter;
    text.color = Color::white();
    text.raycastTarget = false;
    t.a2 = &message;
    t.a3 = &Hand(first, "HintDoneHand");
    return t;
}

// The three hands can share one name because each hangs under its own button; the shadings are
// siblings on the screen and need names that differ.
Velomark::SelectionTutorial& AddSelectionHints(GameObject& screen, GameObject& buggyButton, GameObject& characterButton,
                                               GameObject& nextButton) {
    auto& t = screen.AddComponent<Velomark::SelectionTutorial>();
    t.buggyBG = &Shading(screen, "HintShadingBuggy");
    t.characterBG = &Shading(screen, "HintShadingCharacter");
    t.nextBG = &Shading(screen, "HintShadingNext");
    t.buggyHand = &Hand(buggyButton, "HintHand");
    t.characterHand = &Hand(characterButton, "HintHand");
    t.nextHand = &Hand(nextButton, "HintHand");
    t.buggyBtn = &buggyButton;
    t.characterBtn = &characterButton;
    t.nextBtn = &nextButton;
    return t;
}

// T must have the six fields set here and methods with the two names bound below. The names are
// passed as strings, so renaming a method in a tutorial class means changing them here too.
template <class T>
T& AddUnlockBackHints(GameObject& screen, GameObject& unlockButton, GameObject& backButton) {
    T& t = screen.AddComponent<T>();
    t.unlockBG = &Shading(screen, "HintShadingUnlock");
    t.unlockHand = &Hand(unlockButton, "HintHandUnlock");
    t.backBG = &Shading(screen, "HintShadingBack");
    t.backHand = &Hand(backButton, "HintHandBack");
    t.unlocbtn = &unlockButton;
    t.backBtn = &backButton;
    // An object without a Button still gets its shading and hand, but its press is not reported to
    // the tutorial from here.
    if (auto* b = unlockButton.GetComponent<engine::Button>()) b->onClick.AddBinding(t, "OnUnlockPress");
    if (auto* b = backButton.GetComponent<engine::Button>()) b->onClick.AddBinding(t, "OnBackPress");
    return t;
}

// The template's body is in this source file and the header just declares it, so other files can
// link against no more than the types instantiated here. A new screen's tutorial class needs its
// own line.
template Velomark::BuggySelectionTutorial& AddUnlockBackHints<Velomark::BuggySelectionTutorial>(GameObject&, GameObject&,
                                                                                                 GameObject&);
template Velomark::CharacterSelectionTutorial& AddUnlockBackHints<Velomark::CharacterSelectionTutorial>(GameObject&,
                                                                                                         GameObject&,
                                                                                                         GameObject&);
template Velomark::TrackSelectionTutorial& AddUnlockBackHints<Velomark::TrackSelectionTutorial>(GameObject&, GameObject&,
                                                                                                 GameObject&);

}  // namespace content
