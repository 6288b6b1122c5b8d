#pragma once
// The end panel's standings table: the first five racers of the race manager's list, in its
// standings order, with their race times; racers still on the track get an estimate behind the
// racer listed before them.
#include <array>
#include <optional>
#include <string>

#include "race/racer_detail.h"

namespace Velomark {

inline constexpr int kStandingsRows = 5;
// Between the name and the time of a row.
inline constexpr const char* kStandingsGap = "        ";

struct StandingsRules {
    // The main handler drops racers destroyed before they finished from the race manager's list.
    bool removeDestroyedUnfinished = false;
    // The main handler knows the local player by the flag and its register's record id; the
    // desert handler by the flag alone. Without an id nobody matches.
    bool matchPlayerId = false;
    std::optional<std::string> playerId;
};

struct StandingsRow {
    std::string text;
    bool isPlayer = false;
};

struct StandingsTable {
    std::array<std::optional<StandingsRow>, kStandingsRows> rows;  // none: no racer for the row
    int playerRow = 0;                                              // 1-5, 0 when not listed
};

// Reads (and with removeDestroyedUnfinished changes) the list; estimates are drawn from the
// run's random source at each call.
StandingsTable CalculateStandings(RacerList& racers, const StandingsRules& rules);

}  // namespace Velomark
