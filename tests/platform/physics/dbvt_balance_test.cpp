// The quick rebalancing must build the very tree Bullet's own rebalancing builds: the ray walk
// visits leaves in the tree's order, and two hits at the same distance go to the first visited.
#include "platform/physics/dbvt_balance.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::physics_detail::BalanceTopDown;

struct Box {
    btVector3 lo, hi;
};

// The same leaves, inserted, moved and removed in the same order, in two trees.
struct TwinTrees {
    btDbvt bullet, ours;
    std::vector<btDbvtNode*> bulletLeaves, ourLeaves;

    void Insert(const Box& b) {
        void* id = reinterpret_cast<void*>(std::intptr_t(bulletLeaves.size() + 1));
        const btDbvtVolume v = btDbvtVolume::FromMM(b.lo, b.hi);
        bulletLeaves.push_back(bullet.insert(v, id));
        ourLeaves.push_back(ours.insert(v, id));
    }
    void Move(size_t i, const Box& b) {
        btDbvtVolume v = btDbvtVolume::FromMM(b.lo, b.hi);
        bullet.update(bulletLeaves[i], v);
        v = btDbvtVolume::FromMM(b.lo, b.hi);
        ours.update(ourLeaves[i], v);
    }
    void Remove(size_t i) {
        bullet.remove(bulletLeaves[i]);
        ours.remove(ourLeaves[i]);
        bulletLeaves[i] = ourLeaves[i] = nullptr;
    }
    void Balance() {
        bullet.optimizeTopDown();
        BalanceTopDown(ours);
    }
};

bool SameVolume(const btDbvtVolume& a, const btDbvtVolume& b) {
    for (int i = 0; i < 3; ++i) {
        if (a.Mins()[i] != b.Mins()[i] || a.Maxs()[i] != b.Maxs()[i]) return false;
    }
    return true;
}

// Empty when both trees have the same shape, the same leaves in the same places and the same
// bounds on every node; else the path to the first difference.
std::string Difference(const btDbvtNode* a, const btDbvtNode* b, const std::string& path = "root") {
    if (!a || !b) return a == b ? "" : path + ": one tree ends here";
    if (a->isleaf() != b->isleaf()) return path + ": a leaf in one tree only";
    if (!SameVolume(a->volume, b->volume)) return path + ": different bounds";
    if (a->isleaf()) return a->data == b->data ? "" : path + ": different leaves";
    for (int c = 0; c < 2; ++c) {
        if (a->childs[c]->parent != a || b->childs[c]->parent != b) return path + ": a child without its parent";
        std::string d = Difference(a->childs[c], b->childs[c], path + "/" + std::to_string(c));
        if (!d.empty()) return d;
    }
    return "";
}

Box RandomBox(std::mt19937& rng, float spread, float maxHalf) {
    std::uniform_real_distribution<float> at(-spread, spread), half(0.05f, maxHalf);
    const btVector3 c(at(rng), at(rng) * 0.05f, at(rng));
    const btVector3 h(half(rng), half(rng), half(rng));
    return {c - h, c + h};
}

struct Layout {
    const char* name;
    int count;
    std::function<Box(std::mt19937&, int)> make;
};

// Scattered props, and layouts full of ties: equal boxes in a grid (equal pair costs, centres on
// the splitting planes), one box many times over (no axis splits), boxes in a row (one axis only).
const std::vector<Layout>& Layouts() {
    static const std::vector<Layout> layouts = {
        {"one", 1, [](std::mt19937& r, int) { return RandomBox(r, 50, 2); }},
        {"two", 2, [](std::mt19937& r, int) { return RandomBox(r, 50, 2); }},
        {"three", 3, [](std::mt19937& r, int) { return RandomBox(r, 50, 2); }},
        {"scattered_small_branch", 90, [](std::mt19937& r, int) { return RandomBox(r, 200, 3); }},
        {"scattered_at_threshold", 128, [](std::mt19937& r, int) { return RandomBox(r, 200, 3); }},
        {"scattered_past_threshold", 129, [](std::mt19937& r, int) { return RandomBox(r, 200, 3); }},
        {"scattered_track", 900, [](std::mt19937& r, int) { return RandomBox(r, 220, 3); }},
        {"grid_of_equal_boxes", 400,
         [](std::mt19937&, int i) {
             const btVector3 c(float(i % 20) * 4.0f, 0.0f, float(i / 20) * 4.0f);
             return Box{c - btVector3(1, 1, 1), c + btVector3(1, 1, 1)};
         }},
        {"one_box_many_times", 200, [](std::mt19937&, int) { return Box{btVector3(-1, -1, -1), btVector3(1, 1, 1)}; }},
        {"coins_in_a_row", 300,
         [](std::mt19937&, int i) {
             const btVector3 c(float(i % 60) * 1.5f, 0.5f, 0.0f);
             return Box{c - btVector3(0.4f, 0.4f, 0.1f), c + btVector3(0.4f, 0.4f, 0.1f)};
         }},
    };
    return layouts;
}

TEST(DbvtBalance, BuildsTheTreeBulletsOwnRebalancingBuilds) {
    for (const Layout& layout : Layouts()) {
        SCOPED_TRACE(layout.name);
        std::mt19937 rng(11);
        TwinTrees trees;
        for (int i = 0; i < layout.count; ++i) trees.Insert(layout.make(rng, i));
        trees.Balance();
        ASSERT_EQ(Difference(trees.bullet.m_root, trees.ours.m_root), "");
        // A race's churn: cars move, bullets and traps come and go, and the tree is balanced again.
        for (int round = 0; round < 4; ++round) {
            for (size_t i = 0; i < trees.bulletLeaves.size(); i += 7) {
                if (trees.bulletLeaves[i]) trees.Move(i, RandomBox(rng, 220, 3));
            }
            for (size_t i = 3; i < trees.bulletLeaves.size(); i += 11) {
                if (trees.bulletLeaves[i]) trees.Remove(i);
            }
            for (int i = 0; i < 5; ++i) trees.Insert(layout.make(rng, i));
            trees.Balance();
            ASSERT_EQ(Difference(trees.bullet.m_root, trees.ours.m_root), "") << "round " << round;
        }
    }
}

TEST(DbvtBalance, LeavesAnEmptyTreeEmpty) {
    btDbvt tree;
    BalanceTopDown(tree);
    EXPECT_EQ(tree.m_root, nullptr);
}

}  // namespace
