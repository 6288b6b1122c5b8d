/*
 * Turns the garage's JSON price list into a GarageStock, or reports why it can't. Game asks
 * LoadFile for the stock once; LoadFile fetches the text and passes it to Parse, which runs Read
 * under ReadChecked. Read goes through buggies, levels and skins in turn and gives each value a
 * path such as buggies[2], so that an error can name its field. When loading fails, Game logs the
 * error and keeps a fallback whose prices are out of reach.
 */
#include "content/scenes/menu_garage_stock.h"

#include <limits>

#include "frontend/shop_rules.h"
#include "platform/core/log.h"

using engine::json::CheckedReader;
using engine::json::Range;
using engine::json::Tree;

namespace content {

namespace {

// Below the largest 32-bit int, 2,147,483,647, so a price that has passed its range check can be
// cast to int without overflow.
constexpr std::int64_t kMostCoins = 1'000'000'000;
constexpr Range kBar{0.0, 1.0};

template <size_t N>
Tree List(const CheckedReader& r, const Tree& parent, const std::string& prefix, std::string_view key) {
    const Tree list = r.Array(parent, prefix, key);
    if (list.Size() != N) r.Fail(CheckedReader::Join(prefix, key), "must hold " + std::to_string(N) + " entries");
    return list;
}

// Reads each price as a double and proves it whole by a round trip through int: 250.0 comes back
// as 250.0, while 250.5 comes back as 250.0 and is refused.
template <size_t N>
std::array<int, N> Prices(const CheckedReader& r, const Tree& parent, const std::string& prefix, std::string_view key) {
    const Tree list = List<N>(r, parent, prefix, key);
    std::array<int, N> out{};
    for (size_t i = 0; i < N; ++i) {
        const std::string at = CheckedReader::Join(prefix, key) + "[" + std::to_string(i) + "]";
        const double v = r.Number(list.At(i), at, {0.0, double(kMostCoins)});
        if (v != double(int(v))) r.Fail(at, "must be a whole number of coins");
        out[i] = int(v);
    }
    return out;
}

GarageStock Read(const CheckedReader& r, const Tree& root) {
    GarageStock s;
    r.OnlyKnown(root, "", {"buggies", "levels", "skins"});
    const Tree buggies = List<4>(r, root, "", "buggies");
    for (size_t i = 0; i < 4; ++i) {
        const std::string at = "buggies[" + std::to_string(i) + "]";
        const Tree b = buggies.At(i);
        r.OnlyKnown(b, at, {"price", "acceleration", "speed", "handling"});
        GarageStock::Buggy& buggy = s.buggies[i];
        buggy.price = int(r.Integer(b, at, "price", 0, kMostCoins));
        buggy.acceleration = r.Float(b, at, "acceleration", kBar);
        buggy.speed = r.Float(b, at, "speed", kBar);
        buggy.handling = r.Float(b, at, "handling", kBar);
    }
    const Tree levels = List<5>(r, root, "", "levels");
    for (size_t i = 0; i < 5; ++i) {
        const std::string at = "levels[" + std::to_string(i) + "]";
        const Tree l = levels.At(i);
        r.OnlyKnown(l, at, {"label", "percent"});
        s.levels[i].label = r.String(l, at, "label");
        s.levels[i].percent = int(r.Integer(l, at, "percent", 0, 1000));
        // Only levels 0 to 3 have an upgrade after them to price; level 4 is the top, so its label
        // may be free text.
        if (i < 4 && !Velomark::ParsePrice(s.levels[i].label)) {
            r.Fail(at + ".label", "must be the next upgrade's price in coins");
        }
    }
    const Tree skins = r.Object(root, "", "skins");
    r.OnlyKnown(skins, "skins", {"boy", "girl"});
    s.boySkins = Prices<4>(r, skins, "skins", "boy");
    s.girlSkins = Prices<4>(r, skins, "skins", "girl");
    return s;
}

}  // namespace

std::optional<GarageStock> GarageStock::Parse(std::string_view text, const std::string& file,
                                              engine::json::FieldError* error) {
    return engine::json::ReadChecked<GarageStock>(text, file, error, Read);
}

std::optional<GarageStock> GarageStock::LoadFile(const std::filesystem::path& path, engine::json::FieldError* error) {
    const std::optional<std::string> text = engine::json::ReadTextFile(path, error);
    if (!text) return std::nullopt;
    return Parse(*text, path.string(), error);
}

// The lambda runs on the first call only. Later calls return the same object, so edits to the file
// show after a restart.
const GarageStock& GarageStock::Game() {
    static const GarageStock stock = [] {
        const std::filesystem::path file = std::filesystem::path(BUGGY_CONTENT_DIR) / "frontend" / "garage.json";
        engine::json::FieldError error;
        if (std::optional<GarageStock> read = LoadFile(file, &error)) return *read;
        engine::Log::Error("Garage: " + error.ToString() + "; nothing is for sale");
        // Prices no balance can beat under the garage's strict test.
        constexpr int kNotForSale = std::numeric_limits<int>::max();
        // A fresh stock has every price at 0, which would be free, so all three price lists must
        // be overwritten here.
        GarageStock none;
        for (Level& l : none.levels) l.label = "-";
        for (Buggy& b : none.buggies) b.price = kNotForSale;
        none.boySkins.fill(kNotForSale);
        none.girlSkins.fill(kNotForSale);
        return none;
    }();
    return stock;
}

}  // namespace content
