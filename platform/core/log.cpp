/*
 * Passes each log line to every living LogCapture and prints it to stderr if its level reaches the
 * console threshold. Captures add themselves to a shared list when built and leave it when
 * destroyed, which is how Write finds them. The list and the threshold have no lock, so calls must
 * not overlap between threads.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

LogLevel g_consoleLevel = LogLevel::Info;
// A function-local static is built on first use, so logging during another file's static
// initialisation still finds a ready list.
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    for (LogCapture* capture : Captures()) capture->entries_.push_back({level, std::string(text)});
    // With the threshold at Off (4), even Error (3) is dropped; the second test stops a line
    // written at level Off itself.
    if (level >= g_consoleLevel && level != LogLevel::Off) {
        // The precision limits the print to the view's length, since a string_view need not end in
        // a null character.
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
    }
}

void Log::SetConsoleLevel(LogLevel level) { g_consoleLevel = level; }
LogLevel Log::ConsoleLevel() { return g_consoleLevel; }

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Off: return "off";
    }
    return "?";
}

// Names must match LevelName exactly, in lower case; on failure out keeps its old value.
bool Log::ParseLevel(std::string_view name, LogLevel& out) {
    for (LogLevel l : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::Off}) {
        if (name == LevelName(l)) {
            out = l;
            return true;
        }
    }
    return false;
}

LogCapture::LogCapture() { Captures().push_back(this); }
LogCapture::~LogCapture() {
    auto& c = Captures();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

bool LogCapture::Has(LogLevel level, std::string_view text) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.level == level && e.text == text; });
}
bool LogCapture::HasContaining(LogLevel level, std::string_view fragment) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.level == level && e.text.find(fragment) != std::string::npos;
    });
}
int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [&](const LogEntry& e) { return e.level == level; }));
}

}  // namespace engine
