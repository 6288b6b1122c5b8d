#pragma once
// The racing line: a textured ribbon laid along sampled points of the track's curve, as mesh
// arrays. The curve sampling and the ground contact belong to the component that owns the mesh.
#include <vector>

#include "platform/math/math.h"

namespace Velomark {

struct MarkSection {
    engine::Vector3 pos, normal;
    engine::Vector4 tangent;
    engine::Vector3 posl, posr;
    float intensity = 0;
    int lastIndex = -1;
};

struct RacingLineSettings {
    float RacingLineWidth = 1.6f;
    float GroundOffset = 0.02f;
    int MeshResolution = 1024;
    int TextureTile = 10;
};

struct RibbonMesh {
    std::vector<engine::Vector3> vertices, normals;
    std::vector<engine::Vector4> tangents;
    std::vector<engine::Vector2> uv;
    std::vector<engine::Color> colors;
    std::vector<int> triangles;
    int Quads() const { return static_cast<int>(triangles.size() / 6); }
};

// How many curve samples a build takes (softness + 1), or 0 when the resolution is too small:
// then it is raised to 16 for the next build and nothing is built this time.
int RacingLineSamples(RacingLineSettings& settings);

// Sections along the points, each linked to the one before, laid on the given ground normals
// (one per point), and the ribbon made from them.
class RacingLineBuilder {
public:
    explicit RacingLineBuilder(const RacingLineSettings& settings);
    void AddSection(const engine::Vector3& p, const engine::Vector3& normal, float intensity);
    RibbonMesh BuildMesh() const;
    const std::vector<MarkSection>& Sections() const { return ring_; }
    int Count() const { return numMarks_; }

private:
    RacingLineSettings settings_;
    std::vector<MarkSection> ring_;
    int numMarks_ = 0;
    int last_ = -1;
};

// The mini-map's placement of a world position on the map picture.
struct MiniMapMapping {
    float MapSize = 512;
    engine::Vector2 MapOffset1, MapOffset2;
    float Resulation2() const { return engine::Vector2::Distance(MapOffset1, MapOffset2) / MapSize; }
    engine::Vector2 ToMap(const engine::Vector3& world) const {
        const float r = Resulation2();
        return {world.x * r + MapOffset2.x, (MapSize - world.z) * r + MapOffset1.y};
    }
};

}  // namespace Velomark
