/*
 * Generates a track's complete geometry from its layout. A Generator works once through a fixed
 * sequence: build the centre line, add the jumps to its heights, check the result, carve the
 * ground, then build the road mesh and place everything that stands on or beside the road. The
 * placing steps read positions and directions from the same centre line, so the jumps have to be
 * in it before any of them runs. A layout that breaks a rule ends the run with no geometry, and
 * the reason goes into the caller's TrackError if there is one. LoadTrack puts loading a layout by
 * name in front of this and returns the result as shared, constant data.
 */
#include "content/tracks/track_geometry.h"

#include <algorithm>
#include <cmath>

#include "content/tracks/detail/centre_line.h"
#include "content/tracks/detail/props.h"
#include "content/tracks/detail/terrain.h"

using engine::Quaternion;
using engine::Vector3;

namespace content::tracks {

using detail::CentreLine;
using detail::LineSample;

// World coordinates are taken relative to the terrain's low corner before the lookup. Without a
// terrain the height is 0.
float TrackGeometry::TerrainHeight(float x, float z) const {
    if (!terrain) return 0.0f;
    return terrainPosition.y + terrain->GetInterpolatedHeight(x - terrainPosition.x, z - terrainPosition.z);
}

namespace {

constexpr double kPi = 3.14159265358979323846;
// Road edges fold down under the ground so no seam shows between road and terrain.
constexpr double kSkirtWidth = 0.8;
constexpr double kSkirtDrop = 0.35;
// Rise over run of the part of a skirt that reaches down beside a jump.
constexpr double kSkirtSlope = 0.5;
constexpr float kGateHeight = 8.0f;
// Grip an AI buggy can count on in a bend, for the suggested braking speeds.
constexpr double kCorneringGrip = 7.0;
// In km/h. With the grip above, bends of about 62 m radius or more reach this speed and get no
// braking hint.
constexpr double kNoBrakeSpeed = 75.0;

// Lap distances in metres. Lip and end are the start plus the piece lengths and are not wrapped,
// so they must be wrapped before they are compared with a distance on the lap.
struct JumpSpan {
    double start, lip, end;
};

// Height added to the road at `d` metres past the ramp's foot: a ramp steepening to its lip,
// a drop below the road's own height, then a landing easing back up to it.
double JumpProfile(const JumpParams& j, double d) {
    // The pieces meet in height. With a 2 m ramp and a 1 m drop depth the road rises to 2 m at the
    // lip, falls to -1 m, is at -0.5 m halfway through the landing and ends at 0. Drop and landing
    // are both flat where they join, so the only sharp break is the lip. A piece of length zero is
    // skipped by its own test, so nothing divides by zero.
    const double ramp = j.rampLength, drop = j.dropLength, land = j.landingLength;
    if (d < 0.0) return 0.0;
    if (d < ramp) {
        const double u = d / ramp;
        return j.rampHeight * u * u;
    }
    if (d < ramp + drop) {
        const double v = (d - ramp) / drop;
        return -j.dropDepth + (j.rampHeight + j.dropDepth) * (1.0 - v) * (1.0 - v);
    }
    if (d < ramp + drop + land) {
        const double w = (d - ramp - drop) / land;
        return -j.dropDepth * 0.5 * (1.0 + std::cos(kPi * w));
    }
    return 0.0;
}

Vector3 V(double x, double y, double z) { return Vector3(float(x), float(y), float(z)); }

// Good for a single Run: jumps_ is filled and never cleared, so a second run would find each jump
// too close to its own earlier entry. The layout is held by reference and must outlive the
// generator.
class Generator {
public:
    Generator(const TrackLayout& layout, TrackError* error) : L_(layout), error_(error) {}

