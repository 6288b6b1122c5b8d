#pragma once
// Rebalancing a Bullet dynamic tree into exactly the tree btDbvt::optimizeTopDown makes, node for
// node and child for child, in a fraction of its time. Bullet pairs the last few hundred leaves of
// each branch by trying every pair again after each merge (cubic in the branch's size); here each
// leaf remembers its cheapest partner and only the rows a merge touched are looked at again. The
// ray walk's visiting order follows the tree's shape, and a tie between two equally near hits goes
// to the first visited, so the shape has to come out the same.
#include <BulletCollision/BroadphaseCollision/btDbvt.h>

namespace engine::physics_detail {

// Bullet's default: branches of at most this many leaves are paired bottom-up.
constexpr int kBottomUpLeaves = 128;

void BalanceTopDown(btDbvt& tree, int bottomUpLeaves = kBottomUpLeaves);

}  // namespace engine::physics_detail
