// Layout files that are broken, incomplete or describe a road that cannot be built: each gives an
// error naming the file and the field at fault, never a crash or a half-built track.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>

#include "content/tracks/track_geometry.h"
#include "small_loop.h"
#include "platform/json/tree.h"

using content::tracks::GenerateTrack;
using content::tracks::LoadLayoutFile;
using content::tracks::ParseLayout;
using content::tracks::TrackError;
using content::tracks::TrackLayout;
using engine::json::Tree;

namespace {

// Feeds layout text to the parser and the generator and checks which file, field and message the
// error reports. The cases that need a nearly good layout start from kSmallLoop, parsed into a
// tree, changed at a dotted path and dumped back to text. Parse failures and generation failures
// have separate tables: in the second, ParseLayout must succeed before GenerateTrack must refuse.
// One test goes through real files in a temporary directory instead. kFile is a label handed in
// with the text and expected back in the error.
const char* kFile = "content/tracks/data/small.json";


// On bad text the EXPECT records a failure but lets the test run on, so an empty Tree is returned
// instead of dereferencing an empty optional.
Tree Parse(std::string_view text) {
    std::optional<Tree> t = Tree::Parse(text);
    EXPECT_TRUE(t.has_value());
    return t ? *t : Tree();
}

// Replaces (or, given no value, removes) the member at a dotted path such as "road.width".
Tree Edit(Tree node, std::string_view path, const std::optional<Tree>& value) {
    // "road.width" gives the key "road" here and leaves "width" for the nested call. With no dot,
    // find returns npos, and substr then takes the whole path as the key.
    const size_t dot = path.find('.');
    const std::string key(path.substr(0, dot));
    if (dot == std::string_view::npos) {
        if (value) {
            node.Set(key, *value);
        } else {
            node.Erase(key);
        }
        return node;
    }
    // The nested call returns its edited Tree, which must be set back under the same key or the
    // change would be missing from this level's result.
    node.Set(key, Edit(node[key], path.substr(dot + 1), value));
    return node;
}

// Parses kSmallLoop afresh on each call, so one case's edit cannot leak into the next.
// std::nullopt removes the member.
std::string Edited(std::string_view path, const std::optional<Tree>& value) {
    return Edit(Parse(kSmallLoop), path, value).Dump();
}

// The triples are in the order x, z, h, not x, y, z: {60, -60, 0} is a point at x 60, z -60 and
// height 0.
Tree Points(std::initializer_list<std::array<float, 3>> pts) {
    Tree a = Tree::Array();
    for (const auto& p : pts) a.Push(Tree::Object().Set("x", p[0]).Set("z", p[1]).Set("h", p[2]));
    return a;
}

// The error cases are edits of this layout, so it has to be good by itself; otherwise they could
// report a fault that the edit did not cause.
TEST(LayoutFixture, SmallLoopParsesAndGenerates) {
    TrackError error;
    std::optional<TrackLayout> layout = ParseLayout(kSmallLoop, kFile, &error);
    ASSERT_TRUE(layout) << error.ToString();
    EXPECT_EQ(layout->name, "small");
    EXPECT_EQ(layout->points.size(), 8u);
    EXPECT_FLOAT_EQ(layout->points[1].h, 1.0f);
    ASSERT_EQ(layout->props.kinds.size(), 2u);
    EXPECT_EQ(layout->props.kinds[0].kind, content::tracks::PropKind::Cactus);
    EXPECT_TRUE(GenerateTrack(*layout, &error)) << error.ToString();
}

// text is a std::string because Edited returns its result by value, and a plain pointer into that
// temporary would dangle once the table is built.
struct BadText {
    const char* what;
    std::string text;
    const char* field;     // the field the error must name; "" for a file-level problem
    const char* fragment;  // part of the message
};

TEST(LayoutErrors, NameTheFileAndTheField) {
    // List positions in field names count from zero, so "points[2].z" is the third point. In the
    // neighbour case points 0 and 1 are 0.5 m apart, under the 2 m limit, and the later one is
    // named. The misspelt "raod" is added beside an intact "road", which leaves the unknown name
    // as the one thing wrong.
    const BadText cases[] = {
        {"not JSON", "{ \"name\": \"small\", ", "", "not valid JSON"},
        {"not an object", "[1, 2, 3]", "", "must hold a JSON object"},
        {"missing field", Edited("road.width", std::nullopt), "road.width", "is missing"},
        {"missing section", Edited("grid", std::nullopt), "grid", "is missing"},
        {"missing point coordinate", Edited("points", Parse(R"([{"x":0,"z":0,"h":0},{"x":50,"z":0,"h":0},
            {"x":50,"h":0},{"x":0,"z":50,"h":0}])")), "points[2].z", "is missing"},
        {"number as text", Edited("road.width", Tree("wide")), "road.width", "must be a number"},
        {"fraction for a count", Edited("laps", Tree(2.5)), "laps", "must be a whole number"},
        {"object for a list", Edited("points", Tree::Object()), "points", "must be an array"},
        {"three points", Edited("points", Points({{0, 0, 0}, {50, 0, 0}, {0, 50, 0}})), "points", "at least 4"},
        {"zero road width", Edited("road.width", Tree(0)), "road.width", "must be above 0"},
        {"negative road width", Edited("road.width", Tree(-3)), "road.width", "must be above 0"},
        {"misspelt field", Edited("raod", Tree::Object()), "raod", "is not a known field"},
        {"unknown environment", Edited("environment", Tree("moon")), "environment", "\"island\" or \"desert\""},
        {"island section on a desert", Edited("water", Parse(R"({"level": 2})")), "water", "belongs to island"},
        {"point off the terrain", Edited("points", Points({{0, 0, 0}, {60, 0, 0}, {500, 60, 0}, {0, 60, 0}})),
         "points[2].x", "at most"},
        {"point on its neighbour", Edited("points", Points({{0, 0, 0}, {0.5, 0, 0}, {60, 60, 0}, {0, 60, 0}})),
         "points[1]", "within 2 m"},
        {"unknown prop kind", Edited("props.kinds.bush", Tree(1)), "props.kinds.bush", "not a prop kind"},
        {"jump past the lap's end", Edited("jumps", Parse(R"([{"at": 1.2, "rampLength": 12, "rampHeight": 1.5,
            "dropLength": 6, "dropDepth": 1, "landingLength": 15}])")), "jumps[0].at", "at most"},
    };
    // Each case gets a fresh TrackError, and EXPECT lets the remaining cases run after a failure,
    // with c.what telling them apart.
    for (const BadText& c : cases) {
        TrackError error;
        EXPECT_FALSE(ParseLayout(c.text, kFile, &error)) << c.what;
        EXPECT_EQ(error.file, kFile) << c.what;
        EXPECT_EQ(error.field, c.field) << c.what << ": " << error.ToString();
        EXPECT_NE(error.message.find(c.fragment), std::string::npos) << c.what << ": " << error.ToString();
    }
}

TEST(LayoutErrors, ReadFromDiskNameThePathGiven) {
    // The process id in the directory name keeps test processes running at the same time out of
    // each other's files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("buggy-track-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "forest_2.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadLayoutFile reads it.
    std::ofstream(file) << Edited("road.width", std::nullopt);

    TrackError error;
    EXPECT_FALSE(LoadLayoutFile(file, &error));
    EXPECT_EQ(error.ToString(), file.string() + ": field 'road.width' is missing");

    // The same error object is reused, so the empty field expected below also shows that
    // "road.width" from the previous failure was cleared.
    EXPECT_FALSE(LoadLayoutFile(dir / "absent.json", &error));
    EXPECT_EQ(error.file, (dir / "absent.json").string());
    EXPECT_EQ(error.field, "");
    std::filesystem::remove_all(dir);

    // LoadLayout takes a track name, not a path, so text with directory parts must be refused as a
    // name.
    EXPECT_FALSE(content::tracks::LoadLayout("../../secrets", &error));
    EXPECT_NE(error.message.find("not a track name"), std::string::npos);
}

// Layouts that parse but describe a road the generator must refuse.
TEST(GeneratorErrors, RoadsThatCannotBeBuiltNameTheFieldToChange) {
    // fieldPrefix is just the start of the field: "points[" accepts whichever point the generator
    // blames, while the jump and power-up cases spell the name out.
    struct Case {
        const char* what;
        std::string text;
        const char* fieldPrefix;
        const char* fragment;
    };
    // These must get past the parser's own checks. The hairpin's points (62, 40) and (58, 44) are
    // about 5.7 m apart, beyond the 2 m neighbour limit, yet turn too tightly. The crossing visits
    // (0, 0) as points 0 and 4, which are not neighbours. For the sea case the innermost Edit runs
    // first: the environment changes, dunes and rocks go, then the island and water sections are
    // added.
    const Case cases[] = {
        {"hairpin tighter than the road",
         Edited("points", Points({{-60, -60, 0}, {60, -60, 0}, {62, 40, 0}, {58, 44, 0}, {-60, 60, 0}})), "points[",
         "bend of radius"},
        {"road crossing itself",
         Edited("points", Points({{0, 0, 0}, {70.7f, 50, 0}, {100, 0, 0}, {70.7f, -50, 0}, {0, 0, 0},
                                  {-70.7f, 50, 0}, {-100, 0, 0}, {-70.7f, -50, 0}})),
         "points[", "of itself"},
        {"jump on the start grid",
         Edited("jumps", Parse(R"([{"at": 0.98, "rampLength": 12, "rampHeight": 1.5, "dropLength": 6,
             "dropDepth": 1, "landingLength": 15}])")), "jumps[0].at", "start grid"},
        {"boxes on a jump", Edited("powerUps.rows", Parse("[0.42]")), "powerUps.rows[0]", "on jumps[0]"},
        {"road under the sea",
         Edit(Edit(Edit(Edit(Parse(kSmallLoop), "environment", Tree("island")), "dunes", std::nullopt), "rocks",
                   std::nullopt),
              "island", Parse(R"({"radius": 80, "beachWidth": 10, "seaDepth": 2, "coastNoise": 0})"))
             .Set("water", Parse(R"({"level": 9.2})"))
             .Dump(),
         "points[", "below the water level"},
    };
    for (const Case& c : cases) {
        TrackError error;
        std::optional<TrackLayout> layout = ParseLayout(c.text, kFile, &error);
        ASSERT_TRUE(layout) << c.what << ": " << error.ToString();
        EXPECT_FALSE(GenerateTrack(*layout, &error)) << c.what;
        EXPECT_EQ(error.file, kFile) << c.what;
        // rfind with position 0 can match at the very start alone, so it returns 0 when the field
        // begins with the prefix and npos otherwise.
        EXPECT_EQ(error.field.rfind(c.fieldPrefix, 0), 0u) << c.what << ": " << error.ToString();
        EXPECT_NE(error.message.find(c.fragment), std::string::npos) << c.what << ": " << error.ToString();
    }
}

}  // namespace
