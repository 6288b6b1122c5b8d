// The terrain's own ray walk must hand Bullet's triangle test the very triangles the height
// field's ray test hands it, corner for corner and in the same order: the first of two equally
// near hits keeps it, so the order is part of a race's replay.
#include "platform/physics/terrain_ray.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::physics_detail::TerrainShape;

struct Recorder final : btTriangleCallback {
    void processTriangle(btVector3* triangle, int partId, int triangleIndex) override {
        for (int i = 0; i < 3; ++i) {
            for (int a = 0; a < 3; ++a) seen.push_back(std::bit_cast<uint32_t>(triangle[i][a]));
        }
        seen.push_back(uint32_t(partId));
        seen.push_back(uint32_t(triangleIndex));
    }
    std::vector<uint32_t> seen;
};

// A hilly field like a track's: 65 x 65 heights over 448 x 384 m.
struct Field {
    std::vector<float> heights;
    std::unique_ptr<TerrainShape> shape;
    Field() {
        constexpr int res = 65;
        std::mt19937 rng(4);
        std::uniform_real_distribution<float> bump(-0.4f, 0.4f);
        float lo = 0.0f, hi = 0.0f;
        for (int z = 0; z < res; ++z) {
            for (int x = 0; x < res; ++x) {
                const float h = 6.0f * std::sin(float(x) * 0.21f) * std::cos(float(z) * 0.17f) + bump(rng);
                heights.push_back(h);
                lo = std::min(lo, h);
                hi = std::max(hi, h);
            }
        }
        // A few flat cells, where a ray can meet two triangles at their shared edge.
        for (int x = 10; x < 14; ++x) heights[size_t(20 * res + x)] = heights[size_t(21 * res + x)] = 1.0f;
        shape = std::make_unique<TerrainShape>(res, res, heights.data(), lo, hi, 1, false);
        shape->setLocalScaling(btVector3(448.0f / 64.0f, 1.0f, 384.0f / 64.0f));
    }
};

void ExpectSameTriangles(const TerrainShape& shape, const btVector3& from, const btVector3& to, const std::string& what) {
    Recorder theirs, ours;
    shape.performRaycast(&theirs, from, to);
    shape.WalkRay(ours, from, to);
    ASSERT_EQ(ours.seen, theirs.seen) << what;
}

TEST(TerrainRay, HandsBulletsTriangleTestTheHeightFieldsOwnTrianglesInOrder) {
    Field field;
    ASSERT_TRUE(field.shape->OwnRayTest());
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> across(-240.0f, 240.0f), up(-12.0f, 12.0f), len(0.2f, 60.0f), unit(-1.0f, 1.0f);
    for (int r = 0; r < 3000; ++r) {
        const btVector3 from(across(rng), up(rng), across(rng) * 0.85f);
        btVector3 dir(unit(rng), unit(rng) * 0.5f, unit(rng));
        if (r % 4 == 0) dir = btVector3(0.0f, -1.0f, 0.0f);                 // a wheel's
        if (r % 11 == 0) dir = btVector3(1.0f, -0.1f, 0.0f);                // along a cell line
        if (r % 13 == 0) dir = btVector3(0.0f, -0.2f, -1.0f);
        if (dir.length2() < 1e-6f) dir = btVector3(0.3f, -1.0f, 0.2f);
        const btVector3 to = from + dir.normalized() * (r % 17 == 0 ? 600.0f : len(rng));
        ExpectSameTriangles(*field.shape, from, to, "ray " + std::to_string(r));
    }
}

TEST(TerrainRay, RaysStartingOnCellLinesAndCornersWalkAsTheHeightFieldDoes) {
    Field field;
    const float cellX = 448.0f / 64.0f, cellZ = 384.0f / 64.0f;
    // Local coordinates are centred: cell lines sit at whole multiples of a cell from the middle.
    const btVector3 starts[] = {btVector3(0.0f, 3.0f, 0.0f), btVector3(cellX * 3, 2.0f, 0.5f), btVector3(1.1f, 2.0f, -cellZ * 5),
                                btVector3(cellX * 7, 4.0f, cellZ * 2), btVector3(-cellX * 32, 1.0f, -cellZ * 32)};
    const btVector3 dirs[] = {btVector3(1, -0.1f, 0), btVector3(-1, -0.1f, 0), btVector3(0, -0.1f, 1), btVector3(0, -0.1f, -1),
                              btVector3(1, -0.2f, 1), btVector3(-1, 0.1f, -1), btVector3(0, -1, 0), btVector3(-0.3f, -1, 0.4f)};
    int i = 0;
    for (const btVector3& from : starts) {
        for (const btVector3& dir : dirs) {
            for (float length : {0.5f, 7.0f, 25.0f}) {
                ExpectSameTriangles(*field.shape, from, from + dir.normalized() * length, "case " + std::to_string(i++));
            }
        }
    }
}

TEST(TerrainRay, OtherSettingsGoBulletsWay) {
    Field field;
    field.shape->setUseDiamondSubdivision(true);
    EXPECT_FALSE(field.shape->OwnRayTest());
}

}  // namespace
