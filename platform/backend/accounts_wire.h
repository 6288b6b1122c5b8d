#pragma once
// The accounts service's JSON, read into the client's types. Shared by the HTTP client and the
// recording fake, so tests of the game read answers exactly as the game does.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/backend/accounts_client.h"

namespace engine::accounts_wire {

// Each returns nothing when the body lacks what it must hold.
std::optional<AccountLogin> ReadLogin(const nlohmann::json& body);
std::optional<PlayerProfile> ReadProfile(const nlohmann::json& body);
std::optional<UserData> ReadUserData(const nlohmann::json& body);
std::optional<Leaderboard> ReadLeaderboard(const nlohmann::json& body);
inline std::optional<AccountsNothing> ReadNothing(const nlohmann::json&) { return AccountsNothing{}; }

// The error of a non-2xx answer: the body's code and message when it has them.
AccountsError ReadError(int status, const std::string& body);

// Reads a 2xx body with `read` into a reply; an unreadable body is an error reply.
template <class T, class Read>
AccountsReply<T> ReadReply(int status, const std::string& body, Read read) {
    AccountsReply<T> reply;
    if (status < 200 || status >= 300) {
        reply.error = ReadError(status, body);
        return reply;
    }
    auto tree = nlohmann::json::parse(body, nullptr, false);
    std::optional<T> value;
    if (tree.is_object()) value = read(tree);
    if (!value) {
        reply.error = AccountsError{status, "BadAnswer", "the service's answer could not be read"};
        return reply;
    }
    reply.value = std::move(*value);
    return reply;
}

}  // namespace engine::accounts_wire
