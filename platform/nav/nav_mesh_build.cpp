// Recast builds the mesh in square tiles. On open terrain an untiled build grows regions the
// size of the whole field, and Recast's polygon merging and height detail cost grows with the
// square (or worse) of a region's outline; tiles bound both, and they build on worker threads.
// Each tile depends only on the input, and tiles join the mesh in grid order, so the result is
// the same whatever the thread count.
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>

#include "platform/core/log.h"
#include "platform/nav/nav_mesh_internal.h"

namespace engine {
namespace {

using nav_detail::Report;

// Recast owns these through its own allocator, so each goes back through its own free function.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// Recast explains its failures only through its context; keep the first error for the caller.
class RecastContext : public rcContext {
public:
    // The base constructor turns on logging and timers alike; the log is needed for firstError,
    // the timers are not.
    RecastContext() : rcContext(true) { enableTimer(false); }
    std::string firstError;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        // Later errors tend to follow from the first, so they are dropped. The text is copied by
        // length because Recast's message buffer lives only for the call.
        if (category != RC_LOG_ERROR || !firstError.empty() || !msg || len <= 0) return;
        firstError.assign(msg, static_cast<size_t>(len));
    }
};

// Bounds the build's time and memory; a 1.2 km field at the default 0.5 m cell is 5.8 million.
constexpr double kMaxGridCells = 64.0 * 1024.0 * 1024.0;
constexpr int kMinTileCells = 16;
// Cell coordinates of a tile, border included, must fit Recast's 16-bit vertex fields.
constexpr int kMaxTileCells = 4096;
// Caps an explicit buildThreads as well as the detected core count.
constexpr unsigned kMaxThreads = 16;

bool Finite(float v) { return std::isfinite(v); }
bool Finite(const Vector3& v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }

std::string Describe(const Vector3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// Reports the first broken rule in why. Build calls it before deriving any cell count, so its
// divisions by cellSize and cellHeight and its conversions to int rest on these limits.
bool CheckSettings(const NavMeshBuildSettings& s, std::string& why) {
    const float floats[] = {s.cellSize,       s.cellHeight,     s.agentRadius,          s.agentHeight,
                            s.agentMaxClimb,  s.agentMaxSlope,  s.minRegionArea,        s.mergeRegionArea,
                            s.maxEdgeLength,  s.maxEdgeError,   s.detailSampleDistance, s.detailSampleMaxError,
                            s.tileSize};
    // Runs first because every comparison with a NaN is false, so the range tests below would let
    // one through.
    for (float f : floats) {
        if (!Finite(f)) {
            why = "a build setting is not finite";
            return false;
        }
    }
    // Must stay ahead of the checks below, which divide by both sizes.
    if (s.cellSize <= 0.0f || s.cellHeight <= 0.0f) {
        why = "cellSize and cellHeight must be positive";
        return false;
    }
    if (s.agentRadius < 0.0f || s.agentMaxClimb < 0.0f || s.minRegionArea < 0.0f || s.mergeRegionArea < 0.0f ||
        s.maxEdgeLength < 0.0f || s.maxEdgeError < 0.0f || s.detailSampleMaxError < 0.0f) {
        why = "agent radius, climb, region areas, edge limits and detail error must not be negative";
        return false;
    }
    // Recast stores clearances in 8 bits and needs three cells to tell floor from ceiling.
    const double heightCells = std::ceil(double(s.agentHeight) / s.cellHeight);
    if (heightCells < 3.0 || heightCells > 255.0) {
        why = "agentHeight must span 3 to 255 cells of cellHeight (it spans " + std::to_string(int(heightCells)) + ")";
        return false;
    }
    // Rounded down, just as Build does when it turns the climb into cells.
    if (std::floor(double(s.agentMaxClimb) / s.cellHeight) > 255.0) {
        why = "agentMaxClimb spans more than 255 cells of cellHeight";
        return false;
    }
    if (std::ceil(double(s.agentRadius) / s.cellSize) >= 255.0) {
        why = "agentRadius spans 255 or more cells of cellSize";
        return false;
    }
    if (s.agentMaxSlope < 0.0f || s.agentMaxSlope >= 90.0f) {
        why = "agentMaxSlope must be at least 0 and below 90 degrees";
        return false;
    }
    // Fewer than three corners make no polygon, and Detour's polygon record has a fixed array of
    // DT_VERTS_PER_POLYGON corners.
    if (s.maxVertsPerPoly < 3 || s.maxVertsPerPoly > DT_VERTS_PER_POLYGON) {
        why = "maxVertsPerPoly must be 3 to " + std::to_string(DT_VERTS_PER_POLYGON);
        return false;
    }
    // Recast's height detail has no outline to work from without samples (it reads an unset
    // outline and never stops), and samples finer than a cell read the same cell again.
    if (s.detailSampleDistance < s.cellSize) {
        why = "detailSampleDistance must be at least cellSize";
        return false;
    }
    // Only half of kMaxTileCells goes to the tile itself; the rest leaves room for the border on
    // both sides. A 32 m tile at 0.5 m cells spans 64.
    const double tileCells = std::ceil(double(s.tileSize) / s.cellSize);
    if (tileCells < kMinTileCells || tileCells > kMaxTileCells / 2) {
        why = "tileSize must span " + std::to_string(kMinTileCells) + " to " + std::to_string(kMaxTileCells / 2) +
              " cells of cellSize";
        return false;
    }
    // Zero is valid and makes Build use the detected number of cores.
    if (s.buildThreads < 0) {
        why = "buildThreads must not be negative";
        return false;
    }
    if (!Finite(s.queryHalfExtents) || s.queryHalfExtents.x <= 0.0f || s.queryHalfExtents.y <= 0.0f ||
        s.queryHalfExtents.z <= 0.0f) {
        why = "queryHalfExtents must be finite and positive";
        return false;
    }
    return true;
}

// A triangle whose edges from v0 are (nearly) parallel or of zero length has no usable normal:
// Recast would divide by its zero length.
bool Degenerate(const Vector3& a, const Vector3& b, const Vector3& c) {
    // The cross product's length over the product of the edge lengths is the sine of the angle at
    // a, so the test does not depend on the triangle's size. Edges of 3 and 4 at a right angle
    // give 12 against 12 and are kept.
    const Vector3 e0 = b - a, e1 = c - a;
    const double cross = Vector3::Cross(e0, e1).magnitude();
    const double scale = double(e0.magnitude()) * double(e1.magnitude());
    // Written as a negation so that a zero or NaN scale also counts as degenerate.
    return !(scale > 0.0) || cross <= 1e-6 * scale;
}

// Everything a tile build reads; shared read-only between the workers.
struct Job {
    // Points at the caller's settings, which stay valid because Build joins its workers before it
    // returns.
    const NavMeshBuildSettings* settings = nullptr;
    std::vector<float> verts;  // x, y, z per vertex
    int vertCount = 0;
    // Three indices into verts per triangle. Degenerate input triangles are left out, so triangle
    // numbers here can differ from the caller's.
    std::vector<int> tris;              // the kept triangles
    std::vector<unsigned char> areas;   // per kept triangle: walkable or not
    std::vector<std::vector<int>> tileTris;  // kept triangle numbers touching each tile (border included)
    // The lowest corner of the used vertices. Tile (0, 0) starts here, and the same point becomes
    // the Detour grid's origin.
    float origin[3] = {0, 0, 0};
    float top = 0.0f;
    int tilesX = 0, tilesZ = 0;
    // Side of a tile in cells without the border; borderCells is added on each side when a tile is
    // voxelised.
    int tileCells = 0;
    int borderCells = 0;
    int walkableHeight = 0, walkableClimb = 0, walkableRadius = 0;
    int minRegion = 0, mergeRegion = 0, maxEdgeLen = 0;
    float maxEdgeError = 0.0f;
};

// One tile's outcome, written by the worker that built it. With both members empty the tile is
// simply left out of the mesh; a non-empty error fails the whole build.
struct TileResult {
    std::vector<uint8_t> data;  // empty: nothing walkable in the tile
    std::string error;
};

// Runs Recast's stages in order for one tile and packs the result for Detour. It reads only job
// and writes only out, so calls for different tiles can run at the same time. A plain return
// before the end means nothing walkable was left, which is not an error.
void BuildTile(const Job& job, int tile, TileResult& out) {
    const NavMeshBuildSettings& s = *job.settings;
    // Tiles are numbered row by row along x: with 3 tiles across, tile 7 is (1, 2).
    const int tx = tile % job.tilesX, tz = tile / job.tilesX;
    const std::vector<int>& mine = job.tileTris[size_t(tile)];
    if (mine.empty()) return;

    const float cs = s.cellSize, ch = s.cellHeight;
    const float tileWorld = float(job.tileCells) * cs;
    const float pad = float(job.borderCells) * cs;
    // The voxel field covers the tile plus its border. With 64 cells of 0.5 m and a border of 5,
    // tile 1 owns 32 to 64 m from the origin but voxelises 29.5 to 66.5 m.
    const float bmin[3] = {job.origin[0] + float(tx) * tileWorld - pad, job.origin[1],
                           job.origin[2] + float(tz) * tileWorld - pad};
    const float bmax[3] = {job.origin[0] + float(tx + 1) * tileWorld + pad, job.top,
                           job.origin[2] + float(tz + 1) * tileWorld + pad};
    // Has to match the padded bounds: in that example 74 cells of 0.5 m make the 37 m between
    // them.
    const int side = job.tileCells + 2 * job.borderCells;

    std::vector<int> tris;
    std::vector<unsigned char> areas;
    tris.reserve(mine.size() * 3);
    areas.reserve(mine.size());
    // Gathers the tile's triangles into one flat list with a matching area for each. The vertex
    // array stays shared, so the indices need no renumbering.
    for (int t : mine) {
        tris.insert(tris.end(), job.tris.begin() + t * 3, job.tris.begin() + t * 3 + 3);
        areas.push_back(job.areas[size_t(t)]);
    }

    // A context per tile keeps firstError private to this call, so workers cannot mix up their
    // messages.
    RecastContext ctx;
    const auto fail = [&](const char* stage) {
        out.error = "tile (" + std::to_string(tx) + ", " + std::to_string(tz) + "): " + stage + " failed" +
                    (ctx.firstError.empty() ? "" : ": " + ctx.firstError);
    };

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, side, side, bmin, bmax, cs, ch))
        return fail("creating the voxel field");
    if (!rcRasterizeTriangles(&ctx, job.verts.data(), job.vertCount, tris.data(), areas.data(),
                              static_cast<int>(areas.size()), *solid, job.walkableClimb))
        return fail("rasterising the triangles");
    // This filter comes first because it makes low obstacles such as kerbs walkable again and
    // would undo the ledge filter's work if it ran after it.
    rcFilterLowHangingWalkableObstacles(&ctx, job.walkableClimb, *solid);
    if (s.filterLedges) rcFilterLedgeSpans(&ctx, job.walkableHeight, job.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, job.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, job.walkableHeight, job.walkableClimb, *solid, *chf))
        return fail("compacting the voxel field");
    // The compact field replaces the voxel field from here on, so its memory is released before
    // the later stages allocate theirs.
    solid.reset();
    if (chf->spanCount == 0) return;
    // Shrinks the walkable area by the agent's radius, so a path can treat the agent as a point.
    // It has to happen before regions are formed, because they take their shape from what is left.
    if (job.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, job.walkableRadius, *chf))
        return fail("eroding by the agent radius");

    if (s.partition == NavMeshPartition::Watershed) {
        // Watershed regions grow out of the distance field, so it has to exist first; the monotone
        // partition sweeps row by row and does without it.
        if (!rcBuildDistanceField(&ctx, *chf)) return fail("building the distance field");
        if (!rcBuildRegions(&ctx, *chf, job.borderCells, job.minRegion, job.mergeRegion))
            return fail("building regions");
    } else if (!rcBuildRegionsMonotone(&ctx, *chf, job.borderCells, job.minRegion, job.mergeRegion)) {
        return fail("building regions");
    }

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, job.maxEdgeError, job.maxEdgeLen, *contours))
        return fail("tracing contours");
    if (contours->nconts == 0) return;
    RecastPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, s.maxVertsPerPoly, *pmesh)) return fail("building polygons");
    if (pmesh->npolys == 0) return;
    RecastPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, s.detailSampleDistance, s.detailSampleMaxError, *dmesh))
        return fail("building the height detail");
    // The height detail was the last stage to read the compact field and the contours.
    chf.reset();
    contours.reset();

    // Recast marks walkable polygons with area 63, beyond the 16 areas ValidateTileData accepts,
    // so area and flags are set to the engine's own values before the tile is packed.
    for (int i = 0; i < pmesh->npolys; ++i) {
        pmesh->areas[i] = kWalkableArea;
        pmesh->flags[i] = nav_detail::FlagForArea(kWalkableArea);
    }
    dtNavMeshCreateParams params;
    // Zeroing everything leaves the off-mesh connection count at 0, which ValidateTileData insists
    // on.
    std::memset(&params, 0, sizeof(params));
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    params.tileX = tx;
    // Detour calls the second grid axis y, but it is the world's z axis.
    params.tileY = tz;
    params.tileLayer = 0;
    // These bounds no longer contain the border, because Recast takes it off again when tracing
    // contours. Neighbouring tiles therefore meet edge to edge instead of overlapping.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cs;
    params.ch = ch;
    params.buildBvTree = true;

    unsigned char* raw = nullptr;
    int rawSize = 0;
    if (!dtCreateNavMeshData(&params, &raw, &rawSize)) {
        out.error = "tile (" + std::to_string(tx) + ", " + std::to_string(tz) + "): Detour refused its " +
                    std::to_string(pmesh->nverts) + " vertices and " + std::to_string(pmesh->npolys) + " polygons";
        return;
    }
    // Takes ownership before the copy, so Detour's buffer is released even if the assignment runs
    // out of memory.
    nav_detail::DetourBytesPtr owned(raw);
    out.data.assign(raw, raw + rawSize);
}

