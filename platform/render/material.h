#pragma once
// How a surface is drawn. Materials are shared values: renderers hold shared_ptrs, so one change
// shows on every renderer that shares it, and a renderer's own copy (Renderer::material) changes
// only that renderer.
#include <memory>
#include <string>

#include "platform/math/math.h"
#include "platform/ui/texture.h"

namespace engine {

enum class ShaderKind {
    Lit,          // lights, ambient and fog
    Unlit,        // its colour as is, still fogged
    Transparent,  // lit, blended by alpha, drawn after opaque surfaces from far to near
    Additive,     // unlit, added to what is behind it (glows, flames)
    Sky,          // a gradient from `color` at the zenith to `gradientColor` at the horizon
};

struct Material {
    static constexpr int kOpaqueQueue = 2000;
    static constexpr int kTransparentQueue = 3000;
    // Queues above this one are drawn as transparent.
    static constexpr int kLastOpaqueQueue = 2500;

    std::string name;
    ShaderKind shader = ShaderKind::Lit;
    Color color = Color::white();
    // Added after lighting, so a black emission adds nothing (brake and head lamps glow with it).
    Color emissionColor = Color::black();
    // The second colour of gradient shaders: the horizon of the Sky shader.
    Color gradientColor = Color::white();
    // Multiplies the colour; none means plain white.
    std::shared_ptr<Texture> mainTexture;
    // Texture coordinates are scaled, then offset (scrolling panels move the offset).
    Vector2 mainTextureOffset = Vector2::zero();
    Vector2 mainTextureScale = Vector2::one();
    // Lower queues are drawn first; -1 takes the shader's own queue.
    int renderQueue = -1;

    static std::shared_ptr<Material> Create(std::string name, ShaderKind shader = ShaderKind::Lit,
                                            const Color& color = Color::white());
    // A separate copy with the same values (textures stay shared).
    std::shared_ptr<Material> Clone() const;

    int effectiveRenderQueue() const;
    // Drawn after the opaque queue, blended and without writing depth.
    bool isTransparent() const { return effectiveRenderQueue() > kLastOpaqueQueue; }
};

}  // namespace engine
