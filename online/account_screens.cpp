/*
 * Runs the account side of the menus: login, password recovery, registration, the welcome choice
 * and the account strip on the main menu. A screen reads its fields, locks them, sends the request
 * to PlayfabManager and goes on in a callback with a status and a message. Success opens the main
 * menu through the hub and hides the screen, except after registration, which offers the login
 * button instead. The screens reach each other through MenusUI, which is there only once its Start
 * has run, so each use checks for null.
 */
#include "online/account_screens.h"

#include "core/game_data.h"
#include "frontend/menu_manager.h"
#include "online/fb_manager.h"
#include "online/playfab_manager.h"
#include "platform/backend/mail_address.h"

using namespace engine;

namespace Velomark {

// The one container the screens share; Start fills it in.
Ref<MenusUI> MenusUI::Intance;

namespace {

// These helpers skip a reference the scene has not set, so a layout may leave out any of the
// widgets.
void Show(const Ref<GameObject>& o, bool shown) {
    if (GameObject* g = o.Get()) g->SetActive(shown);
}
void ShowText(const Ref<Text>& t, bool shown) {
    if (Text* text = t.Get()) text->gameObject().SetActive(shown);
}
void SetText(const Ref<Text>& t, const std::string& words) {
    if (Text* text = t.Get()) text->text = words;
}
void Interactable(const Ref<InputField>& f, bool on) {
    if (InputField* field = f.Get()) field->interactable = on;
}
void Interactable(const Ref<Button>& b, bool on) {
    if (Button* button = b.Get()) button->interactable = on;
}
void Clear(const Ref<InputField>& f) {
    if (InputField* field = f.Get()) field->SetText("");
}
std::string TextOf(const Ref<InputField>& f) {
    // A missing field reads as empty, which the callers treat like a field left blank.
    const InputField* field = f.Get();
    return field ? field->text() : std::string();
}
// Looked up by object name on each call, so no pointer is kept across scenes; null when the object
// or its MenuManager is absent.
MenuManager* Hub() {
    GameObject* o = GameObject::Find(kMenuManagerObject);
    return o ? o->GetComponent<MenuManager>() : nullptr;
}
MenusUI* Menus() { return MenusUI::Intance.Get(); }
// The main menu through the hub, so its screen change (intro, camera) runs as every other does,
// with the account strip shown on it.
void OpenMainMenu() {
    if (MenuManager* hub = Hub()) hub->OpenMainMenuScreen();
    if (MenusUI* menus = Menus()) Show(menus->MainMenu, true);
}
// Characters, not bytes: a name is measured as the player typed it.
size_t Characters(const std::string& s) {
    size_t n = 0;
    // Bytes 0x80 to 0xBF continue a UTF-8 character and are skipped, so three accented letters
    // stored in six bytes count as 3.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

// ---- container ----

void MenusUI::Start() {
    Intance = this;
    // The leaderboards are requested only for a signed-in player.
    if (PlayfabManager::isLoggedIn) {
        PlayfabManager::Instance().LoadFriendsLeaderboard();
        PlayfabManager::Instance().LoadWorldLeaderboard();
    }
}

// ---- login ----

void LoginUI::OnEnable() { OnShowLogin(); }

// Full reset of the screen: fields emptied and unlocked, message hidden and the login panel in
// front, whichever panel was open before.
void LoginUI::OnShowLogin() {
    ChangeInputStatus(true);
    ShowText(messageText, false);
    Clear(emailInput);
    Clear(passwordInput);
    Show(loginPanel, true);
    Show(forgetPasswordPanel, false);
    Show(recoverEmailSentPanel, false);
}

// Locks or unlocks everything on the login panel together, so that no second request can start
// while one is running.
void LoginUI::ChangeInputStatus(bool enabled) {
    Interactable(emailInput, enabled);
    Interactable(passwordInput, enabled);
    Interactable(proceedBtn, enabled);
    Interactable(FbBtn, enabled);
    Interactable(forgetPasswordBtn, enabled);
}

void LoginUI::OnProceed() {
    const std::string email = TextOf(emailInput);
    const std::string password = TextOf(passwordInput);
    // A blank field ends the attempt without a message and without locking anything.
    if (email.empty() || password.empty()) return;
    SetText(messageText, "Please wait...");
    ShowText(messageText, true);
    // Locked before the request goes out: if the answer came at once, a later lock would undo the
    // unlock in OnLoginCall.
    ChangeInputStatus(false);
    PlayfabManager::Instance().Login(email, password, PlayfabManager::Callback(*this, &LoginUI::OnLoginCall));
}

void LoginUI::OnLoginCall(bool status, std::string message) {
    // Unlocked for either result, so a failed attempt can be corrected and sent again.
    ChangeInputStatus(true);
    if (status) {
        OpenMainMenu();
        gameObject().SetActive(false);
        return;
    }
    SetText(messageText, message);
    ShowText(messageText, true);
}

// The hub makes the screen change when there is one; otherwise the sign-up menu is shown directly.
void LoginUI::OnCreateNewAccount() {
    gameObject().SetActive(false);
    if (MenuManager* hub = Hub()) {
        hub->Register();
    } else if (MenusUI* menus = Menus()) {
        Show(menus->SignUpMenu, true);
    }
}

void LoginUI::OnForgetPassword() {
    Show(loginPanel, false);
    Show(forgetPasswordPanel, true);
    // Starts recovery clean, with no address, message or lock left over from an earlier try.
    Clear(forgetPasswordEmailInput);
    Interactable(forgetPasswordEmailInput, true);
    SetText(forgetPasswordMessageText, "");
    Interactable(forgetPasswordProceedBtn, true);
}

void LoginUI::OnForgetPasswrodProceed() {
    // Recovery has its own address field, so nothing typed on the login panel carries over.
    const std::string email = TextOf(forgetPasswordEmailInput);
    if (email.empty()) {
        SetText(forgetPasswordMessageText, "Enter email address");
        return;
    }
    Interactable(forgetPasswordEmailInput, false);
    Interactable(forgetPasswordProceedBtn, false);
    SetText(forgetPasswordMessageText, "Please wait!");
    PlayfabManager::Instance().ForgetPassword(email, PlayfabManager::Callback(*this, &LoginUI::OnRecoveryEmailSent));
}

void LoginUI::OnRecoveryEmailSent(bool status, std::string message) {
    // Success swaps the form for the confirmation panel; a failure keeps the form open with the
    // reason in it.
    if (status) {
        Show(recoverEmailSentPanel, true);
        Show(forgetPasswordPanel, false);
    } else {
        SetText(forgetPasswordMessageText, message);
    }
    // Both results unlock the form, since the request locked it.
    Interactable(forgetPasswordEmailInput, true);
    Interactable(forgetPasswordProceedBtn, true);
}

void LoginUI::OnLoginWithFacebook() {
    // The progress screen covers the wait; OnFBLogin takes it down for success and failure alike.
    if (MenusUI* menus = Menus()) Show(menus->progressScreen, true);
    ChangeInputStatus(false);
    PlayfabManager::Instance().LoginWithFacebook(PlayfabManager::Callback(*this, &LoginUI::OnFBLogin));
}

// The message is not used: after a failure the login panel is simply usable again.
void LoginUI::OnFBLogin(bool status, std::string) {
    if (MenusUI* menus = Menus()) Show(menus->progressScreen, false);
    if (status) {
        OpenMainMenu();
        gameObject().SetActive(false);
    }
    ChangeInputStatus(true);
}

void LoginUI::Methods(MethodTable<LoginUI>& m) {
    m.Add("OnProceed", &LoginUI::OnProceed);
    m.Add("OnCreateNewAccount", &LoginUI::OnCreateNewAccount);
    m.Add("OnForgetPassword", &LoginUI::OnForgetPassword);
    m.Add("OnForgetPasswrodProceed", &LoginUI::OnForgetPasswrodProceed);
    m.Add("OnLoginWithFacebook", &LoginUI::OnLoginWithFacebook);
    m.Add("OnShowLogin", &LoginUI::OnShowLogin);
}

// ---- registration ----

std::string RegisterUI::Validate(const std::string& name, const std::string& email, const std::string& password,
                                 const std::string& confirm) {
    // The first problem found is the one returned, and an empty result means that the input may be
    // sent. Each field is tested for being empty before its other rules, so a blank one gets the
    // "Enter" text. Names of 3 to 30 characters pass, and passwords need at least 8: 7 is refused.
    if (name.empty()) return "Enter name";
    if (Characters(name) < 3) return "Error: Very short name";
    if (Characters(name) > 30) return "Error: Very long name";
    if (email.empty()) return "Enter email";
    const auto parsed = MailAddress::Parse(email);
    // The parsed address must equal the whole input, so text that parses but holds more than the
    // bare address is refused.
    if (!parsed || parsed->address != email) return "Error: Invalid email";
    if (password.empty()) return "Enter Password";
    if (Characters(password) < 8) return "Password should be 8 or more characters";
    if (confirm != password) return "Password doesn't match";
    return {};
}

// Brings back the form that OnRegister hides after a success, and empties it for a new account.
void RegisterUI::OnEnable() {
    Show(accountPanel, true);
    Show(loginBtn, false);
    Clear(nameInput);
    Clear(emailInput);
    Clear(passwordInput);
    Clear(passwordConfirmInput);
    ShowText(messageText, false);
    ChangeInputStatus(true);
}

void RegisterUI::ChangeInputStatus(bool enabled) {
    Interactable(nameInput, enabled);
    Interactable(emailInput, enabled);
    Interactable(passwordInput, enabled);
    Interactable(passwordConfirmInput, enabled);
    Interactable(proceedBtn, enabled);
    Interactable(FbBtn, enabled);
}

void RegisterUI::OnProceed() {
    const std::string name = TextOf(nameInput);
    const std::string email = TextOf(emailInput);
    const std::string password = TextOf(passwordInput);
    // Checked locally first, so a problem is shown without a request and with the fields still
    // unlocked.
    const std::string problem = Validate(name, email, password, TextOf(passwordConfirmInput));
    if (!problem.empty()) {
        SetText(messageText, problem);
        ShowText(messageText, true);
        return;
    }
    SetText(messageText, "Please wait");
    ShowText(messageText, true);
    // Locked before the request for the same reason as in the login, as OnRegister unlocks the
    // fields.
    ChangeInputStatus(false);
    PlayfabManager::Instance().RegisterNewAccount(name, email, password,
                                                  PlayfabManager::Callback(*this, &RegisterUI::OnRegister));
}

void RegisterUI::OnRegister(bool status, std::string message) {
    ChangeInputStatus(true);
    // The message is shown for both results; only a success replaces the form with the login
    // button.
    SetText(messageText, message);
    ShowText(messageText, true);
    if (status) {
        Show(accountPanel, false);
        Show(loginBtn, true);
    }
}

// Leaves by the hub, or straight to the login menu when there is none.
void RegisterUI::OnLoginPress() {
    gameObject().SetActive(false);
    if (MenuManager* hub = Hub()) {
        hub->Login();
    } else if (MenusUI* menus = Menus()) {
        Show(menus->LoginMenu, true);
    }
}

void RegisterUI::OnLoginWithFacebook() {
    if (MenusUI* menus = Menus()) Show(menus->progressScreen, true);
    ChangeInputStatus(false);
    PlayfabManager::Instance().LoginWithFacebook(PlayfabManager::Callback(*this, &RegisterUI::OnFBLogin));
}

void RegisterUI::OnFBLogin(bool status, std::string) {
    // Hidden before the status is looked at, so a failed attempt does not leave the progress
    // screen over the form.
    if (MenusUI* menus = Menus()) Show(menus->progressScreen, false);
    if (status) {
        OpenMainMenu();
        gameObject().SetActive(false);
    }
    ChangeInputStatus(true);
}

void RegisterUI::Methods(MethodTable<RegisterUI>& m) {
    m.Add("OnProceed", &RegisterUI::OnProceed);
    m.Add("OnLoginPress", &RegisterUI::OnLoginPress);
    m.Add("OnLoginWithFacebook", &RegisterUI::OnLoginWithFacebook);
}

// ---- login choice ----

void WelcomeUI::OnSignUp() {
    // Without the container neither menu can be reached, so the press does nothing.
    if (MenusUI* menus = Menus()) {
        Show(menus->WelcomeMenu, false);
        Show(menus->SignUpMenu, true);
    }
}

void WelcomeUI::OnLogin() {
    if (MenusUI* menus = Menus()) {
        Show(menus->WelcomeMenu, false);
        Show(menus->LoginMenu, true);
    }
}

void WelcomeUI::OnLoginWithFacebook() {
    if (MenusUI* menus = Menus()) Show(menus->progressScreen, true);
    // This screen has no fields to lock; the progress screen alone marks the wait.
    PlayfabManager::Instance().LoginWithFacebook(PlayfabManager::Callback(*this, &WelcomeUI::OnLoginResult));
}

void WelcomeUI::OnLoginResult(bool status, std::string) {
    MenusUI* menus = Menus();
    if (menus) Show(menus->progressScreen, false);
    // On failure the welcome menu stays open for another choice.
    if (!status) return;
    OpenMainMenu();
    if (menus) Show(menus->WelcomeMenu, false);
}

void WelcomeUI::Methods(MethodTable<WelcomeUI>& m) {
    m.Add("OnSignUp", &WelcomeUI::OnSignUp);
    m.Add("OnLogin", &WelcomeUI::OnLogin);
    m.Add("OnLoginWithFacebook", &WelcomeUI::OnLoginWithFacebook);
}

// ---- account strip ----

void MainMenuUI::OnEnable() { ShowState(); }

// Draws the strip from the current login state. It runs when the strip is enabled and again on
// each Update, so a login or logout shows up without anyone notifying the strip.
void MainMenuUI::ShowState() {
    const bool in = PlayfabManager::isLoggedIn;
    Show(LoginPanel, !in);
    Show(LoggedInPannel, in);
    if (!in) return;
    FBManager& fb = FBManager::Instance();
    if (Image* picture = profileImage.Get()) {
        // The picture is compared by pointer with the last one drawn, so a new sprite is made only
        // when it changes and not on every frame.
        if (fb.profileImage.get() != shownPicture_) {
            shownPicture_ = fb.profileImage.get();
            picture->sprite = fb.profileImage ? Sprite::Create(fb.profileImage, "profile") : nullptr;
        }
        // The picture depends on the Facebook login, not the account login: a player signed in by
        // email gets the logged-in panel without it.
        picture->gameObject().SetActive(FBManager::IsLoggedIn);
    }
    SetText(playerNameText, PlayfabManager::PlayerName);
}

void MainMenuUI::Update() {
    ShowState();
    if (GameObject* info = playerinfo.Get()) {
        const Vector3 p = info->transform().localPosition();
        // The player info sits at x = 170 beside the picture and at 125 without it; y is kept and
        // z is set to 0.
        info->transform().SetLocalPosition(Vector3{FBManager::IsLoggedIn ? 170.0f : 125.0f, p.y, 0.0f});
    }
    // Updated outside ShowState, which returns early when signed out, so guests see their coins as
    // well.
    SetText(coinText, std::to_string(GameData::data().coins));
}

void MainMenuUI::OnLoginPress() {
    // The hub leaves the main menu for the login panel; the strip goes with the menu.
    if (MenuManager* hub = Hub()) {
        hub->OpenLoginScreen();
        hub->Login();
    } else if (MenusUI* menus = Menus()) {
        Show(menus->LoginMenu, true);
    }
    // Hidden on both paths, with or without a hub.
    gameObject().SetActive(false);
}

// Nothing is redrawn here; the next ShowState follows the login flag.
void MainMenuUI::OnLogoutPress() { PlayfabManager::Instance().Logout(); }

// The strip is hidden even when there is no container to show the leaderboard from.
void MainMenuUI::LeaderboardPress() {
    gameObject().SetActive(false);
    if (MenusUI* menus = Menus()) Show(menus->leaderBoard, true);
}

void MainMenuUI::Methods(MethodTable<MainMenuUI>& m) {
    m.Add("OnLoginPress", &MainMenuUI::OnLoginPress);
    m.Add("OnLogoutPress", &MainMenuUI::OnLogoutPress);
    m.Add("LeaderboardPress", &MainMenuUI::LeaderboardPress);
}

}  // namespace Velomark
