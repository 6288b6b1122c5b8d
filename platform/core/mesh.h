#pragma once
// Triangle meshes and terrain height data: plain data shared by physics, navigation and drawing.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/math.h"

namespace engine {

struct Mesh {
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    // Three indices per triangle, clockwise seen from the front (left-handed, as the engine draws).
    std::vector<int> triangles;

    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
    // True when every index names a vertex and the index count is a multiple of three.
    bool IsValid() const {
        if (triangles.size() % 3 != 0) return false;
        return std::all_of(triangles.begin(), triangles.end(),
                           [&](int i) { return i >= 0 && size_t(i) < vertices.size(); });
    }
    Bounds bounds() const {
        if (vertices.empty()) return Bounds();
        Bounds b(vertices.front(), Vector3::zero());
        for (const Vector3& v : vertices) b.Encapsulate(v);
        return b;
    }
    void RecalculateNormals();
};

// A height field over a rectangle of the ground: heights[z * resolution + x], each 0..1 of size.y,
// with the field's corner at the terrain object's position and size.x by size.z in metres.
struct TerrainData {
    int heightmapResolution = 33;
    Vector3 size = Vector3(100.0f, 20.0f, 100.0f);
    std::vector<float> heights;
    // Texture-layer weights: alphamaps[(z * alphamapResolution + x) * layers + layer], each row summing to 1.
    int alphamapResolution = 0;
    int alphamapLayers = 0;
    std::vector<float> alphamaps;

    bool IsValid() const {
        return heightmapResolution >= 2 && heights.size() == size_t(heightmapResolution) * size_t(heightmapResolution) &&
               size.x > 0.0f && size.z > 0.0f && size.y >= 0.0f;
    }
    // Height in metres above the terrain's base at a sample (clamped to the grid).
    float GetHeight(int x, int z) const;
    // Bilinear height in metres at a position in terrain space (0..size.x, 0..size.z).
    float GetInterpolatedHeight(float x, float z) const;
    // Layer weights at a position in terrain space; empty when there are no alphamaps.
    std::vector<float> GetLayerWeights(float x, float z) const;
};

}  // namespace engine
