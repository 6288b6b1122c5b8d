/*
 * Carries a link from the social SDK to a room invitation: GetAppLink answers to DeepLinkCallback,
 * which asks Graph for the last request id, and JoinRoomAndUpdateUI turns that answer into the
 * shared GlobalVariables fields and a call to the registered IPrivateRoomInvitation. A second path
 * logs the player in, from FBLogin through AuthCallback back to initSession, and ends in
 * APICallbackName with a scene change. Both start in initSession, which needs an initialised SDK,
 * so Awake either runs it at once or leaves Update to poll for it. SDK answers come back later and
 * pass through Guarded.
 */
#include "online/deep_links.h"

#include "core/shared_state.h"
#include "core/sound.h"
#include "platform/prefs/prefs.h"

using namespace engine;

namespace Velomark {

Ref<FacebookManager> FacebookManager::instance;

namespace {

// Empty pieces are kept and the result has at least one element: "a;;b" gives "a", "", "b", and ""
// gives one empty string. Callers rely on this when they take kv[0] or back() without a check. The
// separator must not be empty, or the search would never move forward.
std::vector<std::string> Split(const std::string& s, const std::string& by) {
    std::vector<std::string> parts;
    size_t from = 0;
    while (true) {
        const size_t at = s.find(by, from);
        if (at == std::string::npos) {
            parts.push_back(s.substr(from));
            return parts;
        }
        parts.push_back(s.substr(from, at - from));
        from = at + by.size();
    }
}

std::string ActiveScene() { return SceneManager::GetActiveScene().name(); }

// An SDK answer can arrive after the component is gone. The closure therefore holds a Ref and
// looks the component up when it is called; if nothing is there, the answer is dropped.
template <class F>
SocialSdk::Done Guarded(FacebookManager& self, F&& f) {
    Ref<FacebookManager> handle = &self;
    return [handle, f = std::forward<F>(f)](const SocialResult& r) {
        if (FacebookManager* live = handle.Get()) f(*live, r);
    };
}

}  // namespace

// "x?a=1&a=2&b" gives (a, 1) and (b, empty), in link order. Percent escapes are not decoded, and
// callers have to allow for that.
std::vector<std::pair<std::string, std::string>> FacebookManager::ParseQuery(const std::string& url) {
    std::vector<std::pair<std::string, std::string>> out;
    const size_t q = url.find('?');
    if (q == std::string::npos) return out;
    for (const std::string& part : Split(url.substr(q + 1), "&")) {
        const std::vector<std::string> kv = Split(part, "=");
        const std::string& key = kv[0];
        const std::string value = kv.size() == 2 ? kv[1] : std::string();
        bool seen = false;
        for (const auto& [k, v] : out) seen = seen || k == key;
        if (!seen) out.emplace_back(key, value);
    }
    return out;
}

// The ids are still separated by an escaped comma here: "request_ids=11%2C22%2C33" returns "33",
// and a single id is returned whole.
std::string FacebookManager::LastRequestId(const std::string& url) {
    for (const auto& [key, value] : ParseQuery(url))
        if (key == "request_ids") return Split(value, "%2C").back();
    return {};
}

namespace {
// The game's own splash and menu scenes ("Splash", "MainMenuScene") are where a link can be taken up,
// beside the names the links were first written for.
bool IsMenuScene(const std::string& scene) { return scene == "MenuScene" || scene == "MainMenuScene"; }
bool IsInvitationScene(const std::string& scene) { return scene == "LoginSplash" || scene == "Splash" || IsMenuScene(scene); }
}  // namespace

// The newest component wins: it destroys the one before it, takes over the instance and survives
// scene loads.
void FacebookManager::Awake() {
    Log::Info("FBManager awake");
    if (FacebookManager* previous = instance.Get(); previous && previous != this) Destroy(previous->gameObject());
    instance = this;
    DontDestroyOnLoad(gameObject());
    GameManager& gm = GameManager::Instance();
    // Once this shared flag is set, a later component only takes over as instance; it neither
    // starts a session nor waits for the SDK. The flag is set below even while the SDK is still
    // awaited, so it does not mean that the player is logged in.
    if (gm.logged) return;
    SocialSdk* sdk = SocialSdk::Current();
    if (sdk && sdk->IsInitialized()) {
        sdk->ActivateApp();
        initSession();
    } else {
        // The social manager initialises the SDK; this component waits for it.
        waitingForInit_ = true;
    }
    gm.logged = true;
}

void FacebookManager::Update() {
    if (!waitingForInit_) return;
    SocialSdk* sdk = SocialSdk::Current();
    if (sdk && sdk->IsInitialized()) {
        // Cleared before the call so that the session is started once, not on each following
        // frame.
        waitingForInit_ = false;
        InitCallback();
    }
}

void FacebookManager::InitCallback() {
    SocialSdk* sdk = SocialSdk::Current();
    if (!sdk || !sdk->IsInitialized()) {
        Log::Info("Failed to Initialize the Facebook SDK");
        return;
    }
    sdk->ActivateApp();
    initSession();
}

// The app link is asked for whatever the login type is; everything after that is only for players
// whose stored type is "Facebook". A run that ends in a fresh login comes back here through
// AuthCallback and asks for the link again, and callDeepLinkOnce absorbs the second answer if it
// comes within ten seconds.
void FacebookManager::initSession() {
    Log::Info("FbManager init session");
    SocialSdk* sdk = SocialSdk::Current();
    if (!sdk) return;
    if (sdk->IsInitialized())
        sdk->GetAppLink(Guarded(*this, [](FacebookManager& self, const SocialResult& r) { self.DeepLinkCallback(r); }));
    if (Prefs::GetString(kLoggedTypeKey) != "Facebook") return;
    if (!sdk->IsLoggedIn()) {
        FBLogin();
        return;
    }
    GameManager::Instance().facebookIDMy = sdk->UserId();
    sdk->Graph("me?fields=name", Guarded(*this, [](FacebookManager& self, const SocialResult& r) { self.APICallbackName(r); }));
    LoggedIn = true;
}

void FacebookManager::FBLogin() {
    if (LoggedIn) {
        initSession();
        return;
    }
    SocialSdk* sdk = SocialSdk::Current();
    if (!sdk) return;
    sdk->LogInWithReadPermissions({"public_profile", "email", "user_friends"},
                                  Guarded(*this, [](FacebookManager& self, const SocialResult& r) { self.AuthCallback(r); }));
}

// A failed login returns without touching the stored type or the user id.
void FacebookManager::AuthCallback(const SocialResult& result) {
    SocialSdk* sdk = SocialSdk::Current();
    if (!result.error.empty() || !sdk || !sdk->IsLoggedIn()) return;
    GameManager::Instance().facebookIDMy = sdk->UserId();
    // Must be stored before initSession, which stops early for any other type and would never ask
    // for the name.
    Prefs::SetString(kLoggedTypeKey, "Facebook");
    Prefs::Save();
    initSession();
}

// A stored "Guest" stays a guest; any other value goes on to the login.
void FacebookManager::FBLoginWithoutLink() {
    const std::string type = Prefs::GetString(kLoggedTypeKey);
    Log::Info("FB: " + type);
    if (type == "Guest") return;
    Log::Info("FB: Logging in to facebook");
    GameManager::Instance().LinkFbAccount = false;
    FBLogin();
}

// An answer that is not a JSON object leaves nameMy as it was, but the scene change still follows.
void FacebookManager::APICallbackName(const SocialResult& result) {
    if (result.json.is_object() && result.json["name"].is_string()) {
        GameManager::Instance().nameMy = result.json["name"].get<std::string>();
        Log::Info("My name " + GameManager::Instance().nameMy);
    }
    if (Runtime::Current().HasScene("02_LeaderboardMenu")) {
        SceneManager::LoadScene("02_LeaderboardMenu");
    } else {
        Log::Warning("FacebookManager: the scene 02_LeaderboardMenu is not in this game");
    }
}

void FacebookManager::CallDeepLinkOnceReset() { callDeepLinkOnce = true; }

// The gate closes before the link is looked at, so an empty link also uses up the ten seconds.
// Both initSession and OnApplicationResume ask for links, and the gate keeps their answers from
// being handled twice in a row.
void FacebookManager::DeepLinkCallback(const SocialResult& result) {
    if (!callDeepLinkOnce) return;
    callDeepLinkOnce = false;
    Invoke("CallDeepLinkOnceReset", 10.0f);
    const std::string& url = result.url;
    // A link dropped here is not recorded as handled, so the same link can still be taken up later
    // from another scene.
    if (ActiveScene() == "GameScene" || url.empty() || url.find("request_ids") == std::string::npos) return;
    const std::string id = LastRequestId(url);
    GlobalVariables::GetFacebookAppRequests();
    auto& handled = GlobalVariables::FacebookAppRequests;
    // The list may still be unset after the call above, and the loop below dereferences it.
    if (!handled) handled.emplace();
    for (const auto& known : *handled)
        if (known == id) return;
    if (SocialSdk* sdk = SocialSdk::Current())
        sdk->Graph("/" + id, Guarded(*this, [](FacebookManager& self, const SocialResult& r) { self.JoinRoomAndUpdateUI(r); }));
    // Recorded without waiting for the answer, so the same link cannot ask for this id again. The
    // index then points at the new entry: with three ids stored it is 2.
    handled->push_back(id);
    GlobalVariables::FacebookRequestIndex = static_cast<int>(handled->size()) - 1;
    GlobalVariables::SaveFacebookAppRequests();
}

// The data reads "inviter;payout;room;mode": "host;500;R7;2" stores payout 500, room R7 and mode
// 2. Fewer than four pieces are refused, and pieces after the fourth are ignored. The scene is
// read when the answer arrives, since the player may have moved on since the request.
void FacebookManager::JoinRoomAndUpdateUI(const SocialResult& result) {
    const std::string scene = ActiveScene();
    std::vector<std::string> parts;
    if (result.error.empty() && result.json.is_object() && result.json["data"].is_string())
        parts = Split(result.json["data"].get<std::string>(), ";");
    int payout = 0;
    bool payoutOk = false;
    if (parts.size() >= 4) {
        try {
            size_t used = 0;
            payout = std::stoi(parts[1], &used);
            // stoi stops at the first character that is not a digit, so "500x" would pass as 500;
            // comparing the used length (3) with the size (4) refuses it. Text without digits or a
            // number too large for an int throws and is caught below.
            payoutOk = used == parts[1].size();
        } catch (const std::exception&) {
            payoutOk = false;
        }
    }
    if (!result.error.empty() || !IsInvitationScene(scene) || parts.size() < 4 || !payoutOk) {
        if (parts.size() >= 4 && !payoutOk) Log::Warning("DEEPLINKING: the payout '" + parts[1] + "' is not a number");
        // A refused invitation also clears the fields, so that nothing of an earlier one is left
        // behind.
        GlobalVariables::CAME_FROM_DEEPLINKING = false;
        GlobalVariables::Reset_DeeplinkingVariables();
        return;
    }
    GlobalVariables::INVITOR_NAME_DEEPLINKING = parts[0];
    GlobalVariables::PAYOUTCOINS_DEEPLINKING = payout;
    GlobalVariables::ROOMID_DEEPLINKING = parts[2];
    GlobalVariables::MODE_TYPE_DEEPLINKING = parts[3];
    GlobalVariables::CAME_FROM_DEEPLINKING = true;
    // Called last, when the shared fields are already filled and can be read from inside the call.
    // With nobody registered the fields simply stay set.
    if (IPrivateRoomInvitation* rooms = IPrivateRoomInvitation::Current()) rooms->JoinInvitedRoom(parts[2], parts[3]);
}

// Narrower than the invitation check: a resume on a splash scene does not ask for the link.
void FacebookManager::OnApplicationResume() {
    SocialSdk* sdk = SocialSdk::Current();
    if (IsMenuScene(ActiveScene()) && sdk && sdk->IsInitialized())
        sdk->GetAppLink(Guarded(*this, [](FacebookManager& self, const SocialResult& r) { self.DeepLinkCallback(r); }));
}

// The canvases are looked up by tag only while their Refs are empty. The splash is switched only
// when the login canvas was found, so the two change places together.
void FacebookManager::showLoadingCanvas() {
    if (!splashCanvas.Get()) splashCanvas = GameObject::FindWithTag("SplashCanvas");
    if (!loginCanvas.Get()) loginCanvas = GameObject::FindWithTag("LoginCanvas");
    if (GameObject* login = loginCanvas.Get()) {
        login->SetActive(false);
        if (GameObject* splash = splashCanvas.Get()) splash->SetActive(true);
    }
}

void FacebookManager::hideLoadingCanvas() {
    if (!splashCanvas.Get()) splashCanvas = GameObject::FindWithTag("SplashCanvas");
    if (!loginCanvas.Get()) loginCanvas = GameObject::FindWithTag("LoginCanvas");
    if (GameObject* login = loginCanvas.Get()) {
        login->SetActive(true);
        if (GameObject* splash = splashCanvas.Get()) splash->SetActive(false);
    }
}

void FacebookManager::Methods(MethodTable<FacebookManager>& m) {
    // DeepLinkCallback invokes this method by its string name, so the entry and that call must be
    // renamed together.
    m.Add("CallDeepLinkOnceReset", &FacebookManager::CallDeepLinkOnceReset);
}

}  // namespace Velomark
