#include "app/buggy-backend/social_link.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

namespace Velomark::backend {
namespace {

class HttpSocialLink final : public SocialLink {
public:
    HttpSocialLink(std::string base_url, std::string secret) : base_url_(std::move(base_url)), secret_(std::move(secret)) {}

    Check Introspect(const std::string& token, SocialIdentity* who) override {
        httplib::Client client(base_url_);
        Configure(client);
        auto res = client.Post("/server/introspect", Headers(), nlohmann::json{{"token", token}}.dump(),
                               "application/json");
        // This includes a 401 for a wrong app secret: a setup fault must not look like a bad user
        // token.
        if (!res || res->status != 200) return Check::Unavailable;
        // With exceptions off, broken JSON gives a discarded value, which the is_object check then
        // rejects.
        auto j = nlohmann::json::parse(res->body, nullptr, false);
        if (!j.is_object()) return Check::Unavailable;
        auto valid = j.find("valid");
        if (valid == j.end() || !valid->is_boolean() || !valid->get<bool>()) return Check::Invalid;
        auto id = j.find("user_id");
        auto name = j.find("name");
        // A token without a user id is of no use to the caller, so it counts as invalid. A missing
        // name is tolerated and becomes empty.
        if (id == j.end() || !id->is_string() || id->get<std::string>().empty()) return Check::Invalid;
        if (who) {
            who->user_id = id->get<std::string>();
            who->name = (name != j.end() && name->is_string()) ? name->get<std::string>() : std::string();
        }
        return Check::Valid;
    }

    std::optional<std::vector<std::string>> FriendsOf(const std::string& user_id) override {
        httplib::Client client(base_url_);
        Configure(client);
        httplib::Params params{{"user_id", user_id}};
        auto res = client.Get("/server/friends", params, Headers());
        if (!res || res->status != 200) return std::nullopt;
        auto j = nlohmann::json::parse(res->body, nullptr, false);
        // Keeps "no answer" apart from "no friends": the first is nullopt, the second an empty
        // list. An unknown user's 404 also ends up as nullopt.
        if (!j.is_object() || !j.contains("data") || !j["data"].is_array()) return std::nullopt;
        std::vector<std::string> ids;
        for (const auto& f : j["data"])
            if (f.is_object() && f.contains("id") && f["id"].is_string()) ids.push_back(f["id"].get<std::string>());
        return ids;
    }

private:
    httplib::Headers Headers() const { return {{"X-App-Secret", secret_}}; }
    static void Configure(httplib::Client& client) {
        client.set_connection_timeout(2, 0);
        client.set_read_timeout(3, 0);
        client.set_write_timeout(3, 0);
    }

    std::string base_url_;
    std::string secret_;
};

}  // namespace

std::unique_ptr<SocialLink> MakeHttpSocialLink(const std::string& base_url, const std::string& app_secret) {
    return std::make_unique<HttpSocialLink>(base_url, app_secret);
}

}  // namespace Velomark::backend
