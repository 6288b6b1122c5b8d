/*
 * Builds scenery props from flat-shaded triangles and gathers them into one mesh per square of
 * ground. BuildPropPatches sorts props into patches and gives each a seed; AppendPropModel sets up
 * a FlatBuilder with the prop's placement and a generator from that seed, then hands both to the
 * function for its kind. Those functions work in metres around the prop's foot, and
 * FlatBuilder.Tri moves the corners into place and appends them. The generator is shared along the
 * way, so adding or removing a draw changes what follows it in that prop.
 */
#include "content/tracks/detail/prop_models.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "content/tracks/detail/noise.h"

namespace content::tracks::detail {

using engine::Color;
using engine::Matrix4x4;
using engine::Mesh;
using engine::Vector3;

namespace {

constexpr float kTau = 6.28318530718f;

// Brightens or darkens by k, clamped so that a factor above 1 cannot push a channel out of range;
// alpha is always set to 1.
Color Tint(const Color& c, float k) {
    return Color(std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f), std::clamp(c.b * k, 0.0f, 1.0f), 1.0f);
}

// Faces with their own corners, so every face is lit flat: the low-poly look, and nothing to
// smooth. Each face is given a direction it should face; its corners are ordered to match.
class FlatBuilder {
public:
    // The mesh is held by reference and must outlive the builder. Triangles are only ever
    // appended, so many props can share one mesh.
    FlatBuilder(Mesh& mesh, const Matrix4x4& place) : m_(mesh), place_(place) {}

    void Tri(Vector3 a, Vector3 b, Vector3 c, const Color& color, const Vector3& facing) {
        a = place_.MultiplyPoint3x4(a);
        b = place_.MultiplyPoint3x4(b);
        c = place_.MultiplyPoint3x4(c);
        Vector3 n = Vector3::Cross(b - a, c - a);
        // Drops triangles with practically no area, whose normal could not be worked out reliably.
        if (n.sqrMagnitude() < 1e-12f) return;
        // Clockwise seen from the front, which faces Cross(b - a, c - a).
        if (Vector3::Dot(n, place_.MultiplyVector(facing)) < 0.0f) {
            // Swapping two corners reverses the winding, and the normal is negated to stay in
            // step. Corners (0,0,0), (1,0,0), (0,0,1) give a normal pointing down, so a face meant
            // to point up is swapped.
            std::swap(b, c);
            n = -n;
        }
        n = n.normalized();
        // Read before the corners are pushed, so the indices count from this triangle's own first
        // vertex, whatever the mesh already holds.
        const int base = int(m_.vertices.size());
        for (const Vector3& p : {a, b, c}) {
            m_.vertices.push_back(p);
            m_.normals.push_back(n);
            m_.colors.push_back(color);
        }
        m_.triangles.insert(m_.triangles.end(), {base, base + 1, base + 2});
    }

    void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Color& color,
              const Vector3& facing) {
        // Split along a to c, so the corners must come in order around the edge; either direction
        // will do, since Tri sorts out the winding.
        Tri(a, b, c, color, facing);
        Tri(a, c, d, color, facing);
    }

