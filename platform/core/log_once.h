#pragma once
// LogOnce: one log line per problem for checks that run every frame or every step, so a missing
// piece leaves one line, not thousands. A problem that is mended can be forgotten, so that it is
// logged again if it comes back.
#include <set>
#include <string>
#include <string_view>

#include "platform/core/log.h"

namespace engine {

class LogOnce {
public:
    LogOnce() = default;
    // Every line starts with "owner: ".
    explicit LogOnce(std::string owner) : owner_(std::move(owner)) {}

    // Writes the line the first time the problem's key is seen; true when it wrote.
    bool Write(LogLevel level, std::string_view key, std::string_view text);
    bool Warning(std::string_view key, std::string_view text) { return Write(LogLevel::Warning, key, text); }
    bool Info(std::string_view key, std::string_view text) { return Write(LogLevel::Info, key, text); }
    // The line is its own key.
    bool Warning(std::string_view text) { return Write(LogLevel::Warning, text, text); }
    bool Info(std::string_view text) { return Write(LogLevel::Info, text, text); }

    void Forget(std::string_view key);
    void Clear() { seen_.clear(); }

    // One for the whole run, for code that has no object of its own to keep it on.
    static LogOnce& ForRun();
    static void ResetForTests() { ForRun().Clear(); }

private:
    std::string owner_;
    std::set<std::string, std::less<>> seen_;
};

}  // namespace engine
