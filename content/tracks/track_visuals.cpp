/*
 * Turns generated track geometry into meshes, then hangs those meshes as drawn objects under a
 * track's root. AddTrackVisuals asks TrackMeshesFor for the mesh set, which comes from a cache
 * keyed by the geometry's address or, on a miss, from BuildTrackMeshes. The cache is shared state
 * behind one mutex, and its meshes are shared by every set of objects made for the same geometry.
 * Materials are made anew on each AddTrackVisuals call, while the road textures are painted once
 * and kept for the run.
 */
#include "content/tracks/track_visuals.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>

#include "content/tracks/detail/noise.h"
#include "content/tracks/detail/prop_models.h"
#include "content/tracks/detail/scenery_meshes.h"
#include "platform/render/renderers.h"

namespace content::tracks {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::ShaderKind;

namespace {

// Drawn after the ground, so the depth test throws away the water hidden under the land before
// any of it is shaded; still opaque, so nothing behind it is blended.
constexpr int kSeaQueue = 2450;

// A piece with a null mesh counts as zero triangles.
int Triangles(const std::vector<MeshPiece>& pieces) {
    int n = 0;
    for (const MeshPiece& p : pieces) n += p.mesh ? p.mesh->triangleCount() : 0;
    return n;
}

int Triangles(const std::shared_ptr<Mesh>& m) { return m ? m->triangleCount() : 0; }

// The weak pointer keeps the cache from holding a geometry alive. The meshes are held strongly, so
// they stay in memory after their geometry dies until the next TrackMeshesFor sweep or a
// ClearTrackMeshCache.
struct CacheEntry {
    std::weak_ptr<const TrackGeometry> geometry;
    std::shared_ptr<const TrackMeshes> meshes;
};

std::mutex& CacheMutex() {
    static std::mutex m;
    return m;
}

std::map<const TrackGeometry*, CacheEntry>& Cache() {
    static std::map<const TrackGeometry*, CacheEntry> cache;
    return cache;
}

// Eased step from 0 at edge0 to 1 at edge1, flat at both ends. The edges must differ, since their
// distance is the divisor. Smooth(0.02, 0.07, 0.0325) has t = 0.25 and gives 0.0625 * 2.5, about
// 0.156.
float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Value noise that wraps every `period` lattice cells, so the texture tiles without a seam.
float PeriodicNoise(float x, float y, int periodX, int periodY, std::uint64_t seed) {
    // floor, not a plain cast, picks the cell: a cast would send -0.5 to cell 0 and leave tx
    // negative.
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    const float tx = x - float(ix), ty = y - float(iy);
    auto lattice = [&](int a, int b) {
        // The second modulo handles negative indices: with period 8, -1 becomes 7. Index 8 becomes
        // 0, so the last cell blends towards the first one, and that closes the seam.
        a = ((a % periodX) + periodX) % periodX;
        b = ((b % periodY) + periodY) % periodY;
        const std::uint64_t h = detail::Mix64(seed ^ (std::uint64_t(std::uint32_t(a)) << 32) ^ std::uint64_t(std::uint32_t(b)));
        // The top 24 bits of the hash divided by 2^24 give a value in [0, 1), which is then
        // stretched to [-1, 1).
        return float(h >> 40) / 16777216.0f * 2.0f - 1.0f;
    };
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const float top = lattice(ix, iy) + (lattice(ix + 1, iy) - lattice(ix, iy)) * sx;
    const float bottom = lattice(ix, iy + 1) + (lattice(ix + 1, iy + 1) - lattice(ix, iy + 1)) * sx;
    return top + (bottom - top) * sy;
}

std::shared_ptr<engine::Texture> MakeRoadTexture(Environment environment) {
    constexpr int kWidth = 64;
    constexpr int kHeight = 256;  // one texture length is 8 m of road
    const bool desert = environment == Environment::Desert;
    const Color base = desert ? Color(0.58f, 0.43f, 0.31f) : Color(0.50f, 0.39f, 0.27f);
    Color shoulder;
    detail::LayerColor("dirt", environment, shoulder);
    auto t = std::make_shared<engine::Texture>();
    t->name = desert ? "road_desert" : "road_island";
    t->width = kWidth;
    t->height = kHeight;
    t->pixels.resize(size_t(kWidth) * size_t(kHeight) * 4);
    const std::uint64_t seed = desert ? 0xD35E27ull : 0x15A4Dull;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Sampling at texel centres keeps u symmetric: column 0 gives 0.0078 and column 63
            // gives 0.9922, so both road edges fade alike.
            const float u = (float(x) + 0.5f) / float(kWidth);
            const float v = (float(y) + 0.5f) / float(kHeight);
            // The noise scale and the period must stay equal on each axis (8 with 8, 32 with 32),
            // or the texture shows a seam where it repeats. This layer has cells of 8 by 8 texels,
            // the next one 2 by 2.
            float k = 1.0f + 0.07f * PeriodicNoise(u * 8.0f, v * 32.0f, 8, 32, seed);
            k += 0.05f * PeriodicNoise(u * 32.0f, v * 128.0f, 32, 128, seed + 1);
            // Two ruts where the wheels run, a little darker and smoother.
            for (float rut : {0.32f, 0.68f}) k -= 0.13f * (1.0f - Smooth(0.02f, 0.07f, std::abs(u - rut)));
            // x sits above bit 20 and y stays below 256, so no two texels feed the same value to
            // the hash.
            const std::uint64_t h = detail::Mix64(seed ^ (std::uint64_t(std::uint32_t(x)) << 20) ^ std::uint64_t(std::uint32_t(y)));
            // The low byte is below 5 in 5 of 256 cases, so about 2% of the texels are brightened.
            if ((h & 0xff) < 5) k += 0.18f;  // pebbles
            // The outer tenth fades into the shoulders' dirt.
            const float edge = 1.0f - Smooth(0.06f, 0.14f, std::min(u, 1.0f - u));
            Color c(base.r * k, base.g * k, base.b * k, 1.0f);
            // The blend comes after the shading by k, so ruts, noise and pebbles fade out together
            // with the road colour. At u = 0.10 edge is 0.5, an even mix; up to 0.06 it is pure
            // shoulder, and from 0.14 inwards pure road.
            c = Color(c.r + (shoulder.r - c.r) * edge, c.g + (shoulder.g - c.g) * edge, c.b + (shoulder.b - c.b) * edge, 1.0f);
            const size_t i = (size_t(y) * size_t(kWidth) + size_t(x)) * 4;
            // Adding 0.5 rounds to the nearest byte, so 0.5 is stored as 128. The clamp keeps the
            // conversion to uint8_t within its range, whatever the colours and k are.
            t->pixels[i] = uint8_t(std::clamp(c.r, 0.0f, 1.0f) * 255.0f + 0.5f);
            t->pixels[i + 1] = uint8_t(std::clamp(c.g, 0.0f, 1.0f) * 255.0f + 0.5f);
            t->pixels[i + 2] = uint8_t(std::clamp(c.b, 0.0f, 1.0f) * 255.0f + 0.5f);
            t->pixels[i + 3] = 255;
        }
    }
    return t;
}

