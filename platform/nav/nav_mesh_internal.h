#pragma once
// Shared by the build, query and blob code of NavMesh; not part of the module's interface.
#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/nav/nav_mesh.h"

namespace engine::nav_detail {

struct DetourDeleter {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
    void operator()(unsigned char* p) const { dtFree(p); }
};
using DetourMeshPtr = std::unique_ptr<dtNavMesh, DetourDeleter>;
using DetourQueryPtr = std::unique_ptr<dtNavMeshQuery, DetourDeleter>;
using DetourBytesPtr = std::unique_ptr<unsigned char, DetourDeleter>;

// No track comes near this; Detour turns coordinates into integer tile numbers, so anything
// beyond it is refused before Detour can overflow.
inline constexpr float kMaxCoordinate = 1e7f;
// Tile numbers divide by the tile's width and depth; together with kMaxCoordinate this keeps
// them far inside an int.
inline constexpr float kMinTileSide = 0.1f;
// Far beyond any track, and small enough that no count can overflow the size arithmetic.
inline constexpr int kMaxTiles = 1 << 16;

// Either fills *error or, when nobody asked for the reason, logs it.
void Report(std::string* error, const std::string& message);

// Checks the tile grid Detour is set up with.
bool ValidateParams(const dtNavMeshParams& params, size_t tileCount, std::string& error);
// Checks every count, index and coordinate Detour would trust blindly when it adopts a tile.
bool ValidateTileData(const uint8_t* data, size_t size, int maxPolys, std::string& error);

// The polygon flag that stands for an area, so Detour's include flags can act as the area mask.
inline unsigned short FlagForArea(int area) { return static_cast<unsigned short>(1u << area); }

}  // namespace engine::nav_detail

namespace engine {

struct NavMesh::Impl {
    dtNavMeshParams params{};
    // Each tile exactly as built, before Detour writes its links into its own copy; Save writes
    // these, so a saved mesh is byte-for-byte the same however often it was loaded.
    std::vector<std::vector<uint8_t>> tiles;
    nav_detail::DetourMeshPtr mesh;
    nav_detail::DetourQueryPtr query;
    Vector3 halfExtents;
    int polygonCount = 0;
    Bounds bounds;
    // Reused between queries so a path per car per frame allocates nothing once warm.
    std::vector<dtPolyRef> polys;
    std::vector<float> straight;
    // The last few paths found. Each AI car asks every frame, and in a frame without a physics
    // step neither it nor its target has moved: the same ends bit for bit get the same answer.
    struct RememberedPath {
        Vector3 from, to;
        int areaMask = 0;
        bool found = false;
        NavMeshPath path;
    };
    static constexpr size_t kRememberedPaths = 16;
    std::vector<RememberedPath> recentPaths;
    size_t nextRecent = 0;

    // Null with the reason when the grid or a tile does not hold together or Detour refuses it.
    static std::unique_ptr<Impl> Create(const dtNavMeshParams& params, std::vector<std::vector<uint8_t>> tiles,
                                        const Vector3& halfExtents, std::string& error);
};

}  // namespace engine
