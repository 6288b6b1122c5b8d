/*
 * Fills the hub's empty panels with titles, buttons and pictures, and wires the buttons to
 * operations by name. BuildMenuScreens calls one builder per screen or group of screens; each gets
 * the hub, its panels and the matching animation component. Many elements are built in their
 * starting state, off-screen or scaled down, and the builder hands the animation both the element
 * and an empty mark where it should end. The garage, driver, settings and store panels are left
 * alone here.
 */
#include "content/scenes/menu_screens.h"

#include <any>
#include <string>

#include "content/icons/button_icons.h"
#include "frontend/menu_bindings.h"
#include "frontend/menu_helpers.h"
#include "frontend/menu_manager.h"
#include "frontend/screen_animations.h"
#include "frontend/track_lock.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_tree.h"

using namespace engine;

namespace content {
namespace {

using Velomark::MenuManager;

// Alpha below 1 lets a little of the 3D backdrop show through buttons and panels.
const Color kButtonColour(0.13f, 0.33f, 0.62f, 0.95f);
const Color kTileColour(0.95f, 0.62f, 0.12f, 0.95f);
const Color kPanelColour(0.04f, 0.08f, 0.14f, 0.78f);
const Color kLockedColour(0.35f, 0.35f, 0.38f, 0.95f);

// Off-screen starting places for buttons that slide in.
constexpr float kOffLeft = -1000.0f;
// The canvas is 1280 wide, so its edge lies at 640. The widest button that slides in from a side
// is 380 wide; centred at 1000 its near edge is at 810, well out of sight.
constexpr float kOffRight = 1000.0f;
// The canvas is 960 high in a 4:3 window, so its lower edge is at -480. The tallest element that
// starts here is 220 high and reaches up to -690, still hidden.
constexpr float kOffBottom = -800.0f;
constexpr float kOffTop = 800.0f;
// Resting places of the Back and Next buttons. A 200-wide button centred at -520 ends at -620,
// which leaves a margin of 20 to the canvas edge at -640.
constexpr float kBackX = -520.0f;
constexpr float kNextX = 520.0f;
constexpr float kBottomY = -290.0f;

// White centred text that ignores the pointer. Captions lie on top of their buttons, so a caption
// that took presses would block the button under it.
Text& Label(GameObject& parent, const std::string& name, Vector2 centre, Vector2 size, int fontSize,
            const std::string& words) {
    Text& text = CreateUiElement(parent, name, centre, size).AddComponent<Text>();
    text.fontSize = fontSize;
    text.alignment = TextAnchor::MiddleCenter;
    text.color = Color::white();
    text.raycastTarget = false;
    text.text = words;
    return text;
}

// A plain coloured rectangle, the base of buttons, tiles and panels here. Callers that use one as
// decoration over something clickable turn its raycastTarget off themselves.
GameObject& Box(GameObject& parent, const std::string& name, Vector2 centre, Vector2 size, Color colour) {
    GameObject& o = CreateUiElement(parent, name, centre, size);
    o.AddComponent<Image>().color = colour;
    return o;
}

// A button with a caption; bound to the hub's operation `method` (with an argument when given).
Button& MenuButton(GameObject& parent, const std::string& name, Vector2 centre, Vector2 size, const std::string& caption,
                   Color colour = kButtonColour) {
    // The caption's size follows the button's height: 70 gives 29.4, cut to 29. The child must
    // keep the name "Label", because Coins and the tall tiles look it up by that name to change
    // it.
    GameObject& o = Box(parent, name, centre, size, colour);
    Button& b = o.AddComponent<Button>();
    Label(o, "Label", Vector2(0.0f, 0.0f), size, static_cast<int>(size.y * 0.42f), caption);
    return b;
}

// The operation is named by a string, so the compiler can't catch a misspelt or renamed method;
// rename the operation and its bindings together.
void Bind(Button& b, Behaviour& target, const std::string& method) { b.onClick.AddBinding(target, method); }
// The argument is stored in the binding and is the same on every click. A std::any remembers its
// exact type, so std::any(true) holds a bool and std::any(1) an int, and the receiver has to ask
// for that type.
void Bind(Button& b, Behaviour& target, const std::string& method, std::any arg) {
    b.onClick.AddBinding(target, method, std::move(arg));
}

// A back button: the back sound, then the operation that opens the previous screen.
Button& BackButton(GameObject& parent, MenuManager& hub, Vector2 centre, const std::string& method) {
    Button& b = MenuButton(parent, "Back_Button", centre, Vector2(200.0f, 70.0f), "Back");
    Bind(b, hub, "BackButtonClickSound");
    // With an empty method the button plays its sound and does nothing more.
    if (!method.empty()) Bind(b, hub, method);
    return b;
}

// An empty element where a sliding target ends.
GameObject& Mark(GameObject& parent, const std::string& name, Vector2 centre) {
    // One unit square and without an image, so it can't be seen; just its position matters.
    return CreateUiElement(parent, name, centre, Vector2(1.0f, 1.0f));
}

void Scale(GameObject& o, float s) { o.transform().SetLocalScale(Vector3{s, s, s}); }

// A dimmed backdrop behind a screen's content, stretched over the canvas.
void Shade(GameObject& panel, float alpha = 0.35f) {
    // Call this before adding anything else to the panel: later siblings are drawn on top, so a
    // shade added last would darken the content too.
    GameObject& o = CreateUiElement(panel, "Shade", Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f));
    auto& rect = *o.GetComponent<RectTransform>();
    rect.SetAnchors(Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f));
    rect.SetSizeDelta(Vector2(0.0f, 0.0f));
    Image& image = o.AddComponent<Image>();
    image.color = Color(0.0f, 0.0f, 0.0f, alpha);
    // The shade covers the whole canvas, so it would otherwise swallow presses meant for what lies
    // behind it.
    image.raycastTarget = false;
}

