// Bullet's polyhedral features depend on nothing but the shape's corners (its vertices as
// getVertex gives them): the hull, its merged faces and the derived centre and extents are all
// computed from that list alone. So the list, bit for bit, is the key.
#include "platform/physics/hull_features.h"

#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine::physics_detail {
namespace {

// Distinct shapes a session remembers; past this they are simply worked out each time.
constexpr size_t kMostRemembered = 128;

struct Remembered {
    uint64_t hash = 0;
    std::vector<uint32_t> corners;
    std::unique_ptr<btConvexPolyhedron> features;
};

// Each thread builds its own worlds, so each keeps its own list.
thread_local std::vector<Remembered> tRemembered;

}  // namespace

void InitializeFeatures(btPolyhedralConvexShape& shape) {
    std::vector<uint32_t> corners;
    const int count = shape.getNumVertices();
    corners.reserve(size_t(count > 0 ? count : 0) * 3 + 1);
    corners.push_back(uint32_t(count));
    uint64_t hash = 1469598103934665603ull;
    for (int i = 0; i < count; ++i) {
        btVector3 v;
        shape.getVertex(i, v);
        for (int a = 0; a < 3; ++a) {
            const uint32_t bits = std::bit_cast<uint32_t>(v[a]);
            corners.push_back(bits);
            hash = (hash ^ bits) * 1099511628211ull;
        }
    }
    for (Remembered& r : tRemembered) {
        if (r.hash == hash && r.corners == corners) {
            shape.setPolyhedralFeatures(*r.features);
            return;
        }
    }
    if (!shape.initializePolyhedralFeatures() || !shape.getConvexPolyhedron()) return;
    if (tRemembered.size() >= kMostRemembered) return;
    tRemembered.push_back({hash, std::move(corners), std::make_unique<btConvexPolyhedron>(*shape.getConvexPolyhedron())});
}

}  // namespace engine::physics_detail
