#pragma once
// Slows password guessing: after kMaxFailures failed logins for one address within kWindow
// seconds, that address is refused for the next kWindow seconds, right password or not. Held in the
// process: each service process throttles the logins it serves.
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace Velomark::backend {

class LoginThrottle {
public:
    static constexpr int kMaxFailures = 5;
    static constexpr std::int64_t kWindow = 60;
    static constexpr std::size_t kSweepAt = 10000;

    // Whether a login for this address is refused now.
    bool Refused(const std::string& email_key, std::int64_t now);
    void Failed(const std::string& email_key, std::int64_t now);
    void Succeeded(const std::string& email_key);

private:
    struct Entry {
        std::deque<std::int64_t> failures;  // times of the recent failed logins
        std::int64_t locked_until = 0;
    };
    std::mutex mutex_;
    std::map<std::string, Entry> entries_;
};

}  // namespace Velomark::backend
