/*
 * Answers the game's social calls by sending requests through an AccountsTransport and turning
 * each answer into a SocialResult. Transport, token, user id and completion queue live in a shared
 * State, which login answers reach through a weak pointer because they may arrive after the SDK is
 * gone. Init reads the kept login; a dialog pick or a scripted success goes through State::Login,
 * which stores a new one. Graph, request, share and app link calls go through State::Send, which
 * adds the token when there is one.
 */
#include "platform/social/stand_in_social_sdk.h"

#include <fcntl.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <fstream>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_tree.h"

namespace engine {
namespace {

using nlohmann::json;

// Turns a status and body into a result; a status of 0 means that no answer came. 404 with
// {"error":"NotFound"} gives "HTTP 404 NotFound", and 0 with an empty body gives "no answer
// Unreachable". Outside the 2xx range raw and json stay empty.
SocialResult ResultOf(int status, const std::string& body, bool picture) {
    SocialResult r;
    if (status < 200 || status >= 300) {
        // Parsing without exceptions matters here, since an error body may be anything; what is
        // not an object falls back to "Unreachable".
        auto tree = json::parse(body, nullptr, false);
        const std::string code = tree.is_object() && tree.contains("error") && tree["error"].is_string()
                                     ? tree["error"].get<std::string>()
                                     : std::string("Unreachable");
        r.error = (status ? "HTTP " + std::to_string(status) + " " : std::string("no answer ")) + code;
        return r;
    }
    r.raw = body;
    if (picture) {
        int w = 0, h = 0, channels = 0;
        // The final 4 makes stb_image deliver four channels whatever the file holds, so the copy
        // below is width * height * 4 bytes: 10,000 for a 50 by 50 picture.
        unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(body.data()),
                                                      static_cast<int>(body.size()), &w, &h, &channels, 4);
        if (!pixels) {
            r.error = "the picture is not a PNG";
            return r;
        }
        auto texture = std::make_shared<Texture>();
        texture->name = "social picture";
        texture->width = w;
        texture->height = h;
        texture->pixels.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        // The buffer belongs to stb_image and is released once the texture has its own copy.
        stbi_image_free(pixels);
        r.texture = std::move(texture);
        return r;
    }
    r.json = json::parse(body, nullptr, false);
    // A discarded value is not the same as null; callers are promised null for an answer that is
    // not JSON.
    if (r.json.is_discarded()) r.json = nullptr;
    return r;
}

std::string Bearer(const std::string& token) { return "Bearer " + token; }

// Removes a path's leading slash doubling and keeps the query as it is.
std::string GraphPath(const std::string& query) {
    // "me/friends" becomes "/me/friends", a query that already starts with a slash passes
    // unchanged, and an empty one becomes "/".
    if (query.empty()) return "/";
    return query.front() == '/' ? query : "/" + query;
}

// The dialog: one button per user of the stand-in, then Cancel.
class SocialLoginDialog : public Behaviour {
public:
    std::function<void(const std::string&)> onPick;
    std::function<void()> onCancel;
    void Pick(const std::string& userId) {
        // The callback is moved out first because Close() clears both. Clearing them also means
        // that a second press finds nothing to call, so a dialog is answered once.
        auto pick = std::move(onPick);
        Close();
        if (pick) pick(userId);
    }
    void Cancel() {
        auto cancel = std::move(onCancel);
        Close();
        if (cancel) cancel();
    }

private:
    void Close() {
        onPick = nullptr;
        onCancel = nullptr;
        Destroy(gameObject());
    }
};

Button& DialogButton(GameObject& parent, const std::string& name, Vector2 centre, const std::string& caption,
                     Color colour) {
    GameObject& o = CreateUiElement(parent, name, centre, Vector2(460.0f, 56.0f));
    o.AddComponent<Image>().color = colour;
    Button& b = o.AddComponent<Button>();
    Text& t = CreateUiElement(o, "Label", Vector2(0.0f, 0.0f), Vector2(460.0f, 56.0f)).AddComponent<Text>();
    t.text = caption;
    t.fontSize = 28;
    t.alignment = TextAnchor::MiddleCenter;
    t.color = Color::white();
    // Lets presses through to the button under the caption.
    t.raycastTarget = false;
    return b;
}

// Reads "#rrggbb": "#3366CC" gives 51, 102 and 204 out of 255, which is 0.2, 0.4 and 0.8. Any
// other length or first character, including the empty text of a user without a colour, gives a
// muted blue-grey.
Color ParseColour(const std::string& hex) {
    if (hex.size() != 7 || hex[0] != '#') return Color(0.3f, 0.3f, 0.4f, 1.0f);
    auto channel = [&](size_t at) { return static_cast<float>(std::strtol(hex.substr(at, 2).c_str(), nullptr, 16)) / 255.0f; };
    return Color(channel(1), channel(3), channel(5), 1.0f);
}

}  // namespace

