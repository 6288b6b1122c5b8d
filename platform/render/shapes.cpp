/*
 * Generates meshes and small textures in code. The mesh functions feed vertices and triangles to a
 * Builder, which turns each triangle to face a given outward direction, so callers need not track
 * winding; round shapes go through a lathe that joins rings of vertices, and flat-sided ones
 * through separate polygons. Append merges finished meshes under a transform, adjusting normals,
 * winding and colours. Textures are filled pixel by pixel, and the seeded ones, like the rocks,
 * draw on an integer hash, so equal arguments repeat the same result.
 */
#include "platform/render/shapes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace engine::shapes {
namespace {

constexpr float kTau = 2.0f * Mathf::PI;

// Collects one mesh. Vertex keeps positions, normals and texture coordinates the same length, so
// one index serves all three; adding to only one of them would break that.
struct Builder {
    Mesh mesh;

    int Vertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
        mesh.vertices.push_back(p);
        mesh.normals.push_back(n);
        mesh.uv.push_back(uv);
        return int(mesh.vertices.size()) - 1;
    }
    // Adds the triangle with its front towards `outward`; slivers without area are left out.
    void Triangle(int a, int b, int c, const Vector3& outward) {
        const Vector3& pa = mesh.vertices[size_t(a)];
        const Vector3 face = Vector3::Cross(mesh.vertices[size_t(b)] - pa, mesh.vertices[size_t(c)] - pa);
        // Where a ring shrinks to a point, as at the top of a sphere, one triangle of each pair
        // has two corners in the same place and is dropped here. The limit is absolute, not
        // relative to the mesh: a cross product shorter than 1e-7 counts as no area. The vertices
        // stay in the mesh either way.
        if (face.sqrMagnitude() < 1e-14f) return;
        // Only the sign matters, so the outward direction need not have unit length, just lie on
        // the front side of the face.
        if (Vector3::Dot(face, outward) < 0.0f) std::swap(b, c);
        mesh.triangles.insert(mesh.triangles.end(), {a, b, c});
    }
    // A flat convex polygon with its own vertices, facing away from `inside`.
    void FlatPolygon(const std::vector<Vector3>& corners, const Vector3& inside) {
        Vector3 centroid = Vector3::zero();
        for (const Vector3& p : corners) centroid += p;
        centroid /= float(corners.size());
        // The first three corners alone fix the plane, so they must not lie on one line. Corners
        // may run round the edge either way, since the next step flips a normal that points
        // inwards.
        Vector3 normal = Vector3::Cross(corners[1] - corners[0], corners[2] - corners[0]).normalized();
        if (Vector3::Dot(normal, centroid - inside) < 0.0f) normal = -normal;
        // Planar texture coordinates on the two axes the face spreads along.
        const Vector3 an(Mathf::Abs(normal.x), Mathf::Abs(normal.y), Mathf::Abs(normal.z));
        // Drops the axis the normal leans on most, as the face covers least there. A floor with
        // normal (0, 1, 0) drops y and takes its coordinates from x and z. The 0.5 added below
        // makes a unit face centred on the origin span 0 to 1; larger faces run past that range.
        const int drop = an.x >= an.y && an.x >= an.z ? 0 : (an.y >= an.z ? 1 : 2);
        const int ua = drop == 0 ? 2 : 0, va = drop == 1 ? 2 : 1;
        const int first = int(mesh.vertices.size());
        for (const Vector3& p : corners) Vertex(p, normal, Vector2(p[ua] + 0.5f, p[va] + 0.5f));
        // A fan from the first corner, which is why the polygon must be convex: four corners give
        // triangles 0-1-2 and 0-2-3.
        for (int i = 1; i + 1 < int(corners.size()); ++i) Triangle(first, first + i, first + i + 1, normal);
    }
    // Joins ring `a` to ring `b` (each `count` + 1 vertices, the last repeating the first).
    void Band(int a, int b, int count, const Vector3& centre) {
        for (int i = 0; i < count; ++i) {
            const int a0 = a + i, a1 = a + i + 1, b0 = b + i, b1 = b + i + 1;
            // The middle of the cell's diagonal, taken from the given centre, serves as the
            // outward direction for both triangles of the cell.
            const Vector3 mid = (mesh.vertices[size_t(a0)] + mesh.vertices[size_t(b1)]) * 0.5f;
            Triangle(a0, b0, b1, mid - centre);
            Triangle(a0, b1, a1, mid - centre);
        }
    }
    // A flat disc at height y facing `up` (+1) or down (-1).
    void Cap(float radius, float y, float facing, int segments) {
        // A cone that ends in a point has no disc there, and no vertices are added for it.
        if (radius <= 0.0f) return;
        const Vector3 n(0.0f, facing, 0.0f);
        const int centre = Vertex(Vector3(0.0f, y, 0.0f), n, Vector2(0.5f, 0.5f));
        const int ring = int(mesh.vertices.size());
        // The cap has its own ring of vertices with a vertical normal; sharing the side's ring
        // would smooth the shading over the rim.
        for (int i = 0; i <= segments; ++i) {
            const float a = kTau * float(i) / float(segments);
            const float c = std::cos(a), s = std::sin(a);
            Vertex(Vector3(c * radius, y, s * radius), n, Vector2(0.5f + 0.5f * c, 0.5f + 0.5f * s));
        }
        for (int i = 0; i < segments; ++i) Triangle(centre, ring + i, ring + i + 1, n);
    }
};

