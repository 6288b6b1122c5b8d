/*
 * Remembers each text it has logged, so LogSkipOnce writes only when the insertion into the shared
 * set is new.
 */
#include "cars/car_seams.h"

#include <set>
#include <string>

namespace cars {

namespace {
std::set<std::string, std::less<>>& Logged() {
    static std::set<std::string, std::less<>> logged;
    return logged;
}
}  // namespace

void LogSkipOnce(std::string_view text) {
    if (Logged().emplace(text).second) engine::Log::Info(text);
}

void ResetSkipLogForTests() { Logged().clear(); }

}  // namespace cars