// The material is shared, not copied, so a later change to it shows on every object that was given
// the same pointer.
GameObject& Drawn(GameObject& parent, const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetParent(&parent.transform(), false);
    go.AddComponent<engine::MeshFilter>().mesh = std::move(mesh);
    auto& renderer = go.AddComponent<engine::MeshRenderer>();
    renderer.SetSharedMaterial(std::move(material));
    renderer.castShadows = false;
    return go;
}

}  // namespace

int TrackMeshes::groundTriangles() const { return Triangles(ground); }
int TrackMeshes::propTriangles() const { return Triangles(props); }
int TrackMeshes::totalTriangles() const {
    return Triangles(ground) + Triangles(props) + Triangles(road) + Triangles(sea) + Triangles(farGround) + Triangles(startLine);
}

// Returns a mesh set even when parts are missing; a part that could not be built stays null or
// empty, and AddTrackVisuals skips it.
std::shared_ptr<const TrackMeshes> BuildTrackMeshes(const TrackGeometry& g) {
    const auto began = std::chrono::steady_clock::now();
    auto out = std::make_shared<TrackMeshes>();
    const std::optional<detail::TerrainMesh> terrain = detail::BuildTerrainMesh(g);
    // Patch size for props when there is no terrain mesh to take it from.
    float patch = 80.0f;
    if (terrain) {
        out->ground = terrain->tiles;
        // The far plain is built only for geometry without a water level, and it needs the
        // finished terrain mesh.
        if (!g.waterLevel) out->farGround = detail::BuildFarGround(g, *terrain);
        const detail::TerrainMeshSettings defaults;
        // A row of n height samples spans n - 1 cells. The cell size times the cells along one
        // tile makes a prop patch as wide as a ground tile.
        const float cell = g.terrain->size.x / float(g.terrain->heightmapResolution - 1);
        patch = cell * float(defaults.blockCells * defaults.tileBlocks);
    }
    if (g.road && g.road->IsValid() && !g.road->vertices.empty()) {
        // The road is copied, so the cached set does not depend on the geometry's own mesh staying
        // alive.
        out->road = std::make_shared<Mesh>(*g.road);
    } else {
        engine::Log::Warning("Track visuals '" + g.name + "': no valid road mesh; the road is not drawn");
    }
    out->props = detail::BuildPropPatches(g, patch);
    out->sea = detail::BuildSeaMesh(g);
    out->startLine = detail::BuildStartLine(g);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    char line[200];
    // snprintf cuts the line to the buffer, so a long track name shortens the message and cannot
    // overrun it.
    std::snprintf(line, sizeof line, "Track visuals '%s': %d triangles (ground %d in %zu tiles, props %d in %zu patches) in %.1f ms",
                  g.name.c_str(), out->totalTriangles(), out->groundTriangles(), out->ground.size(), out->propTriangles(),
                  out->props.size(), ms);
    engine::Log::Debug(line);
    return out;
}

