#pragma once
// The account manager: e-mail and social logins, registration, recovery mail, the cloud copy of
// the save record and its score, the world and friends leaderboards and the social friends sync.
// It remembers how the player last logged in, so the next start can log in again without a
// screen. Passwords and tickets never reach a log.
#include <string>

#include "core/cloud_save.h"
#include "core/singleton_base.h"
#include "frontend/weak_callback.h"
#include "platform/backend/accounts_client.h"

namespace Velomark {

class PlayfabManager : public SingeltonBase<PlayfabManager>, public CloudSave {
public:
    using Callback = WeakCallback<bool, std::string>;

    static std::string PlayFabID;
    static bool isLoggedIn;
    static std::string PlayerName;
    static std::string PlayerID;
    static std::string PlayerGameName;
    // Configuration of the title on the accounts service.
    static std::string TitleId;
    static std::string RecoveryTemplateId;

    static constexpr const char* LEADERBOARDNAME = "score";
    static constexpr const char* LOGINPREFSKEY = "login";
    static constexpr const char* LOGINTYPEKEY = "logintype";
    static constexpr const char* EMAILPREFSKEY = "email";
    static constexpr const char* PASSWORDPREFSKEY = "pwd";
    static constexpr const char* PLAYFABIDKEY = "playfabid";
    // The account whose record the local store holds (none for a record never signed in).
    static constexpr const char* RECORDOWNERKEY = "recordowner";
    // The password's entry in the secure credential store.
    static constexpr const char* kPasswordCredential = "account.password";
    static constexpr int kBoardSize = 50;

    // The last social login's callback; held weakly, so a screen that has gone is not called.
    Callback FBLoginCallback;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void CheckLogin(Callback callback);
    void Login(const std::string& email, const std::string& password, Callback callback);
    void RegisterNewAccount(const std::string& name, const std::string& email, const std::string& password,
                            Callback callback);
    void ForgetPassword(const std::string& email, Callback callback);
    void LoginWithFacebook(Callback callback);
    void Logout();

    // CloudSave: the save record's sink while a player is signed in.
    void PushData(const std::string& json) override;
    void SetPlayerStatistics(int score) override;
    bool HoldsSpending() const override { return isLoggedIn && awaitingCloudRecord_; }
    // The record as it is now.
    void PushData();

    void GetData();
    void LoadWorldLeaderboard();
    void LoadFriendsLeaderboard();
    void UpdateFriends();
    void AddFriend(const std::string& friendId);
    void UpdatePlayerName();

    void SetLoginPrefs(int type, const std::string& email, const std::string& password);
    std::string GetEmail() const;
    std::string GetPassword() const;
    std::string GetSavedPlayfabID() const;
    void SevePlayfabID();

    // Social manager events.
    void OnFacebookLogin();
    void OnFacebookLoginFail();

    static void ResetForTests();

private:
    void OnLoginSuccess(const engine::AccountLogin& login);
    void OnLoginFailure(const engine::AccountsError& error);
    // The account `accountId` takes the record in memory: another account's record (or any, when
    // the device knows another account signed in last) is replaced by a fresh default one first.
    void TakeRecordFor(const std::string& accountId, bool otherAccount);
    void SignIn();
    void SignOut();

    bool subscribed_ = false;
    bool awaitingCloudRecord_ = false;
};

}  // namespace Velomark
