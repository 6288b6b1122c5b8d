#include "platform/backend/accounts_wire.h"

namespace engine {

std::string AccountsError::Report() const {
    std::string out = status ? "HTTP " + std::to_string(status) : std::string("no answer");
    if (!code.empty()) out += " " + code;
    if (!message.empty()) out += ": " + message;
    return out;
}

namespace accounts_wire {
namespace {

std::string Str(const nlohmann::json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<int> Int(const nlohmann::json& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_number_integer()) return std::nullopt;
    const auto v = it->get<long long>();
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<int>(v);
}

}  // namespace

std::optional<AccountLogin> ReadLogin(const nlohmann::json& body) {
    AccountLogin login;
    login.accountId = Str(body, "account_id");
    if (login.accountId.empty()) return std::nullopt;
    auto created = body.find("created");
    login.created = created != body.end() && created->is_boolean() && created->get<bool>();
    return login;
}

std::optional<PlayerProfile> ReadProfile(const nlohmann::json& body) {
    auto p = body.find("profile");
    if (p == body.end() || !p->is_object()) return std::nullopt;
    PlayerProfile profile;
    profile.accountId = Str(*p, "account_id");
    profile.displayName = Str(*p, "display_name");
    auto emails = p->find("contact_emails");
    if (emails != p->end() && emails->is_array()) {
        for (const auto& e : *emails) {
            if (!e.is_object()) continue;
            profile.contactEmails.push_back({Str(e, "address"), Str(e, "status")});
        }
    }
    return profile;
}

std::optional<UserData> ReadUserData(const nlohmann::json& body) {
    auto d = body.find("data");
    if (d == body.end() || !d->is_object()) return std::nullopt;
    UserData data;
    for (auto& [key, entry] : d->items()) {
        if (!entry.is_object()) continue;
        data[key] = {Str(entry, "value"), Str(entry, "last_updated")};
    }
    return data;
}

std::optional<Leaderboard> ReadLeaderboard(const nlohmann::json& body) {
    auto e = body.find("entries");
    if (e == body.end() || !e->is_array()) return std::nullopt;
    Leaderboard board;
    for (const auto& row : *e) {
        if (!row.is_object()) continue;
        auto position = Int(row, "position");
        auto value = Int(row, "stat_value");
        if (!position || !value) continue;
        board.push_back({*position, Str(row, "display_name"), *value, Str(row, "account_id")});
    }
    return board;
}

AccountsError ReadError(int status, const std::string& body) {
    AccountsError error{status, {}, {}};
    auto tree = nlohmann::json::parse(body, nullptr, false);
    if (tree.is_object()) {
        error.code = Str(tree, "error");
        error.message = Str(tree, "message");
    }
    if (error.code.empty()) error.code = "HttpError";
    return error;
}

}  // namespace accounts_wire
}  // namespace engine
