/*
 * Creates and copies shared materials and settles which queue each is drawn in.
 */
#include "platform/render/material.h"

namespace engine {

std::shared_ptr<Material> Material::Create(std::string name, ShaderKind shader, const Color& color) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->shader = shader;
    m->color = color;
    return m;
}

std::shared_ptr<Material> Material::Clone() const { return std::make_shared<Material>(*this); }

int Material::effectiveRenderQueue() const {
    // Zero counts as an explicit queue; only negative values defer to the shader, where Sky falls
    // in with the opaque kinds.
    if (renderQueue >= 0) return renderQueue;
    return shader == ShaderKind::Transparent || shader == ShaderKind::Additive ? kTransparentQueue : kOpaqueQueue;
}

}  // namespace engine
