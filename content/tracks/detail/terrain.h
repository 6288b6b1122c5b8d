#pragma once
// The ground of a track: natural relief for its environment, with the road carved into it.
#include <memory>
#include <string>
#include <vector>

#include "content/tracks/detail/centre_line.h"
#include "platform/core/mesh.h"

namespace content::tracks::detail {

struct RockOutcrop {
    double x, z, radius, height;
};

struct Ground {
    std::shared_ptr<engine::TerrainData> data;
    double cornerX = 0.0, cornerZ = 0.0;  // world position of heights[0]
    std::vector<std::string> layers;
    std::vector<RockOutcrop> rocks;
};

// How far the carved ground sits below the road surface, so the road mesh always lies on top.
inline constexpr double kGroundBelowRoad = 0.2;

Ground BuildGround(const TrackLayout& layout, const CentreLine& line, const SegmentIndex& index);

}  // namespace content::tracks::detail