    // A tapered prism from `base` along `axis` (unit length), `sides` faces round; a top radius
    // of 0 ends in a point.
    void Frustum(const Vector3& base, const Vector3& axis, float length, float r0, float r1, int sides, const Color& color,
                 bool bottomCap, bool topCap, float phase = 0.0f, const Vector3& topShift = Vector3::zero()) {
        // The cross product with up vanishes for a vertical axis, so a steep axis uses right as
        // its reference instead.
        const Vector3 ref = std::abs(axis.y) < 0.9f ? Vector3::up() : Vector3::right();
        const Vector3 u = Vector3::Cross(axis, ref).normalized();
        const Vector3 v = Vector3::Cross(axis, u).normalized();
        // The shift moves only the top ring, which leans the piece without tilting its ends; Palm
        // uses this to curve its trunk.
        const Vector3 top = base + axis * length + topShift;
        auto ring = [&](const Vector3& centre, float r, int k) {
            const float a = phase + kTau * float(k) / float(sides);
            return centre + (u * std::cos(a) + v * std::sin(a)) * r;
        };
        for (int k = 0; k < sides; ++k) {
            const Vector3 b0 = ring(base, r0, k), b1 = ring(base, r0, k + 1);
            // The angle halfway between the two corners points straight out of the face.
            const float mid = phase + kTau * (float(k) + 0.5f) / float(sides);
            const Vector3 out = u * std::cos(mid) + v * std::sin(mid);
            if (r1 <= 0.0f) {
                Tri(b0, b1, top, color, out + axis * 0.2f);
            } else {
                Quad(b0, b1, ring(top, r1, k + 1), ring(top, r1, k), color, out);
            }
            // The cap is a fan from ring corner 0. The first and last k are left out because their
            // triangles would use that corner twice; five sides need just three triangles.
            if (bottomCap && k > 0 && k + 1 < sides) Tri(ring(base, r0, 0), b0, b1, color, -axis);
            if (topCap && r1 > 0.0f && k > 0 && k + 1 < sides) {
                Tri(ring(top, r1, 0), ring(top, r1, k), ring(top, r1, k + 1), color, axis);
            }
        }
    }

    // A box standing on `foot` (its bottom face is left out: it sits on the ground).
    void Box(const Vector3& foot, const Vector3& size, const Color& color, bool bottom = false) {
        // Width and depth are halved but height is not: sx and sz run from -1 to 1 around the
        // foot, while sy runs from 0 to 1 above it.
        const Vector3 h(size.x * 0.5f, size.y, size.z * 0.5f);
        auto p = [&](float sx, float sy, float sz) { return foot + Vector3(sx * h.x, sy * h.y, sz * h.z); };
        Quad(p(-1, 1, -1), p(1, 1, -1), p(1, 1, 1), p(-1, 1, 1), color, Vector3::up());
        Quad(p(-1, 0, -1), p(1, 0, -1), p(1, 1, -1), p(-1, 1, -1), color, Vector3::back());
        Quad(p(-1, 0, 1), p(1, 0, 1), p(1, 1, 1), p(-1, 1, 1), color, Vector3::forward());
        Quad(p(-1, 0, -1), p(-1, 0, 1), p(-1, 1, 1), p(-1, 1, -1), color, Vector3::left());
        Quad(p(1, 0, -1), p(1, 0, 1), p(1, 1, 1), p(1, 1, -1), color, Vector3::right());
        if (bottom) Quad(p(-1, 0, -1), p(1, 0, -1), p(1, 0, 1), p(-1, 0, 1), color, Vector3::down());
    }

    // A lumpy ball: an icosahedron with each corner pushed in or out by a seeded amount.
    void Lump(const Vector3& centre, const Vector3& radii, std::uint64_t seed, float roughness, const Color& color) {
        // The golden ratio; with it, the twelve corners below form a regular icosahedron.
        const float g = (1.0f + std::sqrt(5.0f)) * 0.5f;
        std::array<Vector3, 12> v = {{{-1, g, 0}, {1, g, 0}, {-1, -g, 0}, {1, -g, 0}, {0, -1, g}, {0, 1, g},
                                      {0, -1, -g}, {0, 1, -g}, {g, 0, -1}, {g, 0, 1}, {-g, 0, -1}, {-g, 0, 1}}};
        static constexpr int kFaces[60] = {0, 11, 5, 0, 5, 1,  0, 1, 7,  0, 7,  10, 0, 10, 11, 1, 5, 9, 5, 11,
                                           4, 11, 10, 2, 10, 7, 6, 7, 1, 8, 3, 9, 4, 3, 4,  2,  3, 2, 6, 3,
                                           6, 8, 3,  8, 9,  4, 9, 5, 2, 4, 11, 6, 2, 10, 8,  6,  7, 9, 8, 1};
        Rng rng(seed, 7);
        for (Vector3& p : v) {
            // With a roughness of 0.22 a corner lands between 0.78 and 1.22 times its normal
            // distance. Corners are moved once, before any face is built, so neighbouring faces
            // still meet without gaps.
            const float k = 1.0f + roughness * (rng.Unit() * 2.0f - 1.0f);
            p = centre + Vector3::Scale(p.normalized() * k, radii);
        }
        for (int f = 0; f < 60; f += 3) {
            const Vector3& a = v[size_t(kFaces[f])];
            const Vector3& b = v[size_t(kFaces[f + 1])];
            const Vector3& c = v[size_t(kFaces[f + 2])];
            // A slightly different shade per face reads as facets even under flat light.
            const float shade = 0.92f + 0.16f * rng.Unit();
            // The direction from the centre to the middle of the face points outwards, so the
            // corner order in kFaces does not matter.
            Tri(a, b, c, Tint(color, shade), (a + b + c) * (1.0f / 3.0f) - centre);
        }
    }

private:
    Mesh& m_;
    Matrix4x4 place_;
};

