#include "app/buggy-backend/social_api.h"

#include <algorithm>
#include <chrono>

#include "app/buggy-backend/secrets.h"

namespace Velomark::backend {
namespace {

// Login grants nothing outside this list. Graph checks only user_friends; the others are just
// carried along with the token.
const std::vector<std::string> kKnownPermissions = {"public_profile", "user_friends", "email"};

bool Has(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The fields a graph call asked for ("id,name"); empty means all.
std::vector<std::string> Fields(const HttpRequest& r) {
    std::vector<std::string> out;
    const std::string text = r.Query("fields");
    std::size_t start = 0;
    // Empty pieces are skipped: "id,,name" gives id and name, and "id," gives id alone, because
    // start may equal the text's size for one last empty piece.
    while (start <= text.size() && !text.empty()) {
        const std::size_t comma = text.find(',', start);
        const std::string f = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!f.empty()) out.push_back(f);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

// Returns the side in pixels, 100 when the parameter is absent. "64" gives 64; "0", "-5" and "513"
// are refused with a 400.
int PictureSide(const std::string& text) {
    if (text.empty()) return 100;
    // The four-digit limit also keeps std::stoi below from overflowing: "9999" still parses and
    // then fails the range check.
    if (text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos)
        throw ApiError{400, "InvalidSize", "picture sizes are 1 to 512"};
    const int n = std::stoi(text);
    if (n < 1 || n > 512) throw ApiError{400, "InvalidSize", "picture sizes are 1 to 512"};
    return n;
}

}  // namespace

// The log is held by reference, so it must outlive this object.
SocialApi::SocialApi(std::vector<SocialUser> users, std::string app_secret, ServiceLog& log,
                     std::function<std::int64_t()> now)
    : users_(std::move(users)), secret_(std::move(app_secret)), log_(log), now_(std::move(now)) {}

std::int64_t SocialApi::Now() const {
    if (now_) return now_();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Call with mutex_ held. App requests and shares draw from the same counter, so their ids never
// coincide.
std::string SocialApi::NextId() { return std::to_string(next_id_++); }

// The pointer goes into users_ and stays good for the object's life, since nothing changes that
// vector after construction. Null means an unknown id.
const SocialUser* SocialApi::User(const std::string& id) const {
    for (const auto& u : users_)
        if (u.id == id) return &u;
    return nullptr;
}

// Friend ids without a matching user are left out, so the list can be shorter than u.friends.
nlohmann::json SocialApi::FriendsJson(const SocialUser& u) const {
    nlohmann::json data = nlohmann::json::array();
    for (const auto& id : u.friends)
        if (const SocialUser* f = User(id)) data.push_back({{"id", f->id}, {"name", f->name}});
    return {{"data", data}};
}

// A failure that isn't an ApiError reaches the client as a plain 500, with its details only in the
// log. Locks taken further down are released as the exception unwinds.
HttpResponse SocialApi::Handle(const HttpRequest& request) {
    try {
        return Dispatch(request);
    } catch (const ApiError& e) {
        return JsonError(e.status, e.code, e.message);
    } catch (const std::exception& e) {
        log_.Write("social request to " + request.path + " failed: " + e.what());
        return JsonError(500, "InternalError", "the request could not be served");
    }
}

// The returned reference points into tokens_, so it is good only while mutex_ stays held. Throws a
// 401 rather than returning without a caller.
const SocialApi::Token& SocialApi::Caller(const HttpRequest& r) {
    std::string token = r.Query("access_token");
    const std::string auth = r.Header("authorization");
    // A bearer header wins over the access_token query parameter when both are sent.
    if (auth.rfind("Bearer ", 0) == 0) token = auth.substr(7);
    auto it = tokens_.find(StoredHash(token));
    // A token is already dead in the second it expires: with expires at 1000 it works at 999 and
    // is refused at 1000.
    if (token.empty() || it == tokens_.end() || it->second.expires <= Now())
        throw ApiError{401, "InvalidToken", "the access token is missing, unknown or expired"};
    return it->second;
}

HttpResponse SocialApi::Dispatch(const HttpRequest& r) {
    const std::string& p = r.path;
    if (p == "/health" && r.method == "GET") return JsonOk({{"status", "ok"}});
    if (p == "/users" && r.method == "GET") {
        nlohmann::json data = nlohmann::json::array();
        for (const auto& u : users_) data.push_back({{"id", u.id}, {"name", u.name}, {"picture_colour", u.colour}});
        return JsonOk({{"data", data}});
    }
    // ServerRoute and Login lock mutex_ themselves. They must be reached before the lock below,
    // because std::mutex is not recursive and a second lock on the same thread would hang.
    if (p.rfind("/server/", 0) == 0) return ServerRoute(r);

    // An empty POST body counts as an empty object, so the routes below can look up members
    // without checking for it first.
    const nlohmann::json body =
        (r.method == "POST" && !r.body.empty()) ? ParseObject(r.body) : nlohmann::json::object();
    if (p == "/login" && r.method == "POST") return Login(body);

    std::lock_guard lock(mutex_);
    if (p == "/test/app-link" && r.method == "POST") {
        const std::string url = RequiredString(body, "url");
        if (url.size() > 4096) throw ApiError{400, "InvalidUrl", "links are at most 4096 bytes"};
        app_links_.push_back(url);
        return JsonOk(nlohmann::json::object());
    }
    // Hands out links in the order they were posted, each one once. An empty queue answers with an
    // empty url, not an error.
    if (p == "/app-link" && r.method == "GET") {
        std::string url;
        if (!app_links_.empty()) {
            url = app_links_.front();
            app_links_.pop_front();
        }
        return JsonOk({{"url", url}});
    }
    if (p == "/test/shares" && r.method == "GET") {
        nlohmann::json data = nlohmann::json::array();
        for (const auto& s : shares_)
            data.push_back({{"id", s.id}, {"from", s.from}, {"link", s.link}, {"title", s.title}, {"description", s.description}});
        return JsonOk({{"data", data}});
    }
    // Everything from here on needs a token, so an unknown path without one answers 401, not 404.
    const Token& caller = Caller(r);
    if (p == "/apprequests" && r.method == "POST") {
        AppRequest a{NextId(), caller.user_id, StringMember(body, "message"), StringMember(body, "title"),
                     StringMember(body, "data"), {}};
        // Recipients that are not strings or not known users are dropped silently; the answer's
        // "to" tells the sender who was kept.
        if (auto to = body.find("to"); to != body.end() && to->is_array())
            for (const auto& t : *to)
                if (t.is_string() && User(t.get<std::string>())) a.to.push_back(t.get<std::string>());
        // The limit covers the three texts together: 10000 + 200 + 6184 bytes is exactly 16384 and
        // passes, one more is refused. Nothing is stored by then, though the id is used up.
        if (a.message.size() + a.title.size() + a.data.size() > 16384)
            throw ApiError{400, "RequestTooLarge", "app requests are at most 16 KiB"};
        // Built before the next line moves a's strings and recipients into the map.
        const nlohmann::json answer{{"request", a.id}, {"to", a.to}};
        requests_.emplace(a.id, std::move(a));
        return JsonOk(answer);
    }
    if (p == "/share" && r.method == "POST") {
        Share s{NextId(), caller.user_id, StringMember(body, "link"), StringMember(body, "title"),
                StringMember(body, "description")};
        if (s.link.size() + s.title.size() + s.description.size() > 16384)
            throw ApiError{400, "ShareTooLarge", "shares are at most 16 KiB"};
        shares_.push_back(s);
        return JsonOk({{"id", s.id}});
    }
    // Any other GET is read as a graph path, so new GET routes must be placed above this line.
    if (r.method == "GET") return Graph(r);
    throw ApiError{404, "NotFound", "no such route"};
}

// Call without mutex_ held; it is taken here once the input is checked. Only a known user id is
// needed, no password.
HttpResponse SocialApi::Login(const nlohmann::json& body) {
    const std::string user_id = RequiredString(body, "user_id");
    const SocialUser* user = User(user_id);
    if (!user) throw ApiError{404, "NotFound", "no such user"};
    std::vector<std::string> granted;
    if (auto it = body.find("permissions"); it != body.end() && it->is_array())
        for (const auto& p : *it)
            if (p.is_string() && Has(kKnownPermissions, p.get<std::string>()) && !Has(granted, p.get<std::string>()))
                granted.push_back(p.get<std::string>());
    const std::string token = RandomHex(24);
    std::lock_guard lock(mutex_);
    // Expired tokens are dropped as new ones are made, so the table stays small.
    for (auto it = tokens_.begin(); it != tokens_.end();) it = it->second.expires <= Now() ? tokens_.erase(it) : std::next(it);
    // The table keeps only the hash; the token itself leaves in this one answer. A login at second
    // 1000 gives expires 87400.
    tokens_[StoredHash(token)] = Token{user->id, granted, Now() + kTokenTtl};
    log_.Write("social login of user " + user->id);
    return JsonOk({{"access_token", token}, {"user_id", user->id}, {"permissions", granted}, {"expires_in", kTokenTtl}});
}

// Runs under the mutex_ that Dispatch holds. The path splits at its first slash: "/me/friends"
// gives "me" and "friends", and "/10002" gives an empty tail.
HttpResponse SocialApi::Graph(const HttpRequest& r) {
    const Token& caller = Caller(r);
    std::string rest = r.path.substr(1);
    std::string tail;
    if (auto slash = rest.find('/'); slash != std::string::npos) {
        tail = rest.substr(slash + 1);
        rest = rest.substr(0, slash);
    }
    const std::string id = rest == "me" ? caller.user_id : rest;
    if (tail == "friends") {
        if (id != caller.user_id) throw ApiError{403, "PermissionDenied", "only the caller's own friends can be read"};
        if (!Has(caller.permissions, "user_friends"))
            throw ApiError{403, "PermissionDenied", "reading friends needs the user_friends permission"};
        // The dereference holds because Login makes tokens only for known users, and users are
        // never removed.
        return JsonOk(FriendsJson(*User(caller.user_id)));
    }
    if (tail == "picture") {
        const SocialUser* u = User(id);
        if (!u) throw ApiError{404, "NotFound", "no such user"};
        HttpResponse res;
        res.content_type = "image/png";
        // Width and height default separately, so width=200 alone gives a picture 200 wide and 100
        // high.
        res.body = UserPicturePng(u->colour, PictureSide(r.Query("width")), PictureSide(r.Query("height")));
        return res;
    }
    if (!tail.empty()) throw ApiError{404, "NotFound", "no such route"};
    // Users are tried before app requests, so a user wins should both have the same id.
    if (const SocialUser* u = User(id)) {
        const auto fields = Fields(r);
        nlohmann::json out = nlohmann::json::object();
        if (fields.empty() || Has(fields, "id")) out["id"] = u->id;
        if (fields.empty() || Has(fields, "name")) out["name"] = u->name;
        // A graph object always answers with its id.
        out["id"] = u->id;
        return JsonOk(out);
    }
    // Shares are not looked up here; a share's id ends in the 404 below.
    if (auto it = requests_.find(id); it != requests_.end()) {
        const AppRequest& a = it->second;
        const SocialUser* from = User(a.from);
        return JsonOk({{"id", a.id},
                       {"from", {{"id", a.from}, {"name", from ? from->name : std::string()}}},
                       {"message", a.message},
                       {"title", a.title},
                       {"data", a.data}});
    }
    throw ApiError{404, "NotFound", "no such object"};
}

HttpResponse SocialApi::ServerRoute(const HttpRequest& r) {
    // Checked before the route and before the lock, so a wrong secret gets a 401 even on an
    // unknown /server/ path.
    if (!SameSecret(r.Header("x-app-secret"), secret_))
        throw ApiError{401, "InvalidAppSecret", "the app secret is missing or wrong"};
    std::lock_guard lock(mutex_);
    if (r.path == "/server/introspect" && r.method == "POST") {
        const std::string token = RequiredString(ParseObject(r.body), "token");
        auto it = tokens_.find(StoredHash(token));
        // A bad token is a normal 200 answer with valid set to false. HttpSocialLink::Introspect
        // takes any other status to mean the service is unavailable, so an error status here would
        // be misread.
        if (token.empty() || it == tokens_.end() || it->second.expires <= Now()) return JsonOk({{"valid", false}});
        const SocialUser* u = User(it->second.user_id);
        return JsonOk({{"valid", true},
                       {"user_id", it->second.user_id},
                       {"name", u ? u->name : std::string()},
                       {"permissions", it->second.permissions},
                       {"expires_at", it->second.expires}});
    }
    if (r.path == "/server/friends" && r.method == "GET") {
        const SocialUser* u = User(r.Query("user_id"));
        if (!u) throw ApiError{404, "NotFound", "no such user"};
        return JsonOk(FriendsJson(*u));
    }
    throw ApiError{404, "NotFound", "no such route"};
}

}  // namespace Velomark::backend
