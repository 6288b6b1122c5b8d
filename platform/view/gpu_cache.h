#pragma once
// GPU copies of engine data, made on first use and made again when the data changes. Entries hold
// weak pointers, so a texture or mesh the game drops is dropped here too, and an address is never
// mistaken for a newer object's while an entry still watches it.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/core/mesh.h"
#include "platform/ui/texture.h"
#include "platform/view/font.h"
#include "platform/view/gl_objects.h"

namespace engine::gl {

class TextureCache {
public:
    // The GL texture for an asset; plain white for none (or for one whose pixels do not match its
    // size, which is logged once).
    unsigned Get(const std::shared_ptr<const Texture>& texture);
    unsigned White();
    // A glyph atlas, its coverage in the red channel.
    unsigned Atlas(const GlyphAtlas& atlas);
    // Drops the copies of textures that are gone.
    void Collect();

private:
    struct Entry {
        std::weak_ptr<const Texture> source;
        Object texture;
        uint64_t signature = 0;
    };
    struct AtlasEntry {
        Object texture;
        uint64_t serial = 0;
    };
    std::unordered_map<const Texture*, Entry> textures_;
    std::unordered_map<const GlyphAtlas*, AtlasEntry> atlases_;
    Object white_;
};

struct GpuMesh {
    Object vertexArray;
    Object vertices;
    Object indices;
    int indexCount = 0;
    // Around the vertices in the mesh's own space, kept so culling needs no pass over them.
    Bounds localBounds;
};

class MeshCache {
public:
    // The GPU copy of a mesh (uploaded again when its signature changes); null for an invalid mesh,
    // which is logged once.
    const GpuMesh* Get(const std::shared_ptr<Mesh>& mesh, uint64_t revision);
    void Collect();

private:
    struct Entry {
        std::weak_ptr<Mesh> source;
        GpuMesh gpu;
        uint64_t signature = 0;
        bool invalid = false;
    };
    std::unordered_map<const Mesh*, Entry> meshes_;
};

}  // namespace engine::gl
