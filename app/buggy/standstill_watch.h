#pragma once
// How long each racer stood within a few metres of one spot: the figure a stuck car shows, for
// tests and the benchmark sweep.
#include <string>
#include <vector>

#include "platform/math/vector3.h"

namespace Velomark {
class Race_Manager;
}

namespace app {

// From the start until each racer finished.
class StandstillWatch {
public:
    static constexpr float kRadius = 3.0f;

    void Update(const Velomark::Race_Manager& manager, float now);
    // "Name 1.2 s, Other 0.0 s, ..." in grid order.
    std::string Summary() const;

private:
    struct Entry {
        std::string name;
        engine::Vector3 anchor;
        float since = 0.0f;
        float longest = 0.0f;
    };
    std::vector<Entry> entries_;
};

}  // namespace app