// A lower limit only; large values pass through unchanged.
int Clamp(int value, int lo) { return value < lo ? lo : value; }

// A lathe: rings of (radius, height, normal in the radial plane) turned about the y axis.
struct Profile {
    float radius;
    float y;
    float normalRadial;
    float normalY;
};

// Expects unclamped input to have been dealt with: callers raise segments to at least 3 first, as
// the angle is divided by it. Only x and z of the centre are used, since each band supplies its
// own height.
Mesh Lathe(const std::vector<Profile>& rings, int segments, const Vector3& centre) {
    Builder b;
    std::vector<int> starts;
    for (size_t r = 0; r < rings.size(); ++r) {
        starts.push_back(int(b.mesh.vertices.size()));
        // The first ring gets texture v = 1 and the last 0, spaced by ring number and not by
        // distance along the profile. The test avoids 0 / 0 for a single ring.
        const float v = rings.size() > 1 ? float(r) / float(rings.size() - 1) : 0.0f;
        // Runs to segments inclusive: the last vertex repeats the first position but carries u = 1
        // instead of 0, so the texture does not run backwards across the closing cell.
        for (int i = 0; i <= segments; ++i) {
            const float a = kTau * float(i) / float(segments);
            const float c = std::cos(a), s = std::sin(a);
            const Profile& p = rings[r];
            b.Vertex(Vector3(c * p.radius, p.y, s * p.radius),
                     Vector3(c * p.normalRadial, p.normalY, s * p.normalRadial).normalized(),
                     Vector2(float(i) / float(segments), 1.0f - v));
        }
    }
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        // Outward from the axis at the band's own height, which is right for every lathe here.
        const float y = (rings[r].y + rings[r + 1].y) * 0.5f;
        b.Band(starts[r], starts[r + 1], segments, Vector3(centre.x, y, centre.z));
    }
    // A member of a local object is not moved on return by itself; without std::move the whole
    // mesh would be copied.
    return std::move(b.mesh);
}

// Mixes the bits so that neighbouring inputs give unrelated outputs. Each step can be undone (both
// multipliers are odd), so two inputs never share an output, and 0 stays 0.
uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}
float HashUnit(uint32_t seed, uint32_t a, uint32_t b = 0) {
    // Gives 0 to 1, both ends possible: the divisor rounds to 2^32 as a float, and so do the
    // largest hashes. Unsigned arithmetic wraps by definition, so the overflowing products are
    // well defined.
    return float(Hash(seed ^ Hash(a * 0x9e3779b9u ^ Hash(b + 0x632be5abu)))) / 4294967295.0f;
}

void PutPixel(Texture& t, int x, int y, const Color& c) {
    const Color32 b(c);
    // Rows follow one another with four bytes a pixel, so in a texture 8 wide, pixel (3, 2) starts
    // at byte (2 * 8 + 3) * 4 = 76. Nothing checks the range; x and y must lie inside the texture.
    const size_t i = (size_t(y) * size_t(t.width) + size_t(x)) * 4;
    t.pixels[i] = b.r;
    t.pixels[i + 1] = b.g;
    t.pixels[i + 2] = b.b;
    t.pixels[i + 3] = b.a;
}

