/*
 * Fills the menu's store and settings screens and creates the popup the store uses.
 * BuildStoreScreens is the way in: it checks the hub, has BuildStoreAndSettings build everything,
 * then adds the back buttons' way out and the first-run hints. Small helpers create each element,
 * and the builders store references to the parts that change in StoreUI, SettingsMenu and Popup.
 * Presses go back to those components by method name, so the strings must match methods they
 * expose. The hub's screens must already exist, since they are filled here and not created.
 */
#include "content/scenes/menu_store.h"

#include <array>
#include <memory>
#include <string>

#include "content/icons/button_icons.h"
#include "content/scenes/menu_pictures.h"
#include "content/scenes/menu_scene.h"
#include "content/scenes/menu_tutorials.h"
#include "frontend/ads_manager.h"
#include "frontend/menu_manager.h"
#include "frontend/popup.h"
#include "frontend/settings_menu.h"
#include "frontend/store_ui.h"
#include "frontend/tutorials.h"
#include "platform/ads/stand_in_ads.h"
#include "platform/ui/ui_tree.h"

namespace content {

using engine::Button;
using engine::Color;
using engine::CreateUiElement;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::TextAnchor;
using engine::Vector2;
using icons::ButtonIcon;

namespace {

// Positions are canvas units of the 1280 x 720 layout, from the centre of the parent. The menu's
// canvas keeps about 1100 x 830 units on a 4:3 window, so the middle of a screen stays within
// 1100 units and what sits in a top corner is pinned to that corner.
const Color kBackdrop(0.06f, 0.08f, 0.14f, 0.94f);
// These four are opaque, unlike the backdrop. Orange marks the main actions, grey the way back,
// cancel, the inactive tabs and the control options, and green a trap that is held.
const Color kCard(0.14f, 0.2f, 0.32f, 1.0f);
const Color kButton(0.95f, 0.55f, 0.12f, 1.0f);
const Color kQuiet(0.3f, 0.36f, 0.48f, 1.0f);
const Color kHeld(0.2f, 0.65f, 0.3f, 1.0f);

// The text ignores raycasts so that a press on a button's caption reaches the button beneath it.
// The returned reference lets a caller keep text that changes later, such as the coin count.
Text& Label(GameObject& parent, const std::string& name, Vector2 centre, Vector2 size, int fontSize, const std::string& text,
            TextAnchor alignment = TextAnchor::MiddleCenter) {
    Text& label = CreateUiElement(parent, name, centre, size).AddComponent<Text>();
    label.fontSize = fontSize;
    label.alignment = alignment;
    label.color = Color::white();
    label.raycastTarget = false;
    label.text = text;
    return label;
}

// A plain coloured rectangle with no sprite. Its raycast setting is left alone, so a box can serve
// as a button's press area; the knob in Switch has to turn it off.
GameObject& Box(GameObject& parent, const std::string& name, Vector2 centre, Vector2 size, Color colour) {
    GameObject& o = CreateUiElement(parent, name, centre, size);
    o.AddComponent<Image>().color = colour;
    return o;
}

// A button whose label is its child "Label".
Button& LabelledButton(GameObject& parent, const std::string& name, Vector2 centre, Vector2 size, const std::string& text,
                       Color colour = kButton) {
    // The box supplies the image that is drawn and pressed, and the button goes on the same
    // object. BuildCoinsPanel looks the child up by the name "Label", so renaming it here would
    // break that lookup.
    GameObject& o = Box(parent, name, centre, size, colour);
    Label(o, "Label", Vector2(0.0f, 0.0f), size, 32, text);
    return o.AddComponent<Button>();
}

// A square sprite that takes no presses. It is tinted by nothing here, so the sprite keeps the
// image's default colour.
Image& Picture(GameObject& parent, const std::string& name, Vector2 centre, float size,
               std::shared_ptr<const engine::Sprite> sprite) {
    Image& image = CreateUiElement(parent, name, centre, Vector2(size, size)).AddComponent<Image>();
    image.sprite = std::move(sprite);
    image.raycastTarget = false;
    return image;
}

// Covers the whole parent, whatever the window's shape.
GameObject& Cover(GameObject& parent, const std::string& name, Color colour) {
    // The size starts at zero because the anchors do the work: with them on opposite corners, the
    // size delta is added to the parent's own size. On a 1280 x 720 parent a delta of (0, 0) gives
    // exactly 1280 x 720.
    GameObject& o = Box(parent, name, Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f), colour);
    RectTransform& rect = *o.GetComponent<RectTransform>();
    rect.SetAnchors(Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f));
    rect.SetSizeDelta(Vector2(0.0f, 0.0f));
    return o;
}

