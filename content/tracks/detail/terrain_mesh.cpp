/*
 * Turns the height field into coloured ground meshes, split into tiles of blocks. A sampling step
 * is picked for each block first, from the road distance, the relief and the water; heights along
 * block borders then depend on the neighbours' steps, so the whole grid of steps must be complete
 * before any block is drawn. Field, grid, surface and painter are read-only helpers that refer to
 * one another during a single build. The outer border is traced separately as four point lists,
 * for other geometry to join on to.
 */
#include "content/tracks/detail/terrain_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "content/tracks/detail/noise.h"
#include "platform/core/log.h"

namespace content::tracks::detail {

using engine::Color;
using engine::Vector3;

namespace {

struct LayerTone {
    const char* name;
    Color island;
    Color desert;
};

// Painter takes entry 0 for islands and entry 1 for deserts as its fallback colour, so the first
// two entries must keep their places.
constexpr LayerTone kLayerTones[] = {
    {"grass", Color(0.34f, 0.55f, 0.21f), Color(0.50f, 0.52f, 0.27f)},
    {"sand", Color(0.87f, 0.80f, 0.58f), Color(0.88f, 0.71f, 0.46f)},
    {"dirt", Color(0.55f, 0.43f, 0.29f), Color(0.68f, 0.52f, 0.36f)},
    {"rock", Color(0.50f, 0.49f, 0.46f), Color(0.66f, 0.44f, 0.31f)},
};

// Hashes the bytes in order, so a track's colour variation stays the same from run to run. The
// cast to unsigned char gives the same result whether or not plain char is signed.
std::uint64_t NameSeed(const std::string& name) {
    std::uint64_t h = 1469598103934665603ull;
    for (const char c : name) h = (h ^ std::uint64_t(static_cast<unsigned char>(c))) * 1099511628211ull;
    return h;
}

// The height field with its world placement; indices are clamped to the grid.
struct Field {
    // A reference, not a copy: the terrain data must outlive the field.
    const engine::TerrainData& t;
    Vector3 corner;
    int res = 0;
    int cells = 0;
    float cellX = 1.0f, cellZ = 1.0f;

    // Needs a resolution of at least 2, as the cell sizes divide by one less than it.
    Field(const engine::TerrainData& data, const Vector3& c)
        : t(data), corner(c), res(data.heightmapResolution), cells(data.heightmapResolution - 1),
          cellX(data.size.x / float(data.heightmapResolution - 1)),
          cellZ(data.size.z / float(data.heightmapResolution - 1)) {}

    // Stored heights are fractions, scaled here by size.y and raised by the corner's height. An
    // index past the border reads the border sample, while X and Z below carry on past it.
    float H(int i, int j) const {
        i = std::clamp(i, 0, res - 1);
        j = std::clamp(j, 0, res - 1);
        return corner.y + t.heights[size_t(j) * size_t(res) + size_t(i)] * t.size.y;
    }
    float X(int i) const { return corner.x + float(i) * cellX; }
    float Z(int j) const { return corner.z + float(j) * cellZ; }
};

// Blocks of the field, each drawn at one step (every step-th sample); 0 leaves it out.
struct BlockGrid {
    int cellsPerBlock = 16;
    int count = 0;  // per side
    int cells = 0;
    std::vector<int> steps;

