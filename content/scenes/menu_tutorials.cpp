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

constexpr float kHandSize = 110.0f;

// Over the whole screen; it takes the presses of everything below it.
GameObject& Shading(GameObject& screen, const std::string& name, bool blocks = true) {
    GameObject& o = engine::CreateUiElement(screen, name, Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f));
    RectTransform& rect = *o.GetComponent<RectTransform>();
    rect.SetAnchors(Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f));
    rect.SetSizeDelta(Vector2(0.0f, 0.0f));
    Image& image = o.AddComponent<Image>();
    image.color = Color(0.0f, 0.0f, 0.0f, 0.65f);
    image.raycastTarget = blocks;
    o.SetActive(false);
    return o;
}

// Below and right of the button's centre, the finger's tip on the button; presses pass through.
GameObject& Hand(GameObject& screen, const std::string& name, GameObject& button) {
    Vector2 at(0.0f, 0.0f);
    if (auto* rect = button.GetComponent<RectTransform>()) {
        const Vector2 size = rect->sizeDelta();
        at = Vector2(rect->anchoredPosition().x + size.x * 0.25f, rect->anchoredPosition().y - size.y * 0.5f);
    }
    GameObject& o = engine::CreateUiElement(screen, name, at + Vector2(kHandSize * 0.3f, -kHandSize * 0.35f),
                                            Vector2(kHandSize, kHandSize));
    Image& image = o.AddComponent<Image>();
    image.sprite = MenuPictureSprite(MenuPicture::Hand);
    image.raycastTarget = false;
    o.SetActive(false);
    return o;
}

}  // namespace

Velomark::MainMenuTutorial& AddMainMenuHints(GameObject& mainMenu, GameObject& first, GameObject& second) {
    auto& t = mainMenu.AddComponent<Velomark::MainMenuTutorial>();
    t.bg1 = &Shading(mainMenu, "HintShading1");
    t.btn1 = &first;
    t.hand1 = &Hand(mainMenu, "HintHand1", first);
    t.bg2 = &Shading(mainMenu, "HintShading2");
    t.btn2 = &second;
    t.hand2 = &Hand(mainMenu, "HintHand2", second);
    // The closing hint lets every press through: it only says that the player is ready.
    GameObject& closing = Shading(mainMenu, "HintDone", false);
    closing.GetComponent<Image>()->color = Color(0.0f, 0.0f, 0.0f, 0.35f);
    t.a1 = &closing;
    GameObject& message = engine::CreateUiElement(closing, "Message", Vector2(0.0f, 250.0f), Vector2(900.0f, 80.0f));
    auto& text = message.AddComponent<engine::Text>();
    text.text = "You're all set. Enjoy the race!";
    text.fontSize = 44;
    text.alignment = engine::TextAnchor::MiddleCenter;
    text.color = Color::white();
    text.raycastTarget = false;
    t.a2 = &message;
    t.a3 = &Hand(mainMenu, "HintDoneHand", first);
    return t;
}

Velomark::SelectionTutorial& AddSelectionHints(GameObject& screen, GameObject& buggyButton, GameObject& characterButton,
                                               GameObject& nextButton) {
    auto& t = screen.AddComponent<Velomark::SelectionTutorial>();
    t.buggyBG = &Shading(screen, "HintShadingBuggy");
    t.characterBG = &Shading(screen, "HintShadingCharacter");
    t.nextBG = &Shading(screen, "HintShadingNext");
    // The hands ride on their buttons, so they stay above them when the buttons are lifted.
    auto handOn = [](GameObject& button) -> GameObject& {
        GameObject& hand = Hand(button, "HintHand", button);
        hand.GetComponent<RectTransform>()->SetAnchoredPosition(Vector2(kHandSize * 0.45f, -kHandSize * 0.45f));
        return hand;
    };
    t.buggyHand = &handOn(buggyButton);
    t.characterHand = &handOn(characterButton);
    t.nextHand = &handOn(nextButton);
    t.buggyBtn = &buggyButton;
    t.characterBtn = &characterButton;
    t.nextBtn = &nextButton;
    return t;
}

template <class T>
T& AddUnlockBackHints(GameObject& screen, GameObject& unlockButton, GameObject& backButton) {
    T& t = screen.AddComponent<T>();
    t.unlockBG = &Shading(screen, "HintShadingUnlock");
    t.unlockHand = &Hand(screen, "HintHandUnlock", unlockButton);
    t.backBG = &Shading(screen, "HintShadingBack");
    t.backHand = &Hand(screen, "HintHandBack", backButton);
    t.unlocbtn = &unlockButton;
    t.backBtn = &backButton;
    if (auto* b = unlockButton.GetComponent<engine::Button>()) b->onClick.AddBinding(t, "OnUnlockPress");
    if (auto* b = backButton.GetComponent<engine::Button>()) b->onClick.AddBinding(t, "OnBackPress");
    return t;
}

template Velomark::BuggySelectionTutorial& AddUnlockBackHints<Velomark::BuggySelectionTutorial>(GameObject&, GameObject&,
                                                                                                 GameObject&);
template Velomark::CharacterSelectionTutorial& AddUnlockBackHints<Velomark::CharacterSelectionTutorial>(GameObject&,
                                                                                                         GameObject&,
                                                                                                         GameObject&);
template Velomark::TrackSelectionTutorial& AddUnlockBackHints<Velomark::TrackSelectionTutorial>(GameObject&, GameObject&,
                                                                                                 GameObject&);

}  // namespace content
