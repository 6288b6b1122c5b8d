/*
 * Settles the start-up screen along one of two routes and then serves logins, invitations and
 * shares on request. With an SDK, Start initialises it and OnInitComplete either goes straight to
 * the main menu for a session that is already logged in or asks PlayfabManager; without one,
 * Update asks PlayfabManager instead. A successful login raises its event first and then requests
 * profile and friends, whose answers fill this object and PlayfabManager's static player fields.
 * Only the live singleton runs Start, Update and the registration.
 */
#include "online/fb_manager.h"

#include "online/playfab_manager.h"
#include "platform/core/engine.h"
#include "platform/prefs/prefs.h"

using namespace engine;

namespace Velomark {

bool FBManager::IsLoggedIn = false;
std::string FBManager::StorePageUrl = "https://buggy.example/store";

namespace {

// Holds a Ref instead of a plain reference, because the manager may be destroyed while a request
// is still open; a late answer then does nothing.
template <class F>
SocialSdk::Done Guarded(FBManager& self, F&& f) {
    Ref<FBManager> handle = &self;
    return [handle, f = std::forward<F>(f)](const SocialResult& r) {
        if (FBManager* live = handle.Get()) f(*live, r);
    };
}

std::string Bool(bool b) { return b ? "True" : "False"; }

}  // namespace

// The static fields outlive the instance, so they are put back by hand. The address must stay the
// same as in the definition above.
void FBManager::ResetForTests() {
    SingeltonBase<FBManager>::ResetForTests();
    IsLoggedIn = false;
    StorePageUrl = "https://buggy.example/store";
}

// A copy placed in a later scene destroys itself: only the live manager decides.
void FBManager::OnEnable() {
    if (instance_.Get() == this) IStartupDecision::Register(this);
}
// The same check as in OnEnable: a copy on its way out must not take the live manager's
// registration with it.
void FBManager::OnDisable() {
    if (instance_.Get() == this) IStartupDecision::Unregister(this);
}

void FBManager::Start() {
    if (instance_.Get() != this) return;
    // The account manager listens to this manager's events from its first frame.
    PlayfabManager::Instance();
    SocialSdk* sdk = SocialSdk::Current();
    if (!sdk) return;  // no SDK in this run: Update completes the start-up without one
    // Marks the start-up decision as belonging to Init's answer. Update then leaves it alone, even
    // if SocialSdk::Current() returns null later.
    initStarted_ = true;
    Ref<FBManager> handle = this;
    sdk->Init([handle] {
        if (FBManager* live = handle.Get()) live->OnInitComplete();
    });
}

void FBManager::Update() {
    if (instance_.Get() != this) return;
    SocialSdk* sdk = SocialSdk::Current();
    // Refreshed each frame, so the static flag can lag behind the SDK by a frame. The methods here
    // ask the SDK itself when they need the present state.
    IsLoggedIn = sdk && sdk->IsLoggedIn();
    // Runs once, for a start without an SDK: the account manager alone then decides between main
    // menu and login choice.
    if (!initStarted_ && !sdk) {
        initStarted_ = true;
        Log::Info("FBManager: no social SDK in this run");
        PlayfabManager::Instance().CheckLogin(PlayfabManager::Callback(*this, &FBManager::CheckLogin));
    }
}

// A session kept from an earlier run skips CheckLogin. OnFacebookInitialized is raised before
// OnFacebookLoginSuccessful, and the main menu is chosen without waiting for the profile or the
// friends.
void FBManager::OnInitComplete() {
    SocialSdk* sdk = SocialSdk::Current();
    const bool loggedIn = sdk && sdk->IsLoggedIn();
    // The access token stays out of the log.
    Log::Info("OnInitCompleteCalled IsLoggedIn='" + Bool(loggedIn) + "' IsInitialized='" +
              Bool(sdk && sdk->IsInitialized()) + "'");
    if (sdk) sdk->ActivateApp();
    if (!loggedIn) {
        PlayfabManager::Instance().CheckLogin(PlayfabManager::Callback(*this, &FBManager::CheckLogin));
        return;
    }
    Log::Info("Login");
    OnFacebookInitialized.Raise();
    OnFacebookLoginSuccessful.Raise();
    GetUserFacebookDetail();
    FetchFriendsList();
    OpenStartupScreen(Screen::MainMenu);
}

// The message is ignored; only the status picks the screen.
void FBManager::CheckLogin(bool status, std::string) {
    OpenStartupScreen(status ? Screen::MainMenu : Screen::LoginChoice);
}

// StartupScreen() is empty until the first call here. Nothing in this class clears or replaces the
// choice afterwards.
void FBManager::OpenStartupScreen(Screen screen) {
    // The menu's start-up hand-off opens it when the menu waits for it; an answer that comes after
    // the hand-off gave up opens nothing under the player.
    if (!startupScreen_) startupScreen_ = screen;
}

// A missing connection and a missing SDK both raise the fail event, so a listener waiting for an
// outcome gets one. Otherwise HandleResult brings the outcome.
void FBManager::Login() {
    SocialSdk* sdk = SocialSdk::Current();
    if (!Reachability::Internet() || !sdk) {
        Log::Info("No internet.");
        OnFacebookLoginFail.Raise();
        return;
    }
    Log::Info("Connecting...");
    sdk->LogInWithReadPermissions({"public_profile", "user_friends"},
                                  Guarded(*this, [](FBManager& self, const SocialResult& r) { self.HandleResult(r); }));
}

// Error, cancellation and an empty response are tested in that order and each returns, so one
// answer raises either the fail event or the success event, never both.
void FBManager::HandleResult(const SocialResult& result) {
    if (!result.error.empty()) {
        OnFacebookLoginFail.Raise();
        Log::Info("Error - Check log for details");
        Log::Info("Error Response:\n" + result.error);
        return;
    }
    if (result.cancelled) {
        OnFacebookLoginFail.Raise();
        Log::Info("Cancelled - Check log for details");
        Log::Info("Cancelled Response:\n" + result.raw);
        return;
    }
    if (result.raw.empty()) {
        OnFacebookLoginFail.Raise();
        Log::Info("Empty Response\n");
        return;
    }
    // Listeners run before the profile is even requested, so facebookID and playerName may still
    // be empty or old inside this event.
    OnFacebookLoginSuccessful.Raise();
    GetUserFacebookDetail();
    FetchFriendsList();
    Prefs::SetString(PlayfabManager::LOGINPREFSKEY, "true");
    Prefs::Save();
    Log::Info("Success - Check log for details");
    Log::Info("Success Response:\n" + result.raw);
}

// IsLoggedIn is not touched here; Update reads it again from the SDK on the next frame.
void FBManager::Logout() {
    if (SocialSdk* sdk = SocialSdk::Current()) sdk->LogOut();
}

// A cancelled request counts as invalid even when it carries no error text.
bool FBManager::ValidateResult(const SocialResult& result, const std::string& type) {
    if (result.error.empty() && !result.cancelled) return true;
    Log::Error(type + " is invalid (Cancelled=" + Bool(result.cancelled) + ", Error=" + result.error +
               ", JSON=" + (result.json.is_null() ? std::string("{}") : result.json.dump()) + ")");
    return false;
}

void FBManager::GetUserFacebookDetail() {
    SocialSdk* sdk = SocialSdk::Current();
    if (!sdk) return;
    sdk->Graph("/me?fields=id,name", Guarded(*this, [](FBManager& self, const SocialResult& r) {
        if (!r.error.empty() || !r.json.is_object()) {
            Log::Error("FBManager: the profile request failed: " + r.error);
            return;
        }
        // A missing key gives an empty string instead of a failure. The picture is requested last,
        // so it is asked for only after a usable profile.
        self.facebookID = r.json.value("id", "");
        self.playerName = r.json.value("name", "");
        PlayfabManager::PlayerID = self.facebookID;
        PlayfabManager::PlayerGameName = self.playerName;
        PlayfabManager::PlayerName = self.playerName;
        self.GetFacebookUserPictureFromUrl("me");
    }));
}

// With "me" the path becomes "/me/picture?type=square&height=100&width=100". A failed answer or
// one without a texture leaves the earlier profileImage in place.
void FBManager::GetFacebookUserPictureFromUrl(const std::string& id) {
    SocialSdk* sdk = SocialSdk::Current();
    if (!sdk) return;
    Log::Info("FBManager: asking for the picture of " + id);
    sdk->Graph("/" + id + "/picture?type=square&height=100&width=100",
               Guarded(*this, [](FBManager& self, const SocialResult& r) {
                   Log::Info("res");
                   if (!ValidateResult(r, "picture") || !r.texture) return;
                   Log::Info("res2");
                   self.profileImage = r.texture;
               }));
}

// Works in two steps: one request for the list, then one per friend for the name, so 20 friends
// cost 21 requests. Each record joins friendsList before its name is known, so readers must expect
// blank entries, and an entry whose request fails stays blank.
void FBManager::FetchFriendsList() {
    SocialSdk* sdk = SocialSdk::Current();
    if (!sdk) return;
    sdk->Graph("/me/friends", Guarded(*this, [](FBManager& self, const SocialResult& r) {
        if (!r.error.empty() || !r.json.is_object() || !r.json["data"].is_array()) {
            Log::Error("FBManager: the friends request failed: " + r.error);
            return;
        }
        for (const auto& entry : r.json["data"]) {
            if (!entry.is_object() || !entry["id"].is_string()) continue;
            const std::string id = entry["id"].get<std::string>();
            auto record = std::make_shared<Friend>();
            self.friendsList.push_back(record);
            SocialSdk* again = SocialSdk::Current();
            if (!again) continue;
            // Held weakly so that an open request does not keep a record alive that has left the
            // list. The answer touches only the record, not the manager, so Guarded is not needed.
            std::weak_ptr<Friend> weak = record;
            again->Graph("/" + id + "?fields=name", [weak](const SocialResult& named) {
                auto f = weak.lock();
                if (!f) return;
                if (!named.error.empty() || !named.json.is_object()) {
                    Log::Error("FBManager: a friend's name request failed: " + named.error);
                    return;
                }
                f->facebookID = named.json.value("id", "");
                f->Name = named.json.value("name", "");
            });
        }
    }));
}

// Without a login this starts one and stops there; the invitation is not taken up again afterwards
// and has to be asked for once more. Share works the same way.
void FBManager::InviteFriends() {
    SocialSdk* sdk = SocialSdk::Current();
    if (!sdk || !sdk->IsLoggedIn()) {
        Login();
        return;
    }
    sdk->AppRequest("Message", "Message", "", [](const SocialResult& r) {
        if (r.cancelled) {
            Log::Info("Invite cancelled.");
        } else if (r.error.empty()) {
            Log::Info("Invite was successful:" + r.raw);
        } else {
            Log::Info("Invite error:" + r.error);
        }
    });
}

void FBManager::Share() {
    SocialSdk* sdk = SocialSdk::Current();
    if (!sdk || !sdk->IsLoggedIn()) {
        Login();
        return;
    }
    // The callback captures nothing and only logs, so it may outlive the manager.
    sdk->ShareLink(StorePageUrl, "This is title", "This is description", [](const SocialResult& r) {
        if (r.cancelled) {
            Log::Info("Share cancelled.");
        } else if (r.error.empty()) {
            Log::Info("Share was successful:" + r.raw);
        } else {
            Log::Info("Share error:" + r.error);
        }
    });
}

}  // namespace Velomark