    int Start(int b) const { return b * cellsPerBlock; }
    // A block's end is the next block's start, so both hold the samples on their shared border.
    // The last block may be short: 100 cells in blocks of 16 give 7 blocks, the last from 96 to
    // 100.
    int End(int b) const { return std::min((b + 1) * cellsPerBlock, cells); }
    int StepAt(int bx, int bz) const {
        // Outside the grid counts as left out, so a block on the terrain's border never sees a
        // coarser neighbour there.
        if (bx < 0 || bz < 0 || bx >= count || bz >= count) return 0;
        return steps[size_t(bz) * size_t(count) + size_t(bx)];
    }
};

// Measured in the ground plane; a point inside the rectangle has distance 0.
float RectDistance(float px, float pz, float x0, float z0, float x1, float z1) {
    const float dx = std::max({x0 - px, 0.0f, px - x1});
    const float dz = std::max({z0 - pz, 0.0f, pz - z1});
    return std::sqrt(dx * dx + dz * dz);
}

// The largest height difference between the samples of a block and the surface drawn through
// every step-th of them.
float CoarseError(const Field& f, int i0, int j0, int i1, int j1, int step) {
    float worst = 0.0f;
    for (int j = j0; j <= j1; ++j) {
        // Finds the coarse quad around the sample. With step 4 and a sample 6 past the start, the
        // quad runs from 4 to 8 and the fraction is 0.5.
        const int ja = j0 + (j - j0) / step * step, jb = std::min(ja + step, j1);
        const float tz = jb > ja ? float(j - ja) / float(jb - ja) : 0.0f;
        for (int i = i0; i <= i1; ++i) {
            const int ia = i0 + (i - i0) / step * step, ib = std::min(ia + step, i1);
            const float tx = ib > ia ? float(i - ia) / float(ib - ia) : 0.0f;
            // The same split of each quad as AppendBlock: the diagonal runs from (ia, jb) to (ib, ja).
            const float h00 = f.H(ia, ja), h10 = f.H(ib, ja), h01 = f.H(ia, jb), h11 = f.H(ib, jb);
            // The sum of the two fractions tells which triangle the sample is in. If AppendBlock
            // ever splits its quads the other way, this has to follow, or the measured error no
            // longer matches what is drawn.
            const float drawn = tx + tz <= 1.0f ? h00 + (h10 - h00) * tx + (h01 - h00) * tz
                                                : h11 + (h01 - h11) * (1.0f - tx) + (h10 - h11) * (1.0f - tz);
            worst = std::max(worst, std::abs(drawn - f.H(i, j)));
        }
    }
    return worst;
}

// Works from coarse to fine: distance suggests a step, and the later tests can only halve it,
// until the water test may drop the block altogether.
BlockGrid PickSteps(const TrackGeometry& g, const Field& f, const TerrainMeshSettings& s) {
    BlockGrid grid;
    grid.cellsPerBlock = std::max(1, s.blockCells);
    grid.cells = f.cells;
    grid.count = (f.cells + grid.cellsPerBlock - 1) / grid.cellsPerBlock;
    grid.steps.assign(size_t(grid.count) * size_t(grid.count), 1);
    for (int bz = 0; bz < grid.count; ++bz) {
        for (int bx = 0; bx < grid.count; ++bx) {
            const int i0 = grid.Start(bx), i1 = grid.End(bx), j0 = grid.Start(bz), j1 = grid.End(bz);
            // Stays huge when the centre line is empty, so the blocks then start from step 4.
            float nearest = 1e30f;
            for (const CentreSample& c : g.centreLine) {
                nearest = std::min(nearest, RectDistance(c.position.x, c.position.z, f.X(i0), f.Z(j0), f.X(i1), f.Z(j1)));
            }
            const float roadZone = g.roadWidth * 0.5f + g.shoulder + s.roadMargin;
            // Full detail near the road keeps its carved bed exact. The step must also divide both
            // sides of the block, since AppendBlock has to land on the last sample: a short block
            // of 6 cells goes from 4 to 2.
            int step = nearest < roadZone ? 1 : nearest < s.coarseDistance ? 2 : 4;
            while (step > 1 && (((i1 - i0) % step) != 0 || ((j1 - j0) % step) != 0)) step /= 2;
            // Steep relief (rock outcrops, dune crests) keeps the detail a coarse grid would cut.
            while (step > 1 && CoarseError(f, i0, j0, i1, j1, step) > s.maxError) step /= 2;
            if (g.waterLevel) {
                // The highest sample decides, so one peak near the surface keeps the whole block.
                float highest = -1e30f;
                for (int j = j0; j <= j1; ++j)
                    for (int i = i0; i <= i1; ++i) highest = std::max(highest, f.H(i, j));
                if (highest < *g.waterLevel - s.hiddenBelowWater) step = 0;
            }
            grid.steps[size_t(bz) * size_t(grid.count) + size_t(bx)] = step;
        }
    }
    return grid;
}

// Colours per vertex from the alphamap layers, with a little seeded variation so wide fields of
// one layer do not look flat.
class Painter {
public:
    // Keeps a reference to the field. When the weights do not fit the layer list, tones_ stays
    // empty, and At uses the single fallback colour without ever reading the weights.
    Painter(const TrackGeometry& g, const Field& f) : f_(f), noise_(NameSeed(g.name)), seed_(NameSeed(g.name)) {
        const engine::TerrainData& t = f.t;
        const size_t layers = g.terrainLayers.size();
        // Blend indexes the weights without bounds checks, so the layer count and the array size
        // must both match here.
        const bool sized = t.alphamapResolution > 0 && t.alphamapLayers > 0 && size_t(t.alphamapLayers) == layers &&
                           t.alphamaps.size() == size_t(t.alphamapResolution) * size_t(t.alphamapResolution) * layers;
        fallback_ = g.environment == Environment::Island ? kLayerTones[0].island : kLayerTones[1].desert;
        if (!sized) {
            engine::Log::Warning("Track visuals '" + g.name + "': the terrain's alphamaps do not match its " +
                                 std::to_string(layers) + " layers; the ground is drawn in one colour");
            return;
        }
        for (const std::string& name : g.terrainLayers) {
            Color c;
            if (!LayerColor(name, g.environment, c)) {
                engine::Log::Warning("Track visuals '" + g.name + "': no colour for the terrain layer '" + name +
                                     "'; drawn grey");
            }
            // An unknown layer still adds its grey entry; skipping it would shift the colours of
            // the layers after it.
            tones_.push_back(c);
        }
    }

