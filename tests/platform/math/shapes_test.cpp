/*
 * Checks the rectangle, box, plane and ray types against values worked out by hand, with no shared
 * fixture: a test builds its own shapes and queries them. The main subject is what happens on a
 * boundary, where rectangles are half-open and boxes are closed. The editing tests are sequences,
 * so an expected value depends on the calls before it. Exact comparison is kept for results that
 * should carry no rounding; the others go through a tolerance.
 */
#include <gtest/gtest.h>

#include "platform/math/math.h"
#include "tests/platform/math/math_matchers.h"

namespace engine {
namespace {

using mathtest::Near;

// The minimum edges belong to the rectangle and the maximum edges do not, so of two rectangles
// sharing an edge only one claims a point on it.
TEST(MathRect, ContainsIsHalfOpen) {
    const Rect r(10, 20, 30, 40);  // x 10..40, y 20..60
    struct Case {
        Vector2 p;
        bool inside;
    };
    const Case cases[] = {
        {{10, 20}, true},  {{25, 40}, true},   {{39.99f, 59.99f}, true}, {{40, 30}, false},
        {{20, 60}, false}, {{9.99f, 30}, false}, {{40, 60}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(r.Contains(c.p), c.inside) << c.p;
    // A Vector3 is tested on its x and y.
    EXPECT_TRUE(r.Contains(Vector3(11, 21, -100)));

    // The raw x range runs from 40 to 10, which no point can satisfy, so the plain call rejects
    // even the middle. Passing true makes the call accept negative sizes.
    const Rect inverted(40, 60, -30, -40);  // the same area, drawn from the other corner
    EXPECT_FALSE(inverted.Contains(Vector2(25, 40)));
    EXPECT_TRUE(inverted.Contains(Vector2(25, 40), true));
}

TEST(MathRect, OverlapsNeedsSharedArea) {
    const Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.Overlaps(Rect(9, 9, 5, 5)));
    EXPECT_FALSE(r.Overlaps(Rect(10, 0, 5, 5)));  // touching edges
    EXPECT_FALSE(r.Overlaps(Rect(0, -5, 10, 5)));
    EXPECT_TRUE(r.Overlaps(Rect(2, 2, 1, 1)));  // nested
    // Drawn leftwards from x 12 to 8: its raw xMin (12) lies past r, its true area does not.
    EXPECT_FALSE(r.Overlaps(Rect(12, 5, -4, 2)));
    // With the flag the rectangle counts as x 8..12, y 5..7, which shares x 8..10 with r.
    EXPECT_TRUE(r.Overlaps(Rect(12, 5, -4, 2), true));
}

TEST(MathRect, EdgesMoveIndependently) {
    Rect r = Rect::MinMaxRect(1, 2, 5, 10);
    EXPECT_EQ(r, Rect(1, 2, 4, 8));
    EXPECT_TRUE(r.center().Equals(Vector2(3, 6)));
    // Moving one edge holds the opposite one and changes the size: xMax stays 5, so the width
    // becomes 5 - 0 = 5.
    r.SetXMin(0);
    EXPECT_EQ(r.xMax(), 5);
    EXPECT_EQ(r.width, 5);
    r.SetYMax(4);
    EXPECT_EQ(r.yMin(), 2);
    EXPECT_EQ(r.height, 2);
    // Setting the centre keeps the size, so the corner lands at minus half of 5 x 2.
    r.SetCenter(Vector2(0, 0));
    EXPECT_EQ(r, Rect(-2.5f, -1, 5, 2));
    // The result is clamped to 0..1: y gives (10 + 1) / 2 = 5.5, which is cut to 1.
    EXPECT_TRUE(Rect::PointToNormalized(r, Vector2(0, 10)).Equals(Vector2(0.5f, 1)));
    EXPECT_TRUE(Rect::NormalizedToPoint(r, Vector2(1, 0)).Equals(Vector2(2.5f, -1)));
}

// Bounds takes a centre and a full size, and both its minimum and maximum faces count as inside,
// unlike the maximum edges of Rect.
TEST(MathBounds, ContainsAndIntersectsIncludeTheSurface) {
    const Bounds b(Vector3(0, 1, 0), Vector3(2, 2, 2));  // -1..1, 0..2, -1..1
    EXPECT_TRUE(b.Contains(Vector3(1, 2, -1)));           // a corner
    EXPECT_TRUE(b.Contains(Vector3(0, 0, 0)));            // on the floor face
    EXPECT_FALSE(b.Contains(Vector3(0, -0.001f, 0)));
    EXPECT_FALSE(b.Contains(Vector3(1.001f, 1, 0)));
    EXPECT_TRUE(b.Intersects(Bounds(Vector3(2, 1, 0), Vector3(2, 2, 2))));  // touching faces
    EXPECT_FALSE(b.Intersects(Bounds(Vector3(2.01f, 1, 0), Vector3(2, 2, 2))));
    EXPECT_TRUE(b.Intersects(Bounds(Vector3(0, 1, 0), Vector3(0.1f, 0.1f, 0.1f))));
}

TEST(MathBounds, GrowsToFitPointsAndBoxes) {
    // A box of zero size still holds its centre, so the origin stays enclosed as the box grows.
    Bounds b(Vector3::zero(), Vector3::zero());
    b.Encapsulate(Vector3(1, 2, 3));
    b.Encapsulate(Vector3(-1, 0, 0));
    EXPECT_EQ(b.min(), Vector3(-1, 0, 0));
    EXPECT_EQ(b.max(), Vector3(1, 2, 3));
    // This box spans x 4..6 and -1..1 on y and z, so it moves the minimum on y and z but the
    // maximum on x alone.
    b.Encapsulate(Bounds(Vector3(5, 0, 0), Vector3(2, 2, 2)));
    EXPECT_EQ(b.min(), Vector3(-1, -1, -1));
    EXPECT_EQ(b.max(), Vector3(6, 2, 3));
    b.Encapsulate(Vector3(0, 1, 1));  // already inside: unchanged
    EXPECT_EQ(b.max(), Vector3(6, 2, 3));
    // Expand adds to the full size, half on each side: (7, 3, 4) becomes (9, 5, 6) and the maximum
    // moves out by 1.
    b.Expand(2);
    EXPECT_EQ(b.size(), Vector3(9, 5, 6));
    b.SetMin(Vector3(0, 0, 0));
    EXPECT_EQ(b.max(), Vector3(7, 3, 4));
}

TEST(MathBounds, ClosestPointAndDistance) {
    const Bounds b(Vector3::zero(), Vector3(2, 2, 2));
    EXPECT_TRUE(b.ClosestPoint(Vector3(0.5f, -0.2f, 0.9f)).Equals(Vector3(0.5f, -0.2f, 0.9f)));
    EXPECT_EQ(b.ClosestPoint(Vector3(3, 0.5f, -4)), Vector3(1, 0.5f, -1));
    // The nearest point is (1, 0.5, -1), leaving gaps of 2, 0 and 3.
    EXPECT_FLOAT_EQ(b.SqrDistance(Vector3(3, 0.5f, -4)), 4 + 9);
    EXPECT_EQ(b.SqrDistance(Vector3(1, 1, 1)), 0);
}

TEST(MathBounds, RayHitsReportTheEntryDistance) {
    const Bounds b(Vector3(0, 0, 10), Vector3(2, 2, 2));  // z 9..11
    struct Case {
        Ray ray;
        bool hit;
        float distance;
    };
    // In the normalised case the ray starts at x -10 and meets the face at x -1, 9 units away;
    // measured in lengths of the given direction it would be 1.8.
    const Case cases[] = {
        {Ray(Vector3::zero(), Vector3::forward()), true, 9},
        {Ray(Vector3(0, 0, 10), Vector3::back()), true, 0},       // starts inside
        {Ray(Vector3::zero(), Vector3::back()), false, 0},        // box behind
        {Ray(Vector3(0, 2, 0), Vector3::forward()), false, 0},    // parallel, above the slab
        {Ray(Vector3(0, 1, 0), Vector3::forward()), true, 9},     // parallel, grazing the top face
        {Ray(Vector3(-10, 0, 10), Vector3(5, 0, 0)), true, 9},   // direction is normalised
        {Ray(Vector3(0, 0, 0), Vector3(1, 0, 1)), false, 0},     // passes beside it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ray);
        float distance = -1;
        EXPECT_EQ(b.IntersectRay(c.ray, distance), c.hit);
        if (c.hit) {
            EXPECT_FLOAT_EQ(distance, c.distance);
        }
    }
}

TEST(MathPlane, SidesAndRaycasts) {
    const Plane ground(Vector3::up(), Vector3(0, 2, 0));
    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint(Vector3(5, 5, 5)), 3);
    EXPECT_TRUE(ground.GetSide(Vector3(0, 3, 0)));
    EXPECT_FALSE(ground.SameSide(Vector3(0, 3, 0), Vector3(0, 1, 0)));
    EXPECT_EQ(ground.ClosestPointOnPlane(Vector3(1, -4, 1)), Vector3(1, 2, 1));

    float enter = 0;
    EXPECT_TRUE(ground.Raycast(Ray(Vector3(0, 10, 0), Vector3::down()), enter));
    EXPECT_FLOAT_EQ(enter, 8);
    // A plane behind the ray is a miss, yet the out value still receives the signed distance, (2 -
    // 10) / 1 = -8. A parallel ray is also a miss and writes 0, so the return value must be read
    // first.
    EXPECT_FALSE(ground.Raycast(Ray(Vector3(0, 10, 0), Vector3::up()), enter));
    EXPECT_FLOAT_EQ(enter, -8);
    EXPECT_FALSE(ground.Raycast(Ray(Vector3(0, 10, 0), Vector3::forward()), enter));
    EXPECT_EQ(enter, 0);

    // Three points: the normal follows Cross(b - a, c - a), i.e. up for forward then right.
    const Plane tri(Vector3::zero(), Vector3::forward(), Vector3::right());
    EXPECT_EQ(tri.normal, Vector3::up());
    EXPECT_EQ(tri.flipped().normal, Vector3::down());
}

TEST(MathRay, KeepsAUnitDirection) {
    // The direction is scaled to length 1, so GetPoint(2) moves 2 units to z 3 rather than 20
    // units to z 21.
    Ray r(Vector3(1, 1, 1), Vector3(0, 0, 10));
    EXPECT_TRUE(Near(r.GetPoint(2), Vector3(1, 1, 3)));
    r.SetDirection(Vector3(0, -3, 0));
    EXPECT_EQ(r.direction(), Vector3::down());
}

}  // namespace
}  // namespace engine
