/*
 * Turns a layout's control points into a closed, evenly sampled road line, and rejects a road that
 * bends too tightly, leaves the terrain or comes too close to itself. BuildCentreLine evaluates
 * the curve into a dense polyline, measures it and places samples by arc length; directions, radii
 * and checks follow, since each stage reads the one before. The lap queries interpolate between
 * those samples. SegmentIndex finds nearest points through a grid of segment numbers and reads the
 * samples by reference, so the line must stay alive and unchanged while an index is in use.
 */
#include "content/tracks/detail/centre_line.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace content::tracks::detail {
namespace {

struct P3 {
    double x, z, h;
};

// Gives a at ta and b at tb. t may lie outside that span, and CatmullRom relies on this
// extrapolation; ta and tb must differ.
P3 Lerp(const P3& a, const P3& b, double ta, double tb, double t) {
    const double d = tb - ta;
    const double u = (t - ta) / d;
    return {a.x + (b.x - a.x) * u, a.z + (b.z - a.z) * u, a.h + (b.h - a.h) * u};
}

// Barry-Goldman evaluation of the centripetal curve between p1 and p2. Centripetal knots keep
// unevenly spaced control points from making loops or cusps inside a segment.
P3 CatmullRom(const P3& p0, const P3& p1, const P3& p2, const P3& p3, double u) {
    // A knot interval is the square root of the ground distance: points 4 m and 9 m apart get
    // intervals of 2 and 3. Height takes no part in the spacing.
    auto knot = [](const P3& a, const P3& b) { return std::sqrt(std::hypot(b.x - a.x, b.z - a.z)); };
    const double t0 = 0.0;
    const double t1 = t0 + knot(p0, p1);
    const double t2 = t1 + knot(p1, p2);
    const double t3 = t2 + knot(p2, p3);
    // u = 0 lands on p1 and u = 1 on p2, whatever the knot spacing.
    const double t = t1 + (t2 - t1) * u;
    const P3 a1 = Lerp(p0, p1, t0, t1, t);
    const P3 a2 = Lerp(p1, p2, t1, t2, t);
    const P3 a3 = Lerp(p2, p3, t2, t3, t);
    const P3 b1 = Lerp(a1, a2, t0, t2, t);
    const P3 b2 = Lerp(a2, a3, t1, t3, t);
    return Lerp(b1, b2, t1, t2, t);
}

}  // namespace