// Returns the object rather than the text, since the callers want to scale it or hand it to an
// animation. It is named "Logo" on every screen.
GameObject& Title(GameObject& panel, const std::string& words, float y = 270.0f, int fontSize = 60) {
    return Label(panel, "Logo", Vector2(0.0f, y), Vector2(1000.0f, 100.0f), fontSize, words).gameObject();
}

// Turns a MenuButton into a coin counter. It needs the button's "Label" child, which it
// dereferences, so it can't be used on a bare Box. The coin sits 70 left of centre, over the
// button's left half.
void Coins(GameObject& button) {
    GameObject& label = button.transform().Find("Label")->gameObject();
    label.AddComponent<Velomark::CoinsLabel>();
    GameObject& coin = Box(button, "Coin", Vector2(-70.0f, 0.0f), Vector2(34.0f, 34.0f), Color(1.0f, 0.82f, 0.1f));
    coin.GetComponent<Image>()->raycastTarget = false;
}

// ---- main menu ----

void BuildMainMenu(MenuManager& hub, GameObject& panel, Velomark::UIAnimationMainMenu& anim) {
    Shade(panel, 0.15f);
    GameObject& logo = Title(panel, "BUGGY", 190.0f, 120);
    // The starting size for the intro, not the resting one; the animation holds the object and
    // takes it from there.
    Scale(logo, 0.4f);
    anim.Logo = &logo;

    // The four big buttons start beyond the left or right edge at the same height as their marks
    // below, so each slides in along a straight horizontal line.
    Button& login = MenuButton(panel, "LoginButton", Vector2(kOffLeft, 300.0f), Vector2(220.0f, 64.0f), "Account");
    Bind(login, hub, "OpenLoginScreen");
    Button& coins = MenuButton(panel, "CoinsButton", Vector2(kOffRight, 300.0f), Vector2(220.0f, 64.0f), "0");
    Coins(coins.gameObject());
    Bind(coins, hub, "OpenStoreScreen");
    Button& racing = MenuButton(panel, "RacingModeButton", Vector2(kOffLeft, -10.0f), Vector2(380.0f, 90.0f), "Race");
    Bind(racing, hub, "OpenPlayerMode");
    Button& battle = MenuButton(panel, "BattleModeButton", Vector2(kOffRight, -130.0f), Vector2(380.0f, 90.0f), "Online race");
    // The argument is true for an online race; the single-player button on the mode screen calls
    // the same operation with false.
    Bind(battle, hub, "OpenMainSelectionScreen", std::any(true));
    anim.LoginButton = &login.gameObject();
    anim.CoinsButton = &coins.gameObject();
    anim.RacingModeButton = &racing.gameObject();
    anim.BattleModeButton = &battle.gameObject();
    anim.posLoginButton = &Mark(panel, "posLoginButton", Vector2(-500.0f, 300.0f));
    anim.posCoinsButton = &Mark(panel, "posCoinsButton", Vector2(500.0f, 300.0f));
    anim.posRacingMode = &Mark(panel, "posRacingMode", Vector2(0.0f, -10.0f));
    anim.posBattleMode = &Mark(panel, "posBattleMode", Vector2(0.0f, -130.0f));

    // One row per small icon. The target points at the animation's field for it, so adding an icon
    // means adding a row and a field.
    struct Icon {
        const char* name;
        const char* caption;
        const char* method;  // none: the screen it opens is not in this build
        Ref<GameObject>* target;
    };
    const Icon icons[] = {{"SettingsIcon", "Settings", "OpenSettingsScreen", &anim.SettingsIcon},
                          {"StoreIcon", "Store", "OpenStoreScreen", &anim.StoreIcon},
                          {"LeaderboardIcon", "Leaders", nullptr, &anim.LeaderboardIcon},
                          {"HelpIcon", "Help", nullptr, &anim.HelpIcon}};
    // The icons stand at -300, -100, 100 and 300. They are 180 wide in steps of 200, which leaves
    // gaps of 20 and centres the row.
    float x = -300.0f;
    for (const Icon& icon : icons) {
        Button& b = MenuButton(panel, icon.name, Vector2(x, -280.0f), Vector2(180.0f, 70.0f), icon.caption);
        if (icon.method) {
            Bind(b, hub, icon.method);
        } else {
            // A button with no operation stays visible but can't be pressed.
            b.interactable = false;
        }
        // Zero scale makes the icon invisible while it stays active, ready for the animation to
        // grow it.
        Scale(b.gameObject(), 0.0f);
        *icon.target = &b.gameObject();
        x += 200.0f;
    }
}

