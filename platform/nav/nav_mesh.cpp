#include "platform/nav/nav_mesh.h"

#include <algorithm>
#include <cmath>
#include <bit>
#include <cstring>

#include "platform/core/log.h"
#include "platform/nav/nav_mesh_internal.h"

namespace engine {
namespace nav_detail {

void Report(std::string* error, const std::string& message) {
    if (error)
        *error = message;
    else
        Log::Error(message);
}

}  // namespace nav_detail

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool InRange(const Vector3& v) {
    using nav_detail::kMaxCoordinate;
    return std::fabs(v.x) <= kMaxCoordinate && std::fabs(v.y) <= kMaxCoordinate && std::fabs(v.z) <= kMaxCoordinate;
}

// Costs stay at Detour's default of 1 for every area, so the mask only decides what is allowed.
bool MakeFilter(int areaMask, dtQueryFilter& filter) {
    const auto flags = static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xFFFFu);
    filter.setIncludeFlags(flags);
    filter.setExcludeFlags(0);
    return flags != 0;
}

Vector3 FromDetour(const float* p) { return {p[0], p[1], p[2]}; }

// Half the side of the box a snap searches first. A wide query box (race meshes find the road
// from far off it) makes Detour test every polygon of several tiles, though a car is mostly on
// or beside the mesh.
constexpr float kNearSearch = 4.0f;

// Detour's nearest polygon within the box `extents` around p, found from a small box first when
// that cannot change the answer. Detour ranks polygons by squared distance, or for one under the
// point by the squared height above it less the climb, and keeps the first of the smallest. A
// polygon the wide box adds and the small one (same height, narrower across) leaves out lies
// wholly beyond the small box across, so it is not under p and ranks above kNearSearch squared:
// a nearer find in the small box is the wide box's answer too, ties included, as the small box
// meets its polygons in the same order.
bool Snap(const dtNavMesh& mesh, const dtNavMeshQuery& q, const float* p, const float* extents,
          const dtQueryFilter& filter, dtPolyRef& ref, float* nearest) {
    if (extents[0] > kNearSearch && extents[2] > kNearSearch) {
        const float near[3] = {kNearSearch, extents[1], kNearSearch};
        bool over = false;
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        if (dtStatusSucceed(q.findNearestPoly(p, near, &filter, &ref, nearest, &over)) && ref != 0 &&
            dtStatusSucceed(mesh.getTileAndPolyByRef(ref, &tile, &poly))) {
            const float dx = p[0] - nearest[0], dy = p[1] - nearest[1], dz = p[2] - nearest[2];
            const float above = std::fabs(dy) - tile->header->walkableClimb;
            const float rank = over ? (above > 0.0f ? above * above : 0.0f) : dx * dx + dy * dy + dz * dz;
            // With room for the rounding of Detour's own sums.
            if (rank < 0.98f * kNearSearch * kNearSearch) return true;
        }
    }
    ref = 0;
    return dtStatusSucceed(q.findNearestPoly(p, extents, &filter, &ref, nearest)) && ref != 0;
}

}  // namespace

std::unique_ptr<NavMesh::Impl> NavMesh::Impl::Create(const dtNavMeshParams& params,
                                                     std::vector<std::vector<uint8_t>> tiles,
                                                     const Vector3& halfExtents, std::string& error) {
    if (!nav_detail::ValidateParams(params, tiles.size(), error)) return nullptr;
    for (size_t i = 0; i < tiles.size(); ++i) {
        if (!nav_detail::ValidateTileData(tiles[i].data(), tiles[i].size(), params.maxPolys, error)) {
            error = "tile " + std::to_string(i) + ": " + error;
            return nullptr;
        }
    }
    nav_detail::DetourMeshPtr mesh(dtAllocNavMesh());
    nav_detail::DetourQueryPtr query(dtAllocNavMeshQuery());
    if (!mesh || !query) {
        error = "out of memory for the Detour mesh";
        return nullptr;
    }
    if (dtStatusFailed(mesh->init(&params))) {
        error = "Detour refused a grid of " + std::to_string(params.maxTiles) + " tiles of up to " +
                std::to_string(params.maxPolys) + " polygons; raise tileSize or cellSize";
        return nullptr;
    }

    auto impl = std::make_unique<Impl>();
    bool haveBounds = false;
    for (size_t i = 0; i < tiles.size(); ++i) {
        const std::vector<uint8_t>& tile = tiles[i];
        const int size = static_cast<int>(tile.size());
        nav_detail::DetourBytesPtr data(static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM)));
        if (!data) {
            error = "out of memory for the Detour mesh";
            return nullptr;
        }
        std::memcpy(data.get(), tile.data(), tile.size());
        if (dtStatusFailed(mesh->addTile(data.get(), size, DT_TILE_FREE_DATA, 0, nullptr))) {
            error = "Detour could not add tile " + std::to_string(i) + " (a second tile in the same place?)";
            return nullptr;
        }
        // From here the mesh frees the copy.
        static_cast<void>(data.release());

        dtMeshHeader header;
        std::memcpy(&header, tile.data(), sizeof(header));
        impl->polygonCount += header.polyCount;
        Bounds b;
        b.SetMinMax(FromDetour(header.bmin), FromDetour(header.bmax));
        if (haveBounds) {
            impl->bounds.Encapsulate(b);
        } else {
            impl->bounds = b;
            haveBounds = true;
        }
    }
    if (dtStatusFailed(query->init(mesh.get(), NavMesh::kSearchNodes))) {
        error = "Detour could not set up its query";
        return nullptr;
    }
    impl->params = params;
    impl->tiles = std::move(tiles);
    impl->mesh = std::move(mesh);
    impl->query = std::move(query);
    impl->halfExtents = halfExtents;
    return impl;
}

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
NavMesh::~NavMesh() = default;