// A screen's root, stretched over the canvas by its maker: the backdrop the screen is drawn on.
void Backdrop(GameObject& screen) {
    // A screen that already has an image keeps it, colour included; a second one is not added.
    if (!screen.GetComponent<Image>()) screen.AddComponent<Image>().color = kBackdrop;
}

// The popup is a root object with its own canvas, so it can lie over whichever screen is open. It
// is built once and handed to the store by reference.
Velomark::Popup& BuildPopup(engine::Scene& scene) {
    GameObject& root = scene.Create("Popup");
    root.AddComponent<engine::Canvas>().sortingOrder = 500;  // above every menu screen
    root.AddComponent<engine::CanvasScaler>().referenceResolution = Vector2(1280.0f, 720.0f);
    auto& popup = root.AddComponent<Velomark::Popup>();
    Cover(root, "Shade", Color(0.0f, 0.0f, 0.0f, 0.6f));  // takes the presses meant for the screen below
    GameObject& box = Box(root, "Box", Vector2(0.0f, 0.0f), Vector2(640.0f, 320.0f), kCard);
    popup.msgText = &Label(box, "Message", Vector2(0.0f, 50.0f), Vector2(580.0f, 140.0f), 38, "");
    Button& ok = LabelledButton(box, "OkButton", Vector2(-130.0f, -90.0f), Vector2(220.0f, 72.0f), "OK");
    ok.onClick.AddBinding(popup, "Ok");
    ok.isDefault = true;
    Button& cancel = LabelledButton(box, "CancelButton", Vector2(130.0f, -90.0f), Vector2(220.0f, 72.0f), "Cancel", kQuiet);
    cancel.onClick.AddBinding(popup, "Cancel");
    popup.cancelbtn = &cancel.gameObject();
    // Hidden only once the whole tree is built and bound; it stays so until something activates
    // the root.
    root.SetActive(false);
    return popup;
}

// One tab: the active and the inactive drawing at one place, each switching to the tab.
void Tab(GameObject& store, Velomark::StoreUI& ui, const std::string& name, float x, const std::string& text,
         const std::string& method, engine::Ref<GameObject>& active, engine::Ref<GameObject>& inactive) {
    // Both drawings fill the same rectangle and are bound to the same method, so a press does the
    // same whichever is showing. The two references are written into the caller's StoreUI fields.
    // Tabs at -300, 0 and 300 with a width of 280 leave gaps of 20.
    GameObject& tab = CreateUiElement(store, name, Vector2(x, 205.0f), Vector2(280.0f, 66.0f));
    Button& on = LabelledButton(tab, "Active", Vector2(0.0f, 0.0f), Vector2(280.0f, 66.0f), text);
    Button& off = LabelledButton(tab, "Inactive", Vector2(0.0f, 0.0f), Vector2(280.0f, 66.0f), text, kQuiet);
    on.onClick.AddBinding(ui, method);
    off.onClick.AddBinding(ui, method);
    active = &on.gameObject();
    inactive = &off.gameObject();
}

// Pins an element's centre to a corner of its parent ((0, 1) top-left, (1, 1) top-right), the
// offset measured from that corner.
void PinTo(GameObject& o, Vector2 corner, Vector2 offset) {
    // Both anchors sit on one point, so the element keeps its size and only follows the corner.
    // This replaces the centre given at creation, which is why callers pass (0, 0). A 200-wide
    // button with offset 120 from the left covers 20 to 220 units from that edge.
    RectTransform& rect = *o.GetComponent<RectTransform>();
    rect.SetAnchors(corner, corner);
    rect.SetAnchoredPosition(offset);
}

