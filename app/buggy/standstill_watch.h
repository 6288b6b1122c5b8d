#pragma once
// How long each racer stood within a few metres of one spot: the figure a stuck car shows, for
// tests and the benchmark sweep.
#include <string>
#include <vector>

#include "platform/math/vector3.h"

namespace Velomark {
class Race_Manager;
class Racer_Detail;
}  // namespace Velomark

namespace app {

// From the start signal until the racer finished or the player finished, whichever came first:
// after the player's finish the race is decided, and a rival parked beside the player's coasting
// car is no fault of the rival.
class StandstillWatch {
public:
    static constexpr float kRadius = 3.0f;

    void Update(const Velomark::Race_Manager& manager, float now);
    // "Name 1.2 s, Other 0.0 s, ..." in the order the racers registered.
    std::string Summary() const;

private:
    struct Entry {
        const Velomark::Racer_Detail* detail = nullptr;
        std::string name;
        engine::Vector3 anchor;
        float since = 0.0f;
        float longest = 0.0f;
        bool done = false;
    };
    Entry& EntryFor(const Velomark::Racer_Detail& detail, float now);

    // The racer list is kept in standings order, so entries are found by their record.
    std::vector<Entry> entries_;
    bool playerFinished_ = false;
};

}  // namespace app
