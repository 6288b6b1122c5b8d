// The pages the mailed links open, and the test-only admin routes.
#include "app/buggy-backend/accounts_api.h"
#include "app/buggy-backend/secrets.h"
#include "app/buggy-backend/validation.h"

namespace Velomark::backend {
namespace {

// Mailed tokens are 64 hex characters; anything else is refused without a lookup.
bool TokenShaped(const std::string& token) {
    // RandomHex writes two characters per byte, so 64 characters stand for 32 random bytes. Its
    // output is lower case, which is why A to F are refused below.
    if (token.size() != 64) return false;
    for (char c : token)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// One answer serves malformed, unknown, used and expired tokens alike, so the page does not tell
// which it was.
HttpResponse NotValid() { return HtmlPage(400, "This link is not valid", "<p>The link is wrong, used or too old.</p>"); }

}  // namespace

// The store knows tokens by their StoredHash, so the token from the link is hashed before the
// lookup. The shape test stands first in the condition, and a malformed token never reaches the
// store.
HttpResponse AccountsApi::VerifyPage(const HttpRequest& r) {
    const std::string token = r.Query("token");
    if (!TokenShaped(token) || !store_.ConfirmWithToken(StoredHash(token), Now())) return NotValid();
    log_.Write("contact e-mail confirmed through its link");
    return HtmlPage(200, "E-mail address confirmed", "<p>You can log in to the game now.</p>");
}

// One route with two steps: GET shows the form with the token in a hidden field, and the form
// posts it back here with the password. Both steps test the token's shape; the store is asked in
// the second only.
HttpResponse AccountsApi::ResetPage(const HttpRequest& r) {
    const std::string token = r.Query("token");
    if (!TokenShaped(token)) return NotValid();
    if (r.method == "GET") {
        // The form only: the token is spent when a new password is posted.
        return HtmlPage(200, "Choose a new password",
                        "<form method=\"post\" action=\"/reset\">\n<input type=\"hidden\" name=\"token\" value=\"" +
                            HtmlEscape(token) +
                            "\">\n<label>New password <input type=\"password\" name=\"password\" minlength=\"8\"></label>\n"
                            "<button type=\"submit\">Set password</button>\n</form>");
    }
    const std::string password = r.Query("password");
    // Checked before TakeToken, so a password of the wrong length does not use up the token and
    // the player can go back and try again with the same link.
    if (!ValidPassword(password))
        return HtmlPage(400, "Password not changed", "<p>The password must be 8 to 100 bytes. Go back and try again.</p>");
    auto taken = store_.TakeToken(StoredHash(token), "reset", Now());
    if (!taken) return NotValid();
    const std::string hash = HashPassword(password);
    // The token is already spent here, so a failure can only send the player for a new recovery
    // mail. HashPassword returns an empty string when it fails; testing that first keeps an empty
    // hash out of the store.
    if (hash.empty() || !store_.SetPassword(taken->account_id, hash))
        return HtmlPage(500, "Password not changed", "<p>Ask for a new recovery mail.</p>");
    log_.Write("password reset for account " + taken->account_id);
    return HtmlPage(200, "Password changed", "<p>Log in to the game with your new password.</p>");
}

// The reply carries each mail's body and link, so a test can follow a confirmation or reset
// without a mailbox.
HttpResponse AccountsApi::AdminOutbox(const HttpRequest& r, const nlohmann::json&, const Caller&) {
    nlohmann::json mails = nlohmann::json::array();
    for (const auto& m : store_.Mails(r.Query("to")))
        mails.push_back({{"id", m.id},
                         {"to", m.to},
                         {"kind", m.kind},
                         {"subject", m.subject},
                         {"body", m.body},
                         {"link", m.link},
                         {"created", m.created}});
    return JsonOk({{"mails", mails}});
}

HttpResponse AccountsApi::AdminConfirm(const HttpRequest&, const nlohmann::json& body, const Caller&) {
    const std::string email = RequiredString(body, "email");
    auto account = store_.AccountByContactEmail(EmailKey(email));
    if (!account) throw ApiError{404, "AccountNotFound", "no account has this contact address"};
    // The account's own spelling of the address is passed back, not the one in the request, which
    // served for the lookup only.
    store_.SetContactEmail(account->id, account->contact_email, EmailKey(account->contact_email), "Confirmed");
    return JsonOk(nlohmann::json::object());
}

HttpResponse AccountsApi::AdminReset(const HttpRequest&, const nlohmann::json&, const Caller&) {
    store_.Reset();
    log_.Write("database emptied by the admin route");
    return JsonOk(nlohmann::json::object());
}

// Creates accounts from a list, skipping the mail steps. Only display_name is required; the reply
// gives the new ids in the order of the request.
HttpResponse AccountsApi::AdminSeed(const HttpRequest&, const nlohmann::json& body, const Caller&) {
    auto list = body.find("accounts");
    if (list == body.end() || !list->is_array()) throw ApiError{400, "MalformedBody", "member \"accounts\" must be an array"};
    nlohmann::json out = nlohmann::json::array();
    for (const auto& s : *list) {
        if (!s.is_object()) throw ApiError{400, "MalformedBody", "each account is an object"};
        Account a;
        a.id = NewAccountId();
        a.display_name = RequiredString(s, "display_name");
        a.email = StringMember(s, "email");
        a.user_name = StringMember(s, "user_name");
        const std::string password = StringMember(s, "password");
        if (!a.email.empty() && !ValidEmail(a.email)) throw ApiError{400, "InvalidEmail", "a seeded address is not valid"};
        // Without a password the hash stays empty, and VerifyPassword refuses an empty stored
        // hash, so no password opens such an account.
        if (!password.empty()) a.password_hash = HashPassword(password);
        a.contact_status = "Unverified";
        a.created = Now();
        if (store_.CreateAccount(a, a.email.empty() ? "" : EmailKey(a.email)) != CreateResult::Created)
            throw ApiError{409, "EmailTaken", "a seeded address or user name already exists"};
        // An account with an address moves on from Unverified: to Confirmed unless the entry says
        // "confirmed": false, which makes it Pending. One without an address stays Unverified.
        if (!a.email.empty())
            store_.SetContactEmail(a.id, a.email, EmailKey(a.email), BoolMember(s, "confirmed", true) ? "Confirmed" : "Pending");
        // Written only when the entry has the member, so an account seeded without a score gets no
        // statistic here, not a zero.
        if (s.contains("score")) store_.SetStatistic(a.id, "score", IntMember(s, "score", 0), Now());
        if (const std::string social = StringMember(s, "social_id"); !social.empty()) store_.LinkSocialId(social, a.id);
        out.push_back({{"account_id", a.id}, {"email", a.email}});
    }
    return JsonOk({{"accounts", out}});
}

}  // namespace Velomark::backend
