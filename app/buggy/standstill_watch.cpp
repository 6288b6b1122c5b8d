#include "app/buggy/standstill_watch.h"

#include <algorithm>
#include <cstdio>

#include "race/race_manager.h"

using engine::Vector3;

namespace app {

void StandstillWatch::Update(const Velomark::Race_Manager& manager, float now) {
    if (!manager.IsRaceStarted) return;
    if (entries_.size() != manager.ListRacers.size()) entries_.resize(manager.ListRacers.size());
    for (size_t i = 0; i < manager.ListRacers.size(); ++i) {
        const Velomark::Racer_Detail* d = manager.ListRacers[i].get();
        Entry& e = entries_[i];
        if (!d || !d->me || d->RacerFinished()) {
            e.since = now;
            continue;
        }
        if (d->RacerName() != e.name) e = Entry{d->RacerName(), d->me->position(), now, 0.0f};
        const Vector3 at = d->me->position();
        if ((at - e.anchor).magnitude() > kRadius) {
            e.anchor = at;
            e.since = now;
        }
        e.longest = std::max(e.longest, now - e.since);
    }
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
