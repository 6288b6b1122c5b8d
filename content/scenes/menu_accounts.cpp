/*
 * Builds the account side of the menu on top of panels that the menu hub already holds.
 * BuildAccountScreens is the entry: it creates the managers and the MenusUI, passes the hub's
 * panels to the form builders, then adds the account strip, the leaderboard and the busy overlay.
 * The builders share one pattern: add the screen's component, create its widgets, store references
 * to them in the component and bind the buttons to methods by name. The hub's login, registration
 * and main menu panels must exist before the call.
 */
#include "content/scenes/menu_accounts.h"

#include <string>

#include "frontend/menu_manager.h"
#include "online/account_screens.h"
#include "online/deep_links.h"
#include "online/fb_manager.h"
#include "online/leaderboard.h"
#include "online/playfab_manager.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_tree.h"

using namespace engine;

namespace content {
namespace {

using Velomark::MenuManager;

const Color kButtonColour(0.13f, 0.33f, 0.62f, 0.95f);
const Color kSocialColour(0.23f, 0.35f, 0.6f, 0.95f);
const Color kQuietColour(0.3f, 0.32f, 0.38f, 0.95f);
const Color kPanelColour(0.04f, 0.08f, 0.14f, 0.78f);
const Color kFieldColour(1.0f, 1.0f, 1.0f, 0.95f);
const Color kMessageColour(1.0f, 0.78f, 0.35f);

// Text is centred unless told otherwise. Input fields and player names pass MiddleLeft, so that
// words of different lengths begin at the same edge.
Text& Label(GameObject& parent, const std::string& name, Vector2 centre, Vector2 size, int fontSize,
            const std::string& words, TextAnchor alignment = TextAnchor::MiddleCenter) {
    Text& text = CreateUiElement(parent, name, centre, size).AddComponent<Text>();
    text.fontSize = fontSize;
    text.alignment = alignment;
    text.color = Color::white();
    text.raycastTarget = false;
    text.text = words;
    return text;
}

GameObject& Box(GameObject& parent, const std::string& name, Vector2 centre, Vector2 size, Color colour) {
    GameObject& o = CreateUiElement(parent, name, centre, size);
    o.AddComponent<Image>().color = colour;
    return o;
}

// The caption's font is 42% of the button's height, cut to a whole number: 26 for a height of 64
// and 29 for a height of 70.
Button& MenuButton(GameObject& parent, const std::string& name, Vector2 centre, Vector2 size, const std::string& caption,
                   Color colour = kButtonColour) {
    GameObject& o = Box(parent, name, centre, size, colour);
    Button& b = o.AddComponent<Button>();
    Label(o, "Label", Vector2(0.0f, 0.0f), size, static_cast<int>(size.y * 0.42f), caption);
    return b;
}

// An input box with two texts at the same place, the typed one and the hint. They are 530 wide in
// a box of 560, which leaves 15 units at each side. The limit of 100 characters is a common start
// that a caller may replace afterwards.
InputField& Field(GameObject& parent, const std::string& name, float y, const std::string& hint,
                  InputField::ContentType type = InputField::ContentType::Standard) {
    GameObject& box = Box(parent, name, Vector2(0.0f, y), Vector2(560.0f, 60.0f), kFieldColour);
    auto& input = box.AddComponent<InputField>();
    input.SetContentType(type);
    input.SetCharacterLimit(100);
    Text& typed = Label(box, "Text", Vector2(0.0f, 0.0f), Vector2(530.0f, 54.0f), 28, "", TextAnchor::MiddleLeft);
    typed.color = Color(0.1f, 0.1f, 0.1f);
    input.textComponent = &typed;
    Text& placeholder = Label(box, "Placeholder", Vector2(0.0f, 0.0f), Vector2(530.0f, 54.0f), 26, hint, TextAnchor::MiddleLeft);
    placeholder.color = Color(0.45f, 0.45f, 0.45f);
    input.placeholder = &placeholder;
    return input;
}

// The line starts both blank and switched off, so whoever writes a message must also switch its
// object on for it to be seen.
Text& Message(GameObject& parent, float y) {
    Text& t = Label(parent, "Message", Vector2(0.0f, y), Vector2(760.0f, 44.0f), 26, "");
    t.color = kMessageColour;
    t.gameObject().SetActive(false);
    return t;
}

// The body the menu's login builder made for a panel, grown to hold a form.
GameObject& Body(GameObject& panel, Vector2 size) {
    // The panel must already hold "Body" with "Title" and "Back_Button" inside, since the lookups
    // are used directly. The title's position is 45 below the top edge and the back button's 50
    // above the bottom one: 235 and -230 for a height of 560, 265 and -260 for 620.
    GameObject& body = panel.transform().Find("Body")->gameObject();
    body.GetComponent<RectTransform>()->SetSizeDelta(size);
    body.transform().Find("Title")->GetComponent<RectTransform>()->SetAnchoredPosition(Vector2(0.0f, size.y / 2 - 45.0f));
    body.transform().Find("Back_Button")->GetComponent<RectTransform>()->SetAnchoredPosition(
        Vector2(0.0f, -size.y / 2 + 50.0f));
    return body;
}

// Three areas of equal size lie on top of each other in the body: the login form, the recovery
// request and the notice that the mail was sent. The form alone starts active, and LoginUI holds a
// reference to each area. The title and back button belong to the body, so they stay whichever
// area is showing.
void BuildLoginForm(MenuManager& hub, GameObject& panel) {
    auto& ui = panel.AddComponent<Velomark::LoginUI>();
    GameObject& body = Body(panel, Vector2(800.0f, 560.0f));

    GameObject& form = CreateUiElement(body, "Form", Vector2(0.0f, 0.0f), Vector2(800.0f, 560.0f));
    ui.loginPanel = &form;
    ui.emailInput = &Field(form, "Email", 150.0f, "E-mail address", InputField::ContentType::EmailAddress);
    ui.passwordInput = &Field(form, "Password", 75.0f, "Password", InputField::ContentType::Password);
    ui.messageText = &Message(form, 20.0f);
    // The three buttons of this row are 230 wide with centres 250 apart, which leaves gaps of 20.
    Button& proceed = MenuButton(form, "Proceed", Vector2(-250.0f, -50.0f), Vector2(230.0f, 64.0f), "Log in");
    proceed.onClick.AddBinding(ui, "OnProceed");
    proceed.isDefault = true;
    ui.proceedBtn = &proceed;
    Button& forgot = MenuButton(form, "ForgotPassword", Vector2(0.0f, -50.0f), Vector2(230.0f, 64.0f), "Forgot password", kQuietColour);
    forgot.onClick.AddBinding(ui, "OnForgetPassword");
    ui.forgetPasswordBtn = &forgot;
    Button& social = MenuButton(form, "SocialLogin", Vector2(250.0f, -50.0f), Vector2(230.0f, 64.0f), "Social login", kSocialColour);
    social.onClick.AddBinding(ui, "OnLoginWithFacebook");
    ui.FbBtn = &social;
    MenuButton(form, "CreateAccount", Vector2(0.0f, -130.0f), Vector2(300.0f, 64.0f), "Create an account", kQuietColour)
        .onClick.AddBinding(ui, "OnCreateNewAccount");

    GameObject& recover = CreateUiElement(body, "Recover", Vector2(0.0f, 0.0f), Vector2(800.0f, 560.0f));
    ui.forgetPasswordPanel = &recover;
    Label(recover, "Hint", Vector2(0.0f, 150.0f), Vector2(760.0f, 44.0f), 28, "We will mail you a link to set a new password.");
    ui.forgetPasswordEmailInput = &Field(recover, "Email", 80.0f, "E-mail address", InputField::ContentType::EmailAddress);
    // Made with Label and not with Message, so this line is active from the start and merely
    // blank; setting its text is enough to show it.
    Text& recoverMessage = Label(recover, "Message", Vector2(0.0f, 20.0f), Vector2(760.0f, 44.0f), 26, "");
    recoverMessage.color = kMessageColour;
    ui.forgetPasswordMessageText = &recoverMessage;
    Button& send = MenuButton(recover, "Proceed", Vector2(0.0f, -50.0f), Vector2(260.0f, 64.0f), "Send mail");
    send.onClick.AddBinding(ui, "OnForgetPasswrodProceed");
    ui.forgetPasswordProceedBtn = &send;
    recover.SetActive(false);

    GameObject& sent = CreateUiElement(body, "RecoverSent", Vector2(0.0f, 0.0f), Vector2(800.0f, 560.0f));
    ui.recoverEmailSentPanel = &sent;
    Label(sent, "Text", Vector2(0.0f, 80.0f), Vector2(760.0f, 90.0f), 30, "A recovery mail is on its way.");
    // The way back goes through LoginUI, so the component that switches the areas also handles the
    // return to the form.
    MenuButton(sent, "BackToLogin", Vector2(0.0f, -40.0f), Vector2(260.0f, 64.0f), "Back to login")
        .onClick.AddBinding(ui, "OnShowLogin");
    sent.SetActive(false);
    (void)hub;
}

// The form's fields sit in their own area, while the message and the "Go to login" button are
// children of the body. Hiding accountPanel therefore takes away the fields and buttons of the
// form and leaves those two able to show.
void BuildRegisterForm(MenuManager& hub, GameObject& panel) {
    auto& ui = panel.AddComponent<Velomark::RegisterUI>();
    GameObject& body = Body(panel, Vector2(800.0f, 620.0f));
    GameObject& form = CreateUiElement(body, "Form", Vector2(0.0f, 0.0f), Vector2(800.0f, 620.0f));
    ui.accountPanel = &form;
    ui.nameInput = &Field(form, "Name", 185.0f, "Display name");
    // Replaces the limit of 100 that Field has just set.
    ui.nameInput->SetCharacterLimit(40);
    ui.emailInput = &Field(form, "Email", 115.0f, "E-mail address", InputField::ContentType::EmailAddress);
    ui.passwordInput = &Field(form, "Password", 45.0f, "Password (8 or more characters)", InputField::ContentType::Password);
    ui.passwordConfirmInput = &Field(form, "Confirm", -25.0f, "Password again", InputField::ContentType::Password);
    ui.messageText = &Message(body, -75.0f);
    Button& proceed = MenuButton(form, "Proceed", Vector2(-150.0f, -135.0f), Vector2(260.0f, 64.0f), "Register");
    proceed.onClick.AddBinding(ui, "OnProceed");
    proceed.isDefault = true;
    ui.proceedBtn = &proceed;
    Button& social = MenuButton(form, "SocialLogin", Vector2(150.0f, -135.0f), Vector2(260.0f, 64.0f), "Social login", kSocialColour);
    social.onClick.AddBinding(ui, "OnLoginWithFacebook");
    ui.FbBtn = &social;
    // This button covers part of the row of form buttons, at -150 against their -135, so it starts
    // switched off and is meant to be seen when the form is not.
    Button& toLogin = MenuButton(body, "GoToLogin", Vector2(0.0f, -150.0f), Vector2(300.0f, 64.0f), "Go to login");
    toLogin.onClick.AddBinding(ui, "OnLoginPress");
    ui.loginBtn = &toLogin.gameObject();
    toLogin.gameObject().SetActive(false);
    (void)hub;
}

// The logged-out and logged-in views have the same centre and size. Both are left active here, and
// the strip receives a reference to each.
void BuildStrip(MenuManager& hub, Velomark::MainMenuUI& strip, GameObject& o) {
    GameObject& out = CreateUiElement(o, "LoginPanel", Vector2(0.0f, 0.0f), Vector2(560.0f, 70.0f));
    Label(out, "Text", Vector2(-110.0f, 0.0f), Vector2(320.0f, 60.0f), 26, "Not logged in");
    MenuButton(out, "LoginButton", Vector2(170.0f, 0.0f), Vector2(200.0f, 64.0f), "Log in").onClick.AddBinding(strip, "OnLoginPress");
    strip.LoginPanel = &out;

    GameObject& in = Box(o, "LoggedInPannel", Vector2(0.0f, 0.0f), Vector2(560.0f, 70.0f), kPanelColour);
    strip.LoggedInPannel = &in;
    // Box always adds an Image, so the result of GetComponent can be dereferenced at once. The
    // white colour leaves a picture's own colours untinted.
    Image& picture = *Box(in, "ProfileImage", Vector2(-40.0f, 0.0f), Vector2(56.0f, 56.0f), Color::white()).GetComponent<Image>();
    strip.profileImage = &picture;
    GameObject& info = CreateUiElement(in, "PlayerInfo", Vector2(125.0f, 0.0f), Vector2(240.0f, 64.0f));
    strip.playerinfo = &info;
    strip.playerNameText = &Label(info, "Name", Vector2(0.0f, 12.0f), Vector2(240.0f, 34.0f), 26, "");
    strip.coinText = &Label(info, "Coins", Vector2(0.0f, -18.0f), Vector2(240.0f, 28.0f), 22, "");
    MenuButton(in, "LogoutButton", Vector2(-190.0f, 0.0f), Vector2(160.0f, 64.0f), "Log out", kQuietColour)
        .onClick.AddBinding(strip, "OnLogoutPress");
    (void)hub;
}

// Fills the given panel with two tabs, one score board behind each, and the login and close
// buttons. Most references go to the listener; the panel itself goes to menus, so that the screen
// can be opened from elsewhere.
void BuildLeaderboard(MenuManager& hub, GameObject& panel, Velomark::MenusUI& menus) {
    auto& listener = panel.AddComponent<Velomark::LeaderboardMenuListner>();
    // Far larger than the 1280 x 720 layout, so the shade still reaches the edges on other screen
    // shapes. It takes no raycasts and only darkens what is behind it.
    Box(panel, "Shade", Vector2(0.0f, 0.0f), Vector2(4000.0f, 4000.0f), Color(0.0f, 0.0f, 0.0f, 0.45f)).GetComponent<Image>()->raycastTarget =
        false;
    Label(panel, "Title", Vector2(0.0f, 300.0f), Vector2(900.0f, 80.0f), 56, "Leaderboard");
    // One row of data for each tab. The two Ref pointers aim at the listener's own fields, so the
    // loop can fill them in although it sees the rows as const: the pointers are const there, not
    // what they point to.
    struct Tab {
        const char* name;
        float x;
        const char* caption;
        const char* method;
        Ref<GameObject>* normal;
        Ref<GameObject>* pressed;
    } tabs[] = {{"FriendsTab", -160.0f, "Friends", "FriendBtnPress", &listener.friendBtn, &listener.friendsBtnPress},
                {"WorldTab", 160.0f, "World", "GlobalBtnPress", &listener.worldBtn, &listener.worldBtnPress}};
    for (const Tab& t : tabs) {
        GameObject& tab = CreateUiElement(panel, t.name, Vector2(t.x, 225.0f), Vector2(300.0f, 60.0f));
        // The normal and pressed looks are two whole buttons at the same place, bound to the same
        // method, so a press does the same thing whichever is showing.
        Button& normal = MenuButton(tab, "Normal", Vector2(0.0f, 0.0f), Vector2(300.0f, 60.0f), t.caption, kQuietColour);
        normal.onClick.AddBinding(listener, t.method);
        Button& pressed = MenuButton(tab, "Pressed", Vector2(0.0f, 0.0f), Vector2(300.0f, 60.0f), t.caption,
                                     Color(0.85f, 0.55f, 0.1f, 0.95f));
        pressed.onClick.AddBinding(listener, t.method);
        *t.normal = &normal.gameObject();
        *t.pressed = &pressed.gameObject();
    }
    // The second value of each tuple is a pointer to the listener's field, which the end of the
    // loop body sets to the new board. Both boards share one rectangle and differ in type.
    for (auto [name, board, type] : {std::tuple{"Friends", &listener.friendsScores, Velomark::ScoreBar::Leaderboardtype::Friends},
                                     std::tuple{"World", &listener.worldScores, Velomark::ScoreBar::Leaderboardtype::world}}) {
        GameObject& area = Box(panel, name, Vector2(0.0f, -25.0f), Vector2(900.0f, 420.0f), kPanelColour);
        auto& scores = area.AddComponent<Velomark::ScoreBoard>();
        scores.type = type;
        scores.grid = &CreateUiElement(area, "Grid", Vector2(0.0f, 0.0f), Vector2(900.0f, 420.0f));
        // Rows stack from the top, eight to the box.
        scores.scoreBarPrefab = [](GameObject& grid) -> Velomark::ScoreBar& {
            // Rows being replaced are switched off before they go, so only live rows count.
            int index = 0;
            // Counted before the new row is created, so the row does not count itself: with three
            // live rows the index is 3. Adding activeSelf adds one for a live row and nothing for
            // one switched off.
            for (int i = 0; i < grid.transform().childCount(); ++i) index += grid.transform().GetChild(i).gameObject().activeSelf();
            // Index 0 is centred at 180 and index 7 at -170. With rows 44 high they span 202 to
            // -192, inside the area's half height of 210.
            GameObject& row = Box(grid, "Row", Vector2(0.0f, 180.0f - 50.0f * static_cast<float>(index)),
                                  Vector2(860.0f, 44.0f), Color::white());
            auto& bar = row.AddComponent<Velomark::ScoreBar>();
            bar.image = row.GetComponent<Image>();
            bar.badgeImage = Box(row, "Badge", Vector2(-390.0f, 0.0f), Vector2(36.0f, 36.0f), Color::white()).GetComponent<Image>();
            // The position number shares its centre with the badge, so the two overlap at the left
            // end of the row.
            bar.positionText = &Label(row, "Position", Vector2(-390.0f, 0.0f), Vector2(60.0f, 40.0f), 26, "");
            bar.nameText = &Label(row, "Name", Vector2(-60.0f, 0.0f), Vector2(560.0f, 40.0f), 26, "", TextAnchor::MiddleLeft);
            bar.scoreText = &Label(row, "Score", Vector2(340.0f, 0.0f), Vector2(160.0f, 40.0f), 26, "");
            // A ninth row would be centred at -220, beyond the area's edge, so it is scaled to
            // nothing. It stays active and still counts, which gives the row after it index 9 and
            // hides that one too.
            if (index >= 8) row.transform().SetLocalScale(Vector3{0.0f, 0.0f, 0.0f});
            return bar;
        };
        *board = &scores;
    }
    // One press has two receivers: the listener deals with the leaderboard's side, and the hub
    // with the menu's own login step.
    Button& login = MenuButton(panel, "LoginButton", Vector2(-160.0f, -290.0f), Vector2(260.0f, 64.0f), "Log in");
    login.onClick.AddBinding(listener, "OnLoginPress");
    login.onClick.AddBinding(hub, "Login");
    listener.LoginBtn = &login.gameObject();
    // The three bindings are added in the order sound, closing the board, then opening the main
    // menu.
    Button& close = MenuButton(panel, "CloseButton", Vector2(160.0f, -290.0f), Vector2(260.0f, 64.0f), "Close", kQuietColour);
    close.onClick.AddBinding(hub, "BackButtonClickSound");
    close.onClick.AddBinding(listener, "Close");
    close.onClick.AddBinding(hub, "OpenMainMenuScreen");
    menus.leaderBoard = &panel;
}

}  // namespace

// The scene, hub and canvas in parts must all be set, and the hub must already have its panels
// with their bodies, because the form builders reshape those instead of making new ones.
void BuildAccountScreens(MenuSceneParts& parts) {
    Scene& scene = *parts.scene;
    MenuManager& hub = *parts.hub;
    GameObject& canvas = *parts.canvas;

    // The managers the start-up waits for; a later arrival's copies give way to the first.
    scene.Create("FBManager").AddComponent<Velomark::FBManager>();
    scene.Create("PlayfabManager").AddComponent<Velomark::PlayfabManager>();
    scene.Create("FacebookManager").AddComponent<Velomark::FacebookManager>();

    auto& menus = scene.Create("MenusUI").AddComponent<Velomark::MenusUI>();
    // MenusUI shares the hub's panels, so both act on the same objects and a panel switched by one
    // is switched for the other.
    menus.WelcomeMenu = hub.Main_Login_Panel;
    menus.LoginMenu = hub.Login_Panel;
    menus.SignUpMenu = hub.Register_Panel;

    BuildLoginForm(hub, *hub.Login_Panel);
    BuildRegisterForm(hub, *hub.Register_Panel);

    // The social login on the login choice.
    GameObject& choice = *hub.Main_Login_Panel;
    auto& welcome = choice.AddComponent<Velomark::WelcomeUI>();
    MenuButton(choice, "Social_Icon", Vector2(0.0f, -160.0f), Vector2(360.0f, 70.0f), "Log in with social", kSocialColour)
        .onClick.AddBinding(welcome, "OnLoginWithFacebook");

    // The account strip on the main menu, between its account and coins buttons.
    GameObject& stripObject = CreateUiElement(*hub.Main_Menu, "AccountStrip", Vector2(0.0f, 300.0f), Vector2(560.0f, 70.0f));
    auto& strip = stripObject.AddComponent<Velomark::MainMenuUI>();
    BuildStrip(hub, strip, stripObject);
    // MainMenu is the strip alone, not the hub's whole main menu, so switching it through MenusUI
    // leaves the rest of the menu as it is.
    menus.MainMenu = &stripObject;

    // The leaderboard screen, opened from the main menu's icon.
    GameObject& board = CreateUiElement(canvas, "LeaderBoard", Vector2(0.0f, 0.0f), Vector2(1280.0f, 720.0f));
    // Switched off before its contents are added, so the board's components get their references
    // while the panel is inactive.
    board.SetActive(false);
    BuildLeaderboard(hub, board, menus);
    // The icon is optional, and without it the board is still built. If it is there it must carry
    // a Button, which is made pressable here now that it has something to open.
    if (Transform* icon = hub.Main_Menu->transform().Find("LeaderboardIcon")) {
        Button& b = *icon->GetComponent<Button>();
        b.interactable = true;
        b.onClick.AddBinding(hub, "OpenLeaderboard");
        b.onClick.AddBinding(strip, "LeaderboardPress");
    }

    // The busy overlay of a social login.
    GameObject& progress = Box(canvas, "ProgressScreen", Vector2(0.0f, 0.0f), Vector2(4000.0f, 4000.0f), Color(0.0f, 0.0f, 0.0f, 0.55f));
    Label(progress, "Text", Vector2(0.0f, 0.0f), Vector2(800.0f, 80.0f), 40, "Please wait...");
    progress.SetActive(false);
    menus.progressScreen = &progress;
}

}  // namespace content
