/*
 * Builds the meshes for the sea, the ground past the terrain's edge and the chequered finish line.
 * Each builder first appends vertices with a position, normal and colour, then joins them by index
 * into triangles whose winding is corrected to face a given direction. That lets mirrored sides
 * and corners share one corner order. The far ground starts from the edge points traced by the
 * terrain mesh, so that mesh has to be built first.
 */
#include "content/tracks/detail/scenery_meshes.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace content::tracks::detail {

using engine::Color;
using engine::Mesh;
using engine::Vector3;

namespace {

// Keeps a triangle's front towards `facing`, whichever order its corners came in.
void FacingTri(Mesh& m, int a, int b, int c, const Vector3& facing) {
    const Vector3& pa = m.vertices[size_t(a)];
    const Vector3 n = Vector3::Cross(m.vertices[size_t(b)] - pa, m.vertices[size_t(c)] - pa);
    // A dot product of exactly 0, as for a triangle without area, leaves the order as given. The
    // three vertices must already be in the mesh.
    if (Vector3::Dot(n, facing) < 0.0f) std::swap(b, c);
    m.triangles.insert(m.triangles.end(), {a, b, c});
}

// Adds to all three arrays together so they stay the same length, and returns the index that
// triangles use.
int AddVertex(Mesh& m, const Vector3& p, const Color& c, const Vector3& normal = Vector3::up()) {
    m.vertices.push_back(p);
    m.normals.push_back(normal);
    m.colors.push_back(c);
    return int(m.vertices.size()) - 1;
}

Color Lerp(const Color& a, const Color& b, float t) {
    // Clamping lets callers pass values outside 0 to 1; they get the nearer end colour.
    t = std::clamp(t, 0.0f, 1.0f);
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f);
}

const Color kShallows(0.30f, 0.72f, 0.74f);
const Color kWater(0.10f, 0.44f, 0.64f);
const Color kDeepWater(0.05f, 0.26f, 0.50f);

// Both branches give kWater at depth 2, so the colour has no jump. Depth 1 is halfway from
// shallows to water, 4.5 halfway from water to deep, and 7 or more is fully deep. Land above the
// level has a negative depth and takes the shallows colour.
Color WaterColor(float depth) {
    if (depth < 2.0f) return Lerp(kShallows, kWater, depth / 2.0f);
    return Lerp(kWater, kDeepWater, (depth - 2.0f) / 5.0f);
}

}  // namespace