const Color kBark(0.40f, 0.27f, 0.16f);
const Color kPalmBark(0.55f, 0.44f, 0.30f);
const Color kLeaves[] = {Color(0.15f, 0.40f, 0.15f), Color(0.22f, 0.47f, 0.17f), Color(0.12f, 0.35f, 0.20f)};
const Color kFrond(0.24f, 0.52f, 0.18f);
const Color kCactus(0.27f, 0.50f, 0.24f);
const Color kIslandRock(0.52f, 0.51f, 0.48f);
const Color kDesertRock(0.63f, 0.43f, 0.31f);
const Color kFenceWood(0.56f, 0.38f, 0.22f);
const Color kFenceRail(0.85f, 0.82f, 0.76f);

// A tree of 7 m (its collider's height): a pine of stacked cones or a leafy crown of lumps.
void Tree(FlatBuilder& b, Rng& rng) {
    // The 3 must match the number of entries in kLeaves.
    const Color leaves = Tint(kLeaves[size_t(rng.Next() % 3)], 0.9f + 0.2f * rng.Unit());
    const float phase = rng.Unit() * kTau;
    // About six trees in ten are pines.
    if (rng.Unit() < 0.6f) {
        b.Frustum(Vector3::zero(), Vector3::up(), 2.0f, 0.28f, 0.2f, 5, kBark, false, false, phase);
        // Each cone starts below the tip of the one under it, which hides the joint: the tips are
        // at 4.2, 5.6 and 7.0 m, the upper bases at 3.1 and 4.6 m.
        const float radius[3] = {2.1f, 1.65f, 1.15f}, base[3] = {1.5f, 3.1f, 4.6f}, height[3] = {2.7f, 2.5f, 2.4f};
        for (int i = 0; i < 3; ++i) {
            b.Frustum(Vector3(0.0f, base[i], 0.0f), Vector3::up(), height[i], radius[i], 0.0f, 7, Tint(leaves, 1.0f + 0.06f * float(i)),
                      true, false, phase + float(i) * 0.4f);
        }
    } else {
        b.Frustum(Vector3::zero(), Vector3::up(), 3.4f, 0.3f, 0.2f, 5, kBark, false, false, phase);
        b.Lump(Vector3(0.0f, 4.6f, 0.0f), Vector3(2.0f, 1.9f, 2.0f), rng.Next(), 0.22f, leaves);
        b.Lump(Vector3(0.5f, 6.0f, -0.3f), Vector3(1.3f, 1.1f, 1.3f), rng.Next(), 0.25f, Tint(leaves, 1.1f));
    }
}