// The smallest power of two not below v: 5 gives 8, 8 stays 8, and 1 or less gives 1. Meant for
// values up to 2^30, the largest power an int can hold.
int NextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

}  // namespace

// Checks the input, drops degenerate triangles, sizes the grid, sorts triangles into tiles, builds
// the tiles in parallel and joins them. Returns null with a reported reason on any failure, and a
// failed tile fails the build rather than leaving a hole.
std::unique_ptr<NavMesh> NavMesh::Build(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
                                        const NavMeshBuildSettings& settings, std::string* error) {
    const auto fail = [&](const std::string& why) {
        Report(error, "NavMesh::Build: " + why);
        return std::unique_ptr<NavMesh>();
    };
    if (vertices.empty() || triangles.empty()) return fail("no triangles to build from");
    if (triangles.size() % 3 != 0)
        return fail("the index count " + std::to_string(triangles.size()) + " is not a multiple of three");
    // Vertex numbers are multiplied by three to index the flat coordinate array, so three times
    // the vertex count has to fit an int.
    if (vertices.size() > size_t(INT32_MAX / 3) || triangles.size() > size_t(INT32_MAX))
        return fail("too many vertices or indices");
    // Every index is checked before any triangle is looked at, since the code below uses indices
    // without checking again.
    for (size_t i = 0; i < triangles.size(); ++i) {
        const int v = triangles[i];
        if (v < 0 || size_t(v) >= vertices.size())
            return fail("triangle " + std::to_string(i / 3) + " refers to vertex " + std::to_string(v) + " of " +
                        std::to_string(vertices.size()));
    }
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vector3& v = vertices[i];
        if (!Finite(v)) return fail("vertex " + std::to_string(i) + " is not finite " + Describe(v));
        if (std::fabs(v.x) > nav_detail::kMaxCoordinate || std::fabs(v.y) > nav_detail::kMaxCoordinate ||
            std::fabs(v.z) > nav_detail::kMaxCoordinate)
            return fail("vertex " + std::to_string(i) + " " + Describe(v) + " lies beyond the world limit of " +
                        std::to_string(nav_detail::kMaxCoordinate) + " m");
    }
    std::string why;
    if (!CheckSettings(settings, why)) return fail(why);

    try {
        Job job;
        job.settings = &settings;
        job.tris.reserve(triangles.size());
        for (size_t t = 0; t < triangles.size(); t += 3) {
            const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
            // Skipped, not refused: one sliver does not spoil the input as long as some usable
            // triangle is left.
            if (Degenerate(vertices[size_t(a)], vertices[size_t(b)], vertices[size_t(c)])) continue;
            job.tris.insert(job.tris.end(), {a, b, c});
        }
        if (job.tris.empty())
            return fail("all " + std::to_string(triangles.size() / 3) + " triangles are degenerate (no area)");
        const int triCount = static_cast<int>(job.tris.size() / 3);

        // Only vertices that triangles use count towards the grid, so a stray far-off vertex
        // does not inflate it.
        Vector3 lo = vertices[size_t(job.tris[0])], hi = lo;
        for (int v : job.tris) {
            lo = Vector3::Min(lo, vertices[size_t(v)]);
            hi = Vector3::Max(hi, vertices[size_t(v)]);
        }
        const float cs = settings.cellSize, ch = settings.cellHeight;
        // Subtracts in double so that large coordinates do not lose the difference to float
        // rounding.
        const double cellsX = std::ceil((double(hi.x) - lo.x) / cs);
        const double cellsZ = std::ceil((double(hi.z) - lo.z) / cs);
        // The ceiling is 0 only when there is no extent at all, as with a single wall standing
        // along one axis.
        if (cellsX < 1.0 || cellsZ < 1.0) return fail("the triangles have no extent on the ground plane");
        if (cellsX * cellsZ > kMaxGridCells)
            return fail("the grid of " + std::to_string(int64_t(cellsX)) + " x " + std::to_string(int64_t(cellsZ)) +
                        " cells is too large; raise cellSize");
        // Recast stores span heights in a limited number of bits, and RC_SPAN_MAX_HEIGHT is the
        // largest they hold.
        if ((double(hi.y) - lo.y) / ch > double(RC_SPAN_MAX_HEIGHT))
            return fail("the height range spans more than " + std::to_string(RC_SPAN_MAX_HEIGHT) +
                        " cells; raise cellHeight");

        job.tileCells = static_cast<int>(std::ceil(settings.tileSize / cs));
        // Rounds up so that a partial tile covers the remainder: 1000 cells in tiles of 64 make 16
        // tiles, the last one only partly filled.
        job.tilesX = static_cast<int>(std::ceil(cellsX / job.tileCells));
        job.tilesZ = static_cast<int>(std::ceil(cellsZ / job.tileCells));
        const int tileCount = job.tilesX * job.tilesZ;
        if (tileCount > nav_detail::kMaxTiles)
            return fail(std::to_string(tileCount) + " tiles are too many; raise tileSize");

        job.vertCount = static_cast<int>(vertices.size());
        job.verts.resize(vertices.size() * 3);
        for (size_t i = 0; i < vertices.size(); ++i) {
            job.verts[i * 3] = vertices[i].x;
            job.verts[i * 3 + 1] = vertices[i].y;
            job.verts[i * 3 + 2] = vertices[i].z;
        }
        job.origin[0] = lo.x;
        job.origin[1] = lo.y;
        job.origin[2] = lo.z;
        job.top = hi.y;
        // Each rounding errs on the side of the agent not fitting. With 0.25 m cell height a 1.9 m
        // agent needs 8 cells and a 0.9 m climb counts as 3; with 0.5 m cells a 0.6 m radius
        // becomes 2.
        job.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / ch));
        job.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / ch));
        job.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cs));
        // Enough overlap that erosion and region borders near a tile edge see the neighbour's cells.
        job.borderCells = job.walkableRadius + 3;
        // Areas turn into cell counts: 2 square metres at 0.5 m cells are 8 cells.
        job.minRegion = static_cast<int>(std::lround(settings.minRegionArea / (cs * cs)));
        job.mergeRegion = static_cast<int>(std::lround(settings.mergeRegionArea / (cs * cs)));
        // A length shorter than a cell becomes 0, which tells Recast not to split long edges at
        // all.
        job.maxEdgeLen = static_cast<int>(settings.maxEdgeLength / cs);
        job.maxEdgeError = settings.maxEdgeError / cs;

        RecastContext ctx;
        // Must start as unwalkable, because the next call only marks triangles that are flat
        // enough and face up, and leaves the rest as they are. Steep ones are still rasterised, as
        // obstacles.
        job.areas.assign(size_t(triCount), RC_NULL_AREA);
        rcMarkWalkableTriangles(&ctx, settings.agentMaxSlope, job.verts.data(), job.vertCount, job.tris.data(),
                                triCount, job.areas.data());

        job.tileTris.resize(size_t(tileCount));
        const double tileWorld = double(job.tileCells) * cs;
        const double pad = double(job.borderCells) * cs;
        // Clamping is needed because the padding reaches outside the grid, and a point on the far
        // edge can divide out to count itself. With 32 m tiles, -2.5 m gives -1 and is pulled back
        // to tile 0.
        const auto tileOf = [&](double coordinate, double origin, int count) {
            return std::clamp(static_cast<int>(std::floor((coordinate - origin) / tileWorld)), 0, count - 1);
        };
        for (int t = 0; t < triCount; ++t) {
            const Vector3& a = vertices[size_t(job.tris[size_t(t) * 3])];
            const Vector3& b = vertices[size_t(job.tris[size_t(t) * 3 + 1])];
            const Vector3& c = vertices[size_t(job.tris[size_t(t) * 3 + 2])];
            // Padding the triangle's box finds every tile whose border it may reach. With 32 m
            // tiles and a pad of 2.5 m, a triangle from 30 to 31 m goes to tiles 0 and 1.
            const double minX = std::min({a.x, b.x, c.x}) - pad, maxX = std::max({a.x, b.x, c.x}) + pad;
            const double minZ = std::min({a.z, b.z, c.z}) - pad, maxZ = std::max({a.z, b.z, c.z}) + pad;
            const int x0 = tileOf(minX, lo.x, job.tilesX), x1 = tileOf(maxX, lo.x, job.tilesX);
            const int z0 = tileOf(minZ, lo.z, job.tilesZ), z1 = tileOf(maxZ, lo.z, job.tilesZ);
            // A triangle may land in several tiles. Triangles arrive in ascending order, so each
            // tile's list is the same on every run.
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x) job.tileTris[size_t(z * job.tilesX + x)].push_back(t);
        }

        // Sized before any worker starts and never resized while they run, so each can write its
        // own element without a lock.
        std::vector<TileResult> results(static_cast<size_t>(tileCount));
        std::atomic<int> next{0};
        const auto work = [&] {
            // The atomic counter hands each tile to exactly one worker, and quick workers simply
            // take more. Each worker stops at its first number past the end.
            for (int tile = next++; tile < tileCount; tile = next++) {
                try {
                    BuildTile(job, tile, results[size_t(tile)]);
                } catch (const std::exception& e) {
                    results[size_t(tile)].error = std::string("tile ") + std::to_string(tile) + ": " + e.what();
                }
            }
        };
        // The detected core count can be 0 when it is unknown, hence the minimum of one.
        unsigned threads = settings.buildThreads > 0 ? unsigned(settings.buildThreads)
                                                     : std::max(1u, std::thread::hardware_concurrency());
        threads = std::min({threads, kMaxThreads, unsigned(tileCount)});
        std::vector<std::thread> workers;
        try {
            for (unsigned i = 1; i < threads; ++i) workers.emplace_back(work);
        } catch (const std::system_error&) {
            // Fewer workers than asked for: the tiles they would have built fall to the rest.
        }
        // The calling thread works too, which is why the loop above starts at 1. The tiles get
        // built even if no extra thread could be started.
        work();
        // The results, and the job the workers refer to, may be touched again only after every
        // thread has finished.
        for (std::thread& w : workers) w.join();

        std::vector<std::vector<uint8_t>> tiles;
        int maxPolys = 1;
        for (TileResult& r : results) {
            // Results are read in grid order, so when several tiles fail the reported one does not
            // depend on which thread finished first.
            if (!r.error.empty()) return fail(r.error);
            if (r.data.empty()) continue;
            dtMeshHeader header;
            // Detour's header sits at the start of the tile data, and the copy avoids relying on
            // the alignment of a byte vector.
            std::memcpy(&header, r.data.data(), sizeof(header));
            maxPolys = std::max(maxPolys, header.polyCount);
            tiles.push_back(std::move(r.data));
        }
        if (tiles.empty())
            return fail("nothing walkable is left after slope, climb, erosion and region filtering (check the "
                        "winding, agentMaxSlope, agentRadius and minRegionArea)");

        dtNavMeshParams params;
        std::memset(&params, 0, sizeof(params));
        rcVcopy(params.orig, job.origin);
        // Has to equal the tile size BuildTile used, or Detour would look for tiles in the wrong
        // cells.
        params.tileWidth = float(tileWorld);
        params.tileHeight = float(tileWorld);
        // Counts the whole grid, empty tiles included, so 3 by 3 tiles reserve 16 places. Detour
        // spends whole bits of a polygon reference on the tile number and the polygon number, so a
        // power of two wastes none.
        params.maxTiles = NextPowerOfTwo(tileCount);
        params.maxPolys = NextPowerOfTwo(maxPolys);

        std::string detourError;
        std::unique_ptr<Impl> impl = Impl::Create(params, std::move(tiles), settings.queryHalfExtents, detourError);
        if (!impl) return fail(detourError);
        return std::unique_ptr<NavMesh>(new NavMesh(std::move(impl)));
    } catch (const std::bad_alloc&) {
        return fail("out of memory");
    }
}

}  // namespace engine
