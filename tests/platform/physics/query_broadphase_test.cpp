// The ray walk that tests world-sized objects one by one must reach exactly the objects Bullet's
// own walk reaches, or a race would no longer replay as it did: a ray grazing a box's corner can
// report a hit a hair outside the box's bounds.
#include "platform/physics/query_broadphase.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using engine::physics_detail::QueryBroadphase;

// Records the objects a walk offers, set up as Bullet's world sets up its ray callback.
struct Recorder final : btBroadphaseRayCallback {
    Recorder(const btVector3& from, const btVector3& to) {
        const btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        seen.push_back(reinterpret_cast<std::intptr_t>(proxy->m_clientObject));
        return true;
    }
    std::vector<std::intptr_t> seen;
};

// The same objects in Bullet's broadphase and in ours, changed in step.
class Twins {
public:
    Twins() : dispatcher_(&config_) {}
    ~Twins() {
        for (size_t i = 0; i < plain_.size(); ++i) Remove(i);
    }
    Twins(const Twins&) = delete;
    Twins& operator=(const Twins&) = delete;

    size_t Add(const btVector3& lo, const btVector3& hi) {
        void* id = reinterpret_cast<void*>(std::intptr_t(plain_.size() + 1));
        plain_.push_back(bullet_.createProxy(lo, hi, 0, id, 1, -1, &dispatcher_));
        ours_.push_back(query_.createProxy(lo, hi, 0, id, 1, -1, &dispatcher_));
        return plain_.size() - 1;
    }
    void Move(size_t i, const btVector3& lo, const btVector3& hi) {
        if (!plain_[i]) return;
        bullet_.setAabb(plain_[i], lo, hi, &dispatcher_);
        query_.setAabb(ours_[i], lo, hi, &dispatcher_);
    }
    void Remove(size_t i) {
        if (!plain_[i]) return;
        bullet_.destroyProxy(plain_[i], &dispatcher_);
        query_.destroyProxy(ours_[i], &dispatcher_);
        plain_[i] = ours_[i] = nullptr;
    }
    // A step's pair pass, in which Bullet moves unmoved objects into its tree of fixed ones.
    void Settle() {
        bullet_.calculateOverlappingPairs(&dispatcher_);
        query_.calculateOverlappingPairs(&dispatcher_);
    }
    bool Live(size_t i) const { return plain_[i] != nullptr; }
    const btVector3& Min(size_t i) const { return plain_[i]->m_aabbMin; }
    const btVector3& Max(size_t i) const { return plain_[i]->m_aabbMax; }
    const QueryBroadphase& query() const { return query_; }

    // Empty when both walks offer the same objects, each once; else what differs.
    std::string Compare(const btVector3& from, const btVector3& to, const btVector3& sweep = btVector3(0, 0, 0)) {
        Recorder a(from, to), b(from, to);
        bullet_.rayTest(from, to, a, -sweep, sweep);
        query_.rayTest(from, to, b, -sweep, sweep);
        std::sort(a.seen.begin(), a.seen.end());
        std::sort(b.seen.begin(), b.seen.end());
        if (a.seen == b.seen) return {};
        std::string out = "Bullet:";
        for (auto id : a.seen) out += " " + std::to_string(id);
        out += "; ours:";
        for (auto id : b.seen) out += " " + std::to_string(id);
        return out;
    }

private:
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase bullet_;
    QueryBroadphase query_;
    std::vector<btBroadphaseProxy*> plain_, ours_;
};

btVector3 Vec(std::mt19937& rng, float lo, float hi) {
    std::uniform_real_distribution<float> d(lo, hi);
    const float x = d(rng), y = d(rng), z = d(rng);
    return btVector3(x, y, z);
}

