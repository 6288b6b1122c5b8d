#pragma once
// The account screens of the menu: the login choice, e-mail login with password recovery,
// registration, and the account strip of the main menu. Each action disables the screen's inputs,
// asks the account manager, and on its answer enables them again and shows the result.
#include <string>

#include "frontend/popup.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace Velomark {

class MenusUI : public engine::Behaviour {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;
    ObjectRef WelcomeMenu, SignUpMenu, LoginMenu, MainMenu, progressScreen, leaderBoard;
    engine::Ref<Popup> popup;
    static engine::Ref<MenusUI> Intance;

    void Start() override;
};

class LoginUI : public engine::Behaviour {
public:
    engine::Ref<engine::InputField> emailInput, passwordInput, forgetPasswordEmailInput;
    engine::Ref<engine::Button> forgetPasswordBtn, FbBtn, proceedBtn, forgetPasswordProceedBtn;
    engine::Ref<engine::Text> messageText, forgetPasswordMessageText;
    engine::Ref<engine::GameObject> loginPanel, forgetPasswordPanel, recoverEmailSentPanel;

    void OnEnable() override;
    void OnShowLogin();
    void ChangeInputStatus(bool enabled);
    void OnProceed();
    void OnLoginCall(bool status, std::string message);
    void OnCreateNewAccount();
    void OnForgetPassword();
    void OnForgetPasswrodProceed();
    void OnRecoveryEmailSent(bool status, std::string message);
    void OnLoginWithFacebook();
    void OnFBLogin(bool status, std::string message);

    static void Methods(engine::MethodTable<LoginUI>& m);
};

class RegisterUI : public engine::Behaviour {
public:
    engine::Ref<engine::InputField> nameInput, emailInput, passwordInput, passwordConfirmInput;
    engine::Ref<engine::GameObject> accountPanel, loginBtn;
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::Button> proceedBtn, FbBtn;

    // The first check that fails, or empty when the form may be sent.
    static std::string Validate(const std::string& name, const std::string& email, const std::string& password,
                                const std::string& confirm);

    void OnEnable() override;
    void ChangeInputStatus(bool enabled);
    void OnProceed();
    void OnRegister(bool status, std::string message);
    void OnLoginPress();
    void OnLoginWithFacebook();
    void OnFBLogin(bool status, std::string message);

    static void Methods(engine::MethodTable<RegisterUI>& m);
};

class WelcomeUI : public engine::Behaviour {
public:
    void OnSignUp();
    void OnLogin();
    void OnLoginWithFacebook();
    void OnLoginResult(bool status, std::string message);

    static void Methods(engine::MethodTable<WelcomeUI>& m);
};

// The account strip of the main menu: who is logged in, with the coin count.
class MainMenuUI : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> LoginPanel, LoggedInPannel;
    engine::Ref<engine::Text> coinText, playerNameText;
    engine::Ref<engine::Image> profileImage;
    engine::Ref<engine::GameObject> playerinfo;

    void OnEnable() override;
    void Update() override;
    void OnLoginPress();
    void OnLogoutPress();
    void LeaderboardPress();

    static void Methods(engine::MethodTable<MainMenuUI>& m);

private:
    void ShowState();
    const engine::Texture* shownPicture_ = nullptr;
};

}  // namespace Velomark