std::shared_ptr<Texture> NewTexture(std::string name, int w, int h) {
    // Sizes below 1 become 1, so the loops and divisions that use the width and height always have
    // a pixel to work on.
    auto t = Texture::Solid(std::move(name), Clamp(w, 1), Clamp(h, 1));
    t->pixels.assign(size_t(t->width) * size_t(t->height) * 4, 255);
    return t;
}

}  // namespace

Mesh Box(const Vector3& size) {
    Builder b;
    const Vector3 h = size * 0.5f;
    const Vector3 normals[6] = {Vector3::right(), Vector3::left(), Vector3::up(),
                                Vector3::down(), Vector3::forward(), Vector3::back()};
    for (const Vector3& n : normals) {
        // The top and bottom faces need another side axis, because up is parallel to their normal
        // and the cross product would be zero.
        const Vector3 v = Mathf::Abs(n.y) > 0.5f ? Vector3::forward() : Vector3::up();
        const Vector3 u = Vector3::Cross(n, v);
        // Picks a corner of the cube from -1 to 1, then scales it by the half-size. For size (2,
        // 4, 6), the right face's corner(-1, -1) is (1, -1, -1) scaled to (1, -2, -3).
        auto corner = [&](float su, float sv) { return Vector3::Scale(n + u * su + v * sv, h); };
        b.FlatPolygon({corner(-1, -1), corner(-1, 1), corner(1, 1), corner(1, -1)}, Vector3::zero());
        // Each face maps the whole texture, the way crates and panels expect.
        const size_t last = b.mesh.uv.size();
        // FlatPolygon has just added exactly four vertices in the order passed, so the last four
        // entries belong to this face. Changing the corner order above means changing these too.
        b.mesh.uv[last - 4] = Vector2(0, 0);
        b.mesh.uv[last - 3] = Vector2(0, 1);
        b.mesh.uv[last - 2] = Vector2(1, 1);
        b.mesh.uv[last - 1] = Vector2(1, 0);
    }
    return std::move(b.mesh);
}

Mesh Plane(float width, float depth, int segmentsX, int segmentsZ) {
    segmentsX = Clamp(segmentsX, 1);
    segmentsZ = Clamp(segmentsZ, 1);
    Builder b;
    for (int z = 0; z <= segmentsZ; ++z) {
        for (int x = 0; x <= segmentsX; ++x) {
            const float u = float(x) / float(segmentsX), v = float(z) / float(segmentsZ);
            b.Vertex(Vector3((u - 0.5f) * width, 0.0f, (v - 0.5f) * depth), Vector3::up(), Vector2(u, v));
        }
    }
    // Index step from a vertex to its neighbour in z. With two segments in x a row holds 3
    // vertices, so the cell at x = 1, z = 0 joins vertices 1, 4, 5 and 2.
    const int row = segmentsX + 1;
    for (int z = 0; z < segmentsZ; ++z) {
        for (int x = 0; x < segmentsX; ++x) {
            const int i = z * row + x;
            b.Triangle(i, i + row, i + row + 1, Vector3::up());
            b.Triangle(i, i + row + 1, i + 1, Vector3::up());
        }
    }
    return std::move(b.mesh);
}

// Stands in the xy plane and faces back only; there is no second set of triangles for the other
// side.
Mesh Quad(float width, float height) {
    Builder b;
    const float w = width * 0.5f, h = height * 0.5f;
    const int a = b.Vertex(Vector3(-w, -h, 0), Vector3::back(), Vector2(0, 0));
    const int c = b.Vertex(Vector3(-w, h, 0), Vector3::back(), Vector2(0, 1));
    const int d = b.Vertex(Vector3(w, h, 0), Vector3::back(), Vector2(1, 1));
    const int e = b.Vertex(Vector3(w, -h, 0), Vector3::back(), Vector2(1, 0));
    b.Triangle(a, c, d, Vector3::back());
    b.Triangle(a, d, e, Vector3::back());
    return std::move(b.mesh);
}