    Color At(int i, int j) const {
        Color c = tones_.empty() ? fallback_ : Blend(i, j);
        const float x = f_.X(i), z = f_.Z(j);
        // Depends on the seed and grid indices alone, so blocks that share a border sample give it
        // the same colour and no seam shows.
        const std::uint64_t h = Mix64(seed_ ^ (std::uint64_t(std::uint32_t(i)) << 32) ^ std::uint64_t(std::uint32_t(j)));
        // The shift leaves 24 bits, and dividing by 2 to the 24th brings them into 0 to 1. After
        // centring and scaling, the brightness changes by at most 3.5% either way.
        const float jitter = (float(h >> 40) / 16777216.0f - 0.5f) * 0.07f;
        const float patch = noise_.Fractal(x / 45.0f, z / 45.0f, 2) * 0.09f;
        const float k = 1.0f + jitter + patch;
        return Color(std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f), std::clamp(c.b * k, 0.0f, 1.0f), 1.0f);
    }

private:
    Color Blend(int i, int j) const {
        const engine::TerrainData& t = f_.t;
        const int ares = t.alphamapResolution;
        const int layers = t.alphamapLayers;
        // Alphamap values belong to cell centres; a vertex takes the bilinear mix around it.
        const float fx = float(i) / float(f_.cells) * float(ares) - 0.5f;
        // With 256 cells both ways, vertex 10 maps to 9.5, an even mix of cells 9 and 10. Vertex 0
        // maps to -0.5, and the clamps below give it cell 0 alone.
        const float fz = float(j) / float(f_.cells) * float(ares) - 0.5f;
        const int ax = std::clamp(int(std::floor(fx)), 0, ares - 1), az = std::clamp(int(std::floor(fz)), 0, ares - 1);
        const int bx = std::min(ax + 1, ares - 1), bz = std::min(az + 1, ares - 1);
        const float tx = std::clamp(fx - float(ax), 0.0f, 1.0f), tz = std::clamp(fz - float(az), 0.0f, 1.0f);
        const auto weight = [&](int x, int z, int l) {
            return t.alphamaps[(size_t(z) * size_t(ares) + size_t(x)) * size_t(layers) + size_t(l)];
        };
        Color c(0.0f, 0.0f, 0.0f, 1.0f);
        float total = 0.0f;
        for (int l = 0; l < layers; ++l) {
            const float w = (weight(ax, az, l) * (1 - tx) + weight(bx, az, l) * tx) * (1 - tz) +
                            (weight(ax, bz, l) * (1 - tx) + weight(bx, bz, l) * tx) * tz;
            const Color& tone = tones_[size_t(l)];
            c.r += tone.r * w;
            c.g += tone.g * w;
            c.b += tone.b * w;
            total += w;
        }
        // Avoids dividing by almost nothing where no layer has weight. Otherwise the division
        // evens out weights that do not add up to 1.
        if (total <= 1e-4f) return fallback_;
        return Color(c.r / total, c.g / total, c.b / total, 1.0f);
    }

