#pragma once
// The social SDK over the social stand-in service. The login is a dialog drawn by the engine that
// lists the stand-in's users and Cancel; the token of the last login is kept in a file readable
// by the owner only (0600), so a later start is still logged in, and logout deletes it.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend/accounts_transport.h"
#include "platform/core/frame_start.h"
#include "platform/social/social_sdk.h"

namespace engine {

class StandInSocialSdk : public SocialSdk {
public:
    // What the next login does instead of waiting for a press in the dialog (tests).
    enum class LoginScript { Dialog, Success, Cancel, Error, Empty };

    static constexpr const char* kTokenFile = "social_login.json";
    static constexpr const char* kDialogObject = "SocialLoginDialog";

    StandInSocialSdk(std::unique_ptr<AccountsTransport> transport, std::filesystem::path dataFolder);

    void Init(std::function<void()> onInitComplete) override;
    bool IsInitialized() const override { return initialized_; }
    bool IsLoggedIn() const override { return !state_->token.empty(); }
    std::string AccessToken() const override { return state_->token; }
    std::string UserId() const override { return state_->userId; }
    void LogInWithReadPermissions(const std::vector<std::string>& permissions, Done done) override;
    void LogOut() override;
    void Graph(const std::string& query, Done done) override;
    void AppRequest(const std::string& message, const std::string& title, const std::string& data, Done done) override;
    void ShareLink(const std::string& link, const std::string& title, const std::string& description, Done done) override;
    void GetAppLink(Done done) override;
    void ActivateApp() override;

    void SetLoginScript(LoginScript script, std::string userId = "") {
        script_ = script;
        scriptUser_ = std::move(userId);
    }

    // Shared with the dialog and the answers in flight.
    struct State : std::enable_shared_from_this<State> {
        std::string token;
        std::string userId;
        std::filesystem::path tokenFile;
        std::unique_ptr<AccountsTransport> transport;
        std::shared_ptr<MainThreadQueue> queue;
        void Send(AccountsRequest request, std::function<void(const SocialResult&)> done, bool picture = false);
        void Login(const std::string& userId, const std::vector<std::string>& permissions, Done done);
        bool StoreToken() const;
    };

private:
    void ShowDialog(const std::vector<std::string>& permissions, Done done);

    std::shared_ptr<State> state_;
    bool initialized_ = false;
    bool initRequested_ = false;
    LoginScript script_ = LoginScript::Dialog;
    std::string scriptUser_;
};

}  // namespace engine
