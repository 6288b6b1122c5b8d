#pragma once
// A texture asset as the game sees it: a name and a size; the window layer uploads the pixels.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Texture {
    std::string name;
    int width = 1;
    int height = 1;
    // RGBA8 rows, top row first; empty means plain white.
    std::vector<uint8_t> pixels;

    static std::shared_ptr<Texture> Solid(std::string name, int w = 1, int h = 1) {
        auto t = std::make_shared<Texture>();
        t->name = std::move(name);
        t->width = w;
        t->height = h;
        return t;
    }
};

}  // namespace engine