    const Field& f_;
    ValueNoise noise_;
    std::uint64_t seed_;
    std::vector<Color> tones_;
    Color fallback_;
};

// Heights as drawn: a block's edge samples that lie between the samples of a coarser neighbour
// are put on that neighbour's edge, so the two meet without a crack.
class Surface {
public:
    Surface(const Field& f, const BlockGrid& grid) : f_(f), grid_(grid) {}

    // Gives way only to a neighbour with a larger step; the coarser side keeps its own samples.
    // Block corners come out at the plain field height whichever border is tested first, because a
    // corner is also a sample of the neighbour.
    float Height(int bx, int bz, int i, int j) const {
        const int s = grid_.StepAt(bx, bz);
        const int i0 = grid_.Start(bx), i1 = grid_.End(bx), j0 = grid_.Start(bz), j1 = grid_.End(bz);
        if (i == i0 && grid_.StepAt(bx - 1, bz) > s) return Snap(i, j, j0, j1, grid_.StepAt(bx - 1, bz), false);
        if (i == i1 && grid_.StepAt(bx + 1, bz) > s) return Snap(i, j, j0, j1, grid_.StepAt(bx + 1, bz), false);
        if (j == j0 && grid_.StepAt(bx, bz - 1) > s) return Snap(j, i, i0, i1, grid_.StepAt(bx, bz - 1), true);
        if (j == j1 && grid_.StepAt(bx, bz + 1) > s) return Snap(j, i, i0, i1, grid_.StepAt(bx, bz + 1), true);
        return f_.H(i, j);
    }

private:
    // Along an edge at `fixed`, the height at `t` on the line between the coarse samples around it.
    float Snap(int fixed, int t, int lo, int hi, int step, bool alongX) const {
        // Rounds down to the neighbour's sample. With step 4 from 0, t = 3 lies between 0 and 4
        // and takes a quarter of the first height and three quarters of the second.
        const int a = lo + (t - lo) / step * step;
        if (a == t) return alongX ? f_.H(t, fixed) : f_.H(fixed, t);
        const int b = std::min(a + step, hi);
        const float ha = alongX ? f_.H(a, fixed) : f_.H(fixed, a);
        const float hb = alongX ? f_.H(b, fixed) : f_.H(fixed, b);
        return ha + (hb - ha) * float(t - a) / float(b - a);
    }

    const Field& f_;
    const BlockGrid& grid_;
};

Vector3 NormalAt(const Field& f, int i, int j, int step) {
    // At the terrain's border the difference becomes one-sided; dividing by the real distance
    // between the samples keeps the slope right.
    const int il = std::max(i - step, 0), ir = std::min(i + step, f.cells);
    const int jd = std::max(j - step, 0), ju = std::min(j + step, f.cells);
    const float dx = (f.H(ir, j) - f.H(il, j)) / std::max(f.X(ir) - f.X(il), 1e-3f);
    const float dz = (f.H(i, ju) - f.H(i, jd)) / std::max(f.Z(ju) - f.Z(jd), 1e-3f);
    // A slope of 1 along x gives (-1, 1, 0) before normalising, which leans away from the rise.
    return Vector3(-dx, 1.0f, -dz).normalized();
}

// The block's step must not be 0, since the vertex counts divide by it; BuildTerrainMesh skips
// such blocks.
void AppendBlock(engine::Mesh& m, const Field& f, const BlockGrid& grid, const Surface& surface, const Painter& paint,
                 int bx, int bz) {
    const int s = grid.StepAt(bx, bz);
    const int i0 = grid.Start(bx), i1 = grid.End(bx), j0 = grid.Start(bz), j1 = grid.End(bz);
    // One more vertex than quads per side: 16 cells at step 4 give 5 by 5 vertices and 32
    // triangles.
    const int nx = (i1 - i0) / s + 1, nz = (j1 - j0) / s + 1;
    // Blocks share one tile mesh, so indices start after the vertices already there. It has to be
    // read before this block adds its own.
    const int base = int(m.vertices.size());
    for (int r = 0; r < nz; ++r) {
        const int j = j0 + r * s;
        for (int c = 0; c < nx; ++c) {
            const int i = i0 + c * s;
            m.vertices.emplace_back(f.X(i), surface.Height(bx, bz, i, j), f.Z(j));
            m.normals.push_back(NormalAt(f, i, j, s));
            m.colors.push_back(paint.At(i, j));
        }
    }
    for (int r = 0; r + 1 < nz; ++r) {
        for (int c = 0; c + 1 < nx; ++c) {
            const int v00 = base + r * nx + c, v10 = v00 + 1, v01 = v00 + nx, v11 = v01 + 1;
            // Clockwise seen from above: the ground faces up.
            m.triangles.insert(m.triangles.end(), {v00, v01, v10, v10, v01, v11});
        }
    }
}

// Writes the sides in the order south, north, west, east, each from low to high coordinate.
// BuildFarGround pairs its outward directions and corners with exactly this order.
void TraceEdges(TerrainMesh& out, const Field& f, const BlockGrid& grid) {
    // Left-out blocks still give their edge at a coarse step; nothing is drawn to meet there.
    const auto stepOf = [&](int bx, int bz) {
        const int s = grid.StepAt(bx, bz);
        return s == 0 ? 4 : s;
    };
    const int last = grid.count - 1;
    for (int side = 0; side < 4; ++side) {
        std::vector<Vector3>& edge = out.edges[side];
        for (int b = 0; b < grid.count; ++b) {
            const int bx = side < 2 ? b : (side == 2 ? 0 : last);
            const int bz = side < 2 ? (side == 0 ? 0 : last) : b;
            int s = stepOf(bx, bz);
            const int lo = grid.Start(b), hi = grid.End(b);
            while (s > 1 && (hi - lo) % s != 0) s /= 2;
            // Later blocks skip their first sample, which the block before has already written;
            // repeating it would give quads without width. Two blocks of 16 at step 4 give 5 and
            // then 4 points.
            for (int t = (b == 0 ? lo : lo + s); t <= hi; t += s) {
                const int i = side < 2 ? t : (side == 2 ? 0 : f.cells);
                const int j = side < 2 ? (side == 0 ? 0 : f.cells) : t;
                // Plain field heights match the drawn ground here, as Surface does not adjust the
                // terrain's outer border.
                edge.emplace_back(f.X(i), f.H(i, j), f.Z(j));
            }
        }
    }
}

}  // namespace