// The store's three panels share this one place. The width of 1090 stays inside the 1100 units of
// a 4:3 window, and the top edge at -70 + 215 = 145 clears the tabs, which end at 205 - 33 = 172.
GameObject& Panel(GameObject& store, const std::string& name) {
    return Box(store, name, Vector2(0.0f, -70.0f), Vector2(1090.0f, 430.0f), Color(0.1f, 0.14f, 0.24f, 1.0f));
}

void BuildCoinsPanel(GameObject& panel, Velomark::StoreUI& ui) {
    Picture(panel, "Play", Vector2(0.0f, 100.0f), 140.0f, MenuPictureSprite(MenuPicture::Play));
    Label(panel, "Offer", Vector2(0.0f, -5.0f), Vector2(1000.0f, 60.0f), 36,
          "Watch a video to the end and earn " + std::to_string(Velomark::StoreUI::kAdReward) + " coins");
    // The button opens with the loading caption. StoreUI receives both the button and its text, so
    // it can change either.
    Button& ad = LabelledButton(panel, "AdButton", Vector2(0.0f, -110.0f), Vector2(340.0f, 80.0f), Velomark::StoreUI::kLoadingAd);
    ad.onClick.AddBinding(ui, "WatchAd");
    ui.adBtn = &ad;
    ui.adText = ad.gameObject().transform().Find("Label")->gameObject().GetComponent<Text>();
}

void BuildTrapsPanel(GameObject& panel, Velomark::StoreUI& ui) {
    // One row per trap; the last field points to the StoreUI member that receives the trap's count
    // text, which lets one loop fill four separately named fields.
    struct Trap {
        const char* name;
        const char* title;
        ButtonIcon icon;
        engine::Ref<Text> Velomark::StoreUI::*label;
    };
    // Store trap order.
    const std::array<Trap, Velomark::StoreUI::kTrapKinds> traps{{
        {"SpikeTrap", "Spike trap", ButtonIcon::SpikeTrap, &Velomark::StoreUI::trapButtonText},
        {"OilSpill", "Oil spill", ButtonIcon::OilSpill, &Velomark::StoreUI::trapOilText},
        {"Bomb", "Bomb", ButtonIcon::Bomb, &Velomark::StoreUI::trapBombText},
        {"IceShot", "Ice shot", ButtonIcon::IceCube, &Velomark::StoreUI::trapIceText},
    }};
    // Cards stand at x = -399, -133, 133 and 399. At 250 wide they leave gaps of 16, and the outer
    // edges at 524 stay inside the panel's half width of 545.
    for (int i = 0; i < Velomark::StoreUI::kTrapKinds; ++i) {
        const Trap& t = traps[size_t(i)];
        GameObject& card = Box(panel, t.name, Vector2(-399.0f + 266.0f * float(i), 0.0f), Vector2(250.0f, 390.0f), kCard);
        Picture(card, "Icon", Vector2(0.0f, 100.0f), 130.0f, icons::IconSprite(t.icon));
        Label(card, "Name", Vector2(0.0f, 5.0f), Vector2(250.0f, 50.0f), 32, t.title);
        Picture(card, "PriceCoin", Vector2(-30.0f, -50.0f), 40.0f, MenuPictureSprite(MenuPicture::Coin));
        Label(card, "Price", Vector2(40.0f, -50.0f), Vector2(80.0f, 50.0f), 32, std::to_string(Velomark::StoreUI::kTrapPrice),
              TextAnchor::MiddleLeft);
        Button& buy = LabelledButton(card, "BuyButton", Vector2(0.0f, -130.0f), Vector2(200.0f, 70.0f), "Buy");
        // The row's index is the argument passed to BuyPowerUp and also the slot in
        // powerUpBuyButtons, so reordering the table would make a card buy a different trap.
        buy.onClick.AddBinding(ui, "BuyPowerUp", i);
        ui.powerUpBuyButtons[size_t(i)] = &buy.gameObject();
        // Shown instead of the buy button while the trap is held.
        GameObject& badge = Box(card, "Badge", Vector2(0.0f, -130.0f), Vector2(200.0f, 70.0f), kHeld);
        Label(badge, "Caption", Vector2(-25.0f, 0.0f), Vector2(110.0f, 60.0f), 30, "Held");
        ui.*(t.label) = &Label(badge, "Count", Vector2(55.0f, 0.0f), Vector2(50.0f, 60.0f), 30, "0");
    }
}