// A palm of 8 m: a trunk curving away in three pieces and a crown of drooping fronds.
void Palm(FlatBuilder& b, Rng& rng) {
    const float heading = rng.Unit() * kTau;
    const Vector3 lean(std::cos(heading), 0.0f, std::sin(heading));
    const float bend = 0.8f + 1.0f * rng.Unit();
    Vector3 at = Vector3::zero();
    const float piece = 7.4f / 3.0f;
    for (int i = 0; i < 3; ++i) {
        const float t0 = float(i) / 3.0f, t1 = float(i + 1) / 3.0f;
        // The offset grows with the square of the height, so the pieces move by 1/9, 3/9 and 5/9
        // of bend and the trunk leans more towards the top.
        const Vector3 shift = lean * (bend * (t1 * t1 - t0 * t0));
        // Each piece's top radius equals the next one's bottom radius, 0.25 and then 0.2, so the
        // joints close and just the last piece needs a cap.
        b.Frustum(at, Vector3::up(), piece, 0.3f - 0.05f * float(i), 0.25f - 0.05f * float(i), 5,
                  Tint(kPalmBark, 1.0f - 0.06f * float(i)), false, i == 2, 0.0f, shift);
        // Follows the shifted top, so the next piece, and finally the fronds, start exactly where
        // this piece ends.
        at = at + Vector3(0.0f, piece, 0.0f) + shift;
    }
    const int fronds = 6;
    const Color green = Tint(kFrond, 0.9f + 0.2f * rng.Unit());
    for (int k = 0; k < fronds; ++k) {
        // The random part is at most 0.3 of the 60 degree spacing, about 18 degrees, so fronds
        // keep their order and none lands on another.
        const float a = heading + kTau * (float(k) + 0.3f * rng.Unit()) / float(fronds);
        const Vector3 d(std::cos(a), 0.0f, std::sin(a));
        const Vector3 side(-d.z, 0.0f, d.x);
        const float reach = 2.6f + 0.6f * rng.Unit();
        const Vector3 tip = at + d * reach + Vector3(0.0f, -1.3f, 0.0f);
        // The middle sits slightly above the crown and the tip 1.3 m below it, while the side
        // corners hang lower than the middle; together this makes the frond droop and fold.
        const Vector3 mid = at + d * (reach * 0.5f) + Vector3(0.0f, 0.1f, 0.0f);
        const Vector3 left = mid + side * 0.55f + Vector3(0.0f, -0.25f, 0.0f);
        const Vector3 right = mid - side * 0.55f + Vector3(0.0f, -0.25f, 0.0f);
        // Both faces, so a frond seen from below is not missing.
        b.Tri(at, tip, left, green, Vector3::up());
        b.Tri(at, right, tip, Tint(green, 1.08f), Vector3::up());
        // The undersides are darker, as if in the crown's own shade.
        b.Tri(at, tip, left, Tint(green, 0.75f), Vector3::down());
        b.Tri(at, right, tip, Tint(green, 0.75f), Vector3::down());
    }
}

// A cactus of 3 m with one or two arms.
void Cactus(FlatBuilder& b, Rng& rng) {
    const Color green = Tint(kCactus, 0.9f + 0.2f * rng.Unit());
    b.Frustum(Vector3::zero(), Vector3::up(), 2.6f, 0.33f, 0.3f, 6, green, false, false);
    b.Frustum(Vector3(0.0f, 2.6f, 0.0f), Vector3::up(), 0.35f, 0.3f, 0.0f, 6, green, false, false);
    const int arms = rng.Unit() < 0.4f ? 1 : 2;
    const float heading = rng.Unit() * kTau;
    for (int i = 0; i < arms; ++i) {
        // A second arm is half a turn from the first, so the two never overlap.
        const float a = heading + float(i) * kTau * 0.5f;
        const Vector3 d(std::cos(a), 0.0f, std::sin(a));
        const float y = 0.9f + 0.5f * rng.Unit();
        // Starts 0.2 m from the axis, inside the roughly 0.3 m thick trunk, so no gap shows. The
        // phase of an eighth of a turn sets the four-sided arm flat side up.
        b.Frustum(Vector3(0.0f, y, 0.0f) + d * 0.2f, d, 0.55f, 0.17f, 0.17f, 4, green, false, false, 0.785f);
        // Set lower by the arm's radius and slightly inside its end at 0.75 m, so the upright part
        // covers the arm's open end.
        const Vector3 elbow = Vector3(0.0f, y - 0.17f, 0.0f) + d * 0.72f;
        b.Frustum(elbow, Vector3::up(), 0.8f + 0.3f * rng.Unit(), 0.18f, 0.14f, 5, Tint(green, 1.05f), true, true);
    }
}

