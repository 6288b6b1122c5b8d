// The flat walk must offer exactly the leaves the tree's own walk offers, in the same order: two
// hits at the same distance go to the first offered, so the order is part of a race's replay.
#include "platform/physics/flat_ray_tree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/physics/dbvt_balance.h"

namespace {

using engine::physics_detail::BalanceTopDown;
using engine::physics_detail::FlatRayTree;

struct Recorder : btDbvt::ICollide {
    void Process(const btDbvtNode* leaf) override { seen.push_back(std::intptr_t(leaf->data)); }
    std::vector<std::intptr_t> seen;
};

struct Ray {
    btVector3 from, to, inverse;
    unsigned signs[3];
    btScalar lambdaMax;
};

Ray MakeRay(const btVector3& from, const btVector3& to) {
    Ray r{from, to, {}, {}, 0};
    const btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
        r.inverse[i] = dir[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[i];
        r.signs[i] = r.inverse[i] < 0.0f;
    }
    r.lambdaMax = dir.dot(to - from);
    return r;
}

btVector3 Vec(std::mt19937& rng, float lo, float hi) {
    std::uniform_real_distribution<float> d(lo, hi);
    const float x = d(rng), y = d(rng), z = d(rng);
    return btVector3(x, y, z);
}

// Sensor and wheel rays, straight down, along an axis, long ones across the world, swept boxes.
void ExpectSameOrder(const btDbvt& tree, std::mt19937& rng, int rays) {
    FlatRayTree flat;
    flat.Build(tree);
    btAlignedObjectArray<const btDbvtNode*> stack;
    for (int r = 0; r < rays; ++r) {
        const btVector3 from = Vec(rng, -120.0f, 120.0f) * btVector3(1.0f, 0.05f, 1.0f);
        btVector3 dir = Vec(rng, -1.0f, 1.0f);
        if (r % 5 == 0) dir = btVector3(0.0f, -1.0f, 0.0f);
        if (r % 9 == 0) dir = btVector3(1.0f, 0.0f, 0.0f);
        if (dir.length2() < 1e-4f) dir = btVector3(0.0f, 0.0f, 1.0f);
        const float length = r % 13 == 0 ? 400.0f : 2.0f + float(r % 30);
        const Ray ray = MakeRay(from, from + dir.normalized() * length);
        const btVector3 sweep = r % 7 == 0 ? btVector3(0.5f, 0.5f, 0.5f) : btVector3(0.0f, 0.0f, 0.0f);
        Recorder theirs;
        tree.rayTestInternal(tree.m_root, ray.from, ray.to, ray.inverse, const_cast<unsigned*>(ray.signs),
                             ray.lambdaMax, -sweep, sweep, stack, theirs);
        std::vector<std::intptr_t> ours;
        flat.Walk(ray.from, ray.inverse, ray.signs, ray.lambdaMax, -sweep, sweep,
                  [&ours](void* data) { ours.push_back(std::intptr_t(data)); });
        ASSERT_EQ(ours, theirs.seen) << "ray " << r;
    }
}

TEST(FlatRayTree, OffersTheTreesLeavesInItsOwnWalksOrder) {
    std::mt19937 rng(5);
    btDbvt tree;
    std::vector<btDbvtNode*> leaves;
    // Props of all sizes, then a row of equal coins on the ground, where equal hits are likely.
    for (int i = 0; i < 600; ++i) {
        const btVector3 at = Vec(rng, -110.0f, 110.0f) * btVector3(1.0f, 0.04f, 1.0f);
        const btVector3 half = Vec(rng, 0.2f, 4.0f);
        leaves.push_back(tree.insert(btDbvtVolume::FromMM(at - half, at + half), reinterpret_cast<void*>(i + 1)));
    }
    for (int i = 0; i < 40; ++i) {
        const btVector3 at(float(i) * 1.5f, 0.5f, 0.0f);
        leaves.push_back(tree.insert(btDbvtVolume::FromMM(at - btVector3(0.4f, 0.4f, 0.1f), at + btVector3(0.4f, 0.4f, 0.1f)),
                                     reinterpret_cast<void*>(1000 + i)));
    }
    // As grown by insertion, as balanced, and as moved about afterwards.
    ExpectSameOrder(tree, rng, 400);
    BalanceTopDown(tree);
    ExpectSameOrder(tree, rng, 400);
    for (size_t i = 0; i < leaves.size(); i += 9) {
        const btVector3 at = Vec(rng, -110.0f, 110.0f) * btVector3(1.0f, 0.04f, 1.0f);
        btDbvtVolume v = btDbvtVolume::FromMM(at - btVector3(1, 1, 1), at + btVector3(1, 1, 1));
        tree.update(leaves[i], v);
    }
    ExpectSameOrder(tree, rng, 400);
}

TEST(FlatRayTree, AnEmptyTreeOrASingleLeafWalksAsTheTreeDoes) {
    std::mt19937 rng(3);
    btDbvt tree;
    ExpectSameOrder(tree, rng, 20);
    tree.insert(btDbvtVolume::FromMM(btVector3(-1, -1, -1), btVector3(1, 1, 1)), reinterpret_cast<void*>(1));
    ExpectSameOrder(tree, rng, 50);
}

}  // namespace