// No water level is a normal case and returns null quietly; a water level without a valid height
// field also logs a warning.
std::shared_ptr<Mesh> BuildSeaMesh(const TrackGeometry& g, float spacing, float reach) {
    if (!g.waterLevel) return nullptr;
    if (!g.terrain || !g.terrain->IsValid()) {
        engine::Log::Warning("Track visuals '" + g.name + "': no valid height field under the sea; the sea is not drawn");
        return nullptr;
    }
    const float level = *g.waterLevel;
    const Vector3 corner = g.terrainPosition;
    const float sizeX = g.terrain->size.x, sizeZ = g.terrain->size.z;
    // Rounding up keeps cells no larger than the spacing, which is itself held to at least 1. A
    // width of 500 at spacing 16 gives 32 cells of 15.625.
    const int nx = std::max(1, int(std::ceil(sizeX / std::max(spacing, 1.0f))));
    const int nz = std::max(1, int(std::ceil(sizeZ / std::max(spacing, 1.0f))));
    const float dx = sizeX / float(nx), dz = sizeZ / float(nz);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = g.name + " sea";
    Mesh& m = *mesh;
    // All grid vertices are added, even those of cells dropped below. The index formula b * (nx +
    // 1) + a and the outer strips both depend on the full grid being there from index 0.
    for (int b = 0; b <= nz; ++b) {
        for (int a = 0; a <= nx; ++a) {
            const float x = corner.x + float(a) * dx, z = corner.z + float(b) * dz;
            AddVertex(m, Vector3(x, level, z), WaterColor(level - g.TerrainHeight(x, z)));
        }
    }
    for (int b = 0; b < nz; ++b) {
        for (int a = 0; a < nx; ++a) {
            // Where the ground stands clear of the water all over the cell, the sea is hidden anyway.
            float lowest = 1e30f;
            // Samples 5 by 5 points, borders included, because a creek or hollow between the
            // corners would be missed by testing the corners alone.
            for (int v = 0; v <= 4; ++v)
                for (int u = 0; u <= 4; ++u) {
                    lowest = std::min(lowest, g.TerrainHeight(corner.x + (float(a) + float(u) * 0.25f) * dx,
                                                              corner.z + (float(b) + float(v) * 0.25f) * dz));
                }
            // The 0.6 margin keeps cells whose ground is just above the water, where a dip between
            // the samples could still show it.
            if (lowest > level + 0.6f) continue;
            const int v00 = b * (nx + 1) + a, v10 = v00 + 1, v01 = v00 + nx + 1, v11 = v01 + 1;
            FacingTri(m, v00, v01, v10, Vector3::up());
            FacingTri(m, v10, v01, v11, Vector3::up());
        }
    }
    // The open sea beyond the terrain: a strip off each side, its inner edge on the grid's edge
    // vertices and their colours, so the two meet without a seam; the corners fill the rest.
    const float x0 = corner.x, z0 = corner.z, x1 = corner.x + sizeX, z1 = corner.z + sizeZ;
    const auto gridVertex = [&](int a, int b) { return b * (nx + 1) + a; };
    // Takes count + 1 grid vertices through the inner callback, pushes a copy of each out by
    // reach, and joins neighbouring pairs into quads. The first pair has no predecessor, so it
    // draws nothing.
    const auto strip = [&](int count, auto inner, const Vector3& out) {
        int prevIn = -1, prevOut = -1;
        for (int k = 0; k <= count; ++k) {
            const int in = inner(k);
            // The position is a new sum rather than a reference into the vertex array, so the
            // array may grow while the vertex is added.
            const int o = AddVertex(m, m.vertices[size_t(in)] + out * reach, kDeepWater);
            if (prevIn >= 0) {
                FacingTri(m, prevIn, in, o, Vector3::up());
                FacingTri(m, prevIn, o, prevOut, Vector3::up());
            }
            prevIn = in;
            prevOut = o;
        }
    };
    strip(nx, [&](int k) { return gridVertex(k, 0); }, Vector3::back());
    strip(nx, [&](int k) { return gridVertex(k, nz); }, Vector3::forward());
    strip(nz, [&](int k) { return gridVertex(0, k); }, Vector3::left());
    strip(nz, [&](int k) { return gridVertex(nx, k); }, Vector3::right());
    const float cornersX[2] = {x0, x1}, cornersZ[2] = {z0, z1};
    for (int cz = 0; cz < 2; ++cz) {
        for (int cx = 0; cx < 2; ++cx) {
            const Vector3 c(cornersX[cx], level, cornersZ[cz]);
            // The signs point away from the terrain at each corner. Mirroring flips the winding
            // from one corner to the next, which FacingTri evens out.
            const Vector3 ox(cx ? reach : -reach, 0.0f, 0.0f), oz(0.0f, 0.0f, cz ? reach : -reach);
            const int k = AddVertex(m, c, kDeepWater), a = AddVertex(m, c + ox, kDeepWater);
            const int b = AddVertex(m, c + oz, kDeepWater), d = AddVertex(m, c + ox + oz, kDeepWater);
            FacingTri(m, k, a, d, Vector3::up());
            FacingTri(m, k, d, b, Vector3::up());
        }
    }
    return mesh;
}

