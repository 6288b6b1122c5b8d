#pragma once
// Layout containers (spawn points, checkpoints, waypoints, distance points) are ordered by the
// integer value of their children's names, never by hierarchy order.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace Velomark {

using TransformRefs = std::vector<engine::Ref<engine::Transform>>;

// The integer a layout child is named by, or nothing.
std::optional<int> IntegerName(const engine::Transform& t);

// Every transform below the root (children and deeper), sorted by the integer value of its
// name; equal numbers keep hierarchy order. Names that are not integers are left out with a
// warning, since the layout cannot place them. Empty for a missing root.
TransformRefs GetChildTransforms(const engine::Transform* root);

// Every transform from the root down in hierarchy order, the root first.
std::vector<engine::Transform*> HierarchyOrder(engine::Transform& root);

// A number as the kit shows it: whole values without decimals ("2", "90").
std::string NumberText(double value);

}  // namespace Velomark
