#pragma once
// Small triangle soups for navigation tests, wound the way the engine winds ground: clockwise
// seen from above.
#include <cmath>
#include <functional>
#include <vector>

#include "platform/math/vector3.h"

namespace navtest {

struct Soup {
    std::vector<engine::Vector3> vertices;
    std::vector<int> triangles;

    // A flat rectangle at height y over [x0, x1] x [z0, z1].
    Soup& Quad(float x0, float z0, float x1, float z1, float y = 0.0f) {
        const int base = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), {{x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}});
        triangles.insert(triangles.end(), {base, base + 1, base + 3, base + 3, base + 1, base + 2});
        return *this;
    }

    // A terrain-like grid of cells x cells squares of the given spacing from (x0, z0), each
    // vertex at height(x, z), split into two triangles per square as a height field would be.
    Soup& Grid(float x0, float z0, int cellsX, int cellsZ, float spacing,
               const std::function<float(float, float)>& height) {
        const int base = static_cast<int>(vertices.size());
        for (int j = 0; j <= cellsZ; ++j)
            for (int i = 0; i <= cellsX; ++i) {
                const float x = x0 + float(i) * spacing, z = z0 + float(j) * spacing;
                vertices.push_back({x, height(x, z), z});
            }
        const auto at = [&](int i, int j) { return base + j * (cellsX + 1) + i; };
        for (int j = 0; j < cellsZ; ++j)
            for (int i = 0; i < cellsX; ++i)
                triangles.insert(triangles.end(), {at(i, j), at(i, j + 1), at(i + 1, j), at(i + 1, j), at(i, j + 1),
                                                   at(i + 1, j + 1)});
        return *this;
    }

    Soup Flipped() const {
        Soup s = *this;
        for (size_t t = 0; t + 2 < s.triangles.size(); t += 3) std::swap(s.triangles[t + 1], s.triangles[t + 2]);
        return s;
    }
};

// An L of two 8 m wide corridors: east along z in [0, 8], then north along x in [32, 40].
inline Soup LCorridor() {
    Soup s;
    s.Quad(0, 0, 32, 8).Quad(32, 0, 40, 40);
    return s;
}

}  // namespace navtest
