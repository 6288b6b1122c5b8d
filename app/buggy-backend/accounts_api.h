#pragma once
// The accounts service's routes over a store: one call in, one answer out. The HTTP server
// feeds it; tests and the fuzz loop may call it directly.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "app/buggy-backend/http_types.h"
#include "app/buggy-backend/login_throttle.h"
#include "app/buggy-backend/service_log.h"
#include "app/buggy-backend/social_link.h"
#include "app/buggy-backend/store.h"

namespace Velomark::backend {

struct AccountsConfig {
    std::string title_id = "7E2A1";
    std::string template_id = "A1B2C3D4E5F60718";
    bool client_statistics = true;
    std::int64_t ticket_ttl = 86400;
    bool test_admin = false;
};

class AccountsApi {
public:
    static constexpr std::size_t kMaxUserData = 65536;
    static constexpr std::int64_t kMailTokenTtl = 86400;
    static constexpr unsigned kPurgeEvery = 256;  // tickets issued between clear-outs of expired rows

    // `social` may be null (social logins then fail with SocialUnavailable); `now` gives seconds
    // since the epoch (the wall clock when empty).
    AccountsApi(Store& store, AccountsConfig config, SocialLink* social, ServiceLog& log,
                std::function<std::int64_t()> now = {});

    // Where the mailed links point: "http://127.0.0.1:PORT".
    void SetPublicBase(const std::string& base);

    HttpResponse Handle(const HttpRequest& request);

private:
    struct Caller {
        std::string account_id;
    };
    using Route = HttpResponse (AccountsApi::*)(const HttpRequest&, const nlohmann::json&, const Caller&);

    HttpResponse Dispatch(const HttpRequest& request);
    Caller Authenticate(const HttpRequest& request);
    std::string IssueTicket(const std::string& account_id);
    std::int64_t Now() const;
    std::string PublicBase();
    void MailLink(const std::string& kind, const std::string& account_id, const std::string& to);

    // Accounts and sessions (accounts_routes.cpp).
    HttpResponse Register(const HttpRequest&, const nlohmann::json&, const Caller&);
    HttpResponse LoginEmail(const HttpRequest&, const nlohmann::json&, const Caller&);
    HttpResponse LoginSocial(const HttpRequest&, const nlohmann::json&, const Caller&);
    HttpResponse SendRecovery(const HttpRequest&, const nlohmann::json&, const Caller&);
    HttpResponse GetProfile(const HttpRequest&, const nlohmann::json&, const Caller&);
    HttpResponse SetDisplayName(const HttpRequest&, const nlohmann::json&, const Caller&);
    HttpResponse SetContactEmail(const HttpRequest&, const nlohmann::json&, const Caller&);
    HttpResponse DeleteAccount(const HttpRequest&, const nlohmann::json&, const Caller&);
    // Player data (player_routes.cpp).
    HttpResponse GetData(const HttpRequest&, const nlohmann::json&, const Caller&);
    HttpResponse UpdateData(const HttpRequest&, const nlohmann::json&, const Caller&);
    HttpResponse UpdateStatistics(const HttpRequest&, const nlohmann::json&, const Caller&);
    HttpResponse WorldBoard(const HttpRequest&, const nlohmann::json&, const Caller&);
    HttpResponse FriendsBoard(const HttpRequest&, const nlohmann::json&, const Caller&);
    HttpResponse AddFriend(const HttpRequest&, const nlohmann::json&, const Caller&);
    // Pages and test routes (pages_routes.cpp).
    HttpResponse VerifyPage(const HttpRequest&);
    HttpResponse ResetPage(const HttpRequest&);
    HttpResponse AdminOutbox(const HttpRequest&, const nlohmann::json&, const Caller&);
    HttpResponse AdminConfirm(const HttpRequest&, const nlohmann::json&, const Caller&);
    HttpResponse AdminReset(const HttpRequest&, const nlohmann::json&, const Caller&);
    HttpResponse AdminSeed(const HttpRequest&, const nlohmann::json&, const Caller&);

    Store& store_;
    AccountsConfig config_;
    SocialLink* social_;
    ServiceLog& log_;
    std::function<std::int64_t()> now_;
    LoginThrottle throttle_;
    std::atomic<unsigned> tickets_issued_{0};
    std::mutex base_mutex_;
    std::string public_base_;
};

}  // namespace Velomark::backend
