// A shape given remembered features must end up with exactly the features Bullet works out for
// it afresh: the contact code reads every face plane and edge of them.
#include "platform/physics/hull_features.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::physics_detail::InitializeFeatures;

// Gives one Bullet shape its features through InitializeFeatures and an equal shape through
// Bullet's own initializePolyhedralFeatures, then compares the two polyhedra. Difference walks
// vertices, faces, edges and the summary values, and returns text, so a failed comparison with ""
// names the first mismatch. Floats are compared by bit pattern: 0.0 and -0.0 count as different
// here, though == would call them equal. Shapes are built anew for every comparison, so features
// cannot linger on an object from an earlier round.
bool Same(const btVector3& a, const btVector3& b) {
    for (int i = 0; i < 3; ++i) {
        if (std::bit_cast<uint32_t>(a[i]) != std::bit_cast<uint32_t>(b[i])) return false;
    }
    return true;
}

// Empty when the two hold the same features bit for bit; else the first difference.
std::string Difference(const btConvexPolyhedron& a, const btConvexPolyhedron& b) {
    // The sizes are compared before the elements, since the loop below indexes both arrays with
    // the bound of the first.
    if (a.m_vertices.size() != b.m_vertices.size()) return "vertex count";
    for (int i = 0; i < a.m_vertices.size(); ++i) {
        if (!Same(a.m_vertices[i], b.m_vertices[i])) return "vertex " + std::to_string(i);
    }
    if (a.m_faces.size() != b.m_faces.size()) return "face count";
    for (int f = 0; f < a.m_faces.size(); ++f) {
        const btFace &fa = a.m_faces[f], &fb = b.m_faces[f];
        if (fa.m_indices.size() != fb.m_indices.size()) return "face " + std::to_string(f) + " corners";
        for (int k = 0; k < fa.m_indices.size(); ++k) {
            if (fa.m_indices[k] != fb.m_indices[k]) return "face " + std::to_string(f) + " corner";
        }
        // Four values: the face normal in the first three and the plane's offset in the last.
        for (int k = 0; k < 4; ++k) {
            if (std::bit_cast<uint32_t>(fa.m_plane[k]) != std::bit_cast<uint32_t>(fb.m_plane[k]))
                return "face " + std::to_string(f) + " plane";
        }
    }
    if (a.m_uniqueEdges.size() != b.m_uniqueEdges.size()) return "edge count";
    for (int i = 0; i < a.m_uniqueEdges.size(); ++i) {
        if (!Same(a.m_uniqueEdges[i], b.m_uniqueEdges[i])) return "edge " + std::to_string(i);
    }
    if (!Same(a.m_localCenter, b.m_localCenter) || !Same(a.m_extents, b.m_extents) || !Same(a.mC, b.mC) ||
        !Same(a.mE, b.mE) || std::bit_cast<uint32_t>(a.m_radius) != std::bit_cast<uint32_t>(b.m_radius))
        return "centre, extents or radius";
    return "";
}

// The same seed and point count give the same points, so two calls return equal hulls in separate
// objects.
std::unique_ptr<btConvexHullShape> Hull(uint32_t seed, int points) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> d(-1.5f, 1.5f);
    auto hull = std::make_unique<btConvexHullShape>();
    for (int i = 0; i < points; ++i) {
        // Separate variables fix the order of the draws; as arguments of one call they could be
        // evaluated in any order. The y range shrinks to -0.6..0.6, which makes the hull flat.
        const float x = d(rng), y = d(rng) * 0.4f, z = d(rng);
        // Passing false puts off the bounds update, which recalcLocalAabb does once after the last
        // point.
        hull->addPoint(btVector3(x, y, z), false);
    }
    hull->optimizeConvexHull();
    hull->recalcLocalAabb();
    return hull;
}

TEST(HullFeatures, ARememberedShapeGetsTheFeaturesBulletWorksOutAfresh) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<btPolyhedralConvexShape>()> make;
    };
    const Case cases[] = {
        {"box", [] { return std::make_unique<btBoxShape>(btVector3(0.5f, 0.25f, 1.5f)); }},
        {"thin box", [] { return std::make_unique<btBoxShape>(btVector3(2.0f, 0.01f, 2.0f)); }},
        {"hull", [] { return Hull(3, 40); }},
        {"small hull", [] { return Hull(8, 6); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto fresh = c.make();
        ASSERT_TRUE(fresh->initializePolyhedralFeatures());
        // The first one works the features out, the later ones are given them.
        for (int round = 0; round < 3; ++round) {
            // A new object each round, so its polyhedron can only come from the InitializeFeatures
            // call below.
            auto shape = c.make();
            InitializeFeatures(*shape);
            ASSERT_NE(shape->getConvexPolyhedron(), nullptr);
            EXPECT_EQ(Difference(*fresh->getConvexPolyhedron(), *shape->getConvexPolyhedron()), "") << "round " << round;
        }
    }
}

TEST(HullFeatures, ShapesThatDifferInOneCornerDoNotShareFeatures) {
    auto a = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
    // The next float above 0.5, about 0.50000006: the smallest difference a lookup by shape could
    // overlook.
    auto b = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, std::nextafter(0.5f, 1.0f)));
    // The order matters: a goes first, so b would receive a's features if the two were taken for
    // the same shape.
    InitializeFeatures(*a);
    InitializeFeatures(*b);
    auto fresh = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, std::nextafter(0.5f, 1.0f)));
    ASSERT_TRUE(fresh->initializePolyhedralFeatures());
    EXPECT_EQ(Difference(*fresh->getConvexPolyhedron(), *b->getConvexPolyhedron()), "");
}

}  // namespace
