// The top-down split and the bottom-up pairing of a dynamic tree, each choice made by the same
// rule and in the same order as Bullet's own rebalancing, so that the result is the same tree.
#include "platform/physics/dbvt_balance.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace engine::physics_detail {
namespace {

// A node's bounds as plain numbers, kept side by side for the pairing's many merges.
struct Box {
    float lo[3], hi[3];
};

Box BoxOf(const btDbvtVolume& v) {
    return {{v.Mins().x(), v.Mins().y(), v.Mins().z()}, {v.Maxs().x(), v.Maxs().y(), v.Maxs().z()}};
}

// Volume plus edge lengths of the two merged: what the pair costs. The sign of a zero edge, the
// one thing a different min and max could change, cannot change a comparison of these sums.
[[gnu::always_inline]] inline float Cost(const Box& a, const Box& b) {
    const float x = (a.hi[0] > b.hi[0] ? a.hi[0] : b.hi[0]) - (a.lo[0] < b.lo[0] ? a.lo[0] : b.lo[0]);
    const float y = (a.hi[1] > b.hi[1] ? a.hi[1] : b.hi[1]) - (a.lo[1] < b.lo[1] ? a.lo[1] : b.lo[1]);
    const float z = (a.hi[2] > b.hi[2] ? a.hi[2] : b.hi[2]) - (a.lo[2] < b.lo[2] ? a.lo[2] : b.lo[2]);
    return x * y * z + x + y + z;
}

// Nodes come from and go back to the tree's own one-node cache, as the tree's own code does it.
btDbvtNode* NewNode(btDbvt& tree) {
    btDbvtNode* node = tree.m_free;
    if (node) {
        tree.m_free = nullptr;
    } else {
        node = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
    }
    node->parent = nullptr;
    node->data = nullptr;
    node->childs[1] = nullptr;
    return node;
}

void FreeNode(btDbvt& tree, btDbvtNode* node) {
    btAlignedFree(tree.m_free);
    tree.m_free = node;
}

btDbvtNode* Join(btDbvt& tree, btDbvtNode* a, btDbvtNode* b, const btDbvtVolume& volume) {
    btDbvtNode* node = NewNode(tree);
    node->volume = volume;
    node->childs[0] = a;
    node->childs[1] = b;
    a->parent = node;
    b->parent = node;
    return node;
}

// Leaves left to right; the inner nodes are given back.
void TakeLeaves(btDbvt& tree, btDbvtNode* node, std::vector<btDbvtNode*>& leaves) {
    if (node->isinternal()) {
        TakeLeaves(tree, node->childs[0], leaves);
        TakeLeaves(tree, node->childs[1], leaves);
        FreeNode(tree, node);
    } else {
        leaves.push_back(node);
    }
}

// Pairs the cheapest two until one node is left in leaves[0]. The pair chosen is the first
// (i, j), i < j, in row order with the smallest cost, and the merged node takes slot i while
// the last slot moves into slot j: the same sequence as trying every pair after every merge.
class Pairing {
public:
    explicit Pairing(int count)
        : n_(count), cost_(size_t(count) * size_t(count)), id_(size_t(count)), box_(size_t(count)), best_(size_t(count)) {}

    void Run(btDbvt& tree, btDbvtNode** leaves) {
        for (int i = 0; i < n_; ++i) {
            id_[size_t(i)] = i;
            box_[size_t(i)] = BoxOf(leaves[i]->volume);
        }
        for (int i = 0; i < n_; ++i) {
            for (int j = i + 1; j < n_; ++j) {
                const float c = Cost(box_[size_t(i)], box_[size_t(j)]);
                At(i, j) = c;
                At(j, i) = c;
            }
        }
        for (int i = 0; i < n_; ++i) Rescan(i);
        int count = n_;
        while (count > 1) {
            int a = -1;
            float least = std::numeric_limits<float>::infinity();
            for (int i = 0; i + 1 < count; ++i) {
                if (best_[size_t(i)].cost < least) {
                    least = best_[size_t(i)].cost;
                    a = i;
                }
            }
            // Only costs that are not numbers are left; any pair will do.
            const int b = a >= 0 ? best_[size_t(a)].slot : 1;
            if (a < 0) a = 0;
            btDbvtVolume volume;
            Merge(leaves[a]->volume, leaves[b]->volume, volume);
            leaves[a] = Join(tree, leaves[a], leaves[b], volume);
            const int last = count - 1;
            leaves[b] = leaves[last];
            id_[size_t(b)] = id_[size_t(last)];
            count = last;
            if (count <= 1) break;
            // The merged node keeps slot a's row of costs.
            const int merged = id_[size_t(a)];
            box_[size_t(merged)] = BoxOf(volume);
            for (int k = 0; k < count; ++k) {
                if (k == a) continue;
                const float c = Cost(box_[size_t(merged)], box_[size_t(id_[size_t(k)])]);
                cost_[size_t(merged) * size_t(n_) + size_t(id_[size_t(k)])] = c;
                cost_[size_t(id_[size_t(k)]) * size_t(n_) + size_t(merged)] = c;
            }
            Update(a, b, last, count);
        }
    }

private:
    struct Best {
        float cost = std::numeric_limits<float>::infinity();
        int slot = -1;
    };

