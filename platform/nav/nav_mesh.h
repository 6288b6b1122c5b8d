#pragma once
// Navigation meshes built with Recast from walkable triangles and queried with Detour.
//
// Triangles use the engine's winding: clockwise seen from the side they face. Recast takes a
// triangle as ground when (v1 - v0) x (v2 - v0) points up, and in our left-handed axes that is
// exactly a triangle wound clockwise seen from above, so the engine's triangles go in unchanged.
// A surface wound the other way round faces down and is never walkable.
//
// A NavMesh answers queries through one Detour query object with its own scratch state, so it
// is queried from one thread (the main thread). Building and querying are deterministic: the
// same input gives the same bytes from Save() and the same corners from CalculatePath.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/bounds.h"
#include "platform/math/vector3.h"

namespace engine {

// Area masks: bit a stands for area a. Every polygon this module builds is in area 0.
inline constexpr int kAllAreas = -1;
inline constexpr int kWalkableArea = 0;

// How regions of the voxel field are split into polygons.
enum class NavMeshPartition {
    // Best polygons on open ground, the slowest.
    Watershed,
    // Fastest; long thin polygons on open ground, which paths tolerate but corners show.
    Monotone,
};

// Lengths in metres, angles in degrees. The defaults suit a car about 2 m wide on a track of
// about a kilometre.
//
// Recast joins neighbouring cells only when their heights differ by at most agentMaxClimb, so a
// ramp rising more than agentMaxClimb across one cell is cut however gentle its slope: keep
// cellSize * tan(agentMaxSlope) within agentMaxClimb (0.5 m cells and 0.6 m climb allow 50
// degrees; 1 m cells would cut slopes above 31 degrees). Coarser cells build faster: the cost
// follows the number of cells.
struct NavMeshBuildSettings {
    float cellSize = 0.5f;
    float cellHeight = 0.2f;
    float agentRadius = 1.0f;
    float agentHeight = 2.0f;
    // Steps and kerbs a car takes without a ramp.
    float agentMaxClimb = 0.6f;
    float agentMaxSlope = 40.0f;
    // Patches smaller than this are dropped: shelves on rocks and roofs are not worth a path.
    float minRegionArea = 8.0f;
    // Regions smaller than this merge into a neighbour where they can, for fewer polygons.
    float mergeRegionArea = 40.0f;
    // Long border edges are split so the polygons along a straight road stay short.
    float maxEdgeLength = 12.0f;
    // How far a simplified border may stray from the voxel border.
    float maxEdgeError = 1.0f;
    int maxVertsPerPoly = 6;
    // Spacing and tolerance of the height samples that give corners their y on hilly ground.
    float detailSampleDistance = 6.0f;
    float detailSampleMaxError = 0.2f;
    // Recast's ledge filter drops cells beside a drop deeper than agentMaxClimb, but also every
    // cell of a slope rising more than agentMaxClimb over two cells (31 degrees at the defaults),
    // which cuts ramps a car drives. Erosion by agentRadius already keeps paths off cliff edges.
    bool filterLedges = false;
    NavMeshPartition partition = NavMeshPartition::Watershed;
    // The mesh is built in square tiles of this side, which keeps polygons small on open ground
    // (Recast's cost grows much faster than their size) and lets tiles build in parallel.
    float tileSize = 64.0f;
    // Worker threads for the build; 0 uses every hardware thread. The result is the same for
    // any count.
    int buildThreads = 0;
    // Not used by the build: the box around a query point in which CalculatePath looks for the
    // mesh (half sizes). Car origins sit above the ground, hence the tall box.
    Vector3 queryHalfExtents = Vector3(2.0f, 5.0f, 2.0f);
};

struct NavMeshHit {
    Vector3 position;
    float distance = 0.0f;
    // 1 << the area of the polygon found; 0 when nothing was found.
    int mask = 0;
    bool hit = false;
};

enum class NavMeshPathStatus {
    PathComplete,
    // The end is on the mesh but cannot be reached from the start. Such a path has no corners.
    PathPartial,
    // An end off the mesh, bad input or a query error. No corners.
    PathInvalid,
};

// Owned by whoever asks for paths; each computation overwrites it, so a failed one leaves no
// stale corners behind.
struct NavMeshPath {
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

    void ClearCorners() { corners.clear(); }
};

class NavMesh {
public:
    // Detour tracks at most this many polygons per search; a route that needs more reads as
    // unreachable. A target that cannot be reached costs a search of up to this many polygons.
    static constexpr int kSearchNodes = 2048;

    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Null, with the reason in *error (or in the log when error is null), for no triangles,
    // bad indices, non-finite points, only degenerate triangles, unusable settings, a grid too
    // large for the cell size, or geometry with nothing walkable on it. Degenerate triangles
    // among good ones are skipped.
    static std::unique_ptr<NavMesh> Build(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
                                          const NavMeshBuildSettings& settings, std::string* error = nullptr);

    // The mesh and its query box as a self-checking blob (magic, version, length, checksum).
    std::vector<uint8_t> Save() const;
    // Null with the reason for a blob that is short, corrupt, from another version, or whose
    // mesh data does not hold together; such a blob never reaches Detour.
    static std::unique_ptr<NavMesh> Load(const std::vector<uint8_t>& bytes, std::string* error = nullptr);

    // The nearest point on the mesh within maxDistance of p (an infinite distance searches the
    // whole mesh), in the areas of areaMask. False, with hit cleared, when there is none.
    bool SamplePosition(const Vector3& p, NavMeshHit& hit, float maxDistance, int areaMask = kAllAreas);

    // Snaps both ends to the mesh within queryHalfExtents(), finds the polygons between them and
    // the corners along them. On success path.corners[0] is the snapped start, the last corner
    // the snapped end, and there are at least two corners (one when both ends snap to the same
    // point). Any failure leaves zero corners: an end off the mesh or a non-finite point gives
    // PathInvalid, an end that cannot be reached gives PathPartial (Detour's partial result
    // counts as unreachable, so drivers never chase a path that stops short). True only for
    // PathComplete.
    //
    // The ends carry the surface height from the detail mesh. Corners in between keep Detour's
    // polygon-vertex heights, which may sit up to about one cellHeight above the ground; drivers
    // steer on x and z.
    bool CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path);

    Vector3 queryHalfExtents() const;
    // Refused with a warning unless every component is finite and positive.
    void SetQueryHalfExtents(const Vector3& halfExtents);

    int polygonCount() const;
    Bounds bounds() const;

    struct Impl;

private:
    explicit NavMesh(std::unique_ptr<Impl> impl);
    bool FindPath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
