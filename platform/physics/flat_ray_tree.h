#pragma once
// A dynamic tree laid out flat for ray walks: its nodes in the order the tree's own stack walk
// visits them (a node, then its second child's subtree, then its first child's), each with the
// index just past its subtree. A node the ray misses jumps there; one it meets steps to the next.
// The walk tests the same nodes with the same arithmetic and offers the same leaves in the same
// order as btDbvt::rayTestInternal, from one block of memory instead of nodes scattered on the
// heap, and without a stack.
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <LinearMath/btAabbUtil2.h>

#include <cstdint>
#include <vector>

namespace engine::physics_detail {

class FlatRayTree {
public:
    // Takes the tree as it is now; call again after it changed.
    void Build(const btDbvt& tree);
    void Clear() { nodes_.clear(); }
    bool empty() const { return nodes_.empty(); }

    // Calls visit(leafData) for every leaf whose bounds, grown by the sweep box, the ray meets.
    template <class Visit>
    void Walk(const btVector3& rayFrom, const btVector3& directionInverse, const unsigned signs[3], btScalar lambdaMax,
              const btVector3& aabbMin, const btVector3& aabbMax, Visit&& visit) const {
        btVector3 bounds[2];
        const uint32_t count = uint32_t(nodes_.size());
        uint32_t i = 0;
        while (i < count) {
            const Node& node = nodes_[i];
            bounds[0] = node.lo - aabbMax;
            bounds[1] = node.hi - aabbMin;
            btScalar tmin = 1.0f;
            if (btRayAabb2(rayFrom, directionInverse, signs, bounds, tmin, 0.0f, lambdaMax)) {
                if (node.data) visit(node.data);
                ++i;
            } else {
                i = node.next;
            }
        }
    }

private:
    struct Node {
        btVector3 lo, hi;
        void* data = nullptr;  // a leaf's; null on inner nodes
        uint32_t next = 0;     // past this node's subtree
    };
    std::vector<Node> nodes_;
    std::vector<const btDbvtNode*> stack_;
};

}  // namespace engine::physics_detail
