// The racing line's ribbon and the mini-map's placement of racers.
#include <gtest/gtest.h>

#include "race/kit/racing_line.h"

namespace {

using namespace Velomark;
using engine::Vector3;

// The ribbon tests feed sections to a RacingLineBuilder and inspect the mesh it builds; the map
// test checks plain arithmetic. The 1023 samples here make 1022 quads, one between each pair of
// neighbours.
TEST(KitRacingLine, TwoNodesTenMetresApartOnFlatGround) {
    RacingLineSettings s;
    const int samples = RacingLineSamples(s);
    ASSERT_EQ(samples, 1023);
    RacingLineBuilder b(s);
    for (int i = 0; i < samples; ++i) {
        b.AddSection(Vector3(0, 0, 10.0f * static_cast<float>(i) / static_cast<float>(samples - 1)), Vector3::up(), 1);
    }
    const RibbonMesh m = b.BuildMesh();
    EXPECT_EQ(m.Quads(), 1022);
    ASSERT_EQ(m.vertices.size(), 1022u * 4u);
    // Four vertices belong to each quad, and its first two are the left and right ends of one
    // cross-section, hence 1.6 m apart and 2 cm above the ground.
    for (std::size_t i = 0; i < m.vertices.size(); i += 4) {
        EXPECT_NEAR((m.vertices[i] - m.vertices[i + 1]).magnitude(), 1.6f, 1e-4f);
        EXPECT_NEAR(m.vertices[i].y, 0.02f, 1e-6f);
    }
    // Left edge on the left of the direction of travel (x < 0 when driving along +z).
    EXPECT_LT(m.vertices[0].x, 0);
    EXPECT_NEAR(m.vertices.back().z, 10.0f, 1e-4f);
    // The two triangles of a quad share the edge between vertices 1 and 2.
    EXPECT_EQ(std::vector<int>(m.triangles.begin(), m.triangles.begin() + 6), (std::vector<int>{0, 2, 1, 2, 3, 1}));
    EXPECT_FLOAT_EQ(m.colors[0].a, 1);
}

TEST(KitRacingLine, SmallResolutionOnlyRaisesIt) {
    RacingLineSettings s;
    s.MeshResolution = 8;
    // The first call returns no samples but raises the setting in place to 16; the second call
    // then works with it and gives 15.
    EXPECT_EQ(RacingLineSamples(s), 0);
    EXPECT_EQ(s.MeshResolution, 16);
    EXPECT_EQ(RacingLineSamples(s), 15);
}

TEST(KitRacingLine, TheRingKeepsOnlyTheLastSections) {
    RacingLineSettings s;
    s.MeshResolution = 16;
    RacingLineBuilder b(s);
    for (int i = 0; i < 40; ++i) b.AddSection(Vector3(0, 0, static_cast<float>(i)), Vector3::up(), 2.0f);
    b.AddSection(Vector3(0, 0, 41), Vector3::up(), -1);  // a negative intensity adds nothing
    // Count runs on past the ring's size, while the mesh has 14 quads, made from the last 15
    // sections.
    EXPECT_EQ(b.Count(), 40);
    const RibbonMesh m = b.BuildMesh();
    EXPECT_EQ(m.Quads(), 14);
    EXPECT_FLOAT_EQ(m.colors[0].a, 1) << "intensity is capped at 1";
}

TEST(KitMiniMap, WorldToMap) {
    MiniMapMapping map;
    map.MapSize = 512;
    map.MapOffset1 = {0, 0};
    // The scale is 256 / 512 = 0.5 about the map's centre at 256. World (100, 200) gives x = 256 +
    // 50 = 306 and y = 256 - 100 = 156, since map y runs against world z.
    map.MapOffset2 = {256, 0};  // half the map's side: 0.5 px per world unit
    struct Case {
        Vector3 world;
        float x, y;
    };
    for (const Case& c : {Case{{0, 0, 0}, 256, 256}, Case{{100, 5, 200}, 306, 156}, Case{{-40, 0, 512}, 236, 0}}) {
        const engine::Vector2 p = map.ToMap(c.world);
        EXPECT_FLOAT_EQ(p.x, c.x);
        EXPECT_FLOAT_EQ(p.y, c.y);
    }
}

}  // namespace
