/*
 * Signs players in by e-mail or Facebook and keeps the local save record matched to the account it
 * belongs to. Both logins run as chains of asynchronous requests that end alike: take over the
 * record, set PlayFabID, call SignIn, then fetch the cloud copy with GetData. Between SignIn and
 * that reply awaitingCloudRecord_ holds back uploads, so a local record cannot replace a cloud
 * copy that has not been read yet. The account state is static and shared, while the login type,
 * e-mail and record owner live in Prefs and the password in the credential store.
 */
#include "online/playfab_manager.h"

#include "core/game_data.h"
#include "online/account_screens.h"
#include "online/fb_manager.h"
#include "online/leaderboard.h"
#include "platform/core/engine.h"
#include "platform/prefs/prefs.h"
#include "platform/secure/credential_store.h"
#include "platform/social/social_sdk.h"

using namespace engine;

namespace Velomark {

// Account state shared by the whole program; SignOut and Logout change only isLoggedIn here, so a
// filled PlayFabID does not prove that a player is signed in.
std::string PlayfabManager::PlayFabID;
bool PlayfabManager::isLoggedIn = false;
std::string PlayfabManager::PlayerName;
std::string PlayfabManager::PlayerID;
std::string PlayfabManager::PlayerGameName;
std::string PlayfabManager::TitleId = "7E2A1";
std::string PlayfabManager::RecoveryTemplateId = "A1B2C3D4E5F60718";

namespace {

// May return null, so callers check it; replies ask again instead of keeping the pointer from the
// request.
AccountsClient* Client() {
    AccountsClient* client = AccountsClient::Current();
    if (!client) Log::Warning("PlayfabManager: no accounts service is configured");
    return client;
}

// Answers that come after the manager has gone are dropped.
template <class F>
auto Guarded(PlayfabManager& self, F&& f) {
    // The handle is checked when the reply arrives. If the manager has gone, f is not run at all,
    // so the caller's callback inside it is not called either.
    Ref<PlayfabManager> handle = &self;
    return [handle, f = std::forward<F>(f)](const auto& reply) {
        if (PlayfabManager* live = handle.Get()) f(*live, reply);
    };
}

// Null when the menus, their board object or its component is missing; leaderboard replies are
// then dropped.
LeaderboardMenuListner* Boards() {
    MenusUI* menus = MenusUI::Intance.Get();
    GameObject* board = menus ? menus->leaderBoard.Get() : nullptr;
    return board ? board->GetComponent<LeaderboardMenuListner>() : nullptr;
}

}  // namespace

void PlayfabManager::ResetForTests() {
    SingeltonBase<PlayfabManager>::ResetForTests();
    PlayFabID.clear();
    isLoggedIn = false;
    PlayerName.clear();
    PlayerID.clear();
    PlayerGameName.clear();
    // These two repeat the initial values at the top of the file and must be changed together with
    // them.
    TitleId = "7E2A1";
    RecoveryTemplateId = "A1B2C3D4E5F60718";
}

void PlayfabManager::OnEnable() {
    // A copy placed in a later scene destroys itself: only the live manager hooks in.
    if (instance_.Get() != this) return;
    // OnDisable unregisters the cloud save, so a manager enabled again while signed in has to
    // register again.
    if (isLoggedIn) CloudSave::Register(this);
    if (subscribed_) return;
    // The subscriptions are made once and outlast OnDisable; without this flag each later enable
    // would add them again and one Facebook event would log in several times.
    subscribed_ = true;
    FBManager& fb = FBManager::Instance();
    fb.OnFacebookLoginSuccessful.Subscribe(FBManager::callback(*this, &PlayfabManager::OnFacebookLogin));
    // Initialization takes the same path as a fresh login.
    fb.OnFacebookInitialized.Subscribe(FBManager::callback(*this, &PlayfabManager::OnFacebookLogin));
    fb.OnFacebookLoginFail.Subscribe(FBManager::callback(*this, &PlayfabManager::OnFacebookLoginFail));
}

void PlayfabManager::OnDisable() {
    if (instance_.Get() == this) CloudSave::Unregister(this);
}

void PlayfabManager::Start() {
    if (instance_.Get() != this) return;
    // A placeholder id from 1 to 998, used until an e-mail login puts the account id in its place.
    PlayerID = std::to_string(Random::Range(1, 999));
    PlayerGameName = "Player" + PlayFabID;
}

// ---- signed in or not ----

void PlayfabManager::SignIn() {
    // Callers set PlayFabID before this and call GetData after it. In the other order, GetData
    // without a client would clear the waiting flag first and this would raise it again with no
    // reply to come.
    isLoggedIn = true;
    awaitingCloudRecord_ = true;
    CloudSave::Register(this);
}

void PlayfabManager::SignOut() {
    // Uploads and scores stop here, and a record still on its way is dropped when it arrives.
    isLoggedIn = false;
    awaitingCloudRecord_ = false;
    CloudSave::Unregister(this);
}

void PlayfabManager::TakeRecordFor(const std::string& accountId, bool otherAccount) {
    const std::string owner = Prefs::GetString(RECORDOWNERKEY);
    // With owner "A" stored and "B" signing in, the record is reset. With no owner stored, a
    // record made before signing in is kept and goes to the new account, unless the caller already
    // knows the account changed.
    if (otherAccount || (!owner.empty() && owner != accountId)) {
        Log::Info("PlayfabManager: another account signed in; starting from a fresh record");
        GameData::data().Logout();
    }
    Prefs::SetString(RECORDOWNERKEY, accountId);
}

// ---- start-up and e-mail login ----

void PlayfabManager::CheckLogin(Callback callback) {
    // Only type 1, the e-mail login, is repeated without a screen. Type 2 (social) and 0 (nothing
    // stored) answer false with an empty message, so there is no error text to show.
    if (Prefs::GetInt(LOGINTYPEKEY, 0) == 1) {
        Login(GetEmail(), GetPassword(), std::move(callback));
        return;
    }
    callback(false, "");
}

void PlayfabManager::Login(const std::string& email, const std::string& password, Callback callback) {
    // The previous session ends before the request goes out, so a failed login leaves the player
    // signed out.
    SignOut();
    AccountsClient* client = Client();
    if (!client) {
        callback(false, "Please check email or password");
        return;
    }
    // Two requests in a row: the login gives the account id, then the profile tells whether the
    // e-mail is confirmed. Nothing is stored and isLoggedIn stays false until both succeed.
    client->LoginWithEmail(email, password, Guarded(*this, [email, password, callback](PlayfabManager& self,
                                                                                      const AccountsReply<AccountLogin>& login) {
        if (!login.ok()) {
            Log::Warning("PlayfabManager: login failed: " + login.error->Report());
            callback(false, "Please check email or password");
            return;
        }
        const std::string accountId = login.value.accountId;
        AccountsClient* c = Client();
        if (!c) {
            callback(false, "Error while login");
            return;
        }
        c->GetPlayerProfile(accountId, true, true, Guarded(self, [email, password, callback, accountId](
                                                                     PlayfabManager& me,
                                                                     const AccountsReply<PlayerProfile>& profile) {
            if (!profile.ok()) {
                Log::Warning("PlayfabManager: the profile did not come: " + profile.error->Report());
                callback(false, "Error while login");
                return;
            }
            const auto& emails = profile.value.contactEmails;
            // Only the first contact address counts, and an account with none is treated as not
            // verified.
            const bool verified = !emails.empty() && emails.front().status == "Confirmed";
            if (!verified) {
                callback(false, "Email not verified");
                return;
            }
            callback(true, "Login Success");
            // Has to come before GetData, or the reset could wipe the cloud record just loaded. No
            // saved account id is compared on this path, so the stored record owner alone decides.
            me.TakeRecordFor(accountId, false);
            PlayFabID = accountId;
            me.SignIn();
            PlayerName = profile.value.displayName;
            PlayerID = PlayFabID;
            PlayerGameName = profile.value.displayName;
            // PlayFabID must be set by now: GetData asks for that account and later compares the
            // reply with it.
            me.GetData();
            // Stored only after a complete login, so CheckLogin repeats credentials that have
            // worked.
            me.SetLoginPrefs(1, email, password);
            me.LoadWorldLeaderboard();
            me.LoadFriendsLeaderboard();
        }));
    }));
}

// ---- registration and recovery ----

void PlayfabManager::RegisterNewAccount(const std::string& name, const std::string& email, const std::string& password,
                                        Callback callback) {
    AccountsClient* client = Client();
    if (!client) {
        callback(false, "Error while creating account");
        return;
    }
    // Registers, then attaches the contact address that Login later checks. Neither step signs the
    // player in: PlayFabID and isLoggedIn stay as they were.
    client->RegisterUser(name, email, password, Guarded(*this, [email, callback](PlayfabManager& self,
                                                                                const AccountsReply<AccountLogin>& reg) {
        if (!reg.ok()) {
            Log::Warning("PlayfabManager: registration failed: " + reg.error->Report());
            // A taken address is recognized by the words "already exists" in the service's
            // message; other failures get the general text.
            callback(false, reg.error->message.find("already exists") != std::string::npos
                                ? "Email address already exists."
                                : "Error while creating account");
            return;
        }
        Log::Info("Success: RegisterPlayFabUser");
        AccountsClient* c = Client();
        if (!c) {
            callback(false, "Something wrong with email address");
            return;
        }
        c->AddOrUpdateContactEmail(
            email, AccountsSession::Registration,
            Guarded(self, [callback](PlayfabManager&, const AccountsReply<AccountsNothing>& added) {
                if (added.ok()) {
                    callback(true, "Account created successfully");
                    return;
                }
                Log::Warning("PlayfabManager: the contact e-mail was not set: " + added.error->Report());
                // An account whose address can never be verified could never log in: take it back.
                if (AccountsClient* again = Client()) {
                    // The caller hears of the failure without waiting for this deletion, whose own
                    // failure is only logged.
                    again->DeleteAccount(AccountsSession::Registration, [](const AccountsReply<AccountsNothing>& gone) {
                        if (!gone.ok()) Log::Warning("PlayfabManager: the unusable account stays: " + gone.error->Report());
                    });
                }
                callback(false, "Something wrong with email address");
            }));
    }));
}

void PlayfabManager::ForgetPassword(const std::string& email, Callback callback) {
    AccountsClient* client = Client();
    if (!client) {
        callback(false, "Error while sending account recovery email.");
        return;
    }
    client->SendRecoveryEmail(email, TitleId, RecoveryTemplateId,
                              Guarded(*this, [callback](PlayfabManager&, const AccountsReply<AccountsNothing>& sent) {
                                  if (sent.ok()) {
                                      callback(true, "An account recovery email has been sent to email address");
                                      return;
                                  }
                                  Log::Warning("PlayfabManager: recovery mail: " + sent.error->Report());
                                  callback(false, "Error while sending account recovery email.");
                              }));
}

// ---- social login ----

void PlayfabManager::LoginWithFacebook(Callback callback) {
    // Stored before Login because the result comes back through the subscribed events, not as a
    // return value. A second call replaces the first one's callback.
    FBLoginCallback = std::move(callback);
    FBManager::Instance().Login();
}

void PlayfabManager::OnFacebookLogin() {
    AccountsClient* client = Client();
    SocialSdk* sdk = SocialSdk::Current();
    if (!client || !sdk) {
        // Takes the normal failure path, so the waiting screen still gets its answer.
        OnLoginFailure(AccountsError{0, "NoService", "no accounts service or social SDK"});
        return;
    }
    client->LoginWithSocial(sdk->AccessToken(), true,
                            Guarded(*this, [](PlayfabManager& self, const AccountsReply<AccountLogin>& login) {
                                if (login.ok()) {
                                    self.OnLoginSuccess(login.value);
                                } else {
                                    self.OnLoginFailure(*login.error);
                                }
                            }));
}

void PlayfabManager::OnLoginSuccess(const AccountLogin& login) {
    const std::string saved = GetSavedPlayfabID();
    Log::Info("PlayFab Login Successful!");
    // Saved "A" and login "B" means another account. Saved "newuser", the default when nothing is
    // stored, does not, so a first login can keep the local record.
    const bool otherAccount = login.accountId != saved && saved != "newuser";
    // The record in memory belongs to the account it was loaded for.
    TakeRecordFor(login.accountId, otherAccount);
    PlayFabID = login.accountId;
    if (otherAccount) {
        // This also erases the owner TakeRecordFor has just written, so it is written again below.
        // TakeRecordFor must run first, as it reads the old owner from Prefs.
        Prefs::DeleteAll();
        Prefs::SetString(RECORDOWNERKEY, PlayFabID);
    }
    // Written after the wipe, so that the next social login has an id to compare with.
    SevePlayfabID();
    SignIn();
    UpdatePlayerName();
    FBLoginCallback(true, "success");
    // The empty password also erases any password kept from an earlier e-mail login.
    SetLoginPrefs(2, "", "");
    GetData();
    UpdateFriends();
    LoadWorldLeaderboard();
    LoadFriendsLeaderboard();
}

// Reports to the screen first, then signs out, so a failed social login also ends a session that
// was open before it.
void PlayfabManager::OnLoginFailure(const AccountsError& error) {
    OnFacebookLoginFail();
    SignOut();
    Log::Warning("Something went wrong with your first API call.  :(");
    Log::Warning("PlayfabManager: " + error.Report());
}

// Serves both Facebook's own failure event and a refusal by the accounts service.
void PlayfabManager::OnFacebookLoginFail() { FBLoginCallback(false, "fail"); }

void PlayfabManager::UpdatePlayerName() {
    PlayerGameName = FBManager::Instance().playerName;
    // No reply handler is given: a name the service refuses goes unnoticed and the local one
    // stays.
    if (AccountsClient* client = Client()) client->UpdateDisplayName(PlayerGameName, nullptr);
}

// ---- logout ----

void PlayfabManager::Logout() {
    // With the saved id and the owner both gone, the next login is treated as the first on this
    // device.
    for (const char* key : {LOGINTYPEKEY, EMAILPREFSKEY, PLAYFABIDKEY, PASSWORDPREFSKEY, RECORDOWNERKEY})
        Prefs::DeleteKey(key);
    CredentialStore::Current().Erase(kPasswordCredential);
    FBManager::Instance().Logout();
    if (AccountsClient* client = AccountsClient::Current()) client->ForgetAllCredentials();
    // Comes before the record is reset, so the empty record cannot be uploaded over the account's
    // cloud copy: PushData stops at its first check.
    SignOut();
    GameData::data().Logout();
}

// ---- cloud copy ----

void PlayfabManager::PushData() { PushData(GameData::data().ToJson()); }

void PlayfabManager::PushData(const std::string& json) {
    if (!isLoggedIn) return;
    // Uploading now could overwrite a cloud record the player has not received yet.
    if (awaitingCloudRecord_) {
        Log::Info("PlayfabManager: the signed-in record has not arrived yet; this save stays local");
        return;
    }
    AccountsClient* client = Client();
    if (!client) return;
    client->UpdateUserData({{"data", json}}, Guarded(*this, [](PlayfabManager& self, const AccountsReply<AccountsNothing>& r) {
        if (!r.ok()) return;  // the local record stays the truth until the next save
        // The boards are reloaded only while the menus exist to show them.
        if (MenusUI::Intance.Get()) {
            self.LoadFriendsLeaderboard();
            self.LoadWorldLeaderboard();
        }
    }));
}

void PlayfabManager::SetPlayerStatistics(int score) {
    // Held back like the record itself: until the cloud copy arrives, the local score may not be
    // this account's.
    if (!isLoggedIn || awaitingCloudRecord_) return;
    if (AccountsClient* client = Client()) {
        client->UpdateStatistic(LEADERBOARDNAME, score, [](const AccountsReply<AccountsNothing>& r) {
            if (!r.ok()) Log::Warning("PlayfabManager: statistic: " + r.error->Report());
        });
    }
}

void PlayfabManager::GetData() {
    AccountsClient* client = Client();
    if (!client) {
        // No reply will come to clear the flag, and leaving it set would keep saves local and
        // HoldsSpending true.
        awaitingCloudRecord_ = false;
        return;
    }
    // Remembered with the request because PlayFabID may change before the reply. If "A" asks and
    // "B" signs in meanwhile, A's reply is dropped and the flag stays up for B's own reply.
    const std::string accountId = PlayFabID;
    client->GetUserData(accountId, {"data"}, Guarded(*this, [accountId](PlayfabManager& self, const AccountsReply<UserData>& r) {
        // A record that comes for an account no longer signed in is not this player's.
        if (!isLoggedIn || PlayFabID != accountId) {
            Log::Info("PlayfabManager: a record came for an account no longer signed in; dropped");
            return;
        }
        self.awaitingCloudRecord_ = false;
        if (!r.ok()) {
            Log::Warning("PlayfabManager: user data: " + r.error->Report());
            return;
        }
        Log::Info("Got user data: " + std::to_string(r.value.size()));
        auto it = r.value.find("data");
        // The account has no stored record yet; the local one stays, and with the flag down the
        // next PushData can upload it.
        if (it == r.value.end()) {
            Log::Error("User Data Not Found, init UserData.");
            return;
        }
        GameData::data().Load(it->second.value);
    }));
}

// ---- leaderboards and friends ----

void PlayfabManager::LoadWorldLeaderboard() {
    AccountsClient* client = Client();
    if (!client) return;
    // Asks for up to kBoardSize entries from position 0. The board is looked up when the reply
    // arrives, since the menus may have opened or closed in between.
    client->GetLeaderboard(LEADERBOARDNAME, 0, kBoardSize, [](const AccountsReply<Leaderboard>& r) {
        if (!r.ok()) {
            Log::Warning("PlayfabManager: world leaderboard: " + r.error->Report());
            return;
        }
        if (LeaderboardMenuListner* boards = Boards()) {
            if (ScoreBoard* world = boards->worldScores.Get()) world->UpdateBoard(r.value);
        }
    });
}

void PlayfabManager::LoadFriendsLeaderboard() {
    AccountsClient* client = Client();
    if (!client) return;
    client->GetFriendLeaderboard(LEADERBOARDNAME, 0, kBoardSize, true, [](const AccountsReply<Leaderboard>& r) {
        if (!r.ok()) {
            Log::Warning("PlayfabManager: friends leaderboard: " + r.error->Report());
            return;
        }
        Log::Info("Friends Leaderboard: " + std::to_string(r.value.size()));
        if (LeaderboardMenuListner* boards = Boards()) {
            if (ScoreBoard* friends = boards->friendsScores.Get()) friends->UpdateBoard(r.value);
        }
    });
}

void PlayfabManager::UpdateFriends() {
    // Sends one request for each friend in a copy of the list, skipping null entries.
    const auto friends = FBManager::Instance().friendsList;
    for (const auto& f : friends)
        if (f) AddFriend(f->facebookID);
}

void PlayfabManager::AddFriend(const std::string& friendId) {
    AccountsClient* client = Client();
    if (!client) return;
    client->AddFriendByUserName(friendId, [](const AccountsReply<AccountsNothing>& r) {
        if (r.ok()) {
            Log::Info("Friend added successfully!");
        } else {
            Log::Warning("PlayfabManager: add friend: " + r.error->Report());
        }
    });
}

// ---- what the device remembers ----

void PlayfabManager::SetLoginPrefs(int type, const std::string& email, const std::string& password) {
    Prefs::SetInt(LOGINTYPEKEY, type);
    Prefs::SetString(EMAILPREFSKEY, email);
    if (password.empty()) {
        CredentialStore::Current().Erase(kPasswordCredential);
    } else if (!CredentialStore::Current().Set(kPasswordCredential, password)) {
        Log::Warning("PlayfabManager: the password could not be kept for the next start");
    }
    Prefs::Save();
}

std::string PlayfabManager::GetEmail() const { return Prefs::GetString(EMAILPREFSKEY); }

std::string PlayfabManager::GetPassword() const {
    // Despite being const, this may change what is stored. The old entry is deleted only after the
    // credential store has accepted the password, so a failed move loses nothing: the old value is
    // returned and the move is tried again on the next call.
    if (Prefs::HasKey(PASSWORDPREFSKEY)) {
        // An older install kept it in the key-value store: move it to the credential store once.
        const std::string old = Prefs::GetString(PASSWORDPREFSKEY);
        if (!old.empty() && CredentialStore::Current().Set(kPasswordCredential, old)) {
            Prefs::DeleteKey(PASSWORDPREFSKEY);
            Prefs::Save();
        } else if (old.empty()) {
            Prefs::DeleteKey(PASSWORDPREFSKEY);
        }
        if (!old.empty() && Prefs::HasKey(PASSWORDPREFSKEY)) return old;
    }
    // An empty string means no password is kept.
    return CredentialStore::Current().Get(kPasswordCredential).value_or("");
}

std::string PlayfabManager::GetSavedPlayfabID() const { return Prefs::GetString(PLAYFABIDKEY, "newuser"); }

void PlayfabManager::SevePlayfabID() { Prefs::SetString(PLAYFABIDKEY, PlayFabID); }

}  // namespace Velomark
