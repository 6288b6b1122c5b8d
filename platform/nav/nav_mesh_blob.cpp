// The saved form of a NavMesh:
//   bytes 0-3   "NAVM"
//   bytes 4-7   format version, little-endian
//   bytes 8-11  payload length, little-endian
//   bytes 12-19 FNV-1a 64 of the payload, little-endian
//   payload     query half extents (3 floats), the tile grid (origin: 3 floats, tile width and
//               depth: 2 floats, tile and polygon capacity: 2 u32), the tile count (u32), then
//               each tile as its length (u32) and Detour's data exactly as built. Numbers are
//               little-endian; the tile data is Detour's own, native layout.
// Detour reads tile data in place and trusts every count and index in it, so a blob is checked
// end to end before Detour sees a byte of it.
#include <cmath>
#include <cstring>
#include <new>

#include "platform/nav/nav_mesh_internal.h"

namespace engine {
namespace {

// Turns a NavMesh into one self-contained byte blob and back, refusing input whose parts do not
// fit together. Save flattens the query extents, grid parameters and tiles into a payload, then
// puts a header with its length and hash in front. Load checks that header, walks the payload with
// a Reader in the order Save wrote it, and hands the pieces to Impl::Create. The two validators
// stop at the first broken rule and explain it in their error text. Save and Load share no field
// table, so a field added to one must be added to the other at the same position.
constexpr uint8_t kMagic[4] = {'N', 'A', 'V', 'M'};
constexpr uint32_t kFormatVersion = 1;
constexpr size_t kHeaderSize = 20;
// Far beyond any track, and small enough that no count can overflow the size arithmetic.
constexpr int kMaxCount = 1 << 24;
using nav_detail::kMaxCoordinate;
using nav_detail::kMaxTiles;
using nav_detail::kMinTileSide;

// The byte is mixed in before the multiplication, which is what makes this the 1a variant;
// swapping the two steps would reject every blob already saved. The product wraps modulo 2^64 by
// design.
uint64_t Fnv1a(const uint8_t* data, size_t size) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < size; ++i) {
        h ^= data[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

// Shifting the value rather than copying its memory fixes the byte order on any host: 0x01020304
// is appended as 04 03 02 01.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU64(std::vector<uint8_t>& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// The caller guarantees four readable bytes. Each byte is widened to unsigned before the shift,
// because a plain byte promotes to int and a shift by 24 could run into the sign bit.
uint32_t GetU32(const uint8_t* p) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(p[i]) << (8 * i);
    return v;
}
// Widening to 64 bits first matters here too: bytes 4 to 7 shift by 32 to 56, more than a 32-bit
// operand allows.
uint64_t GetU64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= uint64_t(p[i]) << (8 * i);
    return v;
}
// Stores the bit pattern rather than a rounded or textual value, so GetFloat returns exactly the
// same float, NaN patterns and negative zero included.
void PutFloat(std::vector<uint8_t>& out, float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof(bits));
    PutU32(out, bits);
}
float GetFloat(const uint8_t* p) {
    const uint32_t bits = GetU32(p);
    float f = 0.0f;
    std::memcpy(&f, &bits, sizeof(f));
    return f;
}

// Rounds up to the next multiple of four, as Detour does for each section of a tile: 5 becomes 8,
// while 8 stays 8.
constexpr uint64_t Align4(uint64_t n) { return (n + 3) & ~uint64_t(3); }

// Takes exactly three floats. The finite test is needed because a NaN compares false with the
// limit and would otherwise pass.
bool CoordinatesOk(const float* v) {
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(v[k]) || std::fabs(v[k]) > kMaxCoordinate) return false;
    return true;
}

// Copies element number index out of an array that starts at offset. The copy avoids any demand on
// the alignment of data, but nothing here checks bounds, so the array must already be known to lie
// inside the buffer.
template <class T>
T Read(const uint8_t* data, uint64_t offset, uint64_t index) {
    T value;
    std::memcpy(&value, data + offset + index * sizeof(T), sizeof(T));
    return value;
}

}  // namespace

