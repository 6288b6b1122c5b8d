// What a logged-in player keeps and reads: user data, statistics, leaderboards and friends.
#include <algorithm>
#include <ctime>
#include <set>

#include "app/buggy-backend/accounts_api.h"
#include "app/buggy-backend/validation.h"

namespace Velomark::backend {
namespace {

// Formats seconds since 1970 as UTC: 86400 gives 1970-01-02T00:00:00Z. gmtime_r fills the local
// tm, whereas gmtime shares one buffer between the request threads.
std::string IsoTime(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

// Both boards read the statistic's name here; a body that names none gets "score".
std::string StatisticOf(const nlohmann::json& body) {
    const std::string name = StringMember(body, "statistic", "score");
    if (!ValidStatisticName(name)) throw ApiError{400, "InvalidStatistic", "no such statistic name"};
    return name;
}

// A page of a board: start counts from 0, and max is the number of rows wanted.
struct Range {
    std::int64_t start;
    std::int64_t max;
};

// Values too low are refused, but values too high are cut down without an error: start 5 with max
// 500 gives start 5 and max 100. Callers can rely on start being 0 or more and max lying between 1
// and 100.
Range RangeOf(const nlohmann::json& body) {
    const long long start = IntMember(body, "start", 0);
    const long long max = IntMember(body, "max", 50);
    if (start < 0 || max < 1) throw ApiError{400, "InvalidRange", "start must be 0 or more and max 1 or more"};
    return Range{static_cast<std::int64_t>(std::min<long long>(start, 1'000'000'000LL)),
                 static_cast<std::int64_t>(std::min<long long>(max, 100))};
}

// Positions simply count up from first_position, so rows with equal values still get different
// ones. A page that starts at 20 is numbered 20, 21, 22 and on; the first row of the whole board
// is 0.
nlohmann::json Entries(const std::vector<BoardRow>& rows, std::int64_t first_position) {
    nlohmann::json entries = nlohmann::json::array();
    std::int64_t position = first_position;
    for (const auto& r : rows)
        entries.push_back({{"position", position++},
                           {"display_name", r.display_name},
                           {"stat_value", r.value},
                           {"account_id", r.account_id}});
    return entries;
}

}  // namespace

HttpResponse AccountsApi::GetData(const HttpRequest&, const nlohmann::json& body, const Caller& caller) {
    const std::string id = StringMember(body, "account_id", caller.account_id);
    if (id != caller.account_id) throw ApiError{403, "Forbidden", "only the account's own data can be read"};
    std::set<std::string> wanted;
    bool all = true;
    // A missing or null "keys" means everything. An empty array is different: it clears `all` and
    // leaves `wanted` empty, so the reply holds no data.
    if (auto it = body.find("keys"); it != body.end() && !it->is_null()) {
        if (!it->is_array()) throw ApiError{400, "MalformedBody", "member \"keys\" must be an array of strings"};
        all = false;
        for (const auto& k : *it) {
            if (!k.is_string()) throw ApiError{400, "MalformedBody", "member \"keys\" must be an array of strings"};
            wanted.insert(k.get<std::string>());
        }
    }
    nlohmann::json data = nlohmann::json::object();
    // Keys that were asked for but are not stored are left out of the reply, with no error.
    for (const auto& [key, value] : store_.Data(id))
        if (all || wanted.count(key)) data[key] = {{"value", value.value}, {"last_updated", IsoTime(value.updated)}};
    return JsonOk({{"data", data}});
}

// Checks and collects the whole change first, then hands it to the store in one call, so a bad key
// or value anywhere leaves the account's data untouched.
HttpResponse AccountsApi::UpdateData(const HttpRequest&, const nlohmann::json& body, const Caller& caller) {
    auto it = body.find("data");
    if (it == body.end() || !it->is_object()) throw ApiError{400, "MalformedBody", "member \"data\" must be an object"};
    std::map<std::string, std::optional<std::string>> changes;
    std::size_t bytes = 0;
    for (const auto& [key, value] : it->items()) {
        // The limit of 64 counts code points, not bytes, so a key in a non-Latin script may take
        // more than 64 bytes.
        if (key.empty() || CodePoints(key) > 64 || HasControl(key))
            throw ApiError{400, "InvalidKey", "data keys are 1 to 64 characters"};
        if (value.is_null()) {
            // A null travels as nullopt, which keeps it apart from an empty string, and adds
            // nothing to the byte count.
            changes[key] = std::nullopt;
        } else if (value.is_string()) {
            changes[key] = value.get<std::string>();
            // Key and value both count, in bytes: key "ab" with value "xyz" adds 5.
            bytes += key.size() + value.get_ref<const std::string&>().size();
        } else {
            throw ApiError{400, "MalformedBody", "data values must be strings or null"};
        }
    }
    const auto too_large = ApiError{413, "DataTooLarge", "the account's data would pass 65536 bytes"};
    // An early way out: new texts that pass the limit alone cannot fit, whatever the account
    // holds. The store gets the same limit and answers TooLarge for a change that passes this test
    // but does not fit.
    if (bytes > kMaxUserData) throw too_large;
    std::int64_t version = 0;
    switch (store_.UpdateData(caller.account_id, changes, kMaxUserData, Now(), &version)) {
        case DataResult::TooLarge: throw too_large;
        case DataResult::NoAccount: throw ApiError{404, "AccountNotFound", "no such account"};
        case DataResult::Stored: break;
    }
    return JsonOk({{"data_version", version}});
}

HttpResponse AccountsApi::UpdateStatistics(const HttpRequest&, const nlohmann::json& body, const Caller& caller) {
    if (!config_.client_statistics)
        throw ApiError{403, "ClientStatisticsDisabled", "this title takes no statistics from clients"};
    auto it = body.find("statistics");
    if (it == body.end() || !it->is_array())
        throw ApiError{400, "MalformedBody", "member \"statistics\" must be an array"};
    // All entries are checked before the first is written, so one bad entry refuses the list and
    // stores nothing.
    std::vector<std::pair<std::string, std::int64_t>> updates;
    for (const auto& s : *it) {
        if (!s.is_object()) throw ApiError{400, "InvalidStatistic", "each statistic is {name, value}"};
        const std::string name = StringMember(s, "name");
        auto value = s.find("value");
        if (!ValidStatisticName(name) || value == s.end() || !value->is_number_integer())
            throw ApiError{400, "InvalidStatistic", "each statistic is {name, value} with an integer value"};
        const long long v = value->get<long long>();
        // The unsigned test catches numbers too big for long long. 18446744073709551615 turns into
        // -1 when read as signed and would pass the range test; read as unsigned it is above
        // INT32_MAX and is refused.
        if (v < INT32_MIN || v > INT32_MAX || (value->is_number_unsigned() && value->get<unsigned long long>() > INT32_MAX))
            throw ApiError{400, "InvalidStatistic", "statistic values are 32-bit integers"};
        updates.emplace_back(name, v);
    }
    // Read once, so all statistics of one request carry the same time.
    const std::int64_t now = Now();
    for (const auto& [name, value] : updates) store_.SetStatistic(caller.account_id, name, value, now);
    return JsonOk(nlohmann::json::object());
}

// The store does the paging here; FriendsBoard fetches all its rows and cuts the page itself.
HttpResponse AccountsApi::WorldBoard(const HttpRequest&, const nlohmann::json& body, const Caller&) {
    const std::string name = StatisticOf(body);
    const Range range = RangeOf(body);
    return JsonOk({{"entries", Entries(store_.WorldBoard(name, range.start, range.max), range.start)}});
}

HttpResponse AccountsApi::FriendsBoard(const HttpRequest&, const nlohmann::json& body, const Caller& caller) {
    const std::string name = StatisticOf(body);
    const Range range = RangeOf(body);
    const bool social = BoolMember(body, "include_social_friends", true);
    // The caller is in the set from the start and so is ranked among the friends. A set also keeps
    // someone who is both a friend and a social friend from being listed twice.
    std::set<std::string> ids{caller.account_id};
    for (const auto& f : store_.Friends(caller.account_id)) ids.insert(f);
    // social_ is null when the service runs without a social address; the board then shows the
    // stored friends only.
    if (social && social_) {
        std::vector<std::string> social_friends;
        for (const auto& own : store_.SocialIdsOfAccount(caller.account_id)) {
            auto friends = social_->FriendsOf(own);
            // No answer is not an error for the player. The loop stops asking, and the board is
            // built from the stored friends and whatever earlier social ids brought in.
            if (!friends) {
                log_.Write("friends board built without social friends: the social service did not answer");
                break;
            }
            social_friends.insert(social_friends.end(), friends->begin(), friends->end());
        }
        // Social friends come as social ids; the store turns them into account ids, the form the
        // board needs.
        for (const auto& a : store_.AccountsOfSocialIds(social_friends)) ids.insert(a);
    }
    const auto rows = store_.BoardOf(name, std::vector<std::string>(ids.begin(), ids.end()));
    // Both ends are held to the number of rows, so the iterators below stay inside the vector.
    // With 10 rows, start 8 and max 50 give rows 8 and 9; start 20 gives 10 for both ends and an
    // empty page.
    const auto first = std::min<std::size_t>(static_cast<std::size_t>(range.start), rows.size());
    const auto last = std::min<std::size_t>(first + static_cast<std::size_t>(range.max), rows.size());
    return JsonOk({{"entries", Entries(std::vector<BoardRow>(rows.begin() + static_cast<std::ptrdiff_t>(first),
                                                             rows.begin() + static_cast<std::ptrdiff_t>(last)),
                                       range.start)}});
}

HttpResponse AccountsApi::AddFriend(const HttpRequest&, const nlohmann::json& body, const Caller& caller) {
    const std::string user_name = StringMember(body, "friend_user_name");
    const std::string account_id = StringMember(body, "friend_account_id");
    // The two sides are equal when both members are empty or both are filled, so exactly one has
    // to be given.
    if (user_name.empty() == account_id.empty())
        throw ApiError{400, "MalformedBody", "give one of friend_user_name and friend_account_id"};
    auto friend_account = user_name.empty() ? store_.AccountById(account_id) : store_.AccountByUserName(user_name);
    if (!friend_account) throw ApiError{404, "FriendNotFound", "no account has that name or id"};
    // Compared after the lookup, because a user name shows whose account it is only once it is
    // resolved.
    if (friend_account->id == caller.account_id) throw ApiError{400, "CannotAddSelf", "an account cannot befriend itself"};
    switch (store_.AddFriend(caller.account_id, friend_account->id)) {
        case FriendResult::AlreadyFriends: throw ApiError{409, "AlreadyFriends", "already on the friends list"};
        // The account was found a moment ago but may be gone by the time the store adds the link,
        // so the answer is the same 404 as above.
        case FriendResult::NoAccount: throw ApiError{404, "FriendNotFound", "no account has that name or id"};
        case FriendResult::Added: break;
    }
    return JsonOk(nlohmann::json::object());
}

}  // namespace Velomark::backend