Vector3 NavMesh::queryHalfExtents() const { return impl_->halfExtents; }

void NavMesh::SetQueryHalfExtents(const Vector3& halfExtents) {
    if (!Finite(halfExtents) || halfExtents.x <= 0.0f || halfExtents.y <= 0.0f || halfExtents.z <= 0.0f) {
        Log::Warning("NavMesh::SetQueryHalfExtents: " + halfExtents.ToString() +
                     " refused; half extents must be finite and positive");
        return;
    }
    impl_->halfExtents = halfExtents;
    impl_->recentPaths.clear();
}

int NavMesh::polygonCount() const { return impl_->polygonCount; }
Bounds NavMesh::bounds() const { return impl_->bounds; }

bool NavMesh::SamplePosition(const Vector3& p, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = NavMeshHit{};
    if (!Finite(p)) {
        Log::Warning("NavMesh::SamplePosition: non-finite point " + p.ToString() + "; nothing sampled");
        return false;
    }
    if (std::isnan(maxDistance)) {
        Log::Warning("NavMesh::SamplePosition: the distance is NaN; nothing sampled");
        return false;
    }
    dtQueryFilter filter;
    if (maxDistance <= 0.0f || !InRange(p) || !MakeFilter(areaMask, filter)) return false;

    // Detour quantises the search box, so an unbounded one is cut to what can reach the mesh.
    const float reach = std::sqrt(impl_->bounds.SqrDistance(p)) + impl_->bounds.size().magnitude() + 1.0f;
    const float r = std::min(maxDistance, reach);
    const float center[3] = {p.x, p.y, p.z};
    const float extents[3] = {r, r, r};
    dtPolyRef ref = 0;
    float nearest[3] = {0.0f, 0.0f, 0.0f};
    if (dtStatusFailed(impl_->query->findNearestPoly(center, extents, &filter, &ref, nearest)) || ref == 0)
        return false;
    const Vector3 found = FromDetour(nearest);
    const float distance = Vector3::Distance(found, p);
    if (distance > maxDistance) return false;
    unsigned char area = 0;
    impl_->mesh->getPolyArea(ref, &area);
    hit.position = found;
    hit.distance = distance;
    hit.mask = area < 31 ? 1 << area : 0;
    hit.hit = true;
    return true;
}

bool NavMesh::CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path) {
    path.ClearCorners();
    path.status = NavMeshPathStatus::PathInvalid;
    if (!Finite(from) || !Finite(to)) {
        Log::Warning("NavMesh::CalculatePath: non-finite end " + (Finite(from) ? to : from).ToString() + "; no path");
        return false;
    }
    const auto same = [](const Vector3& a, const Vector3& b) {
        return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
               std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
               std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
    };
    for (const Impl::RememberedPath& r : impl_->recentPaths) {
        if (r.areaMask == areaMask && same(r.from, from) && same(r.to, to)) {
            path = r.path;
            return r.found;
        }
    }
    const bool found = FindPath(from, to, areaMask, path);
    Impl::RememberedPath remembered{from, to, areaMask, found, path};
    if (impl_->recentPaths.size() < Impl::kRememberedPaths) {
        impl_->recentPaths.push_back(std::move(remembered));
    } else {
        impl_->recentPaths[impl_->nextRecent] = std::move(remembered);
        impl_->nextRecent = (impl_->nextRecent + 1) % Impl::kRememberedPaths;
    }
    return found;
}

bool NavMesh::FindPath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path) {
    dtQueryFilter filter;
    if (!InRange(from) || !InRange(to) || !MakeFilter(areaMask, filter)) return false;

    dtNavMeshQuery& q = *impl_->query;
    const float extents[3] = {impl_->halfExtents.x, impl_->halfExtents.y, impl_->halfExtents.z};
    const float rawStart[3] = {from.x, from.y, from.z};
    const float rawEnd[3] = {to.x, to.y, to.z};
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    if (!Snap(*impl_->mesh, q, rawStart, extents, filter, startRef, start)) return false;
    if (!Snap(*impl_->mesh, q, rawEnd, extents, filter, endRef, end)) return false;

    std::vector<dtPolyRef>& polys = impl_->polys;
    polys.resize(size_t(kSearchNodes));
    int polyCount = 0;
    const dtStatus found = q.findPath(startRef, endRef, start, end, &filter, polys.data(), &polyCount, kSearchNodes);
    if (dtStatusFailed(found) || polyCount <= 0) return false;
    if (dtStatusDetail(found, DT_PARTIAL_RESULT) || polys[size_t(polyCount - 1)] != endRef) {
        path.status = NavMeshPathStatus::PathPartial;
        return false;
    }

    // Without crossing options each polygon edge adds at most one corner to start and end.
    const int maxCorners = polyCount + 2;
    std::vector<float>& straight = impl_->straight;
    straight.resize(size_t(maxCorners) * 3);
    int cornerCount = 0;
    const dtStatus straightened = q.findStraightPath(start, end, polys.data(), polyCount, straight.data(), nullptr,
                                                     nullptr, &cornerCount, maxCorners);
    if (dtStatusFailed(straightened) || dtStatusDetail(straightened, DT_BUFFER_TOO_SMALL) || cornerCount <= 0)
        return false;

    path.corners.resize(size_t(cornerCount));
    for (int i = 0; i < cornerCount; ++i) path.corners[size_t(i)] = FromDetour(&straight[size_t(i) * 3]);
    // Detour copies both ends through its boundary clamp; pin them to the snapped points exactly.
    path.corners.front() = FromDetour(start);
    if (cornerCount > 1) path.corners.back() = FromDetour(end);
    path.status = NavMeshPathStatus::PathComplete;
    return true;
}

}  // namespace engine