namespace nav_detail {

// Writes error only on failure. Tile width and depth are tested for being finite before they are
// compared, since a NaN would slip through every range comparison.
bool ValidateParams(const dtNavMeshParams& p, size_t tileCount, std::string& error) {
    const auto bad = [&](const std::string& why) {
        error = "the tile grid " + why;
        return false;
    };
    if (!CoordinatesOk(p.orig)) return bad("has a bad origin");
    if (!std::isfinite(p.tileWidth) || !std::isfinite(p.tileHeight) || p.tileWidth < kMinTileSide ||
        p.tileHeight < kMinTileSide || p.tileWidth > kMaxCoordinate || p.tileHeight > kMaxCoordinate)
        return bad("has a bad tile size");
    if (tileCount == 0) return bad("has no tiles");
    // The capacity may exceed the number of tiles held, because cells with nothing walkable have
    // no tile: a 3 by 3 grid can have room for 16 and hold 7.
    if (p.maxTiles < 1 || p.maxTiles > kMaxTiles || size_t(p.maxTiles) < tileCount)
        return bad("has room for " + std::to_string(p.maxTiles) + " tiles but holds " + std::to_string(tileCount));
    if (p.maxPolys < 1 || p.maxPolys > kMaxCount) return bad("has a bad polygon capacity");
    return true;
}

// Works from the outside in: header, counts, total size, then contents. Each stage relies on the
// one before, so an offset is used only after the counts behind it have been bounded and matched
// against size. It sees a single tile and cannot compare it with its neighbours.
bool ValidateTileData(const uint8_t* data, size_t size, int maxPolys, std::string& error) {
    const auto bad = [&](const std::string& why) {
        error = "mesh data " + why;
        return false;
    };
    if (size < sizeof(dtMeshHeader)) return bad("is shorter than its header");
    dtMeshHeader h;
    // Works on a copy, so the fields can be read whatever the alignment of the byte buffer.
    std::memcpy(&h, data, sizeof(h));
    if (h.magic != DT_NAVMESH_MAGIC) return bad("has the wrong magic number (or byte order)");
    if (h.version != DT_NAVMESH_VERSION)
        return bad("is Detour version " + std::to_string(h.version) + ", expected " +
                   std::to_string(DT_NAVMESH_VERSION));
    // A grid cell holds a single tile in this engine, hence layer 0 and nothing else.
    if (h.x < 0 || h.y < 0 || h.x > kMaxTiles || h.y > kMaxTiles || h.layer != 0)
        return bad("has a bad grid position");
    const int counts[] = {h.polyCount,       h.vertCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    // This must come before the offsets are computed: a negative count cast to uint64_t would turn
    // into an enormous section size.
    for (int c : counts)
        if (c < 0 || c > kMaxCount) return bad("has a count out of range");
    if (h.polyCount < 1 || h.vertCount < 3) return bad("has no polygons");
    // Polygon references carry the index in as many bits as the grid's capacity needs.
    if (h.polyCount > maxPolys) return bad("has more polygons than the grid has room for");
    if (h.offMeshConCount != 0) return bad("has off-mesh connections, which this engine never builds");
    // Detour finds a polygon's height detail under the polygon's own index, so the two arrays must
    // be equally long. The loop below relies on this when it reads both with i.
    if (h.detailMeshCount != h.polyCount) return bad("has a height detail count unlike its polygon count");

    const float headerFloats[] = {h.walkableHeight, h.walkableRadius, h.walkableClimb, h.bvQuantFactor};
    for (float f : headerFloats)
        if (!std::isfinite(f) || f < 0.0f) return bad("has a bad agent size or quantisation factor");
    if (!CoordinatesOk(h.bmin) || !CoordinatesOk(h.bmax)) return bad("has bad bounds");
    for (int k = 0; k < 3; ++k) {
        // Equal bounds are allowed, since a perfectly flat tile has no height. With 100 m of
        // extent and a factor of 2 the next test gets 201, far below its limit.
        if (h.bmin[k] > h.bmax[k]) return bad("has inverted bounds");
        // Detour quantises query boxes into 16 bits over these bounds.
        if (double(h.bmax[k] - h.bmin[k]) * h.bvQuantFactor + 1.0 >= 65535.0) return bad("has bounds too large");
    }

    // The sections follow one another in Detour's fixed order, each padded to four bytes, and each
    // offset is the previous one plus that section's padded size. Reordering these lines would
    // make every later read land in the wrong array.
    const uint64_t vertsAt = Align4(sizeof(dtMeshHeader));
    const uint64_t polysAt = vertsAt + Align4(uint64_t(sizeof(float)) * 3 * uint64_t(h.vertCount));
    const uint64_t linksAt = polysAt + Align4(uint64_t(sizeof(dtPoly)) * uint64_t(h.polyCount));
    const uint64_t detailMeshesAt = linksAt + Align4(uint64_t(sizeof(dtLink)) * uint64_t(h.maxLinkCount));
    const uint64_t detailVertsAt =
        detailMeshesAt + Align4(uint64_t(sizeof(dtPolyDetail)) * uint64_t(h.detailMeshCount));
    const uint64_t detailTrisAt = detailVertsAt + Align4(uint64_t(sizeof(float)) * 3 * uint64_t(h.detailVertCount));
    const uint64_t bvAt = detailTrisAt + Align4(4 * uint64_t(h.detailTriCount));
    const uint64_t offMeshAt = bvAt + Align4(uint64_t(sizeof(dtBVNode)) * uint64_t(h.bvNodeCount));
    const uint64_t expected = offMeshAt;  // no off-mesh connections
    // An exact match is required, not just enough bytes. From here on, an index below its count is
    // also inside the buffer.
    if (expected != size)
        return bad("holds " + std::to_string(size) + " bytes where its counts need " + std::to_string(expected));

    for (int i = 0; i < h.vertCount; ++i) {
        float v[3];
        std::memcpy(v, data + vertsAt + uint64_t(i) * 12, sizeof(v));
        if (!CoordinatesOk(v)) return bad("has a vertex that is not finite or out of range");
    }
    for (int i = 0; i < h.detailVertCount; ++i) {
        float v[3];
        std::memcpy(v, data + detailVertsAt + uint64_t(i) * 12, sizeof(v));
        if (!CoordinatesOk(v)) return bad("has a height detail vertex that is not finite or out of range");
    }
    for (int i = 0; i < h.polyCount; ++i) {
        // Corners, neighbours and height detail are all checked per polygon, because the limits
        // for the detail triangles depend on this polygon's own corner count.
        const auto poly = Read<dtPoly>(data, polysAt, uint64_t(i));
        if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON || poly.getType() != DT_POLYTYPE_GROUND)
            return bad("has a malformed polygon");
        // Area masks give each area one of the 16 polygon flag bits.
        if (poly.getArea() >= 16) return bad("has a polygon in an area no mask can name");
        // This loop has to finish before the next one, which follows corner j and the corner after
        // it into the vertex array.
        for (int j = 0; j < poly.vertCount; ++j)
            if (poly.verts[j] >= h.vertCount) return bad("has a polygon corner out of range");
        for (int j = 0; j < poly.vertCount; ++j) {
            const unsigned short nei = poly.neis[j];
            // Inner neighbours are numbered from 1, with 0 for no neighbour, so a value equal to
            // polyCount is still valid and names the last polygon.
            if (!(nei & DT_EXT_LINK)) {
                if (nei > h.polyCount) return bad("has a polygon neighbour out of range");
                continue;
            }
            // An edge on the tile's border: Detour only knows the four sides, and it divides by
            // the edge's length along that side when it links the neighbouring tile.
            const int dir = nei & 0xff;
            // With the link bit set, only the side may remain: 0x8002 passes as side 2, 0x8001
            // fails as a diagonal, and 0x8102 fails for its stray high bit.
            if ((nei & 0x7f00) != 0 || (dir != 0 && dir != 2 && dir != 4 && dir != 6))
                return bad("has a tile border edge facing no side");
            float a[3], b[3];
            std::memcpy(a, data + vertsAt + uint64_t(poly.verts[j]) * 12, sizeof(a));
            std::memcpy(b, data + vertsAt + uint64_t(poly.verts[(j + 1) % poly.vertCount]) * 12, sizeof(b));
            // Sides 0 and 4 face along x, so their edges run along z, which is component 2; sides
            // 2 and 6 face along z and their edges run along x.
            const int along = (dir == 0 || dir == 4) ? 2 : 0;
            if (a[along] == b[along]) return bad("has a tile border edge of no length");
        }
        const auto detail = Read<dtPolyDetail>(data, detailMeshesAt, uint64_t(i));
        // Detour's height lookup falls back to the detail edges and needs at least one triangle.
        if (detail.triCount < 1 || uint64_t(detail.vertBase) + detail.vertCount > uint64_t(h.detailVertCount) ||
            uint64_t(detail.triBase) + detail.triCount > uint64_t(h.detailTriCount))
            return bad("has height detail out of range");
        // Detail triangles number the polygon's corners first and its extra detail vertices after
        // them. Four corners and two extras allow the indices 0 to 5.
        const int corners = poly.vertCount + detail.vertCount;
        // Detour finds the nearest point outside a polygon on the detail edges marked as its
        // border, and reads through a null pointer when none is.
        bool border = false;
        for (int t = 0; t < detail.triCount; ++t) {
            const uint8_t* tri = data + detailTrisAt + (uint64_t(detail.triBase) + uint64_t(t)) * 4;
            if (tri[0] >= corners || tri[1] >= corners || tri[2] >= corners)
                return bad("has a height detail triangle out of range");
            // The fourth byte of a detail triangle packs the flags of its three edges; one border
            // edge anywhere in the polygon is enough.
            for (int e = 0; e < 3; ++e)
                if (dtGetDetailTriEdgeFlags(tri[3], e) & DT_DETAIL_EDGE_BOUNDARY) border = true;
        }
        if (!border) return bad("has a polygon without a border in its height detail");
    }
    // Nodes lie in depth-first order. In a tree of 7, node 2 may skip by at most 5, which lands on
    // 7, one past the end, where the walk stops.
    for (int i = 0; i < h.bvNodeCount; ++i) {
        const auto node = Read<dtBVNode>(data, bvAt, uint64_t(i));
        // A leaf names a polygon; an inner node skips ahead by -i and must land inside the tree.
        if (node.i >= 0 ? node.i >= h.polyCount : int64_t(i) - int64_t(node.i) > int64_t(h.bvNodeCount))
            return bad("has a search tree node out of range");
    }
    return true;
}

}  // namespace nav_detail