// The StoreUI component is added before the tabs and panels because they bind to it and fill its
// fields. The close button goes back through closeButton so the hub's bindings can be added later.
void BuildStore(GameObject& store, Velomark::Popup& popup, engine::Ref<GameObject>& closeButton) {
    Backdrop(store);
    auto& ui = store.AddComponent<Velomark::StoreUI>();
    ui.popup = &popup;
    PinTo(Label(store, "Title", Vector2(0.0f, 0.0f), Vector2(600.0f, 80.0f), 56, "Coin Store").gameObject(), Vector2(0.5f, 1.0f),
          Vector2(0.0f, -60.0f));
    Button& close = LabelledButton(store, "CloseButton", Vector2(0.0f, 0.0f), Vector2(200.0f, 70.0f), "Back", kQuiet);
    PinTo(close.gameObject(), Vector2(0.0f, 1.0f), Vector2(120.0f, -60.0f));
    // Bound here, ahead of the hub bindings that BindBack appends, so the store's own closing step
    // comes first in the list.
    close.onClick.AddBinding(ui, "Close");
    closeButton = &close.gameObject();
    PinTo(Picture(store, "Coin", Vector2(0.0f, 0.0f), 56.0f, MenuPictureSprite(MenuPicture::Coin)).gameObject(),
          Vector2(1.0f, 1.0f), Vector2(-210.0f, -60.0f));
    // Starts empty for StoreUI to fill. Left-aligned and 160 wide at -100, it begins 180 units
    // from the right edge, just after the coin, whose right side is at 210 - 28 = 182.
    ui.coinsText = &Label(store, "Coins", Vector2(0.0f, 0.0f), Vector2(160.0f, 70.0f), 42, "", TextAnchor::MiddleLeft);
    PinTo(ui.coinsText->gameObject(), Vector2(1.0f, 1.0f), Vector2(-100.0f, -60.0f));

    Tab(store, ui, "CoinsTab", -300.0f, "Coins", "ShowCoins", ui.coinsActiveBtn, ui.coinsDisableBtn);
    Tab(store, ui, "TrapsTab", 0.0f, "Traps", "ShowPowerups", ui.powerupActiveBtn, ui.powerupDisableBtn);
    Tab(store, ui, "OtherTab", 300.0f, "Other", "ShowOther", ui.otherActiveBtn, ui.otherDisableBtn);

    GameObject& coins = Panel(store, "CoinsPanel");
    BuildCoinsPanel(coins, ui);
    ui.coinsPanel = &coins;
    GameObject& traps = Panel(store, "PowerupsPanel");
    BuildTrapsPanel(traps, ui);
    ui.powerupsPanel = &traps;
    GameObject& other = Panel(store, "OtherPanel");
    Label(other, "Nothing", Vector2(0.0f, 0.0f), Vector2(1000.0f, 60.0f), 36, "Nothing else is for sale yet");
    ui.otherPanel = &other;
}

// A switch: a track that is the button, with a knob sliding between the on and off places.
engine::Ref<engine::Transform> Switch(GameObject& parent, const std::string& name, Vector2 centre,
                                      Velomark::SettingsMenu& menu, const std::string& method) {
    // Returns the knob's transform, the part that moves, and not the track. The knob is built in
    // the on place whatever the saved setting is.
    GameObject& track = Box(parent, name, centre, Vector2(170.0f, 66.0f), Color(0.22f, 0.28f, 0.4f, 1.0f));
    Label(track, "On", Vector2(-45.0f, 0.0f), Vector2(70.0f, 50.0f), 26, "ON");
    Label(track, "Off", Vector2(35.0f, 0.0f), Vector2(70.0f, 50.0f), 26, "OFF");
    GameObject& knob = Box(track, "Knob", Vector2(Velomark::SettingsMenu::kKnobOn, 0.0f), Vector2(70.0f, 56.0f), kButton);
    // The knob lies over part of the track, so it must let presses through to the button there.
    knob.GetComponent<Image>()->raycastTarget = false;
    Button& press = track.AddComponent<Button>();
    // Two bindings per press: the shared Toggle gets this switch's knob as its argument, then the
    // method named by the caller handles the particular setting.
    press.onClick.AddBinding(menu, "Toggle", engine::Ref<engine::Transform>(knob.transform()));
    press.onClick.AddBinding(menu, method);
    return &knob.transform();
}

