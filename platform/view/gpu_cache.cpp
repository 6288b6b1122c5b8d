/*
 * Copies textures, glyph atlases and meshes into GL objects and hands back the stored copy until
 * the source changes. A lookup goes by address, then compares the weak pointer and a signature
 * hashed from the data; a mismatch uploads again, and the old GL objects go as their handles are
 * overwritten. Atlases are compared by serial instead. Uploads bind textures and buffers as they
 * go, so a GL context must be current and callers must bind what they need afterwards. Collect
 * removes entries whose source has expired.
 */
#include "platform/view/gpu_cache.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/core/log.h"

namespace engine::gl {
namespace {

// Order matters in this fold: Mix(2, 1) and Mix(1, 2) differ, so a 2x1 texture and a 1x2 one get
// different signatures.
uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

// Hashing the bit pattern keeps fractions apart; a cast to an integer would make 0.25 and 0.5 the
// same.
uint64_t Bits(float f) {
    uint32_t u;
    static_assert(sizeof u == sizeof f);
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Sizes, storage addresses and a few sampled values: cheap enough to check every frame, and it
// notices meshes that grow or are rebuilt. In-place edits of unsampled values need the filter's
// revision (MeshFilter::MarkMeshChanged).
uint64_t Signature(const Mesh& m, uint64_t revision) {
    uint64_t h = Mix(revision, m.vertices.size());
    h = Mix(h, m.triangles.size());
    h = Mix(h, m.normals.size());
    h = Mix(h, m.colors.size());
    h = Mix(h, m.uv.size());
    h = Mix(h, uint64_t(reinterpret_cast<uintptr_t>(m.vertices.data())));
    h = Mix(h, uint64_t(reinterpret_cast<uintptr_t>(m.triangles.data())));
    const size_t n = m.vertices.size();
    // Spreads eight samples from the first vertex to the last: 100 vertices give 0, 14, 28, 42,
    // 56, 70, 84 and 99. A single vertex is sampled eight times, and n guards n - 1 against
    // wrapping when there are none.
    for (size_t k = 0; k < 8 && n; ++k) {
        const Vector3& v = m.vertices[k * (n - 1) / 7];
        h = Mix(Mix(Mix(h, Bits(v.x)), Bits(v.y)), Bits(v.z));
    }
    return h;
}

uint64_t Signature(const Texture& t) {
    uint64_t h = Mix(uint64_t(t.width), uint64_t(t.height));
    h = Mix(h, t.pixels.size());
    h = Mix(h, uint64_t(reinterpret_cast<uintptr_t>(t.pixels.data())));
    const size_t n = t.pixels.size();
    for (size_t k = 0; k < 32 && n; ++k) h = Mix(h, t.pixels[k * (n - 1) / 31]);
    return h;
}

Object MakeTexture(int w, int h, GLenum format, const void* pixels, bool mipmaps) {
    Object tex = Object::Make(Kind::Texture);
    glBindTexture(GL_TEXTURE_2D, tex.id());
    // Rows are tightly packed. With GL's default alignment of 4, a one-channel atlas 5 pixels wide
    // would be read as 8 bytes a row, skewing the picture and running past its end.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, format == GL_RED ? GL_R8 : GL_RGBA8, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // A mipmap filter on a texture with only level 0 would leave it incomplete, so the filter
    // follows the same flag as glGenerateMipmap.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    return tex;
}

}  // namespace

unsigned TextureCache::White() {
    if (!white_) {
        const uint8_t pixel[4] = {255, 255, 255, 255};
        white_ = MakeTexture(1, 1, GL_RGBA, pixel, false);
    }
    return white_.id();
}

unsigned TextureCache::Get(const std::shared_ptr<const Texture>& texture) {
    if (!texture || texture->pixels.empty()) return White();
    // Creates an empty entry on first sight; its expired source fails the test below, which leads
    // to the upload.
    Entry& e = textures_[texture.get()];
    const uint64_t sig = Signature(*texture);
    // lock() gives null for a source that is gone, so a new texture at a reused address does not
    // match the old entry.
    if (e.source.lock() == texture && e.texture && e.signature == sig) return e.texture.id();
    // Four bytes a pixel, so 2x2 needs 16. Negative sizes count as zero here rather than turning
    // into huge unsigned numbers.
    const size_t expected = size_t(texture->width > 0 ? texture->width : 0) * size_t(texture->height > 0 ? texture->height : 0) * 4;
    if (expected == 0 || texture->pixels.size() != expected) {
        if (e.signature != sig) {
            Log::Warning("View: texture '" + texture->name + "' has " + std::to_string(texture->pixels.size()) +
                         " bytes for " + std::to_string(texture->width) + "x" + std::to_string(texture->height) +
                         " pixels; drawn white");
        }
        // Keeping the signature while dropping the GL texture makes later calls come back through
        // the size check but skip the log, until the data changes.
        e.source = texture;
        e.texture = Object();
        e.signature = sig;
        return White();
    }
    e.source = texture;
    e.texture = MakeTexture(texture->width, texture->height, GL_RGBA, texture->pixels.data(), true);
    e.signature = sig;
    return e.texture.id();
}

unsigned TextureCache::Atlas(const GlyphAtlas& atlas) {
    AtlasEntry& e = atlases_[&atlas];
    // The empty-handle test covers a new entry, whose serial of 0 could equal the atlas's own.
    if (!e.texture || e.serial != atlas.serial) {
        e.texture = MakeTexture(atlas.width, atlas.height, GL_RED, atlas.coverage.data(), false);
        e.serial = atlas.serial;
    }
    return e.texture.id();
}

void TextureCache::Collect() {
    std::erase_if(textures_, [](const auto& kv) { return kv.second.source.expired(); });
}

const GpuMesh* MeshCache::Get(const std::shared_ptr<Mesh>& mesh, uint64_t revision) {
    if (!mesh) return nullptr;
    Entry& e = meshes_[mesh.get()];
    const uint64_t sig = Signature(*mesh, revision);
    // The failed state is remembered too, so an unchanged invalid mesh returns null without
    // another check or log line. The pointer given out stays good when other meshes are added,
    // since unordered_map does not move its elements, but not after Collect erases the entry.
    if (e.source.lock() == mesh && e.signature == sig) return e.invalid ? nullptr : &e.gpu;
    e.source = mesh;
    e.signature = sig;
    e.invalid = !mesh->IsValid() || mesh->vertices.empty();
    if (e.invalid) {
        Log::Warning("View: mesh '" + mesh->name + "' has triangles that name missing vertices; not drawn");
        e.gpu = GpuMesh();
        return nullptr;
    }
    const Mesh& m = *mesh;
    Mesh withNormals;
    const std::vector<Vector3>* normals = &m.normals;
    // Normals are worked out on a copy, leaving the caller's mesh as it was. The copy sits outside
    // this block because the vertex loop reads through the pointer.
    if (m.normals.size() != m.vertices.size()) {
        withNormals = m;
        withNormals.RecalculateNormals();
        normals = &withNormals.normals;
    }
    struct Vertex {
        float position[3];
        float normal[3];
        float uv[2];
        uint8_t color[4];
    };
    std::vector<Vertex> vertices(m.vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        Vertex& v = vertices[i];
        v.position[0] = m.vertices[i].x;
        v.position[1] = m.vertices[i].y;
        v.position[2] = m.vertices[i].z;
        v.normal[0] = (*normals)[i].x;
        v.normal[1] = (*normals)[i].y;
        v.normal[2] = (*normals)[i].z;
        // Short or absent channels get defaults vertex by vertex: uv (0, 0) and white, which
        // leaves the shader's colour product unchanged.
        v.uv[0] = i < m.uv.size() ? m.uv[i].x : 0.0f;
        v.uv[1] = i < m.uv.size() ? m.uv[i].y : 0.0f;
        const Color32 c = i < m.colors.size() ? Color32(m.colors[i]) : Color32(255, 255, 255, 255);
        v.color[0] = c.r;
        v.color[1] = c.g;
        v.color[2] = c.b;
        v.color[3] = c.a;
    }
    std::vector<uint32_t> indices(m.triangles.begin(), m.triangles.end());

    GpuMesh gpu;
    gpu.vertexArray = Object::Make(Kind::VertexArray);
    gpu.vertices = Object::Make(Kind::Buffer);
    gpu.indices = Object::Make(Kind::Buffer);
    // The vertex array must be bound first, as it records the index buffer binding and the
    // attribute pointers made below. Each pointer also captures the array buffer bound at that
    // moment. Locations 0 to 3 must match kMeshVertex.
    glBindVertexArray(gpu.vertexArray.id());
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.id());
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    // GL_TRUE maps bytes 0 to 255 onto 0.0 to 1.0.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    gpu.indexCount = int(indices.size());
    gpu.localBounds = m.bounds();
    e.gpu = std::move(gpu);
    return &e.gpu;
}

void MeshCache::Collect() {
    std::erase_if(meshes_, [](const auto& kv) { return kv.second.source.expired(); });
}

}  // namespace engine::gl