    std::optional<TrackGeometry> Run() {
        std::optional<CentreLine> built = detail::BuildCentreLine(L_, error_);
        if (!built) return std::nullopt;
        line_ = std::move(*built);
        // The order matters: CheckHeights has to see the road with the jumps added. The first
        // check that fails ends the run, so the error names one problem.
        if (!AddJumps() || !CheckHeights() || !CheckStartGrid()) return std::nullopt;

        const detail::SegmentIndex index(line_, 8.0);
        // The ground is carved from the line with the jumps in it, so it follows ramps and dips.
        // The same index and ground serve PlaceProps later.
        detail::Ground ground = detail::BuildGround(L_, line_, index);

        TrackGeometry g;
        g.name = L_.name;
        g.file = L_.file;
        g.environment = L_.environment;
        g.laps = L_.laps;
        g.length = float(line_.length);
        g.roadWidth = L_.road.width;
        g.shoulder = L_.road.shoulder;
        g.waterLevel = L_.waterLevel;
        // The terrain is centred on the world origin and positioned by its low corner: a 1000 m
        // terrain sits at (-500, 0, -500).
        g.terrainPosition = V(ground.cornerX, 0.0, ground.cornerZ);
        g.terrainLayers = ground.layers;
        g.terrain = ground.data;
        g.road = BuildRoadMesh();
        for (const LineSample& c : line_.samples) {
            CentreSample out;
            out.distance = float(c.s);
            out.position = V(c.x, c.y, c.z);
            out.forward = V(c.fx, 0.0, c.fz);
            // The forward vector turned a quarter to the right, and level like it: heading along
            // +z gives +x. SurfacePoint and the road mesh use the same rule for sideways offsets.
            out.right = V(c.fz, 0.0, -c.fx);
            out.radius = float(c.radius);
            g.centreLine.push_back(out);
        }
        PlaceWaypoints(g);
        PlaceGrid(g);
        PlaceGates(g);
        if (!PlacePowerUps(g)) return std::nullopt;
        g.props = detail::PlaceProps(L_, line_, index, ground);
        for (size_t i = 0; i < jumps_.size(); ++i) {
            JumpInfo info;
            info.start = float(jumps_[i].start);
            info.lip = float(line_.Wrap(jumps_[i].lip));
            info.end = float(line_.Wrap(jumps_[i].end));
            info.rampHeight = L_.jumps[i].rampHeight;
            info.dropDepth = L_.jumps[i].dropDepth;
            info.lipPosition = SurfacePoint(jumps_[i].lip, 0.0);
            g.jumps.push_back(info);
        }
        return g;
    }

private:
    // Returns false so that a check can fail and report in one statement. With a null error the
    // message is dropped.
    bool Fail(std::string field, std::string message) {
        if (error_) *error_ = TrackError{L_.file, std::move(field), std::move(message)};
        return false;
    }

    // Room behind the start line for the eight slots of PlaceGrid. The last one stands three and a
    // half rows behind the first, and 4 m are added behind it: with the first row at 6 m and rows
    // 8 m apart that is 38 m.
    double GridLength() const { return L_.grid.firstRow + 3.5 * L_.grid.rowSpacing + 4.0; }

    // Whether lap distance s lies within [from, from + span) going round the lap.
    bool Within(double s, double from, double span) const { return line_.Wrap(s - from) < span; }

    bool AddJumps() {
        const double len = line_.length;
        // The protected stretch runs across the start line. On a 1000 m lap with a 38 m grid it
        // starts at 962 m and is 48 m long; distance 5 wraps to 43 m past its start and so lies
        // inside.
        const double gridStart = len - GridLength();
        for (size_t i = 0; i < L_.jumps.size(); ++i) {
            const JumpParams& j = L_.jumps[i];
            const std::string field = "jumps[" + std::to_string(i) + "]";
            const double span = j.rampLength + j.dropLength + j.landingLength;
            JumpSpan js{j.at * len, j.at * len + j.rampLength, j.at * len + span};
            if (span > len * 0.25) return Fail(field, "is longer than a quarter of the lap");
            // The grid and the first metres past the start line stay level for a clean start.
            for (double d = 0.0; d <= span; d += 1.0) {
                if (Within(js.start + d, gridStart, GridLength() + 10.0)) {
                    return Fail(field + ".at", "puts the jump on the start grid or the start line");
                }
            }
            // Comparing with the jumps accepted so far is enough, since each pair is met when the
            // later of the two is checked.
            for (size_t o = 0; o < jumps_.size(); ++o) {
                const JumpSpan& other = jumps_[o];
                const double otherSpan = other.end - other.start;
                // Walking along the jump, not just testing its ends, also catches one that
                // encloses the other. The margin is 10 m on either side: a jump from 100 to 130 m
                // blocks 90 to 140 m.
                for (double d = 0.0; d <= span; d += 1.0) {
                    if (Within(js.start + d, other.start - 10.0, otherSpan + 20.0)) {
                        return Fail(field + ".at", "comes within 10 m of jumps[" + std::to_string(o) + "]");
                    }
                }
            }
            jumps_.push_back(js);
        }
        // Heights change only after every jump has passed. Wrapping turns a sample before a jump
        // into one almost a lap past it, where the profile is 0: with a jump at 300 m on a 1000 m
        // lap, the sample at 290 m counts as 990 m and the one at 305 m as 5 m.
        for (LineSample& c : line_.samples) {
            for (size_t i = 0; i < L_.jumps.size(); ++i) {
                c.y += JumpProfile(L_.jumps[i], line_.Wrap(c.s - jumps_[i].start));
            }
        }
        return true;
    }

