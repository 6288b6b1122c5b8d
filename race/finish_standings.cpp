#include "race/finish_standings.h"

#include "platform/core/random.h"
#include "race/finish_rewards.h"

namespace Velomark {

namespace {

bool IsLocalPlayer(const Racer_Detail& racer, const StandingsRules& rules) {
    if (!racer.IsPlayer()) return false;
    if (!rules.matchPlayerId) return true;
    return rules.playerId && racer.ID() == *rules.playerId;
}

}  // namespace

StandingsTable CalculateStandings(RacerList& racers, const StandingsRules& rules) {
    StandingsTable table;
    float base = 0.0f;
    size_t index = 0;
    for (int row = 1; row <= kStandingsRows; ++row) {
        const Racer_Detail* racer = nullptr;
        while (index < racers.size()) {
            const Racer_Detail* candidate = racers[index].get();
            if (!candidate) {
                ++index;
                continue;
            }
            if (rules.removeDestroyedUnfinished && candidate->RacerDestroyed() && !candidate->RacerFinished()) {
                // The next racer moves up into this index and is examined for the same row.
                racers.erase(racers.begin() + static_cast<std::ptrdiff_t>(index));
                continue;
            }
            racer = candidate;
            ++index;
            break;
        }
        if (!racer) continue;

        StandingsRow out;
        float time = racer->RacerTotalTime();
        if (IsLocalPlayer(*racer, rules)) {
            out.isPlayer = true;
            table.playerRow = row;
            base = time;
        } else if (!racer->RacerFinished()) {
            // A racer on the track has the running race time in its record, not a finish time.
            time = engine::Random::Range(base + 1.0f, base + 5.0f);
            base = time;
        }
        out.text = std::to_string(row) + ". " + racer->RacerName() + kStandingsGap + TimeFormatter(time);
        table.rows[static_cast<size_t>(row - 1)] = std::move(out);
    }
    return table;
}

}  // namespace Velomark
