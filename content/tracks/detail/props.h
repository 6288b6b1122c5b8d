#pragma once
// Scenery beside the road: scattered trees, palms, rocks and cacti, and fences on the outside of
// tight bends. Nothing is ever placed on the road, its shoulders or the margin beyond them.
#include <vector>

#include "content/tracks/detail/centre_line.h"
#include "content/tracks/detail/terrain.h"
#include "content/tracks/track_geometry.h"

namespace content::tracks::detail {

// Footprint radius of a prop of scale 1: canopy, rock or post, whatever reaches out furthest.
float PropFootprint(PropKind kind);

std::vector<Prop> PlaceProps(const TrackLayout& layout, const CentreLine& line, const SegmentIndex& index,
                             const Ground& ground);

}  // namespace content::tracks::detail