StandInSocialSdk::StandInSocialSdk(std::unique_ptr<AccountsTransport> transport, std::filesystem::path dataFolder)
    : state_(std::make_shared<State>()) {
    state_->transport = std::move(transport);
    state_->tokenFile = dataFolder / kTokenFile;
    state_->queue = std::make_shared<MainThreadQueue>();
    // Posted completions run when the frame start drains this queue, so it must be registered
    // before anything is posted.
    FrameStart::Register(state_->queue);
}

// The callback captures no State, so an answer that arrives after the SDK is gone can still be
// delivered. The token is read at the time of sending; a later login or logout does not affect a
// request already on its way.
void StandInSocialSdk::State::Send(AccountsRequest request, std::function<void(const SocialResult&)> done,
                                   bool picture) {
    if (!token.empty()) request.headers.emplace_back("Authorization", Bearer(token));
    transport->Send(std::move(request), [done = std::move(done), picture](int status, const std::string& body) {
        if (done) done(ResultOf(status, body, picture));
    });
}

// Writes a temporary beside the token file and renames it into place, so a failed write leaves the
// previous login whole. The file is created readable by its owner only. open creates the file but
// not its folder, so a missing data folder ends in false.
bool StandInSocialSdk::State::StoreToken() const {
    const std::string text = json{{"access_token", token}, {"user_id", userId}}.dump();
    const std::filesystem::path temp = tokenFile.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // A short write counts as a failure; half a JSON text must not replace the old file.
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    if (!written || ::rename(temp.c_str(), tokenFile.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

// Uses the transport directly instead of Send, so a login request carries no token from an earlier
// login.
void StandInSocialSdk::State::Login(const std::string& user, const std::vector<std::string>& permissions, Done done) {
    AccountsRequest request;
    request.path = "/login";
    request.body = json{{"user_id", user}, {"permissions", permissions}}.dump();
    // The answer may outlive the SDK.
    std::weak_ptr<State> weak = weak_from_this();
    transport->Send(std::move(request), [weak, done = std::move(done)](int status, const std::string& body) {
        SocialResult r = ResultOf(status, body, false);
        auto self = weak.lock();
        // An answer that succeeds after the SDK is gone becomes an error, which also guarantees
        // that self is set in the block below.
        if (r.error.empty() && !self) r.error = "the social SDK has gone";
        if (r.error.empty()) {
            std::string& token = self->token;
            std::string& userId = self->userId;
            const json& j = r.json;
            // contains comes before the lookup because j is const, and [] on a const object
            // requires the key to exist.
            if (j.is_object() && j.contains("access_token") && j["access_token"].is_string()) {
                token = j["access_token"].get<std::string>();
                userId = j.contains("user_id") && j["user_id"].is_string() ? j["user_id"].get<std::string>() : "";
                // Failing to save is just a warning: the player is logged in for this run, but not
                // at the next start.
                if (!self->StoreToken()) Log::Warning("Social: the login could not be kept for the next start");
                // The game reads the result, not the token: keep it out of the raw text.
                r.raw = json{{"user_id", userId}, {"granted_permissions", j.value("permissions", json::array())}}.dump();
            } else {
                r.error = "the login answer carries no token";
            }
        }
        if (done) done(r);
    });
}

void StandInSocialSdk::Init(std::function<void()> onInitComplete) {
    // A second call is refused with a warning, and its callback is not run.
    if (initRequested_) {
        Log::Warning("Social: the SDK is initialised once");
        return;
    }
    initRequested_ = true;
    // The kept login, read now; the completion comes on a later frame whatever the network does.
    std::ifstream in(state_->tokenFile);
    // A missing file is the ordinary logged-out start and gives no warning; a file that is not an
    // object or has an empty token does.
    if (in) {
        auto tree = json::parse(in, nullptr, false);
        if (tree.is_object() && tree.value("access_token", "") != "") {
            state_->token = tree.value("access_token", "");
            state_->userId = tree.value("user_id", "");
        } else {
            Log::Warning("Social: the kept login is not readable; starting logged out");
        }
    }
    // The flag is set just before the callback, so code in the callback already sees the SDK as
    // initialised.
    state_->queue->Post([this, done = std::move(onInitComplete)] {
        initialized_ = true;
        if (done) done();
    });
}

void StandInSocialSdk::LogInWithReadPermissions(const std::vector<std::string>& permissions, Done done) {
    const LoginScript script = script_;
    // Scripted results go through the queue so that the caller gets them on a later frame, as with
    // a real answer, and not inside its own call.
    auto post = [this](Done d, SocialResult r) { state_->queue->Post([d = std::move(d), r = std::move(r)] { if (d) d(r); }); };
    switch (script) {
        case LoginScript::Dialog: ShowDialog(permissions, std::move(done)); return;
        case LoginScript::Success: state_->Login(scriptUser_, permissions, std::move(done)); return;
        case LoginScript::Cancel: {
            SocialResult r;
            r.cancelled = true;
            r.raw = "{\"cancelled\":true}";
            post(std::move(done), r);
            return;
        }
        case LoginScript::Error: {
            SocialResult r;
            r.error = "the login failed";
            post(std::move(done), r);
            return;
        }
        // Neither an error nor a cancellation, and no text either: the caller has to cope with an
        // answer that says nothing.
        case LoginScript::Empty: post(std::move(done), SocialResult{}); return;
    }
}

void StandInSocialSdk::ShowDialog(const std::vector<std::string>& permissions, Done done) {
    if (GameObject* open = GameObject::Find(kDialogObject)) {
        // One dialog at a time: a second login while it shows is answered as cancelled.
        (void)open;
        // Answered through the queue, so the second caller is not called back before this method
        // returns.
        SocialResult r;
        r.cancelled = true;
        state_->queue->Post([done = std::move(done), r] { if (done) done(r); });
        return;
    }
    AccountsRequest users;
    users.method = "GET";
    users.path = "/users";
    std::weak_ptr<State> weak = state_;
    // The dialog is built when the user list arrives, not when the login is asked for. The lambda
    // is mutable because done is moved out of it further down.
    state_->transport->Send(std::move(users), [weak, permissions, done = std::move(done)](int status,
                                                                                          const std::string& body) mutable {
        SocialResult listed = ResultOf(status, body, false);
        // On this non-const json, [] adds a null for a missing "data", which is_array then
        // rejects. An answer that is fine but lacks the list gets its own error text.
        if (!listed.error.empty() || !listed.json.is_object() || !listed.json["data"].is_array()) {
            if (listed.error.empty()) listed.error = "the user list could not be read";
            if (done) done(listed);
            return;
        }
        GameObject& root = GameObject::Create(kDialogObject);
        DontDestroyOnLoad(root);
        root.AddComponent<RectTransform>();
        // Below the share sheet's 9000, so an open share modal is drawn over this dialog.
        root.AddComponent<Canvas>().sortingOrder = 900;
        root.AddComponent<CanvasScaler>().referenceResolution = Vector2(1280.0f, 720.0f);
        GameObject& shade = CreateUiElement(root, "Shade", Vector2(0.0f, 0.0f), Vector2(4000.0f, 4000.0f));
        shade.AddComponent<Image>().color = Color(0.0f, 0.0f, 0.0f, 0.6f);
        const auto& list = listed.json["data"];
        // Each row takes 64 units, a 56-unit button and a gap of 8, with one extra row for Cancel.
        // Three users give 150 + 64 * 4 = 406.
        const float height = 150.0f + 64.0f * static_cast<float>(list.size() + 1);
        GameObject& box = CreateUiElement(root, "Box", Vector2(0.0f, 0.0f), Vector2(560.0f, height));
        box.AddComponent<Image>().color = Color(0.09f, 0.2f, 0.42f, 0.98f);
        Text& title = CreateUiElement(box, "Title", Vector2(0.0f, height / 2 - 50.0f), Vector2(520.0f, 60.0f))
                          .AddComponent<Text>();
        title.text = "Log in as";
        title.fontSize = 34;
        title.alignment = TextAnchor::MiddleCenter;
        title.color = Color::white();
        auto& dialog = root.AddComponent<SocialLoginDialog>();
        // Rows run down from the box's centre-based top. With a height of 406 the users sit at 83,
        // 19 and -45 and Cancel at -109, inside the lower edge at -203.
        float y = height / 2 - 120.0f;
        for (const auto& user : list) {
            if (!user.is_object() || !user["id"].is_string()) continue;
            const std::string id = user["id"].get<std::string>();
            // A user without a name is shown by id.
            const std::string name = user.value("name", id);
            Button& b = DialogButton(box, "User_" + id, Vector2(0.0f, y), name, ParseColour(user.value("picture_colour", "")));
            Ref<SocialLoginDialog> handle = &dialog;
            // The id is captured by value because the list goes away when this answer has been
            // handled. The Ref turns a press after the dialog is destroyed into nothing.
            b.onClick.AddListener([handle, id] {
                if (SocialLoginDialog* d = handle.Get()) d->Pick(id);
            });
            y -= 64.0f;
        }
        Button& cancel = DialogButton(box, "Cancel", Vector2(0.0f, y), "Cancel", Color(0.35f, 0.35f, 0.38f, 1.0f));
        Ref<SocialLoginDialog> handle = &dialog;
        cancel.onClick.AddListener([handle] {
            if (SocialLoginDialog* d = handle.Get()) d->Cancel();
        });
        // Picking and cancelling are two callbacks but share the caller's one Done; whichever runs
        // first uses it, and the dialog drops the other.
        auto shared = std::make_shared<Done>(std::move(done));
        // Runs after the dialog has closed; the caller hears back when the login request is
        // answered.
        dialog.onPick = [weak, permissions, shared](const std::string& id) {
            if (auto state = weak.lock()) state->Login(id, permissions, *shared);
        };
        dialog.onCancel = [shared] {
            SocialResult r;
            r.cancelled = true;
            r.raw = "{\"cancelled\":true}";
            if (*shared) (*shared)(r);
        };
    });
}

// Forgets the login in memory and on disk. If the file stayed, the next Init would log the player
// in again. The error code keeps a missing file from throwing.
void StandInSocialSdk::LogOut() {
    state_->token.clear();
    state_->userId.clear();
    std::error_code ec;
    std::filesystem::remove(state_->tokenFile, ec);
}

void StandInSocialSdk::Graph(const std::string& query, Done done) {
    AccountsRequest request;
    request.method = "GET";
    request.path = GraphPath(query);
    // Decides how the answer is read: "/me/picture" is decoded as an image, while
    // "/me?fields=id,name" is parsed as JSON.
    const bool picture = request.path.find("/picture") != std::string::npos;
    state_->Send(std::move(request), std::move(done), picture);
}

void StandInSocialSdk::AppRequest(const std::string& message, const std::string& title, const std::string& data,
                                  Done done) {
    AccountsRequest request;
    request.path = "/apprequests";
    json body{{"message", message}, {"title", title}};
    // The field is left out altogether when there is no data, instead of being sent as an empty
    // string.
    if (!data.empty()) body["data"] = data;
    request.body = body.dump();
    state_->Send(std::move(request), std::move(done));
}

void StandInSocialSdk::ShareLink(const std::string& link, const std::string& title, const std::string& description,
                                 Done done) {
    AccountsRequest request;
    request.path = "/share";
    request.body = json{{"link", link}, {"title", title}, {"description", description}}.dump();
    state_->Send(std::move(request), std::move(done));
}

void StandInSocialSdk::GetAppLink(Done done) {
    AccountsRequest request;
    request.method = "GET";
    request.path = "/app-link";
    state_->Send(std::move(request), [done = std::move(done)](const SocialResult& r) {
        // The result arrives const, so a copy is needed to fill in url. On the copy, [] turns a
        // missing "url" into null, which is_string rejects, leaving out.url empty without raising
        // an error.
        SocialResult out = r;
        if (out.error.empty() && out.json.is_object() && out.json["url"].is_string()) out.url = out.json["url"].get<std::string>();
        if (done) done(out);
    });
}

void StandInSocialSdk::ActivateApp() { Log::Info("Social: app activated"); }

}  // namespace engine
