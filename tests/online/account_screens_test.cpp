// The account screens' own rules: the registration checks, what an empty form does, and what a
// screen shows while and after the account manager answers.
#include "online_fixture.h"
#include "platform/ui/ui_tree.h"

namespace {

using Velomark::LoginUI;
using Velomark::RegisterUI;

// Every row spoils at most one field and keeps the others valid, so the expected message can only
// come from the check of that field. An empty message means the form is accepted.
TEST(RegistrationChecks, TheFirstFailingCheckGivesItsMessage) {
    // Thirty characters is the longest name accepted: this one passes further down, and with one
    // "x" added, 31 in all, it is refused as too long. At the other end the two letters of "Al"
    // are refused while the three of "Ann" pass.
    const std::string name30(30, 'n');
    struct Case {
        // The rows fill these members by position. All five are strings, so a swapped pair would
        // still compile and only show as a wrong message.
        std::string name, email, password, confirm, message;
    } cases[] = {
        {"", "a@b.org", "password1", "password1", "Enter name"},
        {"Al", "a@b.org", "password1", "password1", "Error: Very short name"},
        {name30 + "x", "a@b.org", "password1", "password1", "Error: Very long name"},
        {"Ann", "", "password1", "password1", "Enter email"},
        {"Ann", "not-an-address", "password1", "password1", "Error: Invalid email"},
        {"Ann", " a@b.org", "password1", "password1", "Error: Invalid email"},
        {"Ann", "Ann <a@b.org>", "password1", "password1", "Error: Invalid email"},
        {"Ann", "a@b.org", "", "", "Enter Password"},
        {"Ann", "a@b.org", "passwrd", "passwrd", "Password should be 8 or more characters"},
        {"Ann", "a@b.org", "password1", "password2", "Password doesn't match"},
        {"Ann", "a@b.org", "password1", "password1", ""},
        {name30, "a@b.org", "password1", "password1", ""},
        {"Zoë", "a@b.org", "password1", "password1", ""},
    };
    // The passwords are left out of the failure text, so rows that differ only there are told
    // apart by the message that was expected.
    for (const Case& c : cases)
        EXPECT_EQ(RegisterUI::Validate(c.name, c.email, c.password, c.confirm), c.message) << "name '" << c.name
                                                                                          << "', e-mail '" << c.email << "'";
}

// The screens hold pointers to their widgets, and no scene is loaded to fill them. The helpers
// therefore put a named child with the wanted component under the screen's object, and each test
// assigns the pointers before it calls a handler.
class AccountScreens : public OnlineTest {
protected:
    engine::InputField& Field(engine::GameObject& parent, const std::string& name) {
        return engine::CreateChild(parent, name).AddComponent<engine::InputField>();
    }
    engine::Text& Message(engine::GameObject& parent, const std::string& name) {
        return engine::CreateChild(parent, name).AddComponent<engine::Text>();
    }
    engine::Button& ButtonOn(engine::GameObject& parent, const std::string& name) {
        return engine::CreateChild(parent, name).AddComponent<engine::Button>();
    }
};

// A login is driven through three states: refused by the screen itself, waiting for the answer,
// and refused by the account manager.
TEST_F(AccountScreens, TheLoginScreenSendsNothingForAnEmptyFieldAndShowsTheRefusal) {
    auto& root = engine::GameObject::Create("Login");
    auto& ui = root.AddComponent<LoginUI>();
    ui.emailInput = &Field(root, "Email");
    ui.passwordInput = &Field(root, "Password");
    ui.proceedBtn = &ButtonOn(root, "Proceed");
    ui.messageText = &Message(root, "Message");
    ui.emailInput->SetText("p@example.org");
    // The password is still empty here, so the handler has to return before a request goes out.
    ui.OnProceed();
    EXPECT_EQ(accounts->Count(), 0u);

    ui.passwordInput->SetText("password1");
    ui.OnProceed();
    // The request is only recorded and stays unanswered until the test answers it, which is what
    // lets the waiting state be examined. The assertion is fatal because answering request 0 below
    // needs one to exist.
    ASSERT_EQ(accounts->Count(), 1u);
    EXPECT_EQ(ui.messageText->text, "Please wait...");
    EXPECT_FALSE(ui.proceedBtn->interactable);
    EXPECT_FALSE(ui.emailInput->interactable);
    accounts->Fail(0, 401, "InvalidCredentials");
    // One frame runs before the checks, so the answer has time to reach the screen.
    world.Step();
    EXPECT_EQ(ui.messageText->text, "Please check email or password");
    // The right text on an inactive object would not be seen, so the object's state is checked as
    // well.
    EXPECT_TRUE(ui.messageText->gameObject().activeSelf());
    EXPECT_TRUE(ui.proceedBtn->interactable);
}

// Only the recovery widgets and the three panels are assigned. The recovery handlers have to work
// while the login fields of the same component are unset.
TEST_F(AccountScreens, RecoveryNeedsAnAddressAndShowsTheSentPanel) {
    auto& root = engine::GameObject::Create("Login");
    auto& ui = root.AddComponent<LoginUI>();
    ui.forgetPasswordEmailInput = &Field(root, "RecoverEmail");
    ui.forgetPasswordProceedBtn = &ButtonOn(root, "RecoverProceed");
    ui.forgetPasswordMessageText = &Message(root, "RecoverMessage");
    ui.loginPanel = &engine::CreateChild(root, "LoginPanel");
    ui.forgetPasswordPanel = &engine::CreateChild(root, "ForgetPanel");
    ui.recoverEmailSentPanel = &engine::CreateChild(root, "SentPanel");
    ui.OnForgetPassword();
    EXPECT_FALSE(ui.loginPanel->activeSelf());
    EXPECT_TRUE(ui.forgetPasswordPanel->activeSelf());
    // With an empty address the screen writes its own message and sends nothing, so the recovery
    // request sent later is number 0.
    ui.OnForgetPasswrodProceed();
    EXPECT_EQ(ui.forgetPasswordMessageText->text, "Enter email address");
    EXPECT_EQ(accounts->Count(), 0u);

    ui.forgetPasswordEmailInput->SetText("p@example.org");
    ui.OnForgetPasswrodProceed();
    EXPECT_EQ(ui.forgetPasswordMessageText->text, "Please wait!");
    EXPECT_FALSE(ui.forgetPasswordProceedBtn->interactable);
    accounts->Ok(0);
    world.Step();
    EXPECT_TRUE(ui.recoverEmailSentPanel->activeSelf());
    EXPECT_FALSE(ui.forgetPasswordPanel->activeSelf());
    // The button was locked during the wait and has to be usable again, although its panel is now
    // hidden.
    EXPECT_TRUE(ui.forgetPasswordProceedBtn->interactable);
}

TEST_F(AccountScreens, AfterARegistrationTheScreenOffersOnlyTheWayToTheLogin) {
    auto& root = engine::GameObject::Create("Register");
    auto& ui = root.AddComponent<RegisterUI>();
    ui.nameInput = &Field(root, "Name");
    ui.emailInput = &Field(root, "Email");
    ui.passwordInput = &Field(root, "Password");
    ui.passwordConfirmInput = &Field(root, "Confirm");
    ui.messageText = &Message(root, "Message");
    ui.accountPanel = &engine::CreateChild(root, "AccountPanel");
    ui.loginBtn = &engine::CreateChild(root, "LoginButton");
    // The handler is called by hand, and the way to the login must be hidden from then on until an
    // account exists.
    ui.OnEnable();
    EXPECT_FALSE(ui.loginBtn->activeSelf());
    ui.nameInput->SetText("Newcomer");
    ui.emailInput->SetText("n@example.org");
    ui.passwordInput->SetText("password9");
    // Both passwords have nine characters and pass the length check, so it is the comparison that
    // stops the form. No request may have left by then.
    ui.passwordConfirmInput->SetText("password8");
    ui.OnProceed();
    EXPECT_EQ(ui.messageText->text, "Password doesn't match");
    EXPECT_EQ(accounts->Count(), 0u);
    ui.passwordConfirmInput->SetText("password9");
    ui.OnProceed();
    EXPECT_EQ(ui.messageText->text, "Please wait");
    // Registration takes two requests, one after the other: the account first, then its contact
    // address. The frame between the two answers gives the second request time to be sent before
    // it is looked up by its path. Success is checked after both are answered.
    accounts->OkPending("/v1/register", Login("NEW1"));
    world.Step();
    accounts->OkPending("/v1/contact-email");
    world.Step();
    EXPECT_EQ(ui.messageText->text, "Account created successfully");
    EXPECT_FALSE(ui.accountPanel->activeSelf());
    EXPECT_TRUE(ui.loginBtn->activeSelf());
}

}  // namespace