    bool CheckHeights() {
        for (const LineSample& c : line_.samples) {
            if (L_.waterLevel && c.y < *L_.waterLevel + 0.5) {
                return Fail(detail::NearestPointField(L_, c.x, c.z) + ".h",
                            "takes the road below the water level (road " + std::to_string(c.y) + " m, water " +
                                std::to_string(*L_.waterLevel) + " m)");
            }
            // BuildGround clamps ground heights to between 0 and maxHeight. A road at 0.1 m would
            // need ground at -0.1 m, which would be raised to 0 and lose half its clearance under
            // the road.
            if (c.y - detail::kGroundBelowRoad < 0.0) {
                return Fail(detail::NearestPointField(L_, c.x, c.z) + ".h", "takes the road below the terrain's base");
            }
            if (c.y + 1.0 > L_.terrain.maxHeight) {
                return Fail(detail::NearestPointField(L_, c.x, c.z) + ".h", "raises the road above terrain.maxHeight");
            }
        }
        return true;
    }

    bool CheckStartGrid() {
        const double from = line_.length - GridLength();
        for (const LineSample& c : line_.samples) {
            // The stretch checked is the one AddJumps keeps free of jumps: the grid and the first
            // 10 m past the line.
            if (Within(c.s, from, GridLength() + 10.0) && c.radius < 40.0) {
                return Fail("points[0]", "puts the start grid on a bend of radius " +
                                             std::to_string(static_cast<int>(c.radius)) +
                                             " m; the grid needs a straight (radius 40 m or more)");
            }
        }
        return true;
    }

    // A positive lateral offset lies to the right of the driving direction. The height is the
    // centre line's, which fits the road because its cross-section is level between the edges.
    Vector3 SurfacePoint(double s, double lateral) const {
        double x, z, fx, fz;
        line_.PointAt(s, x, z);
        line_.ForwardAt(s, fx, fz);
        return V(x + fz * lateral, line_.HeightAt(s), z - fx * lateral);
    }

    // Facing the driving direction; pitched with the road when `pitched`, else level.
    Quaternion Facing(double s, bool pitched) const {
        double fx, fz;
        line_.ForwardAt(s, fx, fz);
        const double rise = pitched ? line_.SlopeAt(s) : 0.0;
        // World up is the reference, so a pose turns and pitches but does not roll.
        return Quaternion::LookRotation(V(fx, rise, fz).normalized(), Vector3::up());
    }