    float& At(int slotI, int slotJ) {
        return cost_[size_t(id_[size_t(slotI)]) * size_t(n_) + size_t(id_[size_t(slotJ)])];
    }

    void Rescan(int i, int count) {
        Best best;
        for (int j = i + 1; j < count; ++j) {
            const float c = At(i, j);
            if (c < best.cost) best = {c, j};
        }
        best_[size_t(i)] = best;
    }
    void Rescan(int i) { Rescan(i, n_); }

    // Slot a holds a new node, slot b the node that was last (unless b was the last), and the
    // last slot is gone.
    void Update(int a, int b, int last, int count) {
        for (int i = 0; i + 1 < count; ++i) {
            Best& best = best_[size_t(i)];
            if (i == a || i == b || best.slot == a || best.slot == b || best.slot == last) {
                Rescan(i, count);
                continue;
            }
            // The partner is where it was; only the two changed slots can beat it, an equal
            // cost only from an earlier slot.
            const auto offer = [&](int slot) {
                if (slot <= i || slot >= count) return;
                const float c = At(i, slot);
                if (c < best.cost || (c == best.cost && slot < best.slot)) best = {c, slot};
            };
            offer(a);
            offer(b);
        }
    }

    int n_;
    std::vector<float> cost_;  // by node id, row-major
    std::vector<int> id_;      // the node id in each slot
    std::vector<Box> box_;     // by node id
    std::vector<Best> best_;   // each slot's cheapest partner among the later slots
};

void BottomUp(btDbvt& tree, btDbvtNode** leaves, int count) {
    if (count < 2) return;
    Pairing(count).Run(tree, leaves);
}

bool LeftOf(const btDbvtNode* node, const btVector3& origin, const btVector3& axis) {
    return btDot(axis, node->volume.Center() - origin) <= 0;
}

// Left-of-axis leaves to the front by swapping from both ends; returns how many there are.
int Partition(btDbvtNode** leaves, int count, const btVector3& origin, const btVector3& axis) {
    int begin = 0, end = count;
    while (true) {
        while (begin != end && LeftOf(leaves[begin], origin, axis)) ++begin;
        if (begin == end) break;
        while (begin != end && !LeftOf(leaves[end - 1], origin, axis)) --end;
        if (begin == end) break;
        --end;
        std::swap(leaves[begin], leaves[end]);
        ++begin;
    }
    return begin;
}

btDbvtNode* TopDown(btDbvt& tree, btDbvtNode** leaves, int count, int bottomUpLeaves) {
    if (count <= 1) return leaves[0];
    if (count <= bottomUpLeaves) {
        BottomUp(tree, leaves, count);
        return leaves[0];
    }
    static const btVector3 kAxes[3] = {btVector3(1, 0, 0), btVector3(0, 1, 0), btVector3(0, 0, 1)};
    btDbvtVolume volume = leaves[0]->volume;
    for (int i = 1; i < count; ++i) Merge(volume, leaves[i]->volume, volume);
    const btVector3 origin = volume.Center();
    int sides[3][2] = {{0, 0}, {0, 0}, {0, 0}};
    for (int i = 0; i < count; ++i) {
        const btVector3 offset = leaves[i]->volume.Center() - origin;
        for (int axis = 0; axis < 3; ++axis) ++sides[axis][btDot(offset, kAxes[axis]) > 0 ? 1 : 0];
    }
    // The axis that splits most evenly, the first of equals; none when every split is one-sided.
    int bestAxis = -1, bestImbalance = count;
    for (int axis = 0; axis < 3; ++axis) {
        if (sides[axis][0] > 0 && sides[axis][1] > 0) {
            const int imbalance = int(std::fabs(float(sides[axis][0] - sides[axis][1])));
            if (imbalance < bestImbalance) {
                bestAxis = axis;
                bestImbalance = imbalance;
            }
        }
    }
    int split = count / 2 + 1;
    if (bestAxis >= 0) split = Partition(leaves, count, origin, kAxes[bestAxis]);
    // Both halves are non-empty in the tree this follows too; a split that is not is cut in two.
    if (split <= 0 || split >= count) split = count / 2 + 1;
    btDbvtNode* node = NewNode(tree);
    node->volume = volume;
    btDbvtNode* left = TopDown(tree, leaves, split, bottomUpLeaves);
    btDbvtNode* right = TopDown(tree, leaves + split, count - split, bottomUpLeaves);
    node->childs[0] = left;
    node->childs[1] = right;
    left->parent = node;
    right->parent = node;
    return node;
}

}  // namespace

void BalanceTopDown(btDbvt& tree, int bottomUpLeaves) {
    if (!tree.m_root) return;
    std::vector<btDbvtNode*> leaves;
    leaves.reserve(size_t(tree.m_leaves > 0 ? tree.m_leaves : 0));
    TakeLeaves(tree, tree.m_root, leaves);
    tree.m_root = TopDown(tree, leaves.data(), int(leaves.size()), bottomUpLeaves < 3 ? 3 : bottomUpLeaves);
    tree.m_root->parent = nullptr;
}

}  // namespace engine::physics_detail