// The output is written in both cases: an unknown layer sets mid grey and returns false, so the
// caller may warn and carry on.
bool LayerColor(const std::string& layer, Environment environment, Color& out) {
    for (const LayerTone& tone : kLayerTones) {
        if (layer == tone.name) {
            out = environment == Environment::Island ? tone.island : tone.desert;
            return true;
        }
    }
    out = Color(0.5f, 0.5f, 0.5f, 1.0f);
    return false;
}

std::optional<TerrainMesh> BuildTerrainMesh(const TrackGeometry& g, const TerrainMeshSettings& settings) {
    if (!g.terrain || !g.terrain->IsValid()) {
        engine::Log::Warning("Track visuals '" + g.name + "': no valid height field; the ground is not drawn");
        return std::nullopt;
    }
    // The order matters: each helper below keeps references to earlier ones, and PickSteps must
    // finish before Surface is asked for a height.
    const Field f(*g.terrain, g.terrainPosition);
    const BlockGrid grid = PickSteps(g, f, settings);
    const Surface surface(f, grid);
    const Painter paint(g, f);
    TerrainMesh out;
    const int perTile = std::max(1, settings.tileBlocks);
    // Rounded up, so blocks left over at the far side still get a smaller tile.
    const int tiles = (grid.count + perTile - 1) / perTile;
    for (int tz = 0; tz < tiles; ++tz) {
        for (int tx = 0; tx < tiles; ++tx) {
            auto mesh = std::make_shared<engine::Mesh>();
            for (int bz = tz * perTile; bz < std::min((tz + 1) * perTile, grid.count); ++bz) {
                for (int bx = tx * perTile; bx < std::min((tx + 1) * perTile, grid.count); ++bx) {
                    if (grid.StepAt(bx, bz) > 0) AppendBlock(*mesh, f, grid, surface, paint, bx, bz);
                }
            }
            // A tile whose blocks were all left out under water is not returned, so tile names may
            // have gaps in their numbering.
            if (mesh->triangles.empty()) continue;
            const std::string id = std::to_string(tx) + "_" + std::to_string(tz);
            mesh->name = g.name + " ground " + id;
            out.tiles.push_back({"GroundTile_" + id, std::move(mesh)});
        }
    }
    // Covers the left-out blocks as well, so the edges are complete even where no tile was made.
    TraceEdges(out, f, grid);
    return out;
}

}  // namespace content::tracks::detail
