/*
 * Turns a container's hierarchy into an ordered layout: the tree is flattened, names that parse as
 * integers become sort keys, and the sorted transforms are returned as references. It also formats
 * numbers for display.
 */
#include "race/layout_order.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/json/number_text.h"

namespace Velomark {
namespace {

// Each child is added before its own descendants, which gives the hierarchy order that the callers
// rely on.
void CollectBelow(const engine::Transform& t, std::vector<engine::Transform*>& out) {
    for (engine::Transform* child : t.children()) {
        out.push_back(child);
        CollectBelow(*child, out);
    }
}

}  // namespace

std::optional<int> IntegerName(const engine::Transform& t) { return engine::json::ParseIntText(t.name()); }

TransformRefs GetChildTransforms(const engine::Transform* root) {
    TransformRefs out;
    if (!root) return out;
    std::vector<engine::Transform*> below;
    CollectBelow(*root, below);
    std::vector<std::pair<int, engine::Transform*>> numbered;
    numbered.reserve(below.size());
    for (engine::Transform* t : below) {
        // The tree is already flat here, so leaving out a transform does not leave out its
        // numbered children.
        if (std::optional<int> n = IntegerName(*t)) {
            numbered.emplace_back(*n, t);
        } else {
            engine::Log::Warning("VELOMARK WARNING\r\n'" + t->name() + "' under '" + root->name() +
                                 "' is not named by a whole number and is left out of the layout");
        }
    }
    // The sort must be stable to keep equal numbers in hierarchy order. Comparing integers puts
    // "2" before "10", which text order would reverse.
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    out.reserve(numbered.size());
    for (const auto& [n, t] : numbered) out.emplace_back(t);
    return out;
}

std::vector<engine::Transform*> HierarchyOrder(engine::Transform& root) {
    std::vector<engine::Transform*> out{&root};
    CollectBelow(root, out);
    return out;
}

std::string NumberText(double value) {
    // 90.0 gives "90", while 2.5 falls through to %g, which keeps six significant digits:
    // 1234.5678 becomes "1234.57". The size limit keeps the whole-number text well within the
    // buffer.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", value);
        return buf;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", value);
    return buf;
}

}  // namespace Velomark