    std::shared_ptr<const engine::Mesh> BuildRoadMesh() const {
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->name = L_.name + " road";
        const double half = L_.road.width * 0.5;
        // The skirts take the outer 6 percent of the texture on each side, the road surface the
        // rest.
        const float u[4] = {0.0f, 0.06f, 0.94f, 1.0f};
        const int n = line_.count();
        // The ground just beside the road lies as low as the road's lowest point within a height
        // cell or so (see the terrain), so beside a jump's ramp the road stands above it. There
        // the skirt reaches down to that ground in a slope a buggy can drive, instead of leaving
        // an edge over a gap that beaches a buggy on its belly.
        const double cell = double(L_.terrain.size) / double(L_.terrain.resolution - 1);
        // This has to stay the same window as the one in BuildGround, or the skirt's foot no
        // longer matches the ground carved there. With 2 m cells and 1 m steps it looks at three
        // samples each way.
        const int window = std::max(1, static_cast<int>(std::ceil(1.5 * cell / line_.step)));
        // The first cross-section is repeated at the end so the texture runs on across the seam.
        for (int k = 0; k <= n; ++k) {
            const LineSample& c = line_.at(k);
            const double s = k == n ? line_.length : c.s;
            double low = c.y;
            for (int j = -window; j <= window; ++j) low = std::min(low, line_.at(k + j).y);
            // On level road this is 0 and the skirt is 0.8 m wide and drops 0.35 m. Where the
            // lowest road nearby is 1 m down, it widens to 2.8 m and drops 1.35 m.
            const double deeper = c.y - low;
            const double skirt = kSkirtWidth + deeper / kSkirtSlope;
            const double lateral[4] = {-(half + skirt), -half, half, half + skirt};
            const double drop[4] = {kSkirtDrop + deeper, 0.0, 0.0, kSkirtDrop + deeper};
            for (int i = 0; i < 4; ++i) {
                mesh->vertices.push_back(V(c.x + c.fz * lateral[i], c.y - drop[i], c.z - c.fx * lateral[i]));
                mesh->uv.emplace_back(u[i], float(s / 8.0));
            }
        }
        for (int k = 0; k < n; ++k) {
            for (int i = 0; i < 3; ++i) {
                // Each step along the lap joins two rows of four vertices by three strips: left
                // skirt, road, right skirt. Here q is the next vertex to the right, r the next
                // along the lap and t the one diagonally opposite, so the first strip has the
                // triangles 0, 4, 1 and 1, 4, 5.
                const int p = k * 4 + i, q = p + 1, r = p + 4, t = q + 4;
                // Clockwise seen from above, so the road's face points up.
                mesh->triangles.insert(mesh->triangles.end(), {p, r, q, q, r, t});
            }
        }
        mesh->RecalculateNormals();
        return mesh;
    }

    void PlaceWaypoints(TrackGeometry& g) const {
        // The count is rounded and the spacing then stretched to divide the lap evenly. On a 1000
        // m lap a wanted spacing of 30 m gives 33 waypoints 30.3 m apart, the first at about 15 m
        // and the last at about 985 m.
        const int count = std::max(4, static_cast<int>(std::lround(line_.length / L_.waypointSpacing)));
        const double spacing = line_.length / count;
        const double half = L_.road.width * 0.5;
        for (int i = 0; i < count; ++i) {
            // Half a step past the start line, so the last waypoint still lies well before the finish.
            const double s = (i + 0.5) * spacing;
            Waypoint w;
            w.distance = float(s);
            w.pose.position = SurfacePoint(s, 0.0);
            w.pose.rotation = Facing(s, true);
            w.leftWidth = float(half);
            w.rightWidth = float(half);
            double tightest = 1e9;
            // The tightest bend within the next 60 m sets the speed, so the hint comes before the
            // bend and not in it.
            for (double d = 0.0; d <= 60.0; d += line_.step) tightest = std::min(tightest, RadiusAt(s + d));
            // Cornering speed is the square root of grip times radius, turned from m/s into km/h.
            // A 40 m bend gives 60 for soft and 72 for hard braking; at kNoBrakeSpeed or above,
            // both fields keep their defaults.
            const double speed = std::sqrt(kCorneringGrip * tightest) * 3.6;
            if (speed < kNoBrakeSpeed) {
                w.softBrakeSpeed = float(std::round(speed));
                w.hardBrakeSpeed = w.softBrakeSpeed + 12.0f;
            }
            g.waypoints.push_back(w);
        }
    }

    // Takes the sample at or just before s without interpolating. The wrap is needed because the
    // look-ahead from the last waypoints runs past the end of the lap.
    double RadiusAt(double s) const {
        const int k = static_cast<int>(std::floor(line_.Wrap(s) / line_.step));
        return line_.at(k).radius;
    }

