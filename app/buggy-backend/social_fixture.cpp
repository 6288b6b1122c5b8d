/*
 * Supplies the built-in users and draws their pictures in memory. UserPicturePng reads the colour
 * through Channel, fills an RGB buffer and has stb encode it into a string through Append.
 */
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

#include "app/buggy-backend/social_api.h"

namespace Velomark::backend {

// Friendships are written on both sides, as 10001 and 10002 list each other. Lookups read only a
// user's own list, so a new pair needs both entries. 10005 covers the case of no friends.
std::vector<SocialUser> DefaultSocialUsers() {
    return {
        {"10001", "Alice Dune", "#E05A2A", {"10002", "10003"}},
        {"10002", "Bruno Sand", "#2A7AE0", {"10001", "10004"}},
        {"10003", "Chloe Ridge", "#3CB043", {"10001"}},
        {"10004", "Dario Mud", "#9B59B6", {"10002"}},
        {"10005", "Emma Rock", "#F1C40F", {}},
    };
}

namespace {

// For "#E05A2A", position 1 reads "E0", which is 224. A malformed colour falls back to mid-grey
// 128 instead of failing.
int Channel(const std::string& colour, std::size_t at) {
    if (colour.size() != 7 || colour[0] != '#') return 128;
    try {
        return std::stoi(colour.substr(at, 2), nullptr, 16);
    } catch (...) {
        return 128;
    }
}

void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace

std::string UserPicturePng(const std::string& colour, int width, int height) {
    const int rgb[3] = {Channel(colour, 1), Channel(colour, 3), Channel(colour, 5)};
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    // The centre lies between pixels for even sizes: at 100 by 100 it is 49.5, with a radius of
    // 30.
    const float cx = (width - 1) * 0.5f, cy = (height - 1) * 0.5f;
    const float radius = 0.3f * static_cast<float>(std::min(width, height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool inside = std::hypot(static_cast<float>(x) - cx, static_cast<float>(y) - cy) <= radius;
            // Inside the disc each channel moves halfway to white: 224 becomes (224 + 255) / 2 =
            // 239.
            for (int c = 0; c < 3; ++c)
                pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3 +
                       static_cast<std::size_t>(c)] =
                    static_cast<unsigned char>(inside ? (rgb[c] + 255) / 2 : rgb[c]);
        }
    }
    std::string png;
    stbi_write_png_to_func(&Append, &png, width, height, 3, pixels.data(), width * 3);
    return png;
}

}  // namespace Velomark::backend