// ---- login choice, login and register ----

void BuildLogin(MenuManager& hub, GameObject& choice, GameObject& login, GameObject& registration,
                Velomark::LoginUIAnimation& anim) {
    // The three choices come in from the left, from below and from the right, and end in a row at
    // -360, 0 and 360. At 300 wide, they keep gaps of 60.
    Shade(choice);
    GameObject& logo = Title(choice, "Welcome", 200.0f, 80);
    Scale(logo, Velomark::LoginUIAnimation::kLogoStartScale);
    anim.Logo = &logo;
    Button& reg = MenuButton(choice, "Register_Icon", Vector2(kOffLeft, -20.0f), Vector2(300.0f, 90.0f), "Register");
    Bind(reg, hub, "Register");
    Button& log = MenuButton(choice, "Login_Icon", Vector2(0.0f, kOffBottom), Vector2(300.0f, 90.0f), "Log in");
    Bind(log, hub, "Login");
    Button& off = MenuButton(choice, "Offline_Icon", Vector2(kOffRight, -20.0f), Vector2(300.0f, 90.0f), "Play offline");
    Bind(off, hub, "OpenMainMenuScreen");
    // Marks offline play as the screen's default button, so a player without an account has the
    // shortest way on.
    off.isDefault = true;
    anim.Register_Icon = &reg.gameObject();
    anim.Login_Icon = &log.gameObject();
    anim.Offline_Icon = &off.gameObject();
    anim.Register_Pos = &Mark(choice, "Register_Pos", Vector2(-360.0f, -20.0f));
    anim.Login_Pos = &Mark(choice, "Login_Pos", Vector2(0.0f, -20.0f));
    anim.Offline_Pos = &Mark(choice, "Offline_Pos", Vector2(360.0f, -20.0f));

    // The account screens fill these; each leads back to the choice.
    for (GameObject* panel : {&login, &registration}) {
        Shade(*panel);
        GameObject& body = Box(*panel, "Body", Vector2(0.0f, 0.0f), Vector2(760.0f, 460.0f), kPanelColour);
        // The two panels share this loop, so the address tells which caption to use.
        Label(body, "Title", Vector2(0.0f, 160.0f), Vector2(700.0f, 80.0f), 52, panel == &login ? "Log in" : "Register");
        BackButton(body, hub, Vector2(0.0f, -170.0f), "OpenLoginScreen");
        // Scales the panel's root, so the shade and the body shrink together; the animation gets
        // the roots below to bring them up to size.
        Scale(*panel, 0.4f);
    }
    anim.Login_Panel = &login;
    anim.Register_Panel = &registration;
}

// ---- the mode screens ----

void BuildPlayerMode(MenuManager& hub, GameObject& panel, GameObject& online, Velomark::PlayerModeUIAnimation& anim) {
    Shade(panel);
    Title(panel, "How do you want to race?");
    Button& single = MenuButton(panel, "Mode_Single", Vector2(-250.0f, 10.0f), Vector2(400.0f, 260.0f), "Single player", kTileColour);
    Bind(single, hub, "OpenMainSelectionScreen", std::any(false));
    Button& multi = MenuButton(panel, "Mode_Multi", Vector2(250.0f, 10.0f), Vector2(400.0f, 260.0f), "Multiplayer", kTileColour);
    Bind(multi, hub, "OpenMultiPlayerMode");
    // The Button handles the finished click, while the EventTrigger reports press and release
    // separately, so the tile can react while it is held. The methods belong to the animation, not
    // to the hub.
    for (auto [button, down, up] : {std::tuple{&single, "SingleClickedAnimation", "SingleReleasedAnimation"},
                                    std::tuple{&multi, "MultiClickedAnimation", "MultiReleaseAnimation"}}) {
        auto& trigger = button->gameObject().AddComponent<EventTrigger>();
        trigger.onPointerDown.AddBinding(anim, down);
        trigger.onPointerUp.AddBinding(anim, up);
    }
    for (Text* t : {single.gameObject().transform().Find("Label")->gameObject().GetComponent<Text>(),
                    multi.gameObject().transform().Find("Label")->gameObject().GetComponent<Text>()}) {
        // The caption size taken from the height would be 260 * 0.42, or 109, far too large for
        // "Single player" in a tile 400 wide.
        t->fontSize = 44;
    }
    anim.Mode_Single = &single.gameObject();
    anim.Mode_Multi = &multi.gameObject();
    // Built where its mark stands, unlike the Back buttons that start at kOffLeft.
    anim.Back_Button = &BackButton(panel, hub, Vector2(kBackX, kBottomY), "OpenMainMenuScreen").gameObject();
    anim.Back_Pos = &Mark(panel, "Back_Pos", Vector2(kBackX, kBottomY));

    // The second panel has no animation of its own here, so its elements are built at full size
    // and in their final places.
    Shade(online);
    Title(online, "Race online");
    GameObject& body = Box(online, "Body", Vector2(0.0f, 10.0f), Vector2(760.0f, 300.0f), kPanelColour);
    Label(body, "Text", Vector2(0.0f, 60.0f), Vector2(700.0f, 120.0f), 30,
          "Race other players in a public match, or with friends in a private room.");
    Bind(MenuButton(body, "Continue", Vector2(0.0f, -80.0f), Vector2(300.0f, 80.0f), "Continue"), hub,
         "OpenMainSelectionScreen", std::any(true));
    BackButton(online, hub, Vector2(kBackX, kBottomY), "OpenPlayerMode");
}

