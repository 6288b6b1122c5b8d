#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstring>
#include <new>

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
    RecastContext() : rcContext(true) { enableTimer(false); }
    std::string firstError;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category != RC_LOG_ERROR || !firstError.empty() || !msg || len <= 0) return;
        firstError.assign(msg, static_cast<size_t>(len));
    }
};

// Both limits keep memory bounded (Recast keeps a pointer and several bytes per cell) and keep
// cell coordinates inside the 16-bit vertex fields of the polygon mesh.
constexpr double kMaxGridCells = 16.0 * 1024.0 * 1024.0;
constexpr double kMaxGridSide = 32767.0;

bool Finite(float v) { return std::isfinite(v); }
bool Finite(const Vector3& v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }

std::string Describe(const Vector3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

bool CheckSettings(const NavMeshBuildSettings& s, std::string& why) {
    const float floats[] = {s.cellSize,       s.cellHeight,         s.agentRadius,         s.agentHeight,
                            s.agentMaxClimb,  s.agentMaxSlope,      s.minRegionArea,       s.mergeRegionArea,
                            s.maxEdgeLength,  s.maxEdgeError,       s.detailSampleDistance, s.detailSampleMaxError};
    for (float f : floats) {
        if (!Finite(f)) {
            why = "a build setting is not finite";
            return false;
        }
    }
    if (s.cellSize <= 0.0f || s.cellHeight <= 0.0f) {
        why = "cellSize and cellHeight must be positive";
        return false;
    }
    if (s.agentRadius < 0.0f || s.agentMaxClimb < 0.0f || s.minRegionArea < 0.0f || s.mergeRegionArea < 0.0f ||
        s.maxEdgeLength < 0.0f || s.maxEdgeError < 0.0f || s.detailSampleDistance < 0.0f ||
        s.detailSampleMaxError < 0.0f) {
        why = "agent radius, climb, region areas, edge limits and detail sampling must not be negative";
        return false;
    }
    // Recast stores clearances in 8 bits and needs three cells to tell floor from ceiling.
    const double heightCells = std::ceil(double(s.agentHeight) / s.cellHeight);
    if (heightCells < 3.0 || heightCells > 255.0) {
        why = "agentHeight must span 3 to 255 cells of cellHeight (it spans " + std::to_string(heightCells) + ")";
        return false;
    }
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
    if (s.maxVertsPerPoly < 3 || s.maxVertsPerPoly > DT_VERTS_PER_POLYGON) {
        why = "maxVertsPerPoly must be 3 to " + std::to_string(DT_VERTS_PER_POLYGON);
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
    const Vector3 e0 = b - a, e1 = c - a;
    const double cross = Vector3::Cross(e0, e1).magnitude();
    const double scale = double(e0.magnitude()) * double(e1.magnitude());
    return !(scale > 0.0) || cross <= 1e-6 * scale;
}

}  // namespace

std::unique_ptr<NavMesh> NavMesh::Build(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
                                        const NavMeshBuildSettings& settings, std::string* error) {
    const auto fail = [&](const std::string& why) {
        Report(error, "NavMesh::Build: " + why);
        return std::unique_ptr<NavMesh>();
    };
    if (vertices.empty() || triangles.empty()) return fail("no triangles to build from");
    if (triangles.size() % 3 != 0)
        return fail("the index count " + std::to_string(triangles.size()) + " is not a multiple of three");
    if (vertices.size() > size_t(INT32_MAX) || triangles.size() > size_t(INT32_MAX))
        return fail("too many vertices or indices");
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
        std::vector<int> kept;
        kept.reserve(triangles.size());
        for (size_t t = 0; t < triangles.size(); t += 3) {
            const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
            if (Degenerate(vertices[size_t(a)], vertices[size_t(b)], vertices[size_t(c)])) continue;
            kept.insert(kept.end(), {a, b, c});
        }
        if (kept.empty())
            return fail("all " + std::to_string(triangles.size() / 3) + " triangles are degenerate (no area)");
        const int triCount = static_cast<int>(kept.size() / 3);

        // Only vertices that triangles use count towards the grid, so a stray far-off vertex
        // does not inflate it.
        Vector3 lo = vertices[size_t(kept[0])], hi = lo;
        for (int v : kept) {
            lo = Vector3::Min(lo, vertices[size_t(v)]);
            hi = Vector3::Max(hi, vertices[size_t(v)]);
        }
        const double cellsX = std::ceil((double(hi.x) - lo.x) / settings.cellSize);
        const double cellsZ = std::ceil((double(hi.z) - lo.z) / settings.cellSize);
        const double cellsY = (double(hi.y) - lo.y) / settings.cellHeight;
        if (cellsX < 1.0 || cellsZ < 1.0) return fail("the triangles have no extent on the ground plane");
        if (cellsX > kMaxGridSide || cellsZ > kMaxGridSide || cellsX * cellsZ > kMaxGridCells)
            return fail("the grid of " + std::to_string(int64_t(cellsX)) + " x " + std::to_string(int64_t(cellsZ)) +
                        " cells is too large; raise cellSize");
        if (cellsY > double(RC_SPAN_MAX_HEIGHT))
            return fail("the height range spans more than " + std::to_string(RC_SPAN_MAX_HEIGHT) +
                        " cells; raise cellHeight");

        std::vector<float> verts(vertices.size() * 3);
        for (size_t i = 0; i < vertices.size(); ++i) {
            verts[i * 3] = vertices[i].x;
            verts[i * 3 + 1] = vertices[i].y;
            verts[i * 3 + 2] = vertices[i].z;
        }
        const float bmin[3] = {lo.x, lo.y, lo.z};
        const float bmax[3] = {hi.x, hi.y, hi.z};
        const int width = static_cast<int>(cellsX);
        const int height = static_cast<int>(cellsZ);
        const float cs = settings.cellSize, ch = settings.cellHeight;
        const int walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / ch));
        const int walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / ch));
        const int walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cs));
        const int minRegion = static_cast<int>(std::lround(settings.minRegionArea / (cs * cs)));
        const int mergeRegion = static_cast<int>(std::lround(settings.mergeRegionArea / (cs * cs)));
        const int maxEdgeLen = static_cast<int>(settings.maxEdgeLength / cs);
        const float maxEdgeError = settings.maxEdgeError / cs;

        RecastContext ctx;
        const auto recastFail = [&](const char* stage) {
            return fail(std::string(stage) + " failed" + (ctx.firstError.empty() ? "" : ": " + ctx.firstError));
        };

        RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
        if (!solid || !rcCreateHeightfield(&ctx, *solid, width, height, bmin, bmax, cs, ch))
            return recastFail("creating the voxel field");
        std::vector<unsigned char> areas(size_t(triCount), RC_NULL_AREA);
        rcMarkWalkableTriangles(&ctx, settings.agentMaxSlope, verts.data(), static_cast<int>(vertices.size()),
                                kept.data(), triCount, areas.data());
        if (!rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(vertices.size()), kept.data(), areas.data(),
                                  triCount, *solid, walkableClimb))
            return recastFail("rasterising the triangles");
        rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx, walkableHeight, walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *solid);

        RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
        if (!chf || !rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *solid, *chf))
            return recastFail("compacting the voxel field");
        solid.reset();
        if (chf->spanCount == 0) return fail("nothing in the geometry is walkable (check slope and winding)");
        if (walkableRadius > 0 && !rcErodeWalkableArea(&ctx, walkableRadius, *chf))
            return recastFail("eroding by the agent radius");

        if (settings.partition == NavMeshPartition::Watershed) {
            if (!rcBuildDistanceField(&ctx, *chf)) return recastFail("building the distance field");
            if (!rcBuildRegions(&ctx, *chf, 0, minRegion, mergeRegion)) return recastFail("building regions");
        } else if (!rcBuildRegionsMonotone(&ctx, *chf, 0, minRegion, mergeRegion)) {
            return recastFail("building regions");
        }

        RecastPtr<rcContourSet> contours(rcAllocContourSet());
        if (!contours || !rcBuildContours(&ctx, *chf, maxEdgeError, maxEdgeLen, *contours))
            return recastFail("tracing contours");
        RecastPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
        if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, settings.maxVertsPerPoly, *pmesh))
            return recastFail("building polygons");
        if (pmesh->npolys == 0)
            return fail("nothing walkable is left after erosion and region filtering (check slope, winding, agent "
                        "radius and minRegionArea)");
        RecastPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
        if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, settings.detailSampleDistance,
                                             settings.detailSampleMaxError, *dmesh))
            return recastFail("building the height detail");
        chf.reset();
        contours.reset();

        for (int i = 0; i < pmesh->npolys; ++i) {
            pmesh->areas[i] = kWalkableArea;
            pmesh->flags[i] = nav_detail::FlagForArea(kWalkableArea);
        }
        dtNavMeshCreateParams params;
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
        params.walkableHeight = settings.agentHeight;
        params.walkableRadius = settings.agentRadius;
        params.walkableClimb = settings.agentMaxClimb;
        rcVcopy(params.bmin, pmesh->bmin);
        rcVcopy(params.bmax, pmesh->bmax);
        params.cs = cs;
        params.ch = ch;
        params.buildBvTree = true;

        unsigned char* raw = nullptr;
        int rawSize = 0;
        if (!dtCreateNavMeshData(&params, &raw, &rawSize))
            return fail("Detour refused the polygon mesh (" + std::to_string(pmesh->nverts) + " vertices, " +
                        std::to_string(pmesh->npolys) + " polygons)");
        nav_detail::DetourBytesPtr owned(raw);
        std::vector<uint8_t> tile(raw, raw + rawSize);
        owned.reset();

        std::string detourError;
        std::unique_ptr<Impl> impl = Impl::Create(std::move(tile), settings.queryHalfExtents, detourError);
        if (!impl) return fail(detourError);
        return std::unique_ptr<NavMesh>(new NavMesh(std::move(impl)));
    } catch (const std::bad_alloc&) {
        return fail("out of memory");
    }
}

}  // namespace engine