Mesh Sphere(float radius, int segments, int rings) {
    segments = Clamp(segments, 3);
    rings = Clamp(rings, 2);
    std::vector<Profile> profile;
    for (int r = 0; r <= rings; ++r) {
        // Runs from the top pole (0) to the bottom one (pi). On a sphere the normal is the
        // direction from the centre, so the same sine and cosine serve for position and normal.
        const float phi = Mathf::PI * float(r) / float(rings);
        profile.push_back({radius * std::sin(phi), radius * std::cos(phi), std::sin(phi), std::cos(phi)});
    }
    Mesh m = Lathe(profile, segments, Vector3::zero());
    // Bands near the poles point away from the axis at their own height, not from the centre;
    // re-aim every triangle at the centre, which is right for a sphere.
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        const Vector3& a = m.vertices[size_t(m.triangles[t])];
        const Vector3& b = m.vertices[size_t(m.triangles[t + 1])];
        const Vector3& c = m.vertices[size_t(m.triangles[t + 2])];
        // The sum of the corners is three times the triangle's middle, which is enough for a sign
        // test. Swapping two indices reverses the front without touching the vertices.
        if (Vector3::Dot(Vector3::Cross(b - a, c - a), a + b + c) < 0.0f) std::swap(m.triangles[t + 1], m.triangles[t + 2]);
    }
    return m;
}

// With equal radii the slope is zero and the side normals come out level.
Mesh Cylinder(float radius, float height, int segments) { return Cone(radius, radius, height, segments); }

Mesh Cone(float bottomRadius, float topRadius, float height, int segments) {
    segments = Clamp(segments, 3);
    const float h = height * 0.5f;
    // The side's normal leans up by how much the radius shrinks over the height.
    const float slope = bottomRadius - topRadius;
    // The normal is the side's direction turned a quarter: bottom radius 3, top 0 and height 4
    // give slope 3 and length 5, so 0.8 outwards and 0.6 up. A shape with neither height nor slope
    // falls back to a level normal.
    const float len = std::sqrt(height * height + slope * slope);
    const float nr = len > 0.0f ? height / len : 1.0f, ny = len > 0.0f ? slope / len : 0.0f;
    Mesh m = Lathe({{bottomRadius, -h, nr, ny}, {topRadius, h, nr, ny}}, segments, Vector3::zero());
    Builder b;
    b.mesh = std::move(m);
    b.Cap(bottomRadius, -h, -1.0f, segments);
    b.Cap(topRadius, h, 1.0f, segments);
    return std::move(b.mesh);
}

Mesh Capsule(float radius, float height, int segments) {
    segments = Clamp(segments, 3);
    // Half the length of the straight part, as height counts the round ends: radius 0.5 and height
    // 2 leave 0.5, putting the top at 1. A height under twice the radius gives a plain sphere
    // instead of a shorter capsule.
    const float straight = Mathf::Max(0.0f, height * 0.5f - radius);
    const int half = Clamp(segments / 4, 2);
    std::vector<Profile> profile;
    for (int r = 0; r <= half; ++r) {
        const float phi = 0.5f * Mathf::PI * float(r) / float(half);
        profile.push_back({radius * std::sin(phi), straight + radius * std::cos(phi), std::sin(phi), std::cos(phi)});
    }
    // The equator ring is made again, lowered by the straight part, and the band between the two
    // equators forms the side wall. When the straight part is 0 the rings coincide and that band's
    // triangles are dropped for having no area.
    for (int r = 0; r <= half; ++r) {
        const float phi = 0.5f * Mathf::PI * (1.0f + float(r) / float(half));
        profile.push_back({radius * std::sin(phi), -straight + radius * std::cos(phi), std::sin(phi), std::cos(phi)});
    }
    Mesh m = Lathe(profile, segments, Vector3::zero());
    // Aim each end's triangles from its own centre, the straight part's from the axis.
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        const Vector3& a = m.vertices[size_t(m.triangles[t])];
        const Vector3& b = m.vertices[size_t(m.triangles[t + 1])];
        const Vector3& c = m.vertices[size_t(m.triangles[t + 2])];
        const Vector3 mid = (a + b + c) / 3.0f;
        // The nearest point of the straight part's axis: the end centre for triangles in a dome,
        // the same height for those on the wall.
        const Vector3 centre(0.0f, Mathf::Clamp(mid.y, -straight, straight), 0.0f);
        if (Vector3::Dot(Vector3::Cross(b - a, c - a), mid - centre) < 0.0f) {
            std::swap(m.triangles[t + 1], m.triangles[t + 2]);
        }
    }
    return m;
}

