// Accounts and sessions: registration, the logins, recovery, profile and contact e-mail.
#include "app/buggy-backend/accounts_api.h"
#include "app/buggy-backend/secrets.h"
#include "app/buggy-backend/validation.h"

namespace Velomark::backend {
namespace {

void CheckEmail(const std::string& email) {
    if (!ValidEmail(email)) throw ApiError{400, "InvalidEmail", "the e-mail address is not valid"};
}

// An empty result from HashPassword means failure. Turning it into a 503 here keeps an empty hash
// from being stored as an account's password.
std::string Hashed(const std::string& password) {
    std::string hash = HashPassword(password);
    if (hash.empty()) throw ApiError{503, "Busy", "the password could not be hashed; try again"};
    return hash;
}

}  // namespace

// Checks run from cheap to costly: member types, then their rules, then the lookup, and the
// password hash last.
HttpResponse AccountsApi::Register(const HttpRequest&, const nlohmann::json& body, const Caller&) {
    const std::string name = RequiredString(body, "display_name");
    const std::string email = RequiredString(body, "email");
    const std::string password = RequiredString(body, "password");
    if (!ValidDisplayName(name))
        throw ApiError{400, "InvalidDisplayName", "the display name must be 3 to 30 characters"};
    CheckEmail(email);
    if (!ValidPassword(password)) throw ApiError{400, "InvalidPassword", "the password must be 8 to 100 bytes"};
    // The key is what addresses are compared by, while the account keeps the address as it was
    // typed.
    const std::string key = EmailKey(email);
    // A known address is refused before the costly hash; the store's unique key still decides.
    if (store_.AccountByEmail(key))
        throw ApiError{409, "EmailTaken", "An account with this e-mail address already exists"};

    Account a;
    a.id = NewAccountId();
    a.email = email;
    a.password_hash = Hashed(password);
    a.display_name = name;
    a.contact_status = "Unverified";
    a.created = Now();
    // Two requests for one address can both pass the lookup above while neither account exists
    // yet. The one that loses here gets the same 409 as if the lookup had caught it.
    if (store_.CreateAccount(a, key) != CreateResult::Created)
        throw ApiError{409, "EmailTaken", "An account with this e-mail address already exists"};
    log_.Write("registered account " + a.id);
    return JsonOk({{"account_id", a.id}, {"ticket", IssueTicket(a.id)}});
}

// The throttle is asked before the password is checked, so a locked address costs no hash work and
// even the right password is refused.
HttpResponse AccountsApi::LoginEmail(const HttpRequest&, const nlohmann::json& body, const Caller&) {
    const std::string email = RequiredString(body, "email");
    const std::string password = RequiredString(body, "password");
    const std::string key = EmailKey(email);
    // Read once, so the refusal check and the recorded failure use the same moment.
    const std::int64_t now = Now();
    if (throttle_.Refused(key, now)) {
        log_.Write("login refused for a while after repeated failures");
        throw ApiError{429, "TooManyAttempts", "too many failed logins for this address; wait a minute"};
    }
    // A malformed address is not looked up, but it still counts as a failed login below.
    auto account = ValidEmail(email) ? store_.AccountByEmail(key) : std::nullopt;
    // An unknown address and a wrong password give the same answer, and both count towards the
    // throttle.
    if (!account || !VerifyPassword(account->password_hash, password)) {
        throttle_.Failed(key, now);
        throw ApiError{401, "InvalidCredentials", "the e-mail address or the password is wrong"};
    }
    // Forgets earlier failures: after four wrong tries and a right one, the count starts again
    // from zero.
    throttle_.Succeeded(key);
    return JsonOk({{"account_id", account->id}, {"ticket", IssueTicket(account->id)}});
}

// Logs in through the social service. A linked account is used whatever `create` says; without a
// link, an account is made only when `create` is true. The answer's `created` member tells the
// client which of the two happened.
HttpResponse AccountsApi::LoginSocial(const HttpRequest&, const nlohmann::json& body, const Caller&) {
    const std::string token = RequiredString(body, "social_token");
    const bool create = BoolMember(body, "create", false);
    if (!social_) throw ApiError{502, "SocialUnavailable", "no social service is configured"};
    SocialIdentity who;
    // The other two results throw, so `who` is read only after a Valid check.
    switch (social_->Introspect(token, &who)) {
        case SocialLink::Check::Invalid: throw ApiError{401, "InvalidSocialToken", "the social token is not valid"};
        case SocialLink::Check::Unavailable:
            throw ApiError{502, "SocialUnavailable", "the social service did not answer"};
        case SocialLink::Check::Valid: break;
    }
    if (auto linked = store_.AccountOfSocialId(who.user_id))
        return JsonOk({{"account_id", *linked}, {"ticket", IssueTicket(*linked)}, {"created", false}});
    if (!create) throw ApiError{404, "AccountNotFound", "no account is linked to this social user"};

    Account a;
    a.id = NewAccountId();
    // A missing name or one that is not UTF-8 becomes "Player" instead of failing the login.
    a.display_name = who.name.empty() || !IsUtf8(who.name) ? std::string("Player") : who.name.substr(0, 120);
    // The social id doubles as the user name, so friends can be added by it.
    a.user_name = who.user_id;
    a.contact_status = "Unverified";
    a.created = Now();
    // The empty second argument stands where Register passes the e-mail key, as this account has
    // no address. If another account already holds the user name, creation is tried again without
    // one.
    if (store_.CreateAccount(a, "") == CreateResult::UserNameTaken) {
        a.user_name.clear();
        store_.CreateAccount(a, "");
    }
    // The account has to exist before the link, which needs its id. Two first logins of one user
    // can therefore both create an account, and the link decides which one stays.
    if (!store_.LinkSocialId(who.user_id, a.id)) {
        // Another login of the same user linked its own new account first: use that one.
        store_.DeleteAccount(a.id);
        // The winner's account could be deleted between the failed link and this lookup. The
        // StoreError then reaches Handle, which logs it and answers 500.
        auto linked = store_.AccountOfSocialId(who.user_id);
        if (!linked) throw StoreError("a social link vanished");
        return JsonOk({{"account_id", *linked}, {"ticket", IssueTicket(*linked)}, {"created", false}});
    }
    log_.Write("created account " + a.id + " for a social user");
    return JsonOk({{"account_id", a.id}, {"ticket", IssueTicket(a.id)}, {"created", true}});
}

HttpResponse AccountsApi::SendRecovery(const HttpRequest&, const nlohmann::json& body, const Caller&) {
    const std::string email = RequiredString(body, "email");
    // The title id is checked here in the body too, besides the header that Dispatch has already
    // compared.
    if (!SameSecret(StringMember(body, "title_id"), config_.title_id))
        throw ApiError{400, "InvalidTitleId", "the title id is not this title's"};
    if (StringMember(body, "template_id") != config_.template_id)
        throw ApiError{400, "InvalidTemplateId", "no such recovery-mail template"};
    auto account = ValidEmail(email) ? store_.AccountByEmail(EmailKey(email)) : std::nullopt;
    if (!account) throw ApiError{404, "AccountNotFound", "no account has this e-mail address"};
    // The mail goes to the address stored with the account, not to the text sent in the request.
    MailLink("reset", account->id, account->email);
    return JsonOk(nlohmann::json::object());
}

HttpResponse AccountsApi::GetProfile(const HttpRequest&, const nlohmann::json& body, const Caller& caller) {
    // Without an account id in the body, callers get their own profile.
    const std::string id = StringMember(body, "account_id", caller.account_id);
    const bool emails = BoolMember(body, "show_contact_emails", false);
    const bool name = BoolMember(body, "show_display_name", false);
    auto account = store_.AccountById(id);
    if (!account) throw ApiError{404, "AccountNotFound", "no such account"};
    nlohmann::json profile{{"account_id", account->id}};
    if (name) profile["display_name"] = account->display_name;
    // When e-mails are asked for, the member is present even if there is nothing to show: asking
    // about another account gives an empty array, not an error.
    if (emails) {
        profile["contact_emails"] = nlohmann::json::array();
        // Only the account itself sees its addresses.
        if (!account->contact_email.empty() && account->id == caller.account_id)
            profile["contact_emails"].push_back({{"address", account->contact_email}, {"status", account->contact_status}});
    }
    return JsonOk({{"profile", profile}});
}

HttpResponse AccountsApi::SetDisplayName(const HttpRequest&, const nlohmann::json& body, const Caller& caller) {
    const std::string name = RequiredString(body, "display_name");
    // IsUtf8 comes before CodePoints, so only well-formed text is counted. The limit is in
    // characters, not bytes: 30 two-byte letters take 60 bytes and still pass.
    if (name.empty() || !IsUtf8(name) || HasControl(name) || CodePoints(name) > 30)
        throw ApiError{400, "InvalidDisplayName", "the display name must be 1 to 30 characters"};
    if (!store_.SetDisplayName(caller.account_id, name)) throw ApiError{404, "AccountNotFound", "no such account"};
    return JsonOk({{"display_name", name}});
}

HttpResponse AccountsApi::SetContactEmail(const HttpRequest&, const nlohmann::json& body, const Caller& caller) {
    const std::string email = RequiredString(body, "email");
    CheckEmail(email);
    // The address is stored as "Pending" before the link is mailed, so an account that is gone
    // gets a 404 and no mail is written.
    if (!store_.SetContactEmail(caller.account_id, email, EmailKey(email), "Pending"))
        throw ApiError{404, "AccountNotFound", "no such account"};
    MailLink("verify", caller.account_id, email);
    return JsonOk(nlohmann::json::object());
}

// The id comes from the session ticket and not from the body, so callers can delete only their own
// account.
HttpResponse AccountsApi::DeleteAccount(const HttpRequest&, const nlohmann::json&, const Caller& caller) {
    store_.DeleteAccount(caller.account_id);
    log_.Write("deleted account " + caller.account_id);
    return JsonOk(nlohmann::json::object());
}

}  // namespace Velomark::backend