// The payload is built first because the header needs its length and hash. One tile of 1000 bytes
// gives 44 bytes of description, 4 of length and the tile, so 1048 in the payload and 1068 in the
// blob.
std::vector<uint8_t> NavMesh::Save() const {
    const dtNavMeshParams& p = impl_->params;
    std::vector<uint8_t> payload;
    PutFloat(payload, impl_->halfExtents.x);
    PutFloat(payload, impl_->halfExtents.y);
    PutFloat(payload, impl_->halfExtents.z);
    for (float f : {p.orig[0], p.orig[1], p.orig[2], p.tileWidth, p.tileHeight}) PutFloat(payload, f);
    PutU32(payload, static_cast<uint32_t>(p.maxTiles));
    PutU32(payload, static_cast<uint32_t>(p.maxPolys));
    PutU32(payload, static_cast<uint32_t>(impl_->tiles.size()));
    for (const std::vector<uint8_t>& tile : impl_->tiles) {
        // The length goes in front of each tile because tiles differ in size and Load has no other
        // way to find where the next begins.
        PutU32(payload, static_cast<uint32_t>(tile.size()));
        payload.insert(payload.end(), tile.begin(), tile.end());
    }

    std::vector<uint8_t> out(std::begin(kMagic), std::end(kMagic));
    out.reserve(kHeaderSize + payload.size());
    // Together with the magic, the next three fields must fill exactly kHeaderSize bytes, in this
    // order, because Load reads them at the fixed offsets 4, 8 and 12.
    PutU32(out, kFormatVersion);
    PutU32(out, static_cast<uint32_t>(payload.size()));
    PutU64(out, Fnv1a(payload.data(), payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

namespace {

// Reads the payload front to back; every read checks there is room for it.
class Reader {
public:
    // Only borrows the bytes, so the buffer must outlive the reader.
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool U32(uint32_t& v) {
        // Compares what is left instead of adding to at_, so a huge request cannot overflow. A
        // failed read leaves both the position and the output untouched.
        if (size_ - at_ < 4) return false;
        v = GetU32(data_ + at_);
        at_ += 4;
        return true;
    }
    bool Float(float& f) {
        if (size_ - at_ < 4) return false;
        f = GetFloat(data_ + at_);
        at_ += 4;
        return true;
    }
    // The length is checked before the vector allocates, so a damaged length cannot ask for more
    // memory than the blob itself takes. Zero bytes succeed and leave out empty.
    bool Bytes(size_t n, std::vector<uint8_t>& out) {
        if (size_ - at_ < n) return false;
        out.assign(data_ + at_, data_ + at_ + n);
        at_ += n;
        return true;
    }
    bool AtEnd() const { return at_ == size_; }

private:
    const uint8_t* data_;
    size_t size_;
    // Never passes size_, which keeps size_ - at_ from wrapping around.
    size_t at_ = 0;
};

}  // namespace

// Returns null on failure and reports the reason through error. The header checks run from cheap
// to costly, and the hash over the whole payload comes last.
std::unique_ptr<NavMesh> NavMesh::Load(const std::vector<uint8_t>& bytes, std::string* error) {
    const auto fail = [&](const std::string& why) {
        nav_detail::Report(error, "NavMesh::Load: " + why);
        return std::unique_ptr<NavMesh>();
    };
    // Everything read from the header below, and the subtraction of kHeaderSize, depends on this
    // check.
    if (bytes.size() < kHeaderSize) return fail("the blob is shorter than its header");
    if (std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) return fail("not a navigation mesh blob");
    const uint32_t version = GetU32(bytes.data() + 4);
    if (version != kFormatVersion)
        return fail("format version " + std::to_string(version) + ", expected " + std::to_string(kFormatVersion));
    const uint64_t length = GetU32(bytes.data() + 8);
    // Cut-off blobs and blobs with extra bytes at the end both fail here: 1068 bytes must announce
    // exactly 1048.
    if (length != bytes.size() - kHeaderSize)
        return fail("the blob says " + std::to_string(length) + " bytes follow its header but " +
                    std::to_string(bytes.size() - kHeaderSize) + " do");
    const uint8_t* payload = bytes.data() + kHeaderSize;
    if (GetU64(bytes.data() + 12) != Fnv1a(payload, size_t(length)))
        return fail("checksum mismatch; the blob is corrupt");

    try {
        Reader in(payload, size_t(length));
        Vector3 extents;
        dtNavMeshParams params;
        std::memset(&params, 0, sizeof(params));
        uint32_t maxTiles = 0, maxPolys = 0, tileCount = 0;
        if (!in.Float(extents.x) || !in.Float(extents.y) || !in.Float(extents.z) || !in.Float(params.orig[0]) ||
            !in.Float(params.orig[1]) || !in.Float(params.orig[2]) || !in.Float(params.tileWidth) ||
            !in.Float(params.tileHeight) || !in.U32(maxTiles) || !in.U32(maxPolys) || !in.U32(tileCount))
            return fail("the blob ends inside its description");
        if (!std::isfinite(extents.x) || !std::isfinite(extents.y) || !std::isfinite(extents.z) || extents.x <= 0.0f ||
            extents.y <= 0.0f || extents.z <= 0.0f)
            return fail("the query box is not finite and positive");
        // Tested while still unsigned, so the casts to int below cannot change a value, and before
        // tileCount decides the size of a vector.
        if (maxTiles > uint32_t(kMaxTiles) || maxPolys > uint32_t(kMaxCount) || tileCount > uint32_t(kMaxTiles))
            return fail("the tile grid is out of range");
        params.maxTiles = static_cast<int>(maxTiles);
        params.maxPolys = static_cast<int>(maxPolys);

        std::vector<std::vector<uint8_t>> tiles(tileCount);
        for (std::vector<uint8_t>& tile : tiles) {
            uint32_t size = 0;
            if (!in.U32(size) || !in.Bytes(size, tile)) return fail("the blob ends inside a tile");
        }
        // Leftover bytes mean the tile count and the tile lengths disagree with the payload
        // length, even though the hash matched.
        if (!in.AtEnd()) return fail("the blob has bytes after its last tile");
        std::string why;
        std::unique_ptr<Impl> impl = Impl::Create(params, std::move(tiles), extents, why);
        if (!impl) return fail(why);
        return std::unique_ptr<NavMesh>(new NavMesh(std::move(impl)));
    } catch (const std::bad_alloc&) {
        return fail("out of memory");
    }
}

}  // namespace engine
