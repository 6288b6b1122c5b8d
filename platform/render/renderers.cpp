/*
 * Gives renderers their material slots, their place in the registry and their world bounds.
 * Reading a material through the non-shared accessors swaps a private clone into the shared slot,
 * so later reads and drawing use that clone. Enabling and disabling keep the registry's list
 * current, and the frame number stored on drawing answers visibility queries.
 */
#include "platform/render/renderers.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/render_registry.h"

namespace engine {

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty()) {
        sharedMaterials.push_back(std::move(m));
    } else {
        sharedMaterials.front() = std::move(m);
    }
}

std::shared_ptr<Material> Renderer::OwnCopy(size_t slot) {
    if (slot >= sharedMaterials.size() || !sharedMaterials[slot]) return nullptr;
    // These raw pointers are only compared, never followed, so they keep no material alive.
    if (ownCopies_.size() < sharedMaterials.size()) ownCopies_.resize(sharedMaterials.size(), nullptr);
    // A slot that still holds the copy made for it is already this renderer's own; anything else
    // there (a new assignment included) is copied once more.
    if (ownCopies_[slot] != sharedMaterials[slot].get()) {
        sharedMaterials[slot] = sharedMaterials[slot]->Clone();
        ownCopies_[slot] = sharedMaterials[slot].get();
    }
    return sharedMaterials[slot];
}

std::shared_ptr<Material> Renderer::material() { return OwnCopy(0); }

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (size_t i = 0; i < sharedMaterials.size(); ++i) OwnCopy(i);
    return sharedMaterials;
}

// The starting value -2 fails this test even at frame count 0, as -2 is below -1.
bool Renderer::isVisible() const { return drawnFrame_ >= Time::frameCount() - 1; }
void Renderer::MarkDrawn() { drawnFrame_ = Time::frameCount(); }

void Renderer::OnEnable() {
    if (RenderRegistry* registry = RenderRegistry::Current()) registry->renderers.Add(*this);
}

void Renderer::OnDisable() {
    if (RenderRegistry* registry = RenderRegistry::Current()) registry->renderers.Remove(*this);
}

MeshFilter* MeshRenderer::filter() const { return GetComponent<MeshFilter>(); }

Bounds MeshRenderer::bounds() const {
    const MeshFilter* f = filter();
    const Matrix4x4 toWorld = transform().localToWorldMatrix();
    // With nothing to measure, the result is a box of no size at the object's position.
    if (!f || !f->mesh || f->mesh->vertices.empty()) return Bounds(toWorld.GetPosition(), Vector3::zero());
    return TransformBounds(toWorld, f->mesh->bounds());
}

Bounds TransformBounds(const Matrix4x4& localToWorld, const Bounds& local) {
    const Vector3 c = localToWorld.MultiplyPoint3x4(local.center);
    // Each world half-size is the sum of the absolute projections of the local half-sizes.
    const Vector3 e = local.extents;
    Vector3 extents;
    for (int row = 0; row < 3; ++row) {
        // Signs are dropped so that rotation cannot cancel size: half-sizes (1, 2, 3) turned 90
        // degrees about y become (3, 2, 1).
        extents[row] = Mathf::Abs(localToWorld(row, 0)) * e.x + Mathf::Abs(localToWorld(row, 1)) * e.y +
                       Mathf::Abs(localToWorld(row, 2)) * e.z;
    }
    Bounds b;
    b.center = c;
    b.extents = extents;
    return b;
}

}  // namespace engine
