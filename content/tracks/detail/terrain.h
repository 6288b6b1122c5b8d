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
// The steepest bank beside a road (rise over run, about 17 degrees): a buggy that has left the
// road, at a crawl and turned across the slope, still drives up it. Where the road stands
// higher or lower than that allows over the layout's bank, the bank widens, up to
// kMaxBankWidening times.
inline constexpr double kMaxBankSlope = 0.3;
inline constexpr double kMaxBankWidening = 3.0;

Ground BuildGround(const TrackLayout& layout, const CentreLine& line, const SegmentIndex& index);

}  // namespace content::tracks::detail