void BuildOnlineModes(MenuManager& hub, GameObject& racing, GameObject& friends, GameObject& global,
                      Velomark::MultiPlayerModeUIAnimation& anim) {
    Shade(racing);
    Title(racing, "Online race");
    GameObject& modes = Box(racing, "Mode_Panel", Vector2(0.0f, 10.0f), Vector2(760.0f, 300.0f), kPanelColour);
    // Scaling the box scales both buttons inside it, so the animation needs a reference to the box
    // alone.
    Scale(modes, 0.4f);
    Bind(MenuButton(modes, "RaceWithFriends", Vector2(-180.0f, 0.0f), Vector2(320.0f, 200.0f), "With friends", kTileColour),
         hub, "OpenRaceWithFriendMode");
    Bind(MenuButton(modes, "GlobalRace", Vector2(180.0f, 0.0f), Vector2(320.0f, 200.0f), "Public match", kTileColour), hub,
         "OpenGlobalRaceMode");
    anim.Mode_Panel = &modes;
    // The environment screen's Back button uses this same operation, so the hub has to work out
    // which screen to return to.
    Button& back = BackButton(racing, hub, Vector2(kOffLeft, kBottomY), "OnBackFromEnvAndMultiModeSelection");
    anim.Back_Button = &back.gameObject();
    anim.Back_Pos = &Mark(racing, "Back_Pos", Vector2(kBackX, kBottomY));

    Shade(friends);
    Title(friends, "Race with friends");
    GameObject& room = Box(friends, "Body", Vector2(0.0f, 10.0f), Vector2(800.0f, 380.0f), kPanelColour);
    Bind(MenuButton(room, "CreateRoom", Vector2(0.0f, 110.0f), Vector2(360.0f, 80.0f), "Create a room"), hub,
         "RaceMultiplayerPrivate");
    GameObject& field = Box(room, "JoinCode", Vector2(-110.0f, -20.0f), Vector2(300.0f, 70.0f), Color(1.0f, 1.0f, 1.0f, 0.95f));
    // The input field needs two texts: one for what is typed and one shown as a hint while the
    // field is empty. Both are children of the field and use dark colours, since its background is
    // nearly white and the default caption is white.
    auto& input = field.AddComponent<InputField>();
    input.SetCharacterLimit(12);
    Text& typed = Label(field, "Text", Vector2(0.0f, 0.0f), Vector2(280.0f, 60.0f), 34, "");
    typed.color = Color(0.1f, 0.1f, 0.1f);
    input.textComponent = &typed;
    Text& hint = Label(field, "Placeholder", Vector2(0.0f, 0.0f), Vector2(280.0f, 60.0f), 28, "Room code");
    hint.color = Color(0.45f, 0.45f, 0.45f);
    input.placeholder = &hint;
    // Passes the field's object rather than its text, because the binding is made now and the code
    // is typed later. The any holds a Ref<GameObject>, not a raw pointer, and the receiver must
    // read it as such.
    Bind(MenuButton(room, "Join", Vector2(170.0f, -20.0f), Vector2(200.0f, 70.0f), "Join"), hub, "RaceMultiplayerPrivateJoin",
         std::any(Ref<GameObject>(&field)));
    Text& invalid = Label(room, "InvalidCode", Vector2(0.0f, -120.0f), Vector2(760.0f, 60.0f), 28,
                          "A room code has six characters");
    invalid.color = Color(1.0f, 0.45f, 0.35f);
    // Hidden until a bad code is entered; the hub gets the reference so that it can show the
    // message.
    invalid.gameObject().SetActive(false);
    hub.eneterCodeInvalidText = &invalid.gameObject();
    BackButton(friends, hub, Vector2(kBackX, kBottomY), "OpenRacingMode");

    Shade(global);
    Title(global, "Public match");
    GameObject& match = Box(global, "Body", Vector2(0.0f, 10.0f), Vector2(760.0f, 260.0f), kPanelColour);
    Label(match, "Text", Vector2(0.0f, 60.0f), Vector2(700.0f, 80.0f), 30, "Race whoever is online now.");
    Bind(MenuButton(match, "FindRace", Vector2(0.0f, -60.0f), Vector2(320.0f, 80.0f), "Find a race"), hub, "RaceMultiplayer");
    BackButton(global, hub, Vector2(kBackX, kBottomY), "OpenRacingMode");
}