// Each side becomes three rows: the edge itself, a middle row already down at plain height, and an
// outer row at full reach. Two bands of quads join them, and separate patches close the corners.
std::shared_ptr<Mesh> BuildFarGround(const TrackGeometry& g, const TerrainMesh& terrain, float reach) {
    // Two points per edge are the least that make a quad. The check also keeps the division by
    // count and the front() and back() calls below valid.
    for (const auto& edge : terrain.edges)
        if (edge.size() < 2) return nullptr;
    float sum = 0.0f;
    size_t count = 0;
    for (const auto& edge : terrain.edges) {
        for (const Vector3& p : edge) sum += p.y;
        count += edge.size();
    }
    // One unit under the mean edge height: edges averaging 14 give a plain at 13.
    const float plain = sum / float(count) - 1.0f;
    Color near(0.5f, 0.5f, 0.5f, 1.0f);
    LayerColor(g.environment == Environment::Island ? "grass" : "sand", g.environment, near);
    const Color far = Lerp(near, Color(0.75f, 0.62f, 0.45f), 0.3f);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = g.name + " far ground";
    Mesh& m = *mesh;
    // South, north, west, east: the outward direction of each side.
    const Vector3 outward[4] = {Vector3::back(), Vector3::forward(), Vector3::left(), Vector3::right()};
    // Halfway out the ground has all but levelled; the rest is a plain under the fog.
    const float ease = std::min(reach * 0.2f, 150.0f);
    for (int side = 0; side < 4; ++side) {
        const auto& edge = terrain.edges[side];
        int prevInner = -1, prevMid = -1, prevOuter = -1;
        for (const Vector3& p : edge) {
            // The edge point is used unchanged, so no gap opens against the drawn terrain.
            const int inner = AddVertex(m, p, near);
            const int mid = AddVertex(m, Vector3(p.x, plain, p.z) + outward[side] * ease, Lerp(near, far, 0.5f));
            const int outer = AddVertex(m, Vector3(p.x, plain, p.z) + outward[side] * reach, far);
            if (prevInner >= 0) {
                FacingTri(m, prevInner, inner, mid, Vector3::up());
                FacingTri(m, prevInner, mid, prevMid, Vector3::up());
                FacingTri(m, prevMid, mid, outer, Vector3::up());
                FacingTri(m, prevMid, outer, prevOuter, Vector3::up());
            }
            prevInner = inner;
            prevMid = mid;
            prevOuter = outer;
        }
    }
    // The four corners: from each terrain corner out to the far corner of the plain.
    const auto& south = terrain.edges[0];
    const auto& north = terrain.edges[1];
    struct Corner {
        Vector3 at;
        Vector3 a, b;
    };
    // Relies on each edge running from low to high coordinate, as TraceEdges writes them: the
    // front of the south edge is the south-west corner, its back the south-east.
    const Corner corners[4] = {{south.front(), outward[0], outward[2]},
                               {south.back(), outward[0], outward[3]},
                               {north.front(), outward[1], outward[2]},
                               {north.back(), outward[1], outward[3]}};
    for (const Corner& c : corners) {
        const Vector3 flat(c.at.x, plain, c.at.z);
        const Color midTone = Lerp(near, far, 0.5f);
        const int k = AddVertex(m, c.at, near);
        // These points match the end points of the neighbouring side strips in position and
        // colour, so strips and corners join without a gap.
        const int ma = AddVertex(m, flat + c.a * ease, midTone), mb = AddVertex(m, flat + c.b * ease, midTone);
        const int md = AddVertex(m, flat + (c.a + c.b) * ease, midTone);
        const int oa = AddVertex(m, flat + c.a * reach, far), ob = AddVertex(m, flat + c.b * reach, far);
        const int od = AddVertex(m, flat + (c.a + c.b) * reach, far);
        // The first two triangles ease down from the terrain corner; the other four cover the
        // L-shaped plain around them, split along the diagonal from md to od.
        FacingTri(m, k, ma, md, Vector3::up());
        FacingTri(m, k, md, mb, Vector3::up());
        FacingTri(m, ma, oa, od, Vector3::up());
        FacingTri(m, ma, od, md, Vector3::up());
        FacingTri(m, md, od, ob, Vector3::up());
        FacingTri(m, md, ob, mb, Vector3::up());
    }
    return mesh;
}

std::shared_ptr<Mesh> BuildStartLine(const TrackGeometry& g) {
    if (g.roadWidth <= 0.0f) return nullptr;
    constexpr int kColumns = 8;
    constexpr int kRows = 2;
    constexpr float kDepth = 1.6f;
    constexpr float kLift = 0.04f;
    const Vector3 right = g.finish.pose.right(), forward = g.finish.pose.forward();
    // Taken from the finish pose rather than world up, so the line tilts with the pose. With
    // forward (0, 0, 1) and right (1, 0, 0) this gives (0, 1, 0).
    const Vector3 up = Vector3::Cross(forward, right).normalized();
    // The small lift keeps the squares from lying in the same plane as the road and flickering
    // against it.
    const Vector3 centre = g.finish.pose.position + up * kLift;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = g.name + " start line";
    Mesh& m = *mesh;
    // A road 8 wide gives squares 1 across and 0.8 along the road.
    const float cell = g.roadWidth / float(kColumns), row = kDepth / float(kRows);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const Color color = (r + c) % 2 == 0 ? Color(0.95f, 0.95f, 0.95f) : Color(0.08f, 0.08f, 0.08f);
            const Vector3 o = centre + right * (-g.roadWidth * 0.5f + float(c) * cell) + forward * (-kDepth * 0.5f + float(r) * row);
            // Every square gets its own four vertices. Colour is stored per vertex, so shared
            // corners would blend black into white.
            const int a = AddVertex(m, o, color, up), b = AddVertex(m, o + right * cell, color, up);
            const int d = AddVertex(m, o + forward * row, color, up), e = AddVertex(m, o + right * cell + forward * row, color, up);
            FacingTri(m, a, d, b, up);
            FacingTri(m, b, d, e, up);
        }
    }
    return mesh;
}

}  // namespace content::tracks::detail