void BuildSettings(GameObject& panel, engine::Ref<GameObject>& back) {
    Backdrop(panel);
    auto& menu = panel.AddComponent<Velomark::SettingsMenu>();
    panel.AddComponent<Velomark::SettingsTutorial>();
    PinTo(Label(panel, "Title", Vector2(0.0f, 0.0f), Vector2(600.0f, 80.0f), 56, "Settings").gameObject(), Vector2(0.5f, 1.0f),
          Vector2(0.0f, -60.0f));
    // No binding is made here; the button does nothing until BindBack gives it the way to the main
    // menu.
    back = &LabelledButton(panel, "BackButton", Vector2(0.0f, 0.0f), Vector2(200.0f, 70.0f), "Back", kQuiet).gameObject();
    PinTo(*back, Vector2(0.0f, 1.0f), Vector2(120.0f, -60.0f));

    GameObject& controls = Box(panel, "Controls", Vector2(-272.0f, -40.0f), Vector2(530.0f, 440.0f), kCard);
    Label(controls, "Header", Vector2(0.0f, 170.0f), Vector2(500.0f, 60.0f), 40, "Controls");
    const char* options[] = {"Tilt", "Buttons", "Arrow buttons"};
    // The arrow's height for each control type, matching the option buttons.
    menu.pos = {75, -25, -125};
    // The heights come from menu.pos, so it must be filled before this loop. Options at 75, -25
    // and -125 are 100 apart and 72 high, leaving gaps of 28. The index is passed on as the
    // control type.
    for (int i = 0; i < 3; ++i) {
        Button& option = LabelledButton(controls, "Option" + std::to_string(i), Vector2(40.0f, float(menu.pos[size_t(i)])),
                                        Vector2(340.0f, 72.0f), options[i], kQuiet);
        option.onClick.AddBinding(menu, "ChangeContol", i);
    }
    // Placed beside the first option to begin with; SettingsMenu gets its transform to move it to
    // another height in pos.
    Image& arrow = Picture(controls, "Arrow", Vector2(-190.0f, float(menu.pos[0])), 64.0f, icons::IconSprite(ButtonIcon::RightArrow));
    menu.arrow = &arrow.transform();

    GameObject& sound = Box(panel, "Sound", Vector2(272.0f, -40.0f), Vector2(530.0f, 440.0f), kCard);
    Label(sound, "Header", Vector2(0.0f, 170.0f), Vector2(500.0f, 60.0f), 40, "Sound");
    Label(sound, "EffectsLabel", Vector2(-110.0f, 60.0f), Vector2(240.0f, 60.0f), 36, "Effects", TextAnchor::MiddleLeft);
    menu.soundImage = Switch(sound, "SoundSwitch", Vector2(150.0f, 60.0f), menu, "SoundToggle");
    Label(sound, "MusicLabel", Vector2(-110.0f, -60.0f), Vector2(240.0f, 60.0f), 36, "Music", TextAnchor::MiddleLeft);
    menu.musicImage = Switch(sound, "MusicSwitch", Vector2(150.0f, -60.0f), menu, "MusicToggle");
}

}  // namespace

void InstallAdverts() {
    if (engine::ads::Ads::HasProvider()) return;
    engine::ads::StandInAds::Options options;
    options.placements = {Velomark::AdsManager::kPlacementId};
    engine::ads::Ads::Use(std::make_shared<engine::ads::StandInAds>(options));
}