Mesh Torus(float radius, float tubeRadius, int segments, int sides) {
    segments = Clamp(segments, 3);
    sides = Clamp(sides, 3);
    Builder b;
    for (int i = 0; i <= segments; ++i) {
        const float a = kTau * float(i) / float(segments);
        const Vector3 radial(std::cos(a), 0.0f, std::sin(a));
        for (int j = 0; j <= sides; ++j) {
            const float t = kTau * float(j) / float(sides);
            const Vector3 n = radial * std::cos(t) + Vector3::up() * std::sin(t);
            // The radius reaches the middle of the tube, so radius 2 with tube radius 0.5 spans
            // 1.5 to 2.5 from the axis. Both loops repeat their first position at the end, giving
            // the texture a seam in each direction.
            b.Vertex(radial * radius + n * tubeRadius, n, Vector2(float(i) / float(segments), float(j) / float(sides)));
        }
    }
    const int row = sides + 1;
    for (int i = 0; i < segments; ++i) {
        for (int j = 0; j < sides; ++j) {
            const int a0 = i * row + j, a1 = a0 + 1, b0 = a0 + row, b1 = b0 + 1;
            // The averaged normal of two opposite corners points out of the tube; a direction from
            // the torus centre would be wrong on the inner side.
            const Vector3 n = (b.mesh.normals[size_t(a0)] + b.mesh.normals[size_t(b1)]) * 0.5f;
            b.Triangle(a0, b0, b1, n);
            b.Triangle(a0, b1, a1, n);
        }
    }
    return std::move(b.mesh);
}

Mesh Wedge(const Vector3& size) {
    Builder b;
    const Vector3 h = size * 0.5f;
    // Corners: the bottom rectangle, and the top edge along the back.
    const Vector3 bl(-h.x, -h.y, -h.z), br(h.x, -h.y, -h.z), fl(-h.x, -h.y, h.z), fr(h.x, -h.y, h.z);
    const Vector3 tl(-h.x, h.y, -h.z), tr(h.x, h.y, -h.z);
    // This point must lie within the solid, since every face is turned away from it. The origin
    // will not do: the slope passes straight through it, leaving that face's direction undecided.
    const Vector3 inside(0.0f, -h.y * 0.5f, -h.z * 0.5f);
    b.FlatPolygon({bl, br, fr, fl}, inside);  // bottom
    b.FlatPolygon({bl, tl, tr, br}, inside);  // back
    b.FlatPolygon({tl, fl, fr, tr}, inside);  // slope
    b.FlatPolygon({bl, fl, tl}, inside);      // left
    b.FlatPolygon({br, tr, fr}, inside);      // right
    return std::move(b.mesh);
}

