/*
 * Keeps the keys already logged in a set, which Write adds to and Forget removes from.
 */
#include "platform/core/log_once.h"

namespace engine {

bool LogOnce::Write(LogLevel level, std::string_view key, std::string_view text) {
    // The key alone decides: a new text under a known key is dropped.
    if (!seen_.emplace(key).second) return false;
    if (owner_.empty()) {
        Log::Write(level, text);
    } else {
        Log::Write(level, owner_ + ": " + std::string(text));
    }
    return true;
}

void LogOnce::Forget(std::string_view key) {
    if (const auto it = seen_.find(key); it != seen_.end()) seen_.erase(it);
}

LogOnce& LogOnce::ForRun() {
    static LogOnce run;
    return run;
}

}  // namespace engine