std::string NearestPointField(const TrackLayout& layout, double x, double z) {
    // With equal distances the lowest index wins, and a layout without points yields "points[0]".
    size_t best = 0;
    double bestD = 1e30;
    for (size_t i = 0; i < layout.points.size(); ++i) {
        const double d = std::hypot(layout.points[i].x - x, layout.points[i].z - z);
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return "points[" + std::to_string(best) + "]";
}

double CentreLine::Wrap(double s) const {
    if (!(length > 0.0)) return 0.0;
    double w = std::fmod(s, length);
    if (w < 0.0) w += length;
    // Adding length to a tiny negative remainder can round to length itself, which would break the
    // half-open range.
    if (w >= length) w = 0.0;
    return w;
}

// The gap is taken the short way round: on a 100 m lap, 5 and 95 differ by 90, so the result is
// 10.
double CentreLine::LapGap(double a, double b) const {
    const double d = std::fabs(Wrap(a) - Wrap(b));
    return std::min(d, length - d);
}

namespace {
// Splits a lap distance into a start sample k and a fraction f towards the next one. With a step
// of 0.5, s = 3.2 gives 6.4 steps, so k = 6 and f = 0.4. The clamp keeps k in range if the
// division rounds up to count. The line must have samples.
void Locate(const CentreLine& line, double s, int& k, double& f) {
    const double w = line.Wrap(s) / line.step;
    const double fl = std::floor(w);
    k = std::clamp(static_cast<int>(fl), 0, line.count() - 1);
    f = std::clamp(w - fl, 0.0, 1.0);
}
}  // namespace

double CentreLine::HeightAt(double s) const {
    int k;
    double f;
    Locate(*this, s, k, f);
    return at(k).y + (at(k + 1).y - at(k).y) * f;
}

void CentreLine::PointAt(double s, double& x, double& z) const {
    int k;
    double f;
    Locate(*this, s, k, f);
    x = at(k).x + (at(k + 1).x - at(k).x) * f;
    z = at(k).z + (at(k + 1).z - at(k).z) * f;
}

void CentreLine::ForwardAt(double s, double& fx, double& fz) const {
    int k;
    double f;
    Locate(*this, s, k, f);
    fx = at(k).fx + (at(k + 1).fx - at(k).fx) * f;
    fz = at(k).fz + (at(k + 1).fz - at(k).fz) * f;
    // Blending two unit vectors gives a shorter one, so it is scaled back to length 1. Opposite
    // directions can cancel out, and then the start sample's own direction is used.
    const double m = std::hypot(fx, fz);
    if (m > 1e-9) {
        fx /= m;
        fz /= m;
    } else {
        fx = at(k).fx;
        fz = at(k).fz;
    }
}

// Central difference over one step each way; HeightAt wraps, so it also works across the start
// line. With a 1 m step, heights of 1.0 behind and 1.2 ahead give a slope of 0.1.
double CentreLine::SlopeAt(double s) const {
    const double h = step;
    return (HeightAt(s + h) - HeightAt(s - h)) / (2.0 * h);
}

// Stops at the first failed check and reports that one alone; error may be null when the caller
// only needs to know whether it worked.
std::optional<CentreLine> BuildCentreLine(const TrackLayout& layout, TrackError* error) {
    auto fail = [&](std::string field, std::string message) -> std::optional<CentreLine> {
        if (error) *error = TrackError{layout.file, std::move(field), std::move(message)};
        return std::nullopt;
    };
    const int n = static_cast<int>(layout.points.size());
    if (n < 4) return fail("points", "needs at least 4 points for a closed loop");
    auto cp = [&](int i) {
        // The double remainder keeps negative indices valid: with n = 4, i = -1 becomes 3. This is
        // how the curve closes without repeated end points.
        const ControlPoint& c = layout.points[static_cast<size_t>(((i % n) + n) % n)];
        return P3{c.x, c.z, layout.road.baseHeight + c.h};
    };

    // A dense polyline first; its arc length then places the even samples.
    std::vector<P3> dense;
    for (int i = 0; i < n; ++i) {
        const P3 p0 = cp(i - 1), p1 = cp(i), p2 = cp(i + 1), p3 = cp(i + 2);
        const double chord = std::hypot(p2.x - p1.x, p2.z - p1.z);
        // Pieces are about 0.25 m long, so a 10 m chord gets 40. The floor of 16 keeps short
        // segments curved, and the cap bounds memory.
        const int sub = std::clamp(static_cast<int>(std::ceil(chord / 0.25)), 16, 8000);
        // j stops short of sub because u = 1 is the first point of the next segment; including it
        // would store each joint twice.
        for (int j = 0; j < sub; ++j) {
            dense.push_back(CatmullRom(p0, p1, p2, p3, double(j) / double(sub)));
        }
    }
    const size_t m = dense.size();
    // cum[i] is the distance from the start to dense[i]; the extra last entry includes the closing
    // piece and is the lap length.
    std::vector<double> cum(m + 1, 0.0);
    for (size_t i = 0; i < m; ++i) {
        const P3& a = dense[i];
        const P3& b = dense[(i + 1) % m];
        cum[i + 1] = cum[i] + std::hypot(b.x - a.x, b.z - a.z);
    }
    CentreLine line;
    line.length = cum[m];
    // Negated so that NaN fails too. Neighbouring control points with the same x and z make equal
    // knots, and the division by zero in Lerp ends up here.
    if (!(line.length > 1.0)) return fail("points", "make a loop of no length");
    // A whole number of samples makes the closing segment as long as the others: 812.4 m gives 812
    // samples about 1.0005 m apart.
    const int count = std::max(8, static_cast<int>(std::lround(line.length)));
    line.step = line.length / count;
    line.samples.resize(static_cast<size_t>(count));
    // Kept across iterations: s only grows, so seg never has to move back and the whole pass stays
    // linear.
    size_t seg = 0;
    for (int k = 0; k < count; ++k) {
        const double s = k * line.step;
        while (seg + 1 < m && cum[seg + 1] <= s) ++seg;
        const double segLen = cum[seg + 1] - cum[seg];
        const double f = segLen > 0.0 ? (s - cum[seg]) / segLen : 0.0;
        const P3& a = dense[seg];
        const P3& b = dense[(seg + 1) % m];
        LineSample& out = line.samples[static_cast<size_t>(k)];
        out.s = s;
        out.x = a.x + (b.x - a.x) * f;
        out.z = a.z + (b.z - a.z) * f;
        out.y = a.h + (b.h - a.h) * f;
    }
    // Needs a second pass because each direction is taken from the samples on both sides, across
    // the lap's seam as well.
    for (int k = 0; k < count; ++k) {
        LineSample& c = line.samples[static_cast<size_t>(k)];
        const LineSample& prev = line.at(k - 1);
        const LineSample& next = line.at(k + 1);
        const double dx = next.x - prev.x, dz = next.z - prev.z;
        const double len = std::hypot(dx, dz);
        c.fx = len > 0.0 ? dx / len : 0.0;
        c.fz = len > 0.0 ? dz / len : 1.0;
    }
    // Bend radius over a few metres, so one kink of the resampling does not read as a hairpin.
    const int w = std::max(1, static_cast<int>(std::lround(3.0 / line.step)));
    for (int k = 0; k < count; ++k) {
        const LineSample& a = line.at(k - w);
        const LineSample& b = line.at(k);
        const LineSample& c = line.at(k + w);
        // atan2 of the cross and dot products gives the signed turn between the two chords, and
        // arc over angle gives the radius: a turn of 0.1 rad over 3 m means 30 m. A nearly
        // straight stretch gets 1e9 instead of a division by zero.
        const double ax = b.x - a.x, az = b.z - a.z, bx = c.x - b.x, bz = c.z - b.z;
        const double turn = std::atan2(ax * bz - az * bx, ax * bx + az * bz);
        const double arc = w * line.step;
        line.samples[static_cast<size_t>(k)].radius = std::fabs(turn) > 1e-9 ? arc / std::fabs(turn) : 1e9;
    }

    auto nearestPoint = [&](const LineSample& c) { return NearestPointField(layout, c.x, c.z); };
    const double half = layout.road.width * 0.5;
    // For a 10 m road with 4 m shoulders this is max(10, 5 + 4 + 2) = 11 m.
    const double minRadius = std::max<double>(layout.road.width, half + layout.road.shoulder + 2.0);
    for (const LineSample& c : line.samples) {
        if (c.radius < minRadius) {
            return fail(nearestPoint(c),
                        "makes a bend of radius " + std::to_string(static_cast<int>(c.radius)) +
                            " m; the road needs at least " + std::to_string(static_cast<int>(std::ceil(minRadius))) +
                            " m");
        }
    }
    // The terrain is taken as centred on the origin. A size of 200 with a 10 m road and 2 m
    // shoulders leaves 100 - 8 = 92 m for the centre line.
    const double reach = layout.terrain.size * 0.5 - (half + layout.road.shoulder + 1.0);
    for (const LineSample& c : line.samples) {
        if (std::fabs(c.x) > reach || std::fabs(c.z) > reach) {
            return fail(nearestPoint(c), "curves the road off the terrain");
        }
    }
    // Two stretches of road closer than this would overlap, shoulders included.
    const double clearance = layout.road.width + 2.0 * layout.road.shoulder + 2.0;
    const SegmentIndex index(line, 8.0);
    for (int k = 0; k < count; ++k) {
        const LineSample& c = line.samples[static_cast<size_t>(k)];
        // Segments close by along the lap are the same stretch of road, so they do not count as a
        // clash. A clearance of 16 m skips anything within 40 m of lap distance.
        const Nearest hit = index.Find(c.x, c.z, clearance, [&](int segment) {
            return line.LapGap(line.at(segment).s, c.s) < 2.5 * clearance;
        });
        if (hit.segment >= 0) {
            return fail(nearestPoint(c), "brings the road within " + std::to_string(static_cast<int>(hit.distance)) +
                                             " m of itself near " + nearestPoint(line.at(hit.segment)) + "; keep " +
                            std::to_string(static_cast<int>(std::ceil(clearance))) + " m apart");
        }
    }
    return line;
}

SegmentIndex::SegmentIndex(const CentreLine& line, double cellSize) : line_(line), cell_(cellSize) {
    double minX = 1e30, minZ = 1e30, maxX = -1e30, maxZ = -1e30;
    for (const LineSample& c : line.samples) {
        minX = std::min(minX, c.x);
        minZ = std::min(minZ, c.z);
        maxX = std::max(maxX, c.x);
        maxZ = std::max(maxZ, c.z);
    }
    // One cell of margin below the smallest sample keeps the cell coordinates of all segments
    // positive, so the integer casts round down.
    x0_ = minX - cell_;
    z0_ = minZ - cell_;
    nx_ = std::max(1, static_cast<int>(std::ceil((maxX - x0_) / cell_)) + 1);
    nz_ = std::max(1, static_cast<int>(std::ceil((maxZ - z0_) / cell_)) + 1);
    cells_.assign(static_cast<size_t>(nx_) * static_cast<size_t>(nz_), {});
    for (int k = 0; k < line.count(); ++k) {
        const LineSample& a = line.at(k);
        const LineSample& b = line.at(k + 1);
        // A segment is listed in every cell its bounding box touches, so a search cannot miss one
        // that crosses a cell border.
        const int ix0 = static_cast<int>((std::min(a.x, b.x) - x0_) / cell_);
        const int ix1 = static_cast<int>((std::max(a.x, b.x) - x0_) / cell_);
        const int iz0 = static_cast<int>((std::min(a.z, b.z) - z0_) / cell_);
        const int iz1 = static_cast<int>((std::max(a.z, b.z) - z0_) / cell_);
        for (int iz = std::max(0, iz0); iz <= std::min(nz_ - 1, iz1); ++iz) {
            for (int ix = std::max(0, ix0); ix <= std::min(nx_ - 1, ix1); ++ix) {
                cells_[static_cast<size_t>(iz) * static_cast<size_t>(nx_) + static_cast<size_t>(ix)].push_back(k);
            }
        }
    }
}

// Looks through the cells under a square of half-width maxDistance around the point. If nothing
// qualifies, segment stays -1, which callers must test before using the rest.
Nearest SegmentIndex::Find(double x, double z, double maxDistance, const std::function<bool(int)>& skip) const {
    Nearest best;
    const double gx0 = (x - maxDistance - x0_) / cell_, gx1 = (x + maxDistance - x0_) / cell_;
    const double gz0 = (z - maxDistance - z0_) / cell_, gz1 = (z + maxDistance - z0_) / cell_;
    if (gx1 < 0.0 || gz1 < 0.0 || gx0 >= nx_ || gz0 >= nz_) return best;
    const int ix0 = std::max(0, static_cast<int>(gx0)), ix1 = std::min(nx_ - 1, static_cast<int>(gx1));
    const int iz0 = std::max(0, static_cast<int>(gz0)), iz1 = std::min(nz_ - 1, static_cast<int>(gz1));
    for (int iz = iz0; iz <= iz1; ++iz) {
        for (int ix = ix0; ix <= ix1; ++ix) {
            for (int k : cells_[static_cast<size_t>(iz) * static_cast<size_t>(nx_) + static_cast<size_t>(ix)]) {
                if (skip && skip(k)) continue;
                const LineSample& a = line_.at(k);
                const LineSample& b = line_.at(k + 1);
                const double ex = b.x - a.x, ez = b.z - a.z;
                const double len2 = ex * ex + ez * ez;
                // Projects the point onto the segment and clamps to its ends; a segment of no
                // length counts as its start point.
                double t = len2 > 0.0 ? ((x - a.x) * ex + (z - a.z) * ez) / len2 : 0.0;
                t = std::clamp(t, 0.0, 1.0);
                const double d = std::hypot(x - (a.x + ex * t), z - (a.z + ez * t));
                // The square's corners reach beyond maxDistance, hence the first test. A segment
                // met again in another cell changes nothing, as the second test is strict.
                if (d <= maxDistance && d < best.distance) {
                    best.distance = d;
                    best.segment = k;
                    best.t = t;
                    // The end of the last segment is the start of the lap, so it wraps to 0.
                    best.s = line_.Wrap(a.s + t * line_.step);
                }
            }
        }
    }
    return best;
}

}  // namespace content::tracks::detail
