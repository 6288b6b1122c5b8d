/*
 * Keeps one entry per racer, holding an anchor point and the time it was set. An update moves the
 * anchor once the racer has left the circle around it, and otherwise lengthens that racer's
 * longest stay.
 */
#include "app/buggy/standstill_watch.h"

#include <algorithm>
#include <cstdio>

#include "race/race_manager.h"

using engine::Vector3;

namespace app {

StandstillWatch::Entry& StandstillWatch::EntryFor(const Velomark::Racer_Detail& detail, float now) {
    for (Entry& e : entries_)
        if (e.detail == &detail) return e;
    const Vector3 at = detail.me ? detail.me->position() : Vector3();
    entries_.push_back(Entry{&detail, detail.RacerName(), at, now, 0.0f, false});
    return entries_.back();
}

void StandstillWatch::Update(const Velomark::Race_Manager& manager, float now) {
    if (!manager.IsRaceStarted || playerFinished_) return;
    for (const auto& owned : manager.ListRacers) {
        const Velomark::Racer_Detail* d = owned.get();
        if (!d) continue;
        Entry& e = EntryFor(*d, now);
        // An AI racer is named after it registered.
        e.name = d->RacerName();
        if (e.done) continue;
        if (d->RacerFinished() || !d->me) {
            e.done = d->RacerFinished();
            e.since = now;
            continue;
        }
        const Vector3 at = d->me->position();
        // Only leaving the circle restarts the clock, so a car rocking back and forth inside it
        // still counts as standing. Anchored at 10 s and still inside at 14.5 s, it has a longest
        // stay of 4.5 s.
        if ((at - e.anchor).magnitude() > kRadius) {
            e.anchor = at;
            e.since = now;
        }
        e.longest = std::max(e.longest, now - e.since);
    }
    // Checked after the loop, so the update in which the player finishes still counts for the
    // rivals.
    for (const auto& owned : manager.ListRacers)
        if (owned && owned->IsPlayer() && owned->RacerFinished()) playerFinished_ = true;
}

std::string StandstillWatch::Summary() const {
    std::string line;
    for (const Entry& e : entries_) {
        char part[96];
        std::snprintf(part, sizeof part, "%s%s %.1f s", line.empty() ? "" : ", ", e.name.c_str(), double(e.longest));
        line += part;
    }
    return line;
}

}  // namespace app