// ---- main selection ----

void BuildMainSelection(MenuManager& hub, GameObject& panel, Velomark::MainSelectionUIAnimation& anim) {
    Shade(panel, 0.2f);
    GameObject& logo = Title(panel, "Get ready", 250.0f, 90);
    Scale(logo, 0.0f);
    anim.Logo = &logo;
    // One row per tile: where it starts, where its mark stands, and the animation's two fields to
    // fill with them. The start and the mark agree in one coordinate, so each tile moves along a
    // single axis.
    struct Choice {
        const char* name;
        const char* caption;
        const char* method;
        Vector2 start;
        const char* mark;
        Vector2 at;
        Ref<GameObject>* icon;
        Ref<GameObject>* pos;
    };
    const Choice choices[] = {
        {"Buggy_Icon", "Buggy", "OpenBuggySelectionPanel", Vector2(kOffLeft, 0.0f), "Buggies_Pos", Vector2(-360.0f, 0.0f),
         &anim.Buggy_Icon, &anim.Buggies_Pos},
        {"Character_Icon", "Driver", "OpenCharacterSelectionPanel", Vector2(0.0f, kOffBottom), "Character_Pos",
         Vector2(0.0f, 0.0f), &anim.Character_Icon, &anim.Character_Pos},
        {"Weapon_Icon", "Weapons", "OpenWeaponSelectionPanel", Vector2(kOffRight, 0.0f), "Weapon_Pos", Vector2(360.0f, 0.0f),
         &anim.Weapon_Icon, &anim.Weapon_Pos}};
    for (const Choice& c : choices) {
        Button& b = MenuButton(panel, c.name, c.start, Vector2(320.0f, 220.0f), c.caption, kTileColour);
        Bind(b, hub, c.method);
        *c.icon = &b.gameObject();
        *c.pos = &Mark(panel, c.mark, c.at);
    }
    // Back is built in place on its mark, and so is Next, while the three tiles travel.
    anim.Back_Button = &BackButton(panel, hub, Vector2(kBackX, kBottomY), "OpenPlayerMode").gameObject();
    Button& next = MenuButton(panel, "Next_Button", Vector2(kNextX, kBottomY), Vector2(200.0f, 70.0f), "Next");
    Bind(next, hub, "OnNextFromMainSelectionPanel");
    anim.Next_Button = &next.gameObject();
    anim.Back_Pos = &Mark(panel, "Back_Pos", Vector2(kBackX, kBottomY));
    anim.Next_Pos = &Mark(panel, "Next_Pos", Vector2(kNextX, kBottomY));
}

// ---- environment ----