// The environment picks just the base tone; the shape comes from the seed drawn for the lump.
void Rock(FlatBuilder& b, Rng& rng, Environment env) {
    const Color tone = Tint(env == Environment::Desert ? kDesertRock : kIslandRock, 0.88f + 0.24f * rng.Unit());
    // Sized to the collider's box (2.2 x 1.6 x 2.0), sunk a little into the ground.
    b.Lump(Vector3(0.0f, 0.55f, 0.0f), Vector3(1.1f, 0.95f, 1.0f), rng.Next(), 0.28f, tone);
}

// A 4 m crash fence along the prop's forward axis, as thick as its collider: two rows of three
// posts with two rails on each face.
void Fence(FlatBuilder& b) {
    for (float x : {-0.23f, 0.23f}) {
        for (float z : {-1.9f, 0.0f, 1.9f}) b.Box(Vector3(x, 0.0f, z), Vector3(0.14f, 1.1f, 0.14f), kFenceWood);
        // Rails are centred 0.27 m out and 0.06 m thick, so the fence is 0.6 m thick in all. They
        // hang above the ground, so unlike the posts they need a bottom face.
        for (float y : {0.45f, 0.85f}) b.Box(Vector3(x > 0.0f ? 0.27f : -0.27f, y, 0.0f), Vector3(0.06f, 0.14f, 4.0f), kFenceRail, true);
    }
}

}  // namespace

void AppendPropModel(Mesh& into, const Prop& prop, Environment environment, std::uint64_t variant) {
    // Fence colliders are not scaled, so neither is their model.
    const float s = prop.kind == PropKind::Fence ? 1.0f : prop.scale;
    FlatBuilder b(into, Matrix4x4::TRS(prop.pose.position, prop.pose.rotation, Vector3(s, s, s)));
    // The fixed stream number makes the look depend on variant alone, not on which props were
    // built before.
    Rng rng(variant, 3);
    switch (prop.kind) {
        case PropKind::Tree: Tree(b, rng); break;
        case PropKind::Palm: Palm(b, rng); break;
        case PropKind::Cactus: Cactus(b, rng); break;
        case PropKind::Rock: Rock(b, rng, environment); break;
        case PropKind::Fence: Fence(b); break;
    }
}

std::vector<MeshPiece> BuildPropPatches(const TrackGeometry& g, float patchSize) {
    // The lower limit rules out a division by zero or a negative size, and keeps a tiny value from
    // creating a mesh for nearly every prop.
    patchSize = std::max(patchSize, 8.0f);
    const Vector3 origin = g.terrainPosition;
    // Keyed by row and then column; the ordered map makes the patches come out in the same order
    // each time.
    std::map<std::pair<int, int>, std::shared_ptr<Mesh>> patches;
    std::uint64_t seed = 0xC0FFEEull;
    // Folds the track's name into the seed, so tracks differ in their looks. The cast to unsigned
    // char gives the same seed whether plain char is signed or not.
    for (const char c : g.name) seed = Mix64(seed ^ std::uint64_t(static_cast<unsigned char>(c)));
    for (size_t i = 0; i < g.props.size(); ++i) {
        const Prop& p = g.props[i];
        // Floor instead of a plain cast: a prop 3 m before the origin belongs to patch -1, where
        // truncation would put it in patch 0.
        const int px = int(std::floor((p.pose.position.x - origin.x) / patchSize));
        const int pz = int(std::floor((p.pose.position.z - origin.z) / patchSize));
        std::shared_ptr<Mesh>& mesh = patches[{pz, px}];
        if (!mesh) mesh = std::make_shared<Mesh>();
        // The index gives each prop its own variant, so inserting a prop changes the looks of
        // those after it.
        AppendPropModel(*mesh, p, g.environment, Mix64(seed + i));
    }
    std::vector<MeshPiece> out;
    for (auto& [key, mesh] : patches) {
        // Names put the column first although the key holds the row first: key (2, 5) becomes
        // "5_2".
        const std::string id = std::to_string(key.second) + "_" + std::to_string(key.first);
        mesh->name = g.name + " props " + id;
        // Moving empties the map's pointers, so the mesh must be named before this; the map is not
        // used again.
        out.push_back({"PropPatch_" + id, std::move(mesh)});
    }
    return out;
}

}  // namespace content::tracks::detail
