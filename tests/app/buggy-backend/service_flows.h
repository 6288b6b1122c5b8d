/*
 * Turns the requests that tests repeat into calls that return a Session, a JSON value or a list of
 * ids. The Session from Register or Login carries the ticket and account id that later calls need.
 * VerifiedAccount joins several steps: it registers, asks for the contact address, finds the mail
 * in the outbox and opens its link. Whatever reads the outbox or seeds accounts needs a backend
 * with the admin routes on.
 */
#pragma once
// Steps the account tests take again and again, through the real HTTP routes.
#include "tests/app/buggy-backend/backend_fixture.h"

namespace backendtest {

struct Session {
    std::string account_id;
    std::string ticket;
};

inline Session Register(Caller& c, const std::string& name, const std::string& email, const std::string& password) {
    Answer a = c.Post("/v1/register", {{"display_name", name}, {"email", email}, {"password", password}});
    EXPECT_EQ(a.status, 200) << a.text;
    if (a.status != 200) return {};
    return {a.body.value("account_id", ""), a.body.value("ticket", "")};
}

inline Session Login(Caller& c, const std::string& email, const std::string& password) {
    Answer a = c.Post("/v1/login/email", {{"email", email}, {"password", password}});
    // Unlike Register, a refused login is no test failure. It gives an empty Session, so a test
    // can check the ticket to expect either result.
    if (a.status != 200) return {};
    return {a.body.value("account_id", ""), a.body.value("ticket", "")};
}

// The newest mail of that kind to that address, or an empty object.
inline json LastMail(Caller& c, const std::string& to, const std::string& kind) {
    Answer a = c.Get("/admin/outbox?to=" + to);
    json last = json::object();
    if (a.status != 200) return last;
    for (const auto& m : a.body["mails"])
        if (m["kind"] == kind) last = m;
    // Each match replaces the one before, so the last in the outbox's order is returned.
    return last;
}

inline std::size_t MailCount(Caller& c) {
    Answer a = c.Get("/admin/outbox");
    return a.status == 200 ? a.body["mails"].size() : 0;
}

inline json Profile(Caller& c, const Session& s) {
    Answer a = c.Post("/v1/profile/get",
                      {{"account_id", s.account_id}, {"show_contact_emails", true}, {"show_display_name", true}}, s.ticket);
    EXPECT_EQ(a.status, 200) << a.text;
    return a.body.value("profile", json::object());
}

// Registers, adds the contact address and confirms it through the mailed link.
inline Session VerifiedAccount(Caller& c, const std::string& name, const std::string& email,
                               const std::string& password) {
    Session s = Register(c, name, email, password);
    EXPECT_EQ(c.Post("/v1/contact-email", {{"email", email}}, s.ticket).status, 200);
    const std::string link = LastMail(c, email, "verify").value("link", "");
    EXPECT_EQ(c.Get(PathOf(link)).status, 200);
    return s;
}

inline json Seed(Caller& c, const json& accounts) {
    Answer a = c.Post("/admin/seed", {{"accounts", accounts}});
    EXPECT_EQ(a.status, 200) << a.text;
    return a.body.value("accounts", json::array());
}

inline std::vector<std::string> BoardIds(const Answer& a) {
    std::vector<std::string> ids;
    // A failed answer gives the same empty list as a board without entries.
    if (a.status != 200) return ids;
    for (const auto& e : a.body["entries"]) ids.push_back(e["account_id"]);
    return ids;
}

}  // namespace backendtest
