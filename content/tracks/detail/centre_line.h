#pragma once
// The road's centre line: a closed centripetal Catmull-Rom curve through the layout's control
// points, resampled at even steps of horizontal arc length, with the road height along it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/tracks/track_layout.h"

namespace content::tracks::detail {

struct LineSample {
    double s = 0.0;
    double x = 0.0, z = 0.0;
    double y = 0.0;       // road surface
    double fx = 0.0, fz = 1.0;  // horizontal unit forward
    double radius = 1e9;
};

struct CentreLine {
    std::vector<LineSample> samples;  // closed: the segment from the last sample leads to the first
    double length = 0.0;
    double step = 1.0;

    int count() const { return static_cast<int>(samples.size()); }
    const LineSample& at(int i) const {
        const int n = count();
        return samples[static_cast<size_t>(((i % n) + n) % n)];
    }
    // Wraps any distance into [0, length).
    double Wrap(double s) const;
    // Interpolated along the lap; s is wrapped.
    double HeightAt(double s) const;
    void PointAt(double s, double& x, double& z) const;
    void ForwardAt(double s, double& fx, double& fz) const;
    // Slope of the road surface (rise per metre) at s.
    double SlopeAt(double s) const;
    // Shortest distance along the lap between two lap distances.
    double LapGap(double a, double b) const;
};

// "points[i]" of the control point nearest a ground position: errors name the point an editor
// would move.
std::string NearestPointField(const TrackLayout& layout, double x, double z);

// The curve and its heights without jumps; nothing (and an error naming the points) when it
// cannot be sampled.
std::optional<CentreLine> BuildCentreLine(const TrackLayout& layout, TrackError* error);

// Nearest point of the centre line to a ground position, found through a uniform grid of cells.
struct Nearest {
    double distance = 1e30;
    int segment = -1;  // the segment from sample `segment` to the next
    double t = 0.0;    // along that segment
    double s = 0.0;    // lap distance of the nearest point
};

class SegmentIndex {
public:
    SegmentIndex(const CentreLine& line, double cellSize);
    // Within maxDistance only; `skip` (when given) rules out segments by their start sample.
    Nearest Find(double x, double z, double maxDistance, const std::function<bool(int)>& skip = {}) const;

private:
    const CentreLine& line_;
    double cell_;
    double x0_, z0_;
    int nx_, nz_;
    std::vector<std::vector<int>> cells_;
};

}  // namespace content::tracks::detail
