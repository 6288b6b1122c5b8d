#pragma once
// Things drawn with materials: the renderer base, and meshes drawn through a mesh filter.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/mesh.h"
#include "platform/render/material.h"

namespace engine {

class Renderer : public Behaviour {
public:
    // The materials as assigned, shared with whoever else holds them (one per sub-mesh; the view
    // draws a mesh with the first).
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    // Kept for scenes that set them; the view draws no shadows.
    bool castShadows = true;
    bool receiveShadows = true;

    std::shared_ptr<Material> sharedMaterial() const {
        return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
    }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own copy of its first material, made on first use, so that changing it leaves
    // other renderers sharing the original as they were. Null when there is no material.
    std::shared_ptr<Material> material();
    // Own copies of every material, as material() makes them.
    const std::vector<std::shared_ptr<Material>>& materials();
    void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }

    // The world-space box around what is drawn.
    virtual Bounds bounds() const = 0;

    // True when a camera drew it in the frame before this one or in this one.
    bool isVisible() const;
    // Called by the view when a camera draws it.
    void MarkDrawn();

    void OnEnable() final;
    void OnDisable() final;

private:
    std::shared_ptr<Material> OwnCopy(size_t slot);
    std::vector<const Material*> ownCopies_;
    long drawnFrame_ = -2;
};

// Holds the mesh a mesh renderer draws (shared: many objects can draw one mesh).
class MeshFilter final : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    // Meshes are plain data; call this after changing one in place so that the view uploads it
    // again (a mesh that changes size is noticed without it).
    void MarkMeshChanged() { ++revision_; }
    uint64_t revision() const { return revision_; }

private:
    uint64_t revision_ = 0;
};

class MeshRenderer final : public Renderer {
public:
    // The filter on the same object; null when it has none.
    MeshFilter* filter() const;
    Bounds bounds() const override;
};

// Transforms a local box into the world-space box around it.
Bounds TransformBounds(const Matrix4x4& localToWorld, const Bounds& local);

}  // namespace engine
