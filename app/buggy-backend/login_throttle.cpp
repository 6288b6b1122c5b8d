/*
 * Keeps recent failure times and a lock time per address key, all under one mutex. A login asks
 * Refused first, then reports Failed or Succeeded.
 */
#include "app/buggy-backend/login_throttle.h"

namespace Velomark::backend {

bool LoginThrottle::Refused(const std::string& email_key, std::int64_t now) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(email_key);
    if (it == entries_.end()) return false;
    // Failures at 0, 10, 20, 30 and 40 lock the address until 100: a login at 99 is refused, one
    // at 100 is not.
    if (now < it->second.locked_until) return true;
    auto& times = it->second.failures;
    while (!times.empty() && times.front() <= now - kWindow) times.pop_front();
    // Drops the entry once it holds neither a running lock nor a recent failure.
    if (times.empty()) entries_.erase(it);
    return false;
}

void LoginThrottle::Failed(const std::string& email_key, std::int64_t now) {
    std::lock_guard lock(mutex_);
    // Guesses spread over many addresses must not grow the table without end: entries with no
    // failure in the window and no lock go.
    if (entries_.size() >= kSweepAt) {
        for (auto it = entries_.begin(); it != entries_.end();) {
            const bool stale = now >= it->second.locked_until &&
                               (it->second.failures.empty() || it->second.failures.back() <= now - kWindow);
            it = stale ? entries_.erase(it) : std::next(it);
        }
    }
    Entry& e = entries_[email_key];
    auto& times = e.failures;
    while (!times.empty() && times.front() <= now - kWindow) times.pop_front();
    times.push_back(now);
    if (static_cast<int>(times.size()) >= kMaxFailures) {
        e.locked_until = now + kWindow;
        // The lock replaces the count, so after it ends a new lock takes five new failures.
        times.clear();
    }
}

void LoginThrottle::Succeeded(const std::string& email_key) {
    std::lock_guard lock(mutex_);
    entries_.erase(email_key);
}

}  // namespace Velomark::backend