void BuildEnvironment(MenuManager& hub, GameObject& panel, Velomark::UIAnimationEnvironmentSelection& anim) {
    Shade(panel, 0.2f);
    GameObject& label = Title(panel, "Where do you race?", 290.0f, 56);
    Scale(label, 0.0f);
    anim.Label = &label;
    // Each row pairs an environment's click, press and release methods with its option number, 0
    // or 1, which is passed to the click method as an int.
    struct Tile {
        const char* name;
        const char* caption;
        const char* method;
        int option;
        float x;
        const char* down;
        const char* up;
        Ref<GameObject>* target;
    };
    const Tile tiles[] = {{"ForestEnvironment", "Island", "SelectForestEnvironment", 0, -280.0f, "OnClickedForest",
                           "OnReleasedForest", &anim.ForestEnvironment},
                          {"DesertEnvironment", "Desert", "SelectDesertEnvironment", 1, 280.0f, "OnClickedDesert",
                           "OnReleasedDesert", &anim.DesertEnvironment}};
    for (const Tile& t : tiles) {
        const Color colour = t.option == 0 ? Color(0.2f, 0.62f, 0.3f, 0.95f) : Color(0.86f, 0.62f, 0.3f, 0.95f);
        Button& b = MenuButton(panel, t.name, Vector2(t.x, 10.0f), Vector2(480.0f, 320.0f), t.caption, colour);
        // Replaces the size derived from the height, 320 * 0.42 or 134, which would not fit a tile
        // 480 wide.
        b.gameObject().transform().Find("Label")->gameObject().GetComponent<Text>()->fontSize = 64;
        Bind(b, hub, t.method, std::any(t.option));
        auto& trigger = b.gameObject().AddComponent<EventTrigger>();
        trigger.onPointerDown.AddBinding(anim, t.down);
        trigger.onPointerUp.AddBinding(anim, t.up);
        // The tile's caption is its child and shrinks with it.
        Scale(b.gameObject(), 0.4f);
        *t.target = &b.gameObject();
    }
    Button& coins = MenuButton(panel, "CoinsButton", Vector2(kOffRight, 300.0f), Vector2(220.0f, 64.0f), "0");
    Coins(coins.gameObject());
    coins.interactable = false;
    // Here the counter is for display only. A disabled button would take its disabled tint, so
    // that is set equal to the normal one and the counter doesn't look greyed out.
    coins.colors.disabled = coins.colors.normal;
    anim.CoinsButton = &coins.gameObject();
    anim.CoinsPosition = &Mark(panel, "CoinsPosition", Vector2(500.0f, 300.0f));
    anim.BackButton = &BackButton(panel, hub, Vector2(kOffLeft, kBottomY), "OnBackFromEnvAndMultiModeSelection").gameObject();
    anim.BackPos = &Mark(panel, "BackPos", Vector2(kBackX, kBottomY));
    Button& next = MenuButton(panel, "NextButton", Vector2(kOffRight, kBottomY), Vector2(200.0f, 70.0f), "Next");
    // Next goes to a component on the panel instead of straight to the hub, so the step forward
    // can depend on what was chosen on this screen.
    Bind(next, panel.AddComponent<Velomark::EnvironmentNext>(), "Next");
    anim.NextButton = &next.gameObject();
    anim.NextPos = &Mark(panel, "NextPos", Vector2(kNextX, kBottomY));

    // The steps of the way to a race, lit as the screen comes in.
    const char* steps[] = {"EnvironmentIcon", "BuggiesIcon", "CharactersIcon", "WeaponsIcon"};
    // The words, the object names and the targets are parallel arrays; keep all three in the same
    // order and of length 4.
    const char* words[] = {"Place", "Buggy", "Driver", "Weapons"};
    Ref<GameObject>* targets[] = {&anim.EnvironmentIcon, &anim.BuggiesIcon, &anim.CharactersIcon, &anim.WeaponsIcon};
    for (int i = 0; i < 4; ++i) {
        // The centres run -255, -85, 85, 255. With a width of 150 and a step of 170 the gaps are
        // 20, and the row is centred on the canvas.
        GameObject& o = Box(panel, steps[i], Vector2(-255.0f + 170.0f * static_cast<float>(i), -215.0f), Vector2(150.0f, 44.0f),
                            Color(1.0f, 1.0f, 1.0f, 0.25f));
        o.GetComponent<Image>()->raycastTarget = false;
        Label(o, "Label", Vector2(0.0f, 0.0f), Vector2(150.0f, 44.0f), 22, words[i]);
        Scale(o, 0.0f);
        *targets[i] = &o;
    }
}

// ---- track screens ----

