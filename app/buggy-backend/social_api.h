#pragma once
// The social network stand-in: fixture users, logins with permissions, the graph routes, app
// requests, share links, the app-link queue, and the server routes the accounts service uses.
// Everything but the fixture lives in memory for the life of the process.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "app/buggy-backend/http_types.h"
#include "app/buggy-backend/service_log.h"

namespace Velomark::backend {

struct SocialUser {
    std::string id;
    std::string name;
    std::string colour;  // "#RRGGBB"
    std::vector<std::string> friends;
};

// The built-in fixture (the table in docs/accounts-api.md).
std::vector<SocialUser> DefaultSocialUsers();
// Renders a square-ish picture: the colour with a lighter centre disc, as PNG bytes.
std::string UserPicturePng(const std::string& colour, int width, int height);

class SocialApi {
public:
    static constexpr std::int64_t kTokenTtl = 86400;

    SocialApi(std::vector<SocialUser> users, std::string app_secret, ServiceLog& log,
              std::function<std::int64_t()> now = {});
    HttpResponse Handle(const HttpRequest& request);

private:
    struct Token {
        std::string user_id;
        std::vector<std::string> permissions;
        std::int64_t expires;
    };
    struct AppRequest {
        std::string id, from, message, title, data;
        std::vector<std::string> to;
    };
    struct Share {
        std::string id, from, link, title, description;
    };

    HttpResponse Dispatch(const HttpRequest& r);
    const Token& Caller(const HttpRequest& r);  // under mutex_
    const SocialUser* User(const std::string& id) const;
    nlohmann::json FriendsJson(const SocialUser& u) const;
    HttpResponse Login(const nlohmann::json& body);
    HttpResponse Graph(const HttpRequest& r);
    HttpResponse ServerRoute(const HttpRequest& r);
    std::int64_t Now() const;
    std::string NextId();

    std::vector<SocialUser> users_;
    std::string secret_;
    ServiceLog& log_;
    std::function<std::int64_t()> now_;
    std::mutex mutex_;
    std::map<std::string, Token> tokens_;
    std::map<std::string, AppRequest> requests_;
    std::vector<Share> shares_;
    std::deque<std::string> app_links_;
    std::int64_t next_id_ = 900000001;
};

}  // namespace Velomark::backend
