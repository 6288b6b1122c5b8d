#pragma once
// A sprite: an area of a texture, so that many pictures can share one atlas.
#include <memory>
#include <string>

#include "platform/math/rect.h"
#include "platform/ui/texture.h"

namespace engine {

struct Sprite {
    std::string name;
    std::shared_ptr<const Texture> texture;
    // In texture pixels with the origin at the top-left, like Texture::pixels rows.
    Rect rect;

    // A sprite over the whole texture (a null texture gives an empty sprite).
    static std::shared_ptr<Sprite> Create(std::shared_ptr<const Texture> texture, std::string name = "");
    static std::shared_ptr<Sprite> Create(std::shared_ptr<const Texture> texture, const Rect& rect,
                                          std::string name = "");

    // The area as fractions of the texture (origin top-left); the whole texture when there is none.
    Rect uv() const;
};

}  // namespace engine