void BuildTrackScreen(MenuManager& hub, GameObject& panel, Velomark::TrackSelUIAnimation& anim, bool forest) {
    // Builds either track screen; forest picks the title and the flags on the locks, and the
    // layout is the same for both. Each screen needs its own animation object, because the six
    // locks are appended to it.
    Shade(panel, 0.25f);
    anim.Logo = &Title(panel, forest ? "Island tracks" : "Desert tracks", 290.0f, 56);
    GameObject& hint = Box(panel, "UnlockMessage", Vector2(0.0f, 0.0f), Vector2(720.0f, 260.0f), Color(0.08f, 0.1f, 0.16f, 0.97f));
    Label(hint, "Text", Vector2(0.0f, 50.0f), Vector2(660.0f, 120.0f), 30,
          "Finish the track before it in the top three to unlock this one.");
    // The message closes itself: its OK button calls Hide on a component that sits on the message
    // and targets it.
    auto& close = hint.AddComponent<Velomark::HideOnPress>();
    close.target = &hint;
    Bind(MenuButton(hint, "OK", Vector2(0.0f, -70.0f), Vector2(180.0f, 64.0f), "OK"), close, "Hide");
    hint.SetActive(false);

    for (int track = 1; track <= 6; ++track) {
        // Tracks 1 to 3 fill the upper row and 4 to 6 the lower. Track 5 gives column 4 % 3 = 1
        // and row 4 / 3 = 1, so it stands at (0, -125).
        const int column = (track - 1) % 3;
        const int row = (track - 1) / 3;
        // The centres are 380 apart across and 220 down. At a scale of 0.8 a tile measures 352 by
        // 208, so it fits inside its cell.
        const Vector2 at(-380.0f + 380.0f * static_cast<float>(column), row == 0 ? 95.0f : -125.0f);
        // At 0.8 when chosen a tile still clears its neighbours.
        GameObject& tile = Box(panel, "Track" + std::to_string(track), at, Vector2(440.0f, 260.0f),
                               row == 0 ? kTileColour : Color(0.22f, 0.25f, 0.55f, 0.95f));
        // It is 30 larger than the tile both ways, so a white border of 15 shows on each side of
        // the face. It starts hidden.
        GameObject& outline = Box(tile, "Outline", Vector2(0.0f, 0.0f), Vector2(470.0f, 290.0f), Color::white());
        outline.GetComponent<Image>()->raycastTarget = false;
        outline.transform().SetSiblingIndex(0);
        outline.SetActive(false);
        // The outline sits behind the tile's own picture: drawn first under the same element.
        Box(tile, "Face", Vector2(0.0f, 0.0f), Vector2(440.0f, 260.0f), row == 0 ? kTileColour : Color(0.22f, 0.25f, 0.55f, 0.95f))
            .GetComponent<Image>()
            ->raycastTarget = false;
        Label(tile, "Name", Vector2(0.0f, 40.0f), Vector2(460.0f, 90.0f), 60, "Track " + std::to_string(track));
        Label(tile, "Time", Vector2(0.0f, -25.0f), Vector2(460.0f, 60.0f), 38, row == 0 ? "Day" : "Night");
        auto& lock = tile.AddComponent<Velomark::TrackSelectionLockController>();
        lock.TrackNo = track;
        lock.IsForest = forest;
        lock.IsDesert = !forest;
        // Only track 1 starts open. This is the starting state; the lock component holds it from
        // here on.
        lock.IsLocked = track != 1;
        lock.UnlockMessgaePanel = &hint;
        // Track 1 gets no padlock, so its LockImage stays unset. The padlock is added after the
        // face and the captions, so it dims them all.
        if (lock.IsLocked) {
            GameObject& padlock = Box(tile, "Lock", Vector2(0.0f, 0.0f), Vector2(440.0f, 260.0f), Color(0.1f, 0.1f, 0.12f, 0.72f));
            padlock.GetComponent<Image>()->raycastTarget = false;
            Label(padlock, "Label", Vector2(0.0f, -90.0f), Vector2(420.0f, 56.0f), 40, "Locked");
            lock.LockImage = &padlock;
        }
        // The outline, face, captions and padlock ignore the pointer, so a press anywhere on the
        // tile reaches the tile's own image and this button, locked or not.
        Button& button = tile.AddComponent<Button>();
        button.onClick.AddBinding(lock, "OnClickTrack");
        // Added after the lock's own binding, so the lock handles the click first and the
        // animation then learns which track was pressed, counted from 1.
        button.onClick.AddBinding(anim, "SelectedTrack", std::any(track));
        Scale(tile, Velomark::TrackSelUIAnimation::kTileScale);
        // Appended in track order, so track n is at index n - 1.
        anim.tracksLockController.emplace_back(&lock);
    }
    // The message was created before the tiles and would be drawn under them. Moving it to the
    // last place puts it on top; the bottom buttons come later but don't overlap it, as it reaches
    // down to -130 and they start near -252.
    hint.transform().SetSiblingIndex(panel.transform().childCount() - 1);

    anim.Back_Button = &BackButton(panel, hub, Vector2(kOffLeft, kBottomY), "OpenEnvironmentSelectionScreen").gameObject();
    anim.Back_Pos = &Mark(panel, "Back_Pos", Vector2(kBackX, kBottomY));
    Button& race = MenuButton(panel, "Next_Button", Vector2(kOffRight, kBottomY), Vector2(220.0f, 76.0f), "Race!",
                              Color(0.85f, 0.2f, 0.15f, 0.95f));
    Bind(race, hub, "Race");
    // The default button of this screen, so a race can be started without pointing at it.
    race.isDefault = true;
    anim.Next_Button = &race.gameObject();
    anim.Next_Pos = &Mark(panel, "Next_Pos", Vector2(kNextX, kBottomY));
}

// ---- weapons ----

void BuildWeapons(GameObject& panel, Velomark::WeaponSelUIAnimation& anim) {
    Shade(panel, 0.25f);
    // The title starts above the canvas at 800 and has its mark at 270, so it drops in straight
    // down.
    anim.Logo = &Title(panel, "Weapons", kOffTop, 60);
    anim.Logo_Pos = &Mark(panel, "Logo_Pos", Vector2(0.0f, 270.0f));
    Label(panel, "Text", Vector2(0.0f, 180.0f), Vector2(1000.0f, 60.0f), 30, "Pick them up from the boxes on the track.");
    // Four parallel arrays, one entry per weapon; the picture, name, click method and target at
    // one index belong together.
    const icons::ButtonIcon pictures[] = {icons::ButtonIcon::Rocket, icons::ButtonIcon::Bomb, icons::ButtonIcon::IceCube};
    const char* names[] = {"Weapon_Icon_One", "Weapon_Icon_Two", "Weapon_Icon_Three"};
    const char* clicks[] = {"WeaponOneClicked", "WeaponTwoClicked", "WeaponThreeClicked"};
    Ref<GameObject>* targets[] = {&anim.Weapon_Icon_One, &anim.Weapon_Icon_Two, &anim.Weapon_Icon_Three};
    for (int i = 0; i < 3; ++i) {
        GameObject& o = Box(panel, names[i], Vector2(-330.0f + 330.0f * static_cast<float>(i), 0.0f), Vector2(240.0f, 240.0f),
                            Color(0.1f, 0.16f, 0.3f, 0.9f));
        icons::AddIcon(o, pictures[i], Vector2(180.0f, 180.0f));
        // The clicks go to the animation, since this screen only shows the weapons and chooses
        // nothing; that is why the builder takes no hub.
        Bind(o.AddComponent<Button>(), anim, clicks[i]);
        Scale(o, 0.0f);
        *targets[i] = &o;
    }
    auto& back = panel.AddComponent<Velomark::BackToMainSelection>();
    Button& b = MenuButton(panel, "Back_Button", Vector2(kOffLeft, kBottomY), Vector2(200.0f, 70.0f), "Back");
    Bind(b, back, "Back");
    Button& n = MenuButton(panel, "Next_Button", Vector2(kOffRight, kBottomY), Vector2(200.0f, 70.0f), "Done");
    // Done does the same as Back: there is no choice to confirm, so both return to the main
    // selection.
    Bind(n, back, "Back");
    anim.Back_Button = &b.gameObject();
    anim.Next_Button = &n.gameObject();
    anim.Back_Pos = &Mark(panel, "Back_Pos", Vector2(kBackX, kBottomY));
    anim.Next_Pos = &Mark(panel, "Next_Pos", Vector2(kNextX, kBottomY));
}