std::shared_ptr<const TrackMeshes> TrackMeshesFor(const std::shared_ptr<const TrackGeometry>& g) {
    if (!g) return nullptr;
    // The lock is held through the build as well, so two threads asking for the same track build
    // it once and the second one waits.
    std::lock_guard<std::mutex> lock(CacheMutex());
    auto& cache = Cache();
    // Dead entries go first, because a new geometry may be allocated at the address of an old one.
    std::erase_if(cache, [](const auto& kv) { return kv.second.geometry.expired(); });
    auto it = cache.find(g.get());
    // Comparing the owner as well as the address makes sure that the entry belongs to this very
    // geometry.
    if (it != cache.end() && it->second.geometry.lock() == g) return it->second.meshes;
    std::shared_ptr<const TrackMeshes> meshes = BuildTrackMeshes(*g);
    cache[g.get()] = CacheEntry{g, meshes};
    return meshes;
}

// Meshes already handed out live on through their holders' shared pointers; only the cache lets
// go.
void ClearTrackMeshCache() {
    std::lock_guard<std::mutex> lock(CacheMutex());
    Cache().clear();
}

std::shared_ptr<engine::Texture> RoadTexture(Environment environment) {
    // The first call paints both textures, whichever environment it asks for. Any value other than
    // Desert gets the island one.
    static const std::shared_ptr<engine::Texture> island = MakeRoadTexture(Environment::Island);
    static const std::shared_ptr<engine::Texture> desert = MakeRoadTexture(Environment::Desert);
    return environment == Environment::Desert ? desert : island;
}

engine::Ref<GameObject> AddTrackVisuals(GameObject& root, const std::shared_ptr<const TrackGeometry>& g) {
    const std::shared_ptr<const TrackMeshes> meshes = TrackMeshesFor(g);
    // Null comes back only for null geometry, and nothing has been created by then. Each
    // successful call adds another "Visuals" container.
    if (!meshes) return {};
    GameObject& visuals = GameObject::Create("Visuals");
    visuals.transform().SetParent(&root.transform(), false);

    // Ground, props, far plain and line take their colours from their vertices.
    auto painted = Material::Create("TrackPainted", ShaderKind::Lit, Color::white());
    auto road = Material::Create("TrackRoad", ShaderKind::Lit, Color::white());
    road->mainTexture = RoadTexture(g->environment);
    for (const MeshPiece& p : meshes->ground) Drawn(visuals, p.name, p.mesh, painted);
    if (meshes->road) Drawn(visuals, "RoadSurface", meshes->road, road);
    for (const MeshPiece& p : meshes->props) Drawn(visuals, p.name, p.mesh, painted);
    if (meshes->sea) {
        // The sea needs a material of its own because the render queue is set on the material; on
        // the painted one it would move the ground and props too.
        auto sea = Material::Create("TrackSea", ShaderKind::Lit, Color::white());
        sea->renderQueue = kSeaQueue;
        Drawn(visuals, "Sea", meshes->sea, sea);
    }
    if (meshes->farGround) Drawn(visuals, "FarGround", meshes->farGround, painted);
    if (meshes->startLine) Drawn(visuals, "StartLine", meshes->startLine, painted);
    return visuals;
}

}  // namespace content::tracks
