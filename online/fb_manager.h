#pragma once
// The social manager: initialises the social SDK, decides the start-up screen together with the
// account manager, logs the player in with read permissions, reads the profile, picture and
// friends, invites friends and shares a link. It announces login results through three events
// that the account manager subscribes to.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/singleton_base.h"
#include "frontend/startup_handoff.h"
#include "frontend/weak_callback.h"
#include "platform/social/social_sdk.h"
#include "platform/ui/texture.h"

namespace Velomark {

class FBManager : public SingeltonBase<FBManager>, public IStartupDecision {
public:
    using callback = WeakCallback<>;
    // Subscribers are held weakly: a listener that has gone is skipped.
    class Event {
    public:
        void Subscribe(callback listener) { listeners_.push_back(std::move(listener)); }
        void Raise() const {
            const auto copy = listeners_;
            for (const auto& l : copy) l();
        }
        size_t Count() const { return listeners_.size(); }

    private:
        std::vector<callback> listeners_;
    };

    struct Friend {
        std::string Name;
        std::string facebookID;
        std::string playfabID;
        std::string score;
        std::string rank;
    };

    Event OnFacebookLoginSuccessful;
    Event OnFacebookInitialized;
    Event OnFacebookLoginFail;
    std::string playerName;
    std::string facebookID;
    std::shared_ptr<engine::Texture> profileImage;
    static bool IsLoggedIn;
    // Shared so that a friend's name request that answers later fills the same record.
    std::vector<std::shared_ptr<Friend>> friendsList;
    // The store page address that Share sends.
    static std::string StorePageUrl;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void Login();
    void Logout();
    void CheckLogin(bool status, std::string message);
    void InviteFriends();
    void Share();
    void GetUserFacebookDetail();
    void FetchFriendsList();
    void GetFacebookUserPictureFromUrl(const std::string& id);

    // IStartupDecision: what the start-up login decided, once it has.
    std::optional<Screen> StartupScreen() const override { return startupScreen_; }

    static void ResetForTests();

private:
    void OnInitComplete();
    void HandleResult(const engine::SocialResult& result);
    void OpenStartupScreen(Screen screen);
    static bool ValidateResult(const engine::SocialResult& result, const std::string& type);

    std::optional<Screen> startupScreen_;
    bool initStarted_ = false;
};

}  // namespace Velomark
