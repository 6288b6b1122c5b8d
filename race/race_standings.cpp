// Per-frame race rules: standings by the rule of the race type, the lap knock-out, the
// time-attack clock and the race end.
#include <algorithm>

#include "core/shared_state.h"
#include "race/race_manager.h"

namespace Velomark {

namespace {

// Places given so far come first in their order; a racer never placed (0) comes after them.
bool PlacedBefore(const std::shared_ptr<Racer_Detail>& a, const std::shared_ptr<Racer_Detail>& b) {
    const float pa = a->RacerStanding(), pb = b->RacerStanding();
    if ((pa > 0.0f) != (pb > 0.0f)) return pa > 0.0f;
    return pa < pb;
}

// Online every device sees the others' finishes a moment late, so two players can each believe
// they came first; ordering the finished by their race times (names, then ids, break ties) gives
// every device the same order once the results are in.
bool FinishedBefore(const std::shared_ptr<Racer_Detail>& a, const std::shared_ptr<Racer_Detail>& b) {
    if (a->RacerTotalTime() != b->RacerTotalTime()) return a->RacerTotalTime() < b->RacerTotalTime();
    if (a->RacerName() != b->RacerName()) return a->RacerName() < b->RacerName();
    return a->ID() < b->ID();
}

}  // namespace

// Finished racers keep the places they finished in, ahead of everyone still racing; the racers
// still racing follow in the order `racingBefore` gives; racers out of the race come last in
// their old order. Every racer gets its own place. Sorts are stable, so racers with equal keys
// keep their order from the frame before instead of swapping places.
template <class Less>
void Race_Manager::RankBy(Less racingBefore) {
    if (ListRacers.empty()) return;
    RacerList finished, racing, out, empty;
    for (auto& r : ListRacers) {
        if (!r) empty.push_back(r);
        else if (r->RacerDestroyed()) out.push_back(r);
        else if (r->RacerFinished()) finished.push_back(r);
        else racing.push_back(r);
    }
    std::stable_sort(finished.begin(), finished.end(), Constants::isMultiplayerSelected ? FinishedBefore : PlacedBefore);
    std::stable_sort(racing.begin(), racing.end(),
                     [&](const auto& a, const auto& b) { return racingBefore(*a, *b); });
    std::stable_sort(out.begin(), out.end(), PlacedBefore);

    RacerList ranked;
    ranked.reserve(ListRacers.size());
    for (RacerList* group : {&finished, &racing, &out, &empty}) ranked.insert(ranked.end(), group->begin(), group->end());
    for (size_t i = 0; i < ranked.size(); ++i) {
        if (ranked[i]) ranked[i]->SetRacerStanding(static_cast<float>(i + 1));
    }
    ListRacers = std::move(ranked);
}

void Race_Manager::CalculateStandingsByDistance() {
    RankBy([](const Racer_Detail& a, const Racer_Detail& b) { return RacerComparer{}.Compare(a, b) < 0; });
}

void Race_Manager::CalculateStandingsByHighSpeed() {
    // Until a checkpoint has been passed nobody has a speed to rank by.
    const bool anySpeed = std::any_of(ListRacers.begin(), ListRacers.end(),
                                      [](const auto& r) { return r && r->RacerHighestSpeed() > 0.0f; });
    if (!anySpeed) return;
    RankBy([](const Racer_Detail& a, const Racer_Detail& b) { return RacerComparerByHighSpeed{}.Compare(a, b) < 0; });
}

void Race_Manager::CalculateStandingsByTotalHighSpeed() {
    const bool anySpeed = std::any_of(ListRacers.begin(), ListRacers.end(),
                                      [](const auto& r) { return r && r->RacerHighestSpeed() > 0.0f; });
    if (!anySpeed) return;
    RankBy([](const Racer_Detail& a, const Racer_Detail& b) {
        return RacerComparerByTotalHighSpeed{}.Compare(a, b) < 0;
    });
}

void Race_Manager::GetLastRacer() {
    const int n = static_cast<int>(ListRacers.size());
    if (KickLastRacerAfter2ndLast && _lastI > 0) {
        // The list can shrink when a remote car leaves; a stale candidate is dropped.
        if (_lastI >= n) {
            _lastI = -1;
        } else {
            Racer_Detail* last = ListRacers[static_cast<size_t>(_lastI)].get();
            Racer_Detail* ahead = ListRacers[static_cast<size_t>(_lastI) - 1].get();
            if (last && ahead && !ahead->RacerDestroyed() && last->RacerLap() < ahead->RacerLap()) {
                LastRacerID = last->ID();
                LastRacerName = last->RacerName();
                last->SetRacerFinished(true);
                last->SetRacerDestroyed(true);
                last->SetRacerTotalTime(TimeTotal);
                _lastI = -1;
                return;
            }
        }
    }
    for (int i = n - 1; i >= 1; --i) {
        const Racer_Detail* r = ListRacers[static_cast<size_t>(i)].get();
        if (!r || r->RacerDestroyed() || _lastI != -1) continue;
        if (KickLastRacerAfter2ndLast) {
            _lastI = i;
        } else {
            LastRacerID = r->ID();
            LastRacerName = r->RacerName();
            break;
        }
    }
}

void Race_Manager::CalculateCheckPointTime() {
    if (!IsRaceStarted || IsRaceFinished) return;
    TimeNextCheckPoint = TimeTotalCheckPoint - engine::Time::timeSinceLevelLoad() + static_cast<float>(TimerCountdownFrom);
    if (TimeNextCheckPoint <= 0.0f) {
        // The time is up whether or not anyone has registered yet.
        if (!ListRacers.empty() && ListRacers.front()) ListRacers.front()->SetRacerFinished(true);
        IsRaceFinished = true;
    }
}

void Race_Manager::CheckIsRaceFinished() {
    if (IsRaceStarted && !IsRaceFinished) {
        if (StopRaceOnPlayerFinish) {
            tmpFinished = false;
            for (const auto& r : ListRacers) {
                if (r && r->IsPlayer() && r->RacerFinished()) {
                    engine::Log::Info("True");
                    tmpFinished = true;
                    break;
                }
            }
        } else {
            tmpFinished = !ListRacers.empty() && std::all_of(ListRacers.begin(), ListRacers.end(), [](const auto& r) {
                return r && r->IsPlayer() && r->RacerFinished();
            });
        }
        if (tmpFinished) IsRaceFinished = true;
    }
    if (IsRaceFinished) {
        if (Interfaces::IQTXUI* ui = GameUIComponent.Get()) ui->RaceFinished(RaceTypeName(RaceType));
        isRaceFinishPushed = true;
    }
}

}  // namespace Velomark
