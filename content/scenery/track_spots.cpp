/*
 * Turns a share of the lap and a sideways offset into a world position with its directions, by
 * interpolating between the two centre-line samples around that distance. The samples must be
 * sorted by distance for the search to work.
 */
#include "content/scenery/track_spots.h"

#include <algorithm>
#include <cmath>

namespace content::scenery {

using engine::Vector3;

RoadSpot SpotAt(const tracks::TrackGeometry& g, float at, float offset) {
    RoadSpot spot;
    // Without a usable line the caller gets the default spot, not an error.
    if (g.centreLine.empty() || !(g.length > 0.0f)) return spot;
    // fmod keeps the sign, so -0.25 needs the added 1 to become 0.75; on a 400 m lap that is 300
    // m.
    float share = std::fmod(at, 1.0f);
    if (share < 0.0f) share += 1.0f;
    const float distance = share * g.length;
    const auto& line = g.centreLine;
    auto after = std::upper_bound(line.begin(), line.end(), distance,
                                  [](float d, const tracks::CentreSample& s) { return d < s.distance; });
    const tracks::CentreSample& a = after == line.begin() ? line.front() : *(after - 1);
    // Past the last sample b is the first one, whose distance is no larger, so span and t are 0
    // and the spot stays at a.
    const tracks::CentreSample& b = after == line.end() ? line.front() : *after;
    const float span = b.distance > a.distance ? b.distance - a.distance : 0.0f;
    const float t = span > 0.0f ? std::clamp((distance - a.distance) / span, 0.0f, 1.0f) : 0.0f;
    const Vector3 centre = Vector3::Lerp(a.position, b.position, t);
    Vector3 forward = Vector3::Lerp(a.forward, b.forward, t);
    forward.y = 0.0f;
    forward = forward.sqrMagnitude() > 1e-8f ? forward.normalized() : a.forward;
    spot.forward = forward;
    // A quarter turn in the ground plane: forward (0, 0, 1) gives right (1, 0, 0).
    spot.right = Vector3(forward.z, 0.0f, -forward.x);
    spot.rotation = engine::Quaternion::LookRotation(forward);
    spot.position = centre + spot.right * offset;
    // The road and its shoulders are flat across; beyond them the ground is the terrain's.
    if (std::fabs(offset) > g.roadWidth * 0.5f + g.shoulder) spot.position.y = g.TerrainHeight(spot.position.x, spot.position.z);
    return spot;
}

}  // namespace content::scenery