// Short sensor and wheel rays, vertical ones, long ones across the world and swept boxes.
void ExpectSameWalks(Twins& twins, std::mt19937& rng, int rays) {
    std::uniform_real_distribution<float> length(0.3f, 8.0f);
    for (int r = 0; r < rays; ++r) {
        const btVector3 from = Vec(rng, -210.0f, 210.0f) * btVector3(1.0f, 0.05f, 1.0f);
        btVector3 dir = Vec(rng, -1.0f, 1.0f);
        if (r % 5 == 0) dir = btVector3(0.0f, -1.0f, 0.0f);
        if (dir.length2() < 1e-4f) dir = btVector3(1.0f, 0.0f, 0.0f);
        const float len = r % 17 == 0 ? 600.0f : length(rng);
        const btVector3 to = from + dir.normalized() * len;
        const btVector3 sweep = r % 7 == 0 ? btVector3(1.0f, 1.0f, 1.0f) : btVector3(0.0f, 0.0f, 0.0f);
        const std::string diff = twins.Compare(from, to, sweep);
        ASSERT_TRUE(diff.empty()) << "ray " << r << ": " << diff;
    }
}

TEST(QueryBroadphase, OffersTheObjectsBulletsOwnWalkOffersAsObjectsMoveGrowAndGo) {
    std::mt19937 rng(7);
    Twins twins;
    // A terrain, a road and the four edge walls, then props, gates and cars.
    twins.Add(btVector3(-224, -20, -192), btVector3(224, 30, 192));
    twins.Add(btVector3(-180, -2, -150), btVector3(170, 12, 160));
    twins.Add(btVector3(224, -20, -196), btVector3(228, 40, 196));
    twins.Add(btVector3(-228, -20, -196), btVector3(-224, 40, 196));
    twins.Add(btVector3(-224, -20, 192), btVector3(224, 40, 196));
    twins.Add(btVector3(-224, -20, -196), btVector3(224, 40, -192));
    std::vector<size_t> cars;
    for (int i = 0; i < 400; ++i) {
        const btVector3 at = Vec(rng, -200.0f, 200.0f) * btVector3(1.0f, 0.03f, 1.0f);
        const btVector3 half = Vec(rng, 0.2f, 3.0f);
        const size_t id = twins.Add(at - half, at + half);
        if (i % 40 == 0) cars.push_back(id);
    }
    EXPECT_EQ(twins.query().largeCount(), 6u);
    ExpectSameWalks(twins, rng, 300);

    // Settled objects in Bullet's fixed tree get leaves of their exact bounds.
    for (int step = 0; step < 4; ++step) twins.Settle();
    ExpectSameWalks(twins, rng, 300);

    // Cars drive a little each step, and now and then one is put somewhere else.
    for (int step = 0; step < 30; ++step) {
        for (size_t k = 0; k < cars.size(); ++k) {
            const size_t c = cars[k];
            btVector3 shift(0.6f, 0.0f, 0.3f * float(k % 3));
            if ((step + int(k)) % 11 == 0) shift = Vec(rng, -50.0f, 50.0f) * btVector3(1.0f, 0.0f, 1.0f);
            twins.Move(c, twins.Min(c) + shift, twins.Max(c) + shift);
        }
        twins.Settle();
        ExpectSameWalks(twins, rng, 40);
    }

    // A prop scaled up to the size of the world and back, and props that go.
    const size_t prop = cars.front() + 1;
    const btVector3 lo = twins.Min(prop), hi = twins.Max(prop);
    twins.Move(prop, lo - btVector3(80, 0, 80), hi + btVector3(80, 0, 80));
    EXPECT_EQ(twins.query().largeCount(), 7u);
    ExpectSameWalks(twins, rng, 200);
    twins.Move(prop, lo, hi);
    EXPECT_EQ(twins.query().largeCount(), 6u);
    for (size_t i = 10; i < 200; i += 3) twins.Remove(i);
    twins.Remove(1);  // the road
    EXPECT_EQ(twins.query().largeCount(), 5u);
    twins.Settle();
    ExpectSameWalks(twins, rng, 300);
}

TEST(QueryBroadphase, AnEmptyWorldOffersNothing) {
    Twins twins;
    EXPECT_TRUE(twins.Compare(btVector3(0, 10, 0), btVector3(0, -10, 0)).empty());
    const size_t only = twins.Add(btVector3(-1, -1, -1), btVector3(1, 1, 1));
    twins.Remove(only);
    EXPECT_EQ(twins.query().smallCount() + twins.query().largeCount(), 0u);
    EXPECT_TRUE(twins.Compare(btVector3(0, 10, 0), btVector3(0, -10, 0)).empty());
}

}  // namespace