    // Two columns, staggered by half a row, the pole slot at the front left.
    void PlaceGrid(TrackGeometry& g) const {
        const double len = line_.length;
        const double lateral = L_.road.width * 0.25;
        for (int slot = 0; slot < 8; ++slot) {
            const int row = slot / 2, column = slot % 2;
            // With the first row at 6 m and rows 8 m apart, slots 1 to 8 stand 6, 10, 14 and so on
            // up to 34 m behind the line. Wrapping turns that into a distance near the end of the
            // lap.
            const double back = L_.grid.firstRow + row * L_.grid.rowSpacing + column * 0.5 * L_.grid.rowSpacing;
            const double s = line_.Wrap(len - back);
            Pose p;
            p.position = SurfacePoint(s, column == 0 ? -lateral : lateral);
            p.position.y += L_.grid.lift;
            p.rotation = Facing(s, true);
            g.spawnPoints.push_back(p);
        }
    }

    void PlaceGates(TrackGeometry& g) const {
        // Covers the road, both shoulders and one more metre on each side.
        const float across = L_.road.width + 2.0f * L_.road.shoulder + 2.0f;
        g.start.distance = 0.0f;
        g.start.pose.position = SurfacePoint(0.0, 0.0);
        g.start.pose.rotation = Facing(0.0, false);
        g.start.size = Vector3(across, kGateHeight, 1.0f);
        // The copy includes the distance, so the finish gate is at 0 and not at the lap's length.
        g.finish = g.start;
        for (int i = 0; i < L_.checkpoints; ++i) {
            // Each gate stands in the middle of an equal share of the lap, away from the start
            // line: four on a 1000 m lap are at 125, 375, 625 and 875 m.
            const double s = line_.length * (i + 0.5) / L_.checkpoints;
            GateSpot c;
            c.distance = float(s);
            c.pose.position = SurfacePoint(s, 0.0);
            c.pose.rotation = Facing(s, false);
            c.size = Vector3(across, kGateHeight, 2.0f);
            g.checkpoints.push_back(c);
        }
    }

    bool PlacePowerUps(TrackGeometry& g) {
        // Keeps the outer boxes 1.5 m inside the road's edges. On a road of 3 m or less the spread
        // is 0 and the whole row falls on the centre line.
        const double spread = std::max(0.0, double(L_.road.width) - 3.0);
        for (size_t r = 0; r < L_.powerUps.rows.size(); ++r) {
            const double s = L_.powerUps.rows[r] * line_.length;
            for (size_t j = 0; j < jumps_.size(); ++j) {
                // Rows keep 5 m clear of a jump at either end.
                if (Within(s, jumps_[j].start - 5.0, jumps_[j].end - jumps_[j].start + 10.0)) {
                    return Fail("powerUps.rows[" + std::to_string(r) + "]",
                                "puts boxes on jumps[" + std::to_string(j) + "]");
                }
            }
            const int n = L_.powerUps.perRow;
            for (int i = 0; i < n; ++i) {
                // Three boxes on a 9 m road stand at -3, 0 and 3 m. A single box is handled apart
                // because the division would be by zero.
                const double off = n == 1 ? 0.0 : -spread * 0.5 + spread * i / (n - 1);
                PowerUpSpot p;
                p.distance = float(s);
                p.row = static_cast<int>(r);
                p.pose.position = SurfacePoint(s, off);
                p.pose.position.y += L_.powerUps.lift;
                p.pose.rotation = Facing(s, false);
                g.powerUps.push_back(p);
            }
        }
        return true;
    }

    const TrackLayout& L_;
    TrackError* error_;
    CentreLine line_;
    // Runs parallel to the layout's jumps: AddJumps adds one entry for each or fails, and Run
    // relies on that to pair them by index.
    std::vector<JumpSpan> jumps_;
};

}  // namespace

// The error may be null.
std::optional<TrackGeometry> GenerateTrack(const TrackLayout& layout, TrackError* error) {
    return Generator(layout, error).Run();
}

// Loading and generating report through the same error, and either failure gives null.
std::shared_ptr<const TrackGeometry> LoadTrack(const std::string& name, TrackError* error) {
    std::optional<TrackLayout> layout = LoadLayout(name, error);
    if (!layout) return nullptr;
    std::optional<TrackGeometry> g = GenerateTrack(*layout, error);
    if (!g) return nullptr;
    return std::make_shared<const TrackGeometry>(std::move(*g));
}

}  // namespace content::tracks