// ---- loading ----

void BuildLoading(MenuManager& hub, GameObject& panel) {
    // Created first, so the text and the bar are drawn over it. Its colour is opaque, which hides
    // the scene behind it while loading.
    GameObject& cover = CreateUiElement(panel, "Cover", Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f));
    auto& rect = *cover.GetComponent<RectTransform>();
    rect.SetAnchors(Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f));
    rect.SetSizeDelta(Vector2(0.0f, 0.0f));
    Image& image = cover.AddComponent<Image>();
    image.color = Color(0.03f, 0.05f, 0.09f, 1.0f);
    auto& fade = cover.AddComponent<Velomark::AlphaFade>();
    // The fade works on the cover's image alone, so the text and the bar keep their own alpha.
    fade.alphaImage = &image;
    fade.fillRate = 60;
    Label(panel, "Text", Vector2(0.0f, 40.0f), Vector2(800.0f, 90.0f), 56, "Loading...");
    Box(panel, "BarTrack", Vector2(0.0f, -60.0f), Vector2(720.0f, 30.0f), Color(1.0f, 1.0f, 1.0f, 0.2f));
    GameObject& fill = Box(panel, "LoadingBar", Vector2(0.0f, -60.0f), Vector2(720.0f, 30.0f), Color(1.0f, 0.75f, 0.1f));
    Image& bar = *fill.GetComponent<Image>();
    // A filled image shows only a share of itself: at 0.5 the bar would be 360 of its 720 units
    // wide. It has the same place and size as BarTrack, so the track shows through where the bar
    // isn't filled yet.
    bar.type = Image::Type::Filled;
    bar.fillMethod = Image::FillMethod::Horizontal;
    bar.SetFillAmount(0.0f);
    // The hub keeps the image so that it can move the bar as loading goes on.
    hub.LoadingBar = &bar;
}

}  // namespace

// Needs a hub whose panel fields are set and whose object already carries the animation
// components; both are dereferenced here without a test. Call it once per scene, as each call
// would add a second set of buttons to the panels.
void BuildMenuScreens(MenuManager& hub, GameObject& canvas) {
    GameObject& self = hub.gameObject();
    BuildMainMenu(hub, *hub.Main_Menu, *self.GetComponent<Velomark::UIAnimationMainMenu>());
    BuildLogin(hub, *hub.Main_Login_Panel, *hub.Login_Panel, *hub.Register_Panel, *self.GetComponent<Velomark::LoginUIAnimation>());
    BuildPlayerMode(hub, *hub.Player_Mode_Main, *hub.Player_Mode_Multiplayer, *self.GetComponent<Velomark::PlayerModeUIAnimation>());
    BuildOnlineModes(hub, *hub.Racing_Mode_Main, *hub.RaceWithScreen_Mode_Main, *hub.Global_Racing_Mode_Main,
                     *self.GetComponent<Velomark::MultiPlayerModeUIAnimation>());
    BuildMainSelection(hub, *hub.Main_Selection, *self.GetComponent<Velomark::MainSelectionUIAnimation>());
    BuildEnvironment(hub, *hub.Environment_Selection, *self.GetComponent<Velomark::UIAnimationEnvironmentSelection>());
    BuildTrackScreen(hub, *hub.Track_Selection, *self.GetComponent<Velomark::TrackSelUIAnimation>(), true);
    // Both track screens use the same animation type, and GetComponent on the hub's object would
    // find just one of them. The desert one therefore lives on its own object, outside the panel,
    // and the hub reaches it through trackSelectionDesertAnim.
    GameObject& desertAnim = CreateChild(canvas, "TrackSelectionDesertAnimation");
    auto& desert = desertAnim.AddComponent<Velomark::TrackSelUIAnimation>();
    hub.trackSelectionDesertAnim = &desert;
    BuildTrackScreen(hub, *hub.Track_SelectionDesert, desert, false);
    BuildWeapons(*hub.Weapon_Selection, *self.GetComponent<Velomark::WeaponSelUIAnimation>());
    BuildLoading(hub, *hub.LoadingPanel);
}

}  // namespace content
