/*
 * Computes smooth vertex normals for meshes and samples terrain heights and texture-layer weights.
 * Positions outside the terrain are clamped to its edge, and invalid height data reads as height
 * 0.
 */
#include "platform/core/mesh.h"

#include <cmath>

namespace engine {

// The cross product's length is twice the triangle's area, so larger triangles pull a shared
// vertex's normal more strongly. An invalid mesh is left with zero normals, because its indices
// could reach outside the vertices.
void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::zero());
    if (!IsValid()) return;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        const Vector3 n = Vector3::Cross(vertices[size_t(b)] - vertices[size_t(a)], vertices[size_t(c)] - vertices[size_t(a)]);
        normals[size_t(a)] += n;
        normals[size_t(b)] += n;
        normals[size_t(c)] += n;
    }
    for (Vector3& n : normals) n = n.normalized();
}

float TerrainData::GetHeight(int x, int z) const {
    if (!IsValid()) return 0.0f;
    x = std::clamp(x, 0, heightmapResolution - 1);
    z = std::clamp(z, 0, heightmapResolution - 1);
    return heights[size_t(z) * size_t(heightmapResolution) + size_t(x)] * size.y;
}

float TerrainData::GetInterpolatedHeight(float x, float z) const {
    if (!IsValid()) return 0.0f;
    // With resolution 33 and size.x 100, x = 51 gives 0.51 * 32 = 16.32, so the height blends 68%
    // of sample 16 with 32% of sample 17. At the far edge x0 + 1 is off the grid, and GetHeight
    // clamps it.
    const float fx = std::clamp(x / size.x, 0.0f, 1.0f) * float(heightmapResolution - 1);
    const float fz = std::clamp(z / size.z, 0.0f, 1.0f) * float(heightmapResolution - 1);
    const int x0 = int(std::floor(fx)), z0 = int(std::floor(fz));
    const float tx = fx - float(x0), tz = fz - float(z0);
    const float h00 = GetHeight(x0, z0), h10 = GetHeight(x0 + 1, z0);
    const float h01 = GetHeight(x0, z0 + 1), h11 = GetHeight(x0 + 1, z0 + 1);
    return (h00 * (1 - tx) + h10 * tx) * (1 - tz) + (h01 * (1 - tx) + h11 * tx) * tz;
}

std::vector<float> TerrainData::GetLayerWeights(float x, float z) const {
    if (alphamapResolution <= 0 || alphamapLayers <= 0 ||
        alphamaps.size() != size_t(alphamapResolution) * size_t(alphamapResolution) * size_t(alphamapLayers)) {
        return {};
    }
    // Weights belong to cells and are not blended: with resolution 4 and size.x 100, x = 60 gives
    // 2.4 and so cell 2. At x = size.x the result would be 4, hence the clamp to 3.
    const int ax = std::clamp(int(x / size.x * float(alphamapResolution)), 0, alphamapResolution - 1);
    const int az = std::clamp(int(z / size.z * float(alphamapResolution)), 0, alphamapResolution - 1);
    const size_t base = (size_t(az) * size_t(alphamapResolution) + size_t(ax)) * size_t(alphamapLayers);
    return std::vector<float>(alphamaps.begin() + std::ptrdiff_t(base),
                              alphamaps.begin() + std::ptrdiff_t(base) + alphamapLayers);
}

}  // namespace engine
