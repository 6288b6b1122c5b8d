// The scenery's data and where it puts things: the game's placement and weather files read
// whole, bad files are refused naming the field, and on every track the plan keeps the crowd,
// the creatures, the signs and the lights beside the road (never on it or in the sea), the
// signs on the outside of tight bends and the head-lamp zones clear of the start and the jumps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/scenery/life_placements.h"
#include "content/scenery/life_plan.h"
#include "content/scenery/weather_sets.h"
#include "content/tracks/track_geometry.h"
#include "platform/json/checked_reader.h"

namespace {

using namespace content::scenery;
using content::tracks::Environment;
using content::tracks::TrackGeometry;
using engine::Vector3;
using WeatherType = Velomark::WeatherManager::WeatherType;

// Reads the real data files, so a mistake made while editing them shows up here as well as a fault
// in the reader.
TEST(SceneryData, TheGamesFilesReadAndGiveEachEnvironmentItsWeathers) {
    const LifePlacementFile* life = GameLifePlacements();
    ASSERT_NE(life, nullptr);
    EXPECT_GT(life->island.crowd.perSide, 0);
    EXPECT_GT(life->desert.birds.flocks, 0);
    const WeatherSetFile* weather = GameWeatherSets();
    ASSERT_NE(weather, nullptr);
    // Reduces a list to its types in file order, so the comparisons below also catch a reordered
    // or repeated weather.
    const auto kinds = [](const std::vector<WeatherEntry>& list) {
        std::vector<WeatherType> out;
        for (const WeatherEntry& e : list) out.push_back(e.type);
        return out;
    };
    // Day and night must offer the same kinds. Snow belongs to the island alone and the dust storm
    // to the desert alone.
    for (bool day : {true, false}) {
        EXPECT_EQ(kinds(weather->island.For(day)), (std::vector<WeatherType>{WeatherType::Sunny, WeatherType::Rain, WeatherType::Snow}));
        EXPECT_EQ(kinds(weather->desert.For(day)), (std::vector<WeatherType>{WeatherType::Sunny, WeatherType::DustStorm}));
    }
    // Night skies are dark.
    for (const WeatherEntry& e : weather->island.night) EXPECT_LT(e.skyTop.r + e.skyTop.g + e.skyTop.b, 0.3f);
}

TEST(SceneryData, ABadWeatherFileIsRefusedNamingTheField) {
    struct Case {
        const char* text;
        const char* field;
    };
    const std::string entry = R"({"type":"rain","fog":[0.5,0.5,0.5],"skyTop":[0.1,0.2,0.3],"skyHorizon":[0.4,0.5,0.6]})";
    // Only the island's day list varies; the other three lists are present and empty, so a refusal
    // has to come from the text passed in.
    const auto file = [&](const std::string& islandDay) {
        return R"({"island":{"day":)" + islandDay + R"(,"night":[]},"desert":{"day":[],"night":[]}})";
    };
    // Each bad row is wrong in one place. The paths show how exact the report must be: a colour
    // with two numbers is blamed on `fog` as a whole, while 1.5 in the third place is blamed on
    // `fog[2]`. Unknown keys such as `wind` and missing sections such as `desert` are refused too.
    const std::string cases[][2] = {
        {file("[" + entry + "]"), ""},
        {file(R"([{"type":"hail","fog":[0.5,0.5,0.5],"skyTop":[0.1,0.2,0.3],"skyHorizon":[0.4,0.5,0.6]}])"), "island.day[0].type"},
        {file(R"([{"type":"rain","fog":[0.5,0.5],"skyTop":[0.1,0.2,0.3],"skyHorizon":[0.4,0.5,0.6]}])"), "island.day[0].fog"},
        {file(R"([{"type":"rain","fog":[0.5,0.5,1.5],"skyTop":[0.1,0.2,0.3],"skyHorizon":[0.4,0.5,0.6]}])"), "island.day[0].fog[2]"},
        {file(R"([{"type":"rain","fog":[0.5,0.5,0.5],"skyTop":[0.1,0.2,0.3],"skyHorizon":[0.4,0.5,0.6],"wind":3}])"), "island.day[0].wind"},
        {R"({"island":{"day":[],"night":[]}})", "desert"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        engine::json::FieldError error;
        const auto parsed = ParseWeatherSets(c[0], "weather_sets.json", &error);
        // An empty field name marks a text that must be accepted. For the others the path is
        // checked along with the refusal, so a file refused for some different reason still fails
        // the test.
        if (std::string(c[1]).empty()) {
            EXPECT_TRUE(parsed) << error.ToString();
        } else {
            EXPECT_FALSE(parsed);
            EXPECT_EQ(error.field, c[1]) << error.ToString();
        }
    }
    // An empty list is allowed: races there keep the scene's sky.
    engine::json::FieldError error;
    const auto empty = ParseWeatherSets(file("[]"), "weather_sets.json", &error);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->island.day.empty());
}

TEST(SceneryData, ABadPlacementFileIsRefusedNamingTheField) {
    // The bad texts are made from the game's real file, which leaves the edit as the one
    // difference from a file that reads well.
    const std::filesystem::path path = SceneryDataDir() / "life_placements.json";
    const auto text = engine::json::ReadTextFile(path, nullptr);
    ASSERT_TRUE(text);
    // Replaces the first match only, and `from` must match the file's spacing and values exactly.
    // Changing `"perSide": 12` in the data therefore means changing it here too; a pattern that is
    // no longer found is reported instead of quietly testing the unedited text.
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string t = *text;
        const size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) t.replace(at, from.size(), to);
        return t;
    };
    struct Case {
        std::string text;
        const char* field;
    };
    // All the expected paths begin with `island`, so the first match of each pattern has to lie in
    // that section. In the first row both heights are valid alone, but a minimum of 50 over a
    // maximum of 40 is blamed on `maxHeight`. The last two rows rename a key, and the unknown name
    // is what must be reported.
    const Case cases[] = {
        {with(R"("minHeight": 18, "maxHeight": 40)", R"("minHeight": 50, "maxHeight": 40)"), "island.birds.maxHeight"},
        {with(R"("perSide": 12)", R"("perSide": -1)"), "island.crowd.perSide"},
        {with(R"("clips": ["idle")", R"("clips": [3)"), "island.crowd.clips[0]"},
        {with(R"("headlightZones": [ { "at": 0.45)", R"("headlightZones": [ { "at": 1.45)"), "island.headlightZones[0].at"},
        {with(R"("Stones": 120)", R"("Pebbles": 120)"), "island.cullDistances.Pebbles"},
        {with(R"("birds")", R"("bats")"), "island.bats"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        engine::json::FieldError error;
        EXPECT_FALSE(ParseLifePlacements(c.text, "life_placements.json", &error));
        EXPECT_EQ(error.field, c.field) << error.ToString();
    }
}

