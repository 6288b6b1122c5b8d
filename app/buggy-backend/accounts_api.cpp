/*
 * Answers one request at a time: Handle runs Dispatch and turns whatever it throws into a JSON
 * error, so routes report failure by throwing. Dispatch finds the route, then checks the title id,
 * parses the body and, where the route asks for it, has Authenticate turn the session ticket into
 * a Caller. Tickets reach the store only through StoredHash, so IssueTicket and Authenticate must
 * hash alike. Requests may run on several threads, which is why the ticket counter is atomic and
 * the public base sits behind a mutex.
 */
#include "app/buggy-backend/accounts_api.h"

#include <chrono>

#include "app/buggy-backend/secrets.h"

namespace Velomark::backend {
namespace {

// One route's match key and the checks Dispatch runs before calling its handler.
struct RouteEntry {
    const char* method;
    const char* path;
    bool ticket;  // a session ticket is required
    bool admin;   // only with the test flag
};

}  // namespace

// The store and the log are held by reference and `social` as a plain pointer, so they must
// outlive this object.
AccountsApi::AccountsApi(Store& store, AccountsConfig config, SocialLink* social, ServiceLog& log,
                         std::function<std::int64_t()> now)
    : store_(store), config_(std::move(config)), social_(social), log_(log), now_(std::move(now)) {}

// MailLink may read the base on a request thread while it is being set, hence the lock.
void AccountsApi::SetPublicBase(const std::string& base) {
    std::lock_guard lock(base_mutex_);
    public_base_ = base;
}

// Returns a copy, so the caller can go on using it after the lock is released.
std::string AccountsApi::PublicBase() {
    std::lock_guard lock(base_mutex_);
    return public_base_;
}

// All expiry times are worked out in these whole seconds, so an injected clock moves tickets, mail
// tokens and the login throttle together.
std::int64_t AccountsApi::Now() const {
    if (now_) return now_();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// ApiError has no base class, so the std::exception clause would not catch it and it needs its
// own.
HttpResponse AccountsApi::Handle(const HttpRequest& request) {
    try {
        return Dispatch(request);
    } catch (const ApiError& e) {
        return JsonError(e.status, e.code, e.message);
    } catch (const StoreError& e) {
        // The exception's text goes to the log only; the client gets a fixed message.
        log_.Write("storage failed on " + request.path + ": " + e.what());
        return JsonError(500, "StorageError", "the database failed; nothing was changed");
    } catch (const std::exception& e) {
        log_.Write("request to " + request.path + " failed: " + e.what());
        return JsonError(500, "InternalError", "the request could not be served");
    }
}

HttpResponse AccountsApi::Dispatch(const HttpRequest& r) {
    // These three paths are answered before the title id check, because a browser opening a mailed
    // link does not send that header.
    if (r.path == "/health" && r.method == "GET") return JsonOk({{"status", "ok"}});
    if (r.path == "/verify" && r.method == "GET") return VerifyPage(r);
    if (r.path == "/reset" && (r.method == "GET" || r.method == "POST")) return ResetPage(r);

    struct Row {
        RouteEntry entry;
        Route route;
    };
    static const Row routes[] = {
        {{"POST", "/v1/register", false, false}, &AccountsApi::Register},
        {{"POST", "/v1/login/email", false, false}, &AccountsApi::LoginEmail},
        {{"POST", "/v1/login/social", false, false}, &AccountsApi::LoginSocial},
        {{"POST", "/v1/recovery/send", false, false}, &AccountsApi::SendRecovery},
        {{"POST", "/v1/profile/get", true, false}, &AccountsApi::GetProfile},
        {{"POST", "/v1/profile/display-name", true, false}, &AccountsApi::SetDisplayName},
        {{"POST", "/v1/contact-email", true, false}, &AccountsApi::SetContactEmail},
        {{"POST", "/v1/account/delete", true, false}, &AccountsApi::DeleteAccount},
        {{"POST", "/v1/data/get", true, false}, &AccountsApi::GetData},
        {{"POST", "/v1/data/update", true, false}, &AccountsApi::UpdateData},
        {{"POST", "/v1/statistics/update", true, false}, &AccountsApi::UpdateStatistics},
        {{"POST", "/v1/leaderboard/world", true, false}, &AccountsApi::WorldBoard},
        {{"POST", "/v1/leaderboard/friends", true, false}, &AccountsApi::FriendsBoard},
        {{"POST", "/v1/friends/add", true, false}, &AccountsApi::AddFriend},
        {{"GET", "/admin/outbox", false, true}, &AccountsApi::AdminOutbox},
        {{"POST", "/admin/confirm-email", false, true}, &AccountsApi::AdminConfirm},
        {{"POST", "/admin/reset", false, true}, &AccountsApi::AdminReset},
        {{"POST", "/admin/seed", false, true}, &AccountsApi::AdminSeed},
    };
    // Path and method must match exactly, so "/v1/register/" or a GET on a POST route ends as a
    // 404. The loop does not stop at a match: with a duplicate entry the later one would win.
    const Row* found = nullptr;
    for (const Row& row : routes)
        if (r.path == row.entry.path && r.method == row.entry.method) found = &row;
    // Without the test flag an admin route gives the same answer as a path that does not exist.
    if (!found || (found->entry.admin && !config_.test_admin)) throw ApiError{404, "NotFound", "no such route"};

    if (!SameSecret(r.Header("x-title-id"), config_.title_id))
        throw ApiError{400, "InvalidTitleId", "the title id is missing or not this title's"};
    // An empty POST body counts as an empty object, so the handler's own member checks report what
    // is missing.
    const nlohmann::json body = (r.method == "POST" && !r.body.empty()) ? ParseObject(r.body) : nlohmann::json::object();
    // On routes without a ticket the account id stays empty, so their handlers must not rely on
    // it.
    Caller caller;
    if (found->entry.ticket) caller = Authenticate(r);
    return (this->*(found->route))(r, body, caller);
}

AccountsApi::Caller AccountsApi::Authenticate(const HttpRequest& r) {
    const std::string ticket = r.Header("x-session-ticket");
    // Tickets are 64 hex characters; anything else is not looked up at all.
    bool shaped = ticket.size() == 64;
    for (char c : ticket) shaped = shaped && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
    if (!shaped) throw ApiError{401, "InvalidTicket", "the session ticket is missing or not valid"};
    // The lookup uses the hash of the ticket, as IssueTicket stored it, and the current time
    // decides whether the session still counts.
    auto account = store_.SessionAccount(StoredHash(ticket), Now());
    if (!account) throw ApiError{401, "InvalidTicket", "the session ticket is unknown or has expired"};
    return Caller{*account};
}

std::string AccountsApi::IssueTicket(const std::string& account_id) {
    // This must come out as 64 lower-case hex characters, or Authenticate would refuse the ticket
    // by its shape.
    const std::string ticket = RandomHex(32);
    store_.AddSession(StoredHash(ticket), account_id, Now() + config_.ticket_ttl);
    // Old sessions and tokens are cleared now and then, so the tables do not grow without end.
    if (++tickets_issued_ % kPurgeEvery == 0) store_.PurgeExpired(Now());
    return ticket;
}

// Any kind other than "verify" gets the password reset text and link.
void AccountsApi::MailLink(const std::string& kind, const std::string& account_id, const std::string& to) {
    const std::string token = RandomHex(32);
    // The row ties the token to both the account and the address. It is stored before the mail is
    // written, so a link in the outbox has its token row already.
    store_.AddToken(StoredHash(token), kind, MailToken{account_id, to}, Now() + kMailTokenTtl);
    Mail m;
    m.to = to;
    m.kind = kind;
    m.created = Now();
    if (kind == "verify") {
        m.link = PublicBase() + "/verify?token=" + token;
        m.subject = "Confirm your e-mail address";
        m.body = "Open this link to confirm your e-mail address for your buggy racing account:\n" + m.link +
                 "\nThe link works once, for 24 hours.\n";
    } else {
        m.link = PublicBase() + "/reset?token=" + token;
        m.subject = "Reset your password";
        m.body = "Someone asked to reset the password of your buggy racing account. Open this link to choose a new one:\n" +
                 m.link + "\nThe link works once, for 24 hours. If you did not ask, ignore this mail.\n";
    }
    store_.AddMail(m);
    // The log names the account but neither the address nor the link, which carries the token.
    log_.Write("mail " + kind + " written to the outbox for account " + account_id);
}

}  // namespace Velomark::backend