// The order matters: the advert provider is in place before the AdsManager component is added, and
// the popup exists before the store takes a reference to it. The returned struct carries what the
// caller still has to bind.
MenuStoreScreens BuildStoreAndSettings(engine::Scene& scene, GameObject& storeScreen, GameObject& settingsPanel) {
    InstallAdverts();
    scene.Create("AdsManager").AddComponent<Velomark::AdsManager>();
    MenuStoreScreens out;
    Velomark::Popup& popup = BuildPopup(scene);
    out.popup = &popup;
    out.storeScreen = &storeScreen;
    BuildStore(storeScreen, popup, out.storeCloseButton);
    out.settingsPanel = &settingsPanel;
    BuildSettings(settingsPanel, out.settingsBackButton);
    return out;
}

namespace {

// The object at a path under a screen, or null (with a note) when the screen has no such object.
GameObject* Part(const engine::Ref<GameObject>& screen, const char* path) {
    // Copes with an empty screen reference as well as a wrong path; both end in a debug note and
    // null, so callers need only test the result.
    GameObject* root = screen.Get();
    engine::Transform* found = root ? root->transform().Find(path) : nullptr;
    if (!found) engine::Log::Debug(std::string("Menu hints: no '") + path + "' on " + (root ? root->name() : "a missing screen"));
    return found ? &found->gameObject() : nullptr;
}

// Back to the main menu: the back sound, then the hub's way there; `hide` (a screen the hub's
// way does not hide) goes too.
void BindBack(const engine::Ref<GameObject>& button, Velomark::MenuManager& hub, const engine::Ref<GameObject>& hide) {
    Button* b = button.Get() ? button->GetComponent<Button>() : nullptr;
    if (!b) return;
    b->onClick.AddBinding(hub, "BackButtonClickSound");
    b->onClick.AddBinding(hub, "OpenMainMenuScreen");
    // The listener holds the reference, not a raw pointer, and looks it up again on each press,
    // since the screen may be gone by then. It is added last, after the hub's two bindings.
    if (hide.Get()) b->onClick.AddListener([hide] {
        if (GameObject* screen = hide.Get()) screen->SetActive(false);
    });
}

// The first-run hints on the screens that have the buttons they point at.
void AddHints(Velomark::MenuManager& hub) {
    // Hints are all or nothing per screen: if StoreIcon is missing, the race button gets none
    // either. A part that was found also proves its screen exists, so the screen can be
    // dereferenced in the calls below.
    GameObject* race = Part(hub.Main_Menu, "RacingModeButton");
    GameObject* store = Part(hub.Main_Menu, "StoreIcon");
    if (race && store) AddMainMenuHints(*hub.Main_Menu, *race, *store);
    GameObject* buggy = Part(hub.Main_Selection, "Buggy_Icon");
    GameObject* driver = Part(hub.Main_Selection, "Character_Icon");
    GameObject* next = Part(hub.Main_Selection, "Next_Button");
    if (buggy && driver && next) AddSelectionHints(*hub.Main_Selection, *buggy, *driver, *next);
    // The track screens carry no unlock-and-back hint: after a tile the way on is the next
    // button, and a hint sending the player back would lead away from the race.
}

}  // namespace

// If the hub, the scene or either screen is missing, nothing at all is built: no popup, no
// AdsManager and no hints on the other screens.
void BuildStoreScreens(MenuSceneParts& parts) {
    Velomark::MenuManager* hub = parts.hub.Get();
    if (!hub || !parts.scene || !hub->StoreSreen || !hub->Settings_Panel) {
        engine::Log::Warning("Menu: the store and settings need the hub and its two screens; they are left out");
        return;
    }
    const MenuStoreScreens screens = BuildStoreAndSettings(*parts.scene, *hub->StoreSreen, *hub->Settings_Panel);
    // The store's back button saves (its own binding) and leaves; the hub's way to the main menu
    // does not hide the store, so the button does.
    BindBack(screens.storeCloseButton, *hub, screens.storeScreen);
    // With nothing to hide, no listener is added, and closing the settings is left to the hub's
    // OpenMainMenuScreen.
    BindBack(screens.settingsBackButton, *hub, nullptr);
    // Looks up buttons by name on the main menu and the selection screen, so those must be built
    // before this runs; otherwise their hints are skipped.
    AddHints(*hub);
}

}  // namespace content