// Holds no state; the parameter is the name of the track to load.
class PlanOnEachTrack : public ::testing::TestWithParam<const char*> {};

TEST_P(PlanOnEachTrack, EverythingStandsBesideTheRoadWhereItBelongs) {
    content::tracks::TrackError error;
    const auto g = content::tracks::LoadTrack(GetParam(), &error);
    ASSERT_TRUE(g) << error.ToString();
    const LifePlacementFile* file = GameLifePlacements();
    ASSERT_NE(file, nullptr);
    const LifePlacements& p = file->For(g->environment);
    // The plan is made from the loaded track and its environment's placements alone, with no scene
    // or world running. The limits below come from the same two sources, so most of them follow
    // the data when it is edited.
    const LifePlan plan = PlanLife(*g, p);
    const float halfRoad = g->roadWidth * 0.5f;
    // A track without a water level is land everywhere, and testing that first keeps the empty
    // optional from being read. The terrain's height decides, not the object's own.
    const auto onLand = [&](const Vector3& at) {
        return !g->waterLevel || g->TerrainHeight(at.x, at.z) > *g->waterLevel;
    };
    const auto onGround = [&](const Vector3& at) { return std::abs(at.y - g->TerrainHeight(at.x, at.z)) < 1e-3f; };
    const Vector3 start = g->start.pose.position;

    EXPECT_EQ(int(plan.birds.size()), p.birds.flocks);
    for (const BirdFlight& b : plan.birds) {
        EXPECT_NEAR(Vector3::Distance(b.from, b.to), p.birds.flight, 0.01f);
        // Flight heights are measured from the start line's height, not from the ground under the
        // bird. The small tolerance absorbs float rounding.
        EXPECT_GE(b.from.y - start.y, p.birds.minHeight - 1e-3f);
        EXPECT_LE(b.from.y - start.y, p.birds.maxHeight + 1e-3f);
    }
    // Most of the crowd finds room beside the start.
    EXPECT_GE(int(plan.crowd.size()), p.crowd.perSide);
    for (const Spot& s : plan.crowd) {
        // Distance is compared with half the road's width, so it counts from the centre line: on a
        // road 10 wide, a spectator must stand at least 6 away.
        EXPECT_GE(DistanceFromRoad(*g, s.position), halfRoad + 1.0f);
        EXPECT_LT(Vector3::Distance(s.position, start), 40.0f);
        EXPECT_TRUE(onGround(s.position));
        // Facing the road.
        const Vector3 toRoad = SampleAt(*g, 0.0f).position - s.position;
        // Height is dropped from the direction, so a spectator on a slope is judged by heading
        // alone. A dot product above 0.7 allows about 45 degrees either way from the road's point
        // at distance zero.
        EXPECT_GT(Vector3::Dot(s.rotation * Vector3::forward(), Vector3(toRoad.x, 0, toRoad.z).normalized()), 0.7f);
    }
    EXPECT_GE(plan.creatures.size(), 1u);
    for (const CreatureSpot& c : plan.creatures) {
        // The plan may place a creature nearer than the configured offset, down to 60 percent of
        // it: with an offset of 10, at least 6 beyond the road's edge.
        EXPECT_GE(DistanceFromRoad(*g, c.position), halfRoad + p.creatures.offRoad * 0.6f);
        EXPECT_TRUE(onLand(c.position));
        // A creature's retreat must not bring it closer to the road than the place it starts from.
        EXPECT_GE(DistanceFromRoad(*g, c.retreat), DistanceFromRoad(*g, c.position) - 1e-3f);
    }
    EXPECT_GE(plan.arrowPanels.size(), 1u);
    for (const BendSign& s : plan.arrowPanels) {
        // A smaller radius is a tighter bend, so a sign may stand only where the road curves more
        // sharply than the configured limit.
        EXPECT_LT(SampleAt(*g, s.distance).radius, p.arrowPanels.maxRadius);
        EXPECT_GE(DistanceFromRoad(*g, s.spot.position), halfRoad + p.arrowPanels.offRoad * 0.5f);
        EXPECT_TRUE(onLand(s.spot.position));
        // On the outside of the bend: right of the road for a left turn, left for a right one.
        const auto& site = SampleAt(*g, s.distance);
        // Positive means right of the road. A left-hand bend with its sign 8 to the right gives 8,
        // so both sides of the comparison below are true; a right-hand bend needs a negative
        // value.
        const float side = Vector3::Dot(s.spot.position - site.position, site.right);
        EXPECT_EQ(side > 0.0f, s.turnsLeft) << "bend at " << s.distance;
        for (const BendSign& other : plan.arrowPanels) {
            if (&other == &s) continue;
            // The track is a loop, so the gap is taken the shorter way round. On a lap of 1000,
            // signs at 20 and 980 are 40 apart, not 960.
            const float gap = std::abs(other.distance - s.distance);
            EXPECT_GE(std::min(gap, g->length - gap), p.arrowPanels.spacing);
        }
    }
    // Night arrows and panels come together or not at all; as at least one panel is required
    // above, there must be night arrows too.
    EXPECT_EQ(plan.nightArrows.size() > 0, plan.arrowPanels.size() > 0);
    EXPECT_GE(plan.lightSpans.size(), 4u);
    for (const Spot& pole : plan.lightPoles) EXPECT_GE(DistanceFromRoad(*g, pole.position), halfRoad + 0.5f);
    for (const HeadlightZoneSpot& z : plan.headlightZones) {
        // Clearance is measured from the zone's centre, here to the start and below to the lip of
        // each jump.
        EXPECT_GT(Vector3::Distance(z.centre.position, start), 30.0f);
        for (const auto& jump : g->jumps) {
            EXPECT_GT(Vector3::Distance(z.centre.position, jump.lipPosition), 30.0f);
        }
        EXPECT_GE(z.canopy.size(), 5u);
        // The zone has to be wider than the road, so a car cannot keep to the road and pass beside
        // it.
        EXPECT_GT(z.size.x, g->roadWidth);
    }
    // A plan may have no windmill. When it has one, the placements' own optional is read without a
    // check, so the plan must never hold a windmill that the placements lack.
    if (plan.windmill) {
        EXPECT_GE(DistanceFromRoad(*g, plan.windmill->position), halfRoad + p.windmill->offRoad * 0.5f);
    }
}

// No name generator is given, so gtest numbers these cases from 0 to 5 in the order listed.
INSTANTIATE_TEST_SUITE_P(Tracks, PlanOnEachTrack,
                         ::testing::Values("forest_1", "forest_2", "forest_3", "desert_1", "desert_2", "desert_3"));

}  // namespace