Mesh Rock(float radius, uint32_t seed, float roughness) {
    // An icosahedron split once (80 faces), each corner pushed in or out by a seeded amount.
    const float g = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<Vector3> v = {{-1, g, 0}, {1, g, 0}, {-1, -g, 0}, {1, -g, 0}, {0, -1, g}, {0, 1, g},
                              {0, -1, -g}, {0, 1, -g}, {g, 0, -1}, {g, 0, 1}, {-g, 0, -1}, {-g, 0, 1}};
    std::vector<int> f = {0, 11, 5, 0, 5, 1, 0, 1, 7, 0, 7, 10, 0, 10, 11, 1, 5, 9, 5, 11, 4, 11, 10, 2, 10, 7, 6,
                          7, 1, 8, 3, 9, 4, 3, 4, 2, 3, 2, 6, 3, 6, 8, 3, 8, 9, 4, 9, 5, 2, 4, 11, 6, 2, 10, 8, 6, 7,
                          9, 8, 1};
    for (Vector3& p : v) p = p.normalized();
    std::map<std::pair<int, int>, int> midpoints;
    auto mid = [&](int a, int b) {
        // The pair is sorted so that both faces on an edge find the same midpoint. Separate
        // midpoints would be pushed by different amounts below and open cracks. The 30 edges bring
        // the 12 corners to 42.
        const auto key = std::minmax(a, b);
        auto it = midpoints.find(key);
        if (it != midpoints.end()) return it->second;
        v.push_back(((v[size_t(a)] + v[size_t(b)]) * 0.5f).normalized());
        midpoints[key] = int(v.size()) - 1;
        return int(v.size()) - 1;
    };
    std::vector<int> split;
    for (size_t t = 0; t < f.size(); t += 3) {
        const int a = f[t], b = f[t + 1], c = f[t + 2];
        const int ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
        // Three corner triangles and the middle one; their winding need not be kept with care, as
        // FlatPolygon settles it.
        split.insert(split.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
    }
    // The limit of 0.6 keeps the factor k between 0.4 and 1.6, so no corner reaches or crosses the
    // centre, which serves as the inside point below.
    const float rough = Mathf::Clamp(roughness, 0.0f, 0.6f);
    for (size_t i = 0; i < v.size(); ++i) {
        // The hash takes the corner's index, so changing the order in which corners are made
        // changes the rock a seed gives.
        const float k = 1.0f + rough * (HashUnit(seed, uint32_t(i)) * 2.0f - 1.0f);
        // Rocks sit wider than they stand.
        v[i] = Vector3(v[i].x, v[i].y * 0.7f, v[i].z) * (radius * k);
    }
    Builder b;
    for (size_t t = 0; t < split.size(); t += 3) {
        // Each face gets its own three vertices, 240 in all, so the facets shade flat.
        b.FlatPolygon({v[size_t(split[t])], v[size_t(split[t + 1])], v[size_t(split[t + 2])]}, Vector3::zero());
    }
    return std::move(b.mesh);
}

// Replaces earlier colours and covers only the vertices present now.
void Paint(Mesh& mesh, const Color& color) { mesh.colors.assign(mesh.vertices.size(), color); }

namespace {
// Adds a transformed copy of part to the end of into; a null tint means none. The two must be
// different meshes, because the triangle loop reads part's size while into grows.
void AppendImpl(Mesh& into, const Mesh& part, const Matrix4x4& transform, const Color* tint) {
    // Taken before anything is added, this is the shift for the part's indices: after 24 vertices,
    // its triangle 0-1-2 becomes 24-25-26.
    const size_t base = into.vertices.size();
    const size_t n = part.vertices.size();
    Mesh normalsSource;
    const std::vector<Vector3>* normals = &part.normals;
    if (part.normals.size() != n) {
        // Normals are rebuilt on a copy, as the part itself is const and stays as it was.
        normalsSource = part;
        normalsSource.RecalculateNormals();
        normals = &normalsSource.normals;
    }
    // Normals go through the inverse transpose so that a squashed part still lights right.
    const Matrix4x4 normalMatrix = transform.inverse().transpose();
    // Colours are kept only when someone has some: the mesh, the part or a tint.
    const bool wantColors = tint || part.colors.size() == n || !into.colors.empty();
    // Fills the gaps for vertices already in the mesh, so that the new entries land at the same
    // index in every array.
    if (wantColors && into.colors.size() != base) into.colors.resize(base, Color::white());
    if (into.uv.size() != base) into.uv.resize(base, Vector2::zero());
    if (into.normals.size() != base) into.normals.resize(base, Vector3::up());
    for (size_t i = 0; i < n; ++i) {
        into.vertices.push_back(transform.MultiplyPoint3x4(part.vertices[i]));
        // Squashing y to half doubles a normal's y: (0.71, 0.71) becomes (0.71, 1.41), then about
        // (0.45, 0.89) at unit length. Position offsets play no part, since MultiplyVector treats
        // its input as a direction.
        into.normals.push_back(normalMatrix.MultiplyVector((*normals)[i]).normalized());
        into.uv.push_back(part.uv.size() == n ? part.uv[i] : Vector2::zero());
        // A tint replaces the part's own colours and is not multiplied with them.
        if (wantColors) into.colors.push_back(tint ? *tint : (part.colors.size() == n ? part.colors[i] : Color::white()));
    }
    // A mirroring transform turns clockwise into anticlockwise; swap back to keep fronts outside.
    const bool mirrored = transform.determinant() < 0.0f;
    for (size_t t = 0; t + 2 < part.triangles.size(); t += 3) {
        const int a = part.triangles[t], b = part.triangles[t + 1], c = part.triangles[t + 2];
        into.triangles.push_back(int(base) + a);
        into.triangles.push_back(int(base) + (mirrored ? c : b));
        into.triangles.push_back(int(base) + (mirrored ? b : c));
    }
}
}  // namespace

void Append(Mesh& into, const Mesh& part, const Matrix4x4& transform) { AppendImpl(into, part, transform, nullptr); }
void Append(Mesh& into, const Mesh& part, const Matrix4x4& transform, const Color& tint) {
    AppendImpl(into, part, transform, &tint);
}

std::shared_ptr<Texture> CheckerTexture(int size, int cells, const Color& a, const Color& b) {
    auto t = NewTexture("checker", size, size);
    cells = Clamp(cells, 1);
    for (int y = 0; y < t->height; ++y)
        for (int x = 0; x < t->width; ++x) {
            // Multiplying first keeps the integer division useful: 8 pixels and 2 cells put x = 0
            // to 3 in cell 0 and 4 to 7 in cell 1. An odd number of cells starts and ends each row
            // in the same colour, so repeats show a double-width cell.
            const int cx = x * cells / t->width, cy = y * cells / t->height;
            PutPixel(*t, x, y, ((cx + cy) & 1) ? b : a);
        }
    return t;
}

std::shared_ptr<Texture> NoiseTexture(int size, const Color& a, const Color& b, uint32_t seed, int cells) {
    auto t = NewTexture("noise", size, size);
    cells = Clamp(cells, 1);
    // Two octaves of value noise on a lattice that wraps, so the picture tiles without a seam.
    auto lattice = [&](int x, int y, int period, uint32_t octave) {
        // Adding the period and taking the remainder again brings negative values into range. At
        // period 4, point 4 becomes point 0, which joins the right edge to the left. The period
        // must not be 0, hence the clamp on cells.
        return HashUnit(seed + octave, uint32_t((x % period + period) % period), uint32_t((y % period + period) % period));
    };
    // Eases the blend so that its slope is zero at lattice points, hiding the grid: 0.25 becomes
    // about 0.16, while 0, 0.5 and 1 stay put.
    auto smooth = [](float f) { return f * f * (3.0f - 2.0f * f); };
    auto noise = [&](float u, float v, int period, uint32_t octave) {
        const float x = u * float(period), y = v * float(period);
        const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
        const float fx = smooth(x - float(x0)), fy = smooth(y - float(y0));
        const float top = Mathf::Lerp(lattice(x0, y0, period, octave), lattice(x0 + 1, y0, period, octave), fx);
        const float bottom = Mathf::Lerp(lattice(x0, y0 + 1, period, octave), lattice(x0 + 1, y0 + 1, period, octave), fx);
        return Mathf::Lerp(top, bottom, fy);
    };
    for (int y = 0; y < t->height; ++y)
        for (int x = 0; x < t->width; ++x) {
            const float u = float(x) / float(t->width), v = float(y) / float(t->height);
            // The weights add up to 1, so n stays within 0 to 1. The finer layer's period is a
            // whole multiple of cells, so it wraps at the same edges.
            const float n = noise(u, v, cells, 0) * 0.7f + noise(u, v, cells * 4, 1) * 0.3f;
            PutPixel(*t, x, y, Color::Lerp(a, b, n));
        }
    return t;
}

std::shared_ptr<Texture> GradientTexture(int width, int height, const Color& top, const Color& bottom) {
    auto t = NewTexture("gradient", width, height);
    for (int y = 0; y < t->height; ++y) {
        // Dividing by height - 1 makes the last row exactly the bottom colour: of 5 rows, row 2 is
        // halfway. A single row takes the top colour.
        const Color c = Color::Lerp(top, bottom, t->height > 1 ? float(y) / float(t->height - 1) : 0.0f);
        for (int x = 0; x < t->width; ++x) PutPixel(*t, x, y, c);
    }
    return t;
}

}  // namespace engine::shapes
