#pragma once
// What the garage and the driver screen sell, as data (content/frontend/garage.json): each
// buggy's price and showroom stats, the upgrade button's label and the percentage shown at each
// level, and the skins' prices. The stats are the bars of a buggy not yet bought and what the
// first run writes; the green bars preview one upgrade more.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/checked_reader.h"

namespace content {

struct GarageStock {
    struct Buggy {
        int price = 0;
        float acceleration = 0.0f, speed = 0.0f, handling = 0.0f;
    };
    struct Level {
        std::string label;  // the upgrade button's: the next upgrade's price below the top level
        int percent = 0;
    };
    std::array<Buggy, 4> buggies{};
    std::array<Level, 5> levels{};
    std::array<int, 4> boySkins{};
    std::array<int, 4> girlSkins{};

    // Nullopt with the first problem in *error: a field missing, unknown or out of range, lists of
    // another length, or a label below the top level that is not a price.
    static std::optional<GarageStock> Parse(std::string_view text, const std::string& file, engine::json::FieldError* error);
    static std::optional<GarageStock> LoadFile(const std::filesystem::path& path, engine::json::FieldError* error);

    // The game's stock, read once from content/frontend/garage.json. A file that does not read is
    // logged as an error naming the file and the field, and the garage then offers nothing for
    // sale.
    static const GarageStock& Game();
};

}  // namespace content
