// Layout order, the spline interpolator and the JSON asset reader.
#include <algorithm>
#include <fstream>
#include <random>

#include "race/json_utils.h"
#include "race/layout_order.h"
#include "race/spline_interpolator.h"
#include "race_fixture.h"

namespace racetest {
namespace {

using Helpers::JsonUtils;
using Helpers::SplineInterpolator;

TEST_F(RaceTest, ChildTransformsFollowTheIntegerValueOfTheirNamesAtAnyDepth) {
    engine::testing::World world;
    GameObject& root = GameObject::Create("Root");
    // Sorted as text these would come out as 01, 10, 2, 9. As integers 01 counts as 1 and 10 goes
    // last, and the names themselves keep their leading zero.
    for (const char* name : {"10", "2", "01", "9"}) {
        GameObject& c = GameObject::Create(name);
        c.transform().SetParent(&root.transform());
    }
    // A grandchild of the root: it must appear in the same flat list as the direct children.
    GameObject& deep = GameObject::Create("5");
    deep.transform().SetParent(root.transform().Find("2"));

    std::vector<std::string> names;
    for (const auto& t : GetChildTransforms(&root.transform())) names.push_back(t->name());
    EXPECT_EQ(names, (std::vector<std::string>{"01", "2", "5", "9", "10"}));
    EXPECT_TRUE(GetChildTransforms(nullptr).empty());
}

TEST_F(RaceTest, ChildWithoutAnIntegerNameIsLeftOutWithAWarning) {
    engine::testing::World world;
    LogCapture log;
    GameObject& root = GameObject::Create("SpawnPoints");
    for (const char* name : {"2", "Mesh", "1"}) GameObject::Create(name).transform().SetParent(&root.transform());
    const TransformRefs list = GetChildTransforms(&root.transform());
    // Stops the test here if the size is wrong, since the next line reads the first element.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->name(), "1");
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "VELOMARK WARNING\r\n'Mesh' under 'SpawnPoints'"));
}

TEST_F(RaceTest, WaypointContainerStaysAtTheOriginAndCountsItsWaypoints) {
    engine::testing::World world(0.02f);
    world.AddScene("S", [](Scene& s) {
        GameObject& container = s.Create("WayPoints");
        // Placed away from the origin on purpose, so that finding it at zero later proves it was
        // moved there.
        container.transform().SetPosition(Vector3(5, 0, 5));
        container.AddComponent<Helpers::SplineInterpolator>();
        auto& manager = container.AddComponent<WayPointManager>();
        manager.ShowHelperIcons = false;
        for (const char* n : {"3", "1", "2"}) {
            GameObject& w = GameObject::Create(n);
            w.transform().SetParent(&container.transform(), false);
            w.AddComponent<WayPointItem>();
        }
    });
    world.Load("S");
    world.Step();
    WayPointManager* manager = FindObjectOfType<WayPointManager>();
    EXPECT_EQ(manager->transform().position(), Vector3::zero());
    EXPECT_TRUE(manager->mSplineInterp);
    EXPECT_EQ(manager->GetTransforms().size(), 3u);
    EXPECT_EQ(manager->SplineSoftnessFactor, 9);
    // Hands the manager's ShowHelperIcons, set to false above, down to the waypoints, which are
    // then checked one by one.
    manager->ShowHideChildIcons();
    for (WayPointItem* item : FindObjectsOfType<WayPointItem>()) EXPECT_FALSE(item->ShowIconGizmo);
}

TEST(WaypointValues, EditingRulesTieTheWidthsAndSpaceTheBrakeSpeeds) {
    struct Case {
        bool separate;
        float soft, hard;
        float left, hard_after;
    };
    // With separate widths off, the left width takes the right one's 5; with them on, it keeps the
    // 2 it starts with. The hard brake speed is raised to at least 10 above the soft one: 60 and
    // 65 give 70, while 70 and 90 stay. Two zeros are left alone and do not become 0 and 10.
    for (const Case& c : {Case{false, 0, 0, 5, 0}, Case{true, 0, 0, 2, 0}, Case{false, 60, 65, 5, 70},
                          Case{false, 60, 70, 5, 70}, Case{false, 60, 90, 5, 90}}) {
        WayPointItem item;
        item.SeperatedWiders = c.separate;
        item.RightWide = 5.0f;
        item.SoftBrakeSpeed = c.soft;
        item.HardBrakeSpeed = c.hard;
        item.OnValidate();
        EXPECT_EQ(item.LeftWide, c.left);
        EXPECT_EQ(item.HardBrakeSpeed, c.hard_after) << c.soft << " " << c.hard;
    }
}

TEST_F(RaceTest, RacerTagFacesTheWayTheCameraLooks) {
    engine::testing::World world;
    world.AddScene("S", [](Scene& s) {
        // A quarter turn about the vertical axis makes the camera look along the positive x axis.
        s.Create("_GameCamera").transform().SetRotation(Quaternion::Euler(0, 90, 0));
        GameObject& tag = s.Create("_RacerTag");
        tag.transform().SetPosition(Vector3(3, 1, 3));
        tag.AddComponent<Racer_Tags>();
    });
    world.Load("S");
    world.Step();
    const Transform& tag = GameObject::Find("_RacerTag")->transform();
    // A dot product of 1 means the same direction. A tag turned to face against the camera's view
    // would give -1.
    EXPECT_NEAR(Vector3::Dot(tag.forward(), Vector3::right()), 1.0f, 1e-5f);
}

class RaceSplineTest : public RaceTest {
protected:
    // Each call creates a new object in the fixture's world, so a test keeps the reference instead
    // of calling this again for the same spline.
    SplineInterpolator& Spline() {
        GameObject& o = GameObject::Create("Spline");
        return o.AddComponent<SplineInterpolator>();
    }
    engine::testing::World world;
};

TEST_F(RaceSplineTest, ThreePointCurveInAutoModeMatchesTheCatmullRomValues) {
    SplineInterpolator& s = Spline();
    // The last argument is the ease pair. {0, 1} leaves the curve parameter unchanged, so the
    // expected values below come from the curve alone.
    s.AddPoint({0, 0, 0}, Quaternion::identity(), 0.0f, {0, 1});
    s.AddPoint({10, 0, 0}, Quaternion::identity(), 2.5f, {0, 1});
    s.AddPoint({20, 0, 0}, Quaternion::identity(), 5.0f, {0, 1});
    s.StartInterpolation(nullptr, false, Helpers::eWrapMode::ONCE);
    EXPECT_EQ(s.mNodes.size(), 5u);  // the ends are doubled
    struct Case {
        float time;
        float x;
    };
    // At 1.25 s the curve is halfway from 0 to 10. The doubled start gives the tangents (10 - 0)/2
    // = 5 and (20 - 0)/2 = 10, so x = 5 + (5 - 10)/8 = 4.375. Halfway through the second piece the
    // tangents are 10 and 5, giving 15 + 5/8 = 15.625. Times before the first point or after the
    // last give the end points.
    for (const Case& c : {Case{0.0f, 0.0f}, Case{1.25f, 4.375f}, Case{2.5f, 10.0f}, Case{3.75f, 15.625f},
                          Case{5.0f, 20.0f}, Case{9.0f, 20.0f}, Case{-1.0f, 0.0f}}) {
        const Vector3 p = s.GetHermiteAtTime(c.time);
        EXPECT_NEAR(p.x, c.x, 1e-4f) << c.time;
        EXPECT_EQ(p.y, 0.0f);
    }
}

TEST_F(RaceSplineTest, MisuseFailsWithTheInterpolatorsMessages) {
    // Turns an exception into its text. A call that throws nothing yields "no error", which
    // matches none of the expected messages, so a missing exception fails the test too.
    auto message = [](auto&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    SplineInterpolator& s = Spline();
    EXPECT_EQ(message([&] { s.StartInterpolation(nullptr, false, Helpers::eWrapMode::ONCE); }), "Invalid number of points");
    s.Reset();
    s.AddPoint({0, 0, 0}, {}, 0, {0, 1});
    s.AddPoint({1, 0, 0}, {}, 1, {0, 1});
    // Two points are enough in auto mode. From here until Reset the spline is locked: adding a
    // point, changing the mode and starting again are each refused with a message of their own.
    s.StartInterpolation(nullptr, false, Helpers::eWrapMode::ONCE);
    EXPECT_EQ(message([&] { s.AddPoint({2, 0, 0}, {}, 2, {0, 1}); }), "Cannot add points after start");
    EXPECT_EQ(message([&] { s.SetAutoCloseMode(3); }), "Cannot change mode after start");
    EXPECT_EQ(message([&] { s.StartInterpolation(nullptr, false, Helpers::eWrapMode::ONCE); }),
              "First reset, add points and then call here");
    s.Reset();
    s.SetExplicitMode();
    for (int i = 0; i < 3; ++i) s.AddPoint({float(i), 0, 0}, {}, float(i), {0, 1});
    // Three points are too few in explicit mode, although two were enough in auto mode, where the
    // doubled ends turn them into four nodes.
    EXPECT_EQ(message([&] { s.StartInterpolation(nullptr, false, Helpers::eWrapMode::ONCE); }), "Invalid number of points");
}

TEST_F(RaceSplineTest, StartedOnceItCarriesItsObjectToTheLastPointAndCallsBack) {
    SplineInterpolator& s = Spline();
    s.AddPoint({0, 0, 0}, {}, 0.0f, {0, 1});
    s.AddPoint({10, 0, 0}, {}, 0.5f, {0, 1});
    s.AddPoint({10, 0, 10}, {}, 1.0f, {0, 1});
    int ended = 0;
    s.StartInterpolation([&] { ++ended; }, false, Helpers::eWrapMode::ONCE);
    // Halfway through the first leg, which lasts from 0 to 0.5 s. The bounds are wide because only
    // being under way matters here, not the exact place.
    world.RunFor(0.25f);
    const Vector3 midway = s.transform().position();
    EXPECT_GT(midway.x, 0.5f);
    EXPECT_LT(midway.x, 9.5f);
    // 1.25 s in all, past the last point's time of 1 s, so the run must have ended and called back
    // exactly once.
    world.RunFor(1.0f);
    EXPECT_EQ(s.mState, "Stopped");
    EXPECT_EQ(ended, 1);
    EXPECT_NEAR(Vector3::Distance(s.transform().position(), Vector3(10, 0, 10)), 0.0f, 1e-4f);
    // Steps on after the end, to show that a stopped spline leaves its object at a finite
    // position.
    for (int i = 0; i < 5; ++i) world.Step();
    EXPECT_TRUE(std::isfinite(s.transform().position().x));
}

TEST(RaceSplineEase, IdentityPairLeavesTheParameterAloneEvenAtTheEnds) {
    // 1.2 lies outside the curve's range and still comes back as 1.2, so the identity pair does
    // not clamp either.
    for (float t : {0.0f, 0.3f, 0.999f, 1.0f, 1.2f}) EXPECT_FLOAT_EQ(Helpers::MathUtils::Ease(t, 0.0f, 1.0f), t) << t;
    const float eased = Helpers::MathUtils::Ease(0.1f, 0.3f, 0.7f);
    EXPECT_GT(eased, 0.0f);
    EXPECT_LT(eased, 0.1f);  // eased in: slower at the start
}

// Gives each test an asset folder of its own as the resource root, so a test decides which files
// exist and what they hold.
class RaceAssetTest : public RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        std::random_device rd;
        // The random part of the name keeps test runs on the same machine out of each other's
        // folders.
        dir_ = std::filesystem::temp_directory_path() / ("buggy-race-" + std::to_string(rd()));
        std::filesystem::create_directories(dir_);
        // Set after the base set-up, so that nothing done there can replace this root.
        Resources::SetRoot(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        // The overload with an error code reports a failed removal without throwing, so the base
        // tear-down below still runs.
        std::filesystem::remove_all(dir_, ec);
        RaceTest::TearDown();
    }
    // Binary mode keeps the line ends exactly as a test spells them on every platform. The
    // temporary stream closes at the end of the statement, so the text is on disk before anything
    // reads it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name, std::ios::binary) << text; }
    std::filesystem::path dir_;
};

TEST_F(RaceAssetTest, CommentLinesOfThreeOrMoreCharactersAreDroppedAndLinesJoined) {
    Write("setup.txt", "// a comment\r\n{\"a\":\n//\n1}\n//x\r\n");
    // "// a comment" and "//x" are dropped, but the bare "//" has only two characters and stays.
    // The remaining {"a":, // and 1} are joined with no line breaks between them.
    EXPECT_EQ(JsonUtils::ReadJsonFile("setup"), "{\"a\"://1}");
}

TEST_F(RaceAssetTest, MissingAssetReadsEmptyWithAWarning) {
    LogCapture log;
    EXPECT_EQ(JsonUtils::ReadJsonFile("nothing"), "");
    EXPECT_TRUE(log.Has(LogLevel::Warning, "nothing.txt not found in DATA folder or its not readable!"));
}

TEST_F(RaceAssetTest, RacerNamesComeFromTheAssetOrFallBackToTheStockNames) {
    const std::vector<std::string> stock = JsonUtils::StockRacerNames();
    ASSERT_EQ(stock.size(), 8u);
    EXPECT_EQ(stock.front(), "AI Player 1");
    EXPECT_EQ(stock.back(), "AI Player 8");
    struct Case {
        const char* text;  // nullptr: no asset
        std::vector<std::string> names;
        bool invalidLogged;
    };
    // Quotes inside a name are removed while their backslashes stay, and a number is taken as
    // text. Valid JSON without the list gives no names at all, not the stock ones. Broken JSON
    // falls back to the stock names with the warning; an empty or absent file falls back without
    // it.
    const Case cases[] = {
        {"// names\r\n{\"ainames\": [{\"ainame\": \"Rex\"}, {\"ainame\": \"Dune \\\"Cat\\\"\"}]}", {"Rex", "Dune \\Cat\\"}, false},
        {"{\"ainames\": [{\"ainame\": 7}]}", {"7"}, false},
        {"{\"other\": []}", {}, false},
        {"{\"ainames\": [", stock, true},
        {"", stock, false},
        {nullptr, stock, false},
    };
    for (const Case& c : cases) {
        // Removes the file of the row before, so that the nullptr row really finds no asset.
        std::filesystem::remove(dir_ / "ai_names.json");
        if (c.text) Write("ai_names.json", c.text);
        LogCapture log;
        EXPECT_EQ(JsonUtils::GetRacerNames(), c.names) << (c.text ? c.text : "(none)");
        EXPECT_EQ(log.HasContaining(LogLevel::Warning,
                                    "ai_names.txt document have invalid JSON data. Using stock AI Names! Please consult "
                                    "documentation.\r\n"),
                  c.invalidLogged)
            << (c.text ? c.text : "(none)");
    }
}

TEST_F(RaceAssetTest, ARaceGivesNoRacerABlankNameAndSaysOnceWhichFileHadNone) {
    const std::vector<std::string> stock = JsonUtils::StockRacerNames();
    struct Case {
        const char* text;
        std::vector<std::string> names;
        const char* warning;  // what the one warning says, after the file's name
    };
    // Where GetRacerNames returns an empty list for valid JSON without names, RacerNamesForRace
    // must give the stock names. A name made only of spaces counts as blank. One usable name is
    // enough to keep the file's list, as in the row where a blank is skipped and Rex remains.
    const Case cases[] = {
        {"{}", stock, " gives no racer names; the racers take the stock names"},
        {"{\"ainames\": []}", stock, " gives no racer names; the racers take the stock names"},
        {"{\"ainames\": [{\"ainame\": \"\"}, {\"ainame\": \"  \"}]}", stock,
         " gives no racer names; the racers take the stock names"},
        {"{\"ainames\": [{\"ainame\": \"\"}, {\"ainame\": \"Rex\"}]}", {"Rex"}, " has 1 blank names; they are skipped"},
        {"{\"ainames\": [{\"ainame\": \"Rex\"}]}", {"Rex"}, nullptr},
        {"", stock, nullptr},
    };
    const std::string file = (dir_ / "ai_names.json").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The first three rows expect the same message about the same file, so what was already
        // logged has to be forgotten before each row.
        LogOnce::ResetForTests();
        Write("ai_names.json", c.text);
        LogCapture log;
        EXPECT_EQ(JsonUtils::RacerNamesForRace(), c.names);
        // Asking twice must give the same names, while the count below still allows only one
        // warning for both calls.
        EXPECT_EQ(JsonUtils::RacerNamesForRace(), c.names) << "the second race of the run";
        if (c.warning) {
            EXPECT_EQ(log.Count(LogLevel::Warning), 1);
            EXPECT_TRUE(log.Has(LogLevel::Warning, "AI racer names: " + file + c.warning));
        } else {
            EXPECT_EQ(log.Count(LogLevel::Warning), 0);
        }
    }
}

TEST_F(RaceAssetTest, AnEmptyNameListStillNamesEveryAiRacer) {
    Write("ai_names.json", "{\"ainames\": []}");
    engine::testing::World world(0.02f);
    for (const char* path : {"car/a", "car/b", "car/player"}) {
        // The cars carry an empty name of their own, so the names checked at the end have to come
        // from the race's naming.
        world.AddTemplate(path, StandInCar({20.0f, std::string(path) == "car/player" ? "Player" : "AI", ""}));
    }
    TestTrackOptions options;
    options.spawnPoints = 3;
    Race_Manager& m = LoadRace(
        world,
        [](Race_Manager& rm, TestTrack&) {
            // Three racers with the player in third place leave two AI cars, which in order mode
            // take the first two stock names.
            rm.RacePlayers = 3;
            rm.PlayerSpawnPosition = 3;
            rm.AiSpawnOrder = eAISpawnOrder::Order;
            rm.AiNamingMode = eAINamingMode::Order;
            rm.AIRacerPrefab = {Template{"car/a"}, Template{"car/b"}};
            rm.HumanRacerPrefab = Template{"car/player"};
        },
        options);
    // Waits until all three cars are in the list, as the names can only be compared once every
    // racer has been added.
    ASSERT_TRUE(world.RunUntil([&] { return m.ListRacers.size() == 3; }, 5.0f)) << m.ListRacers.size();
    std::vector<std::string> aiNames;
    for (const auto& racer : m.ListRacers) {
        if (!racer->IsPlayer()) aiNames.push_back(racer->RacerName());
    }
    // Sorted because the test is about which names were given, not about the order of the racers
    // in the list.
    std::sort(aiNames.begin(), aiNames.end());
    EXPECT_EQ(aiNames, (std::vector<std::string>{"AI Player 1", "AI Player 2"}));
}

TEST_F(RaceTest, ShippedAiNamesAssetHoldsTheEightStockNames) {
    Resources::SetRoot(std::filesystem::path(BUGGY_CONTENT_DIR) / "resources");
    LogCapture log;
    EXPECT_EQ(JsonUtils::GetRacerNames(), JsonUtils::StockRacerNames());
    // Broken JSON would fall back to these same eight names, so the missing warning is what shows
    // that the asset itself could be parsed.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

}  // namespace
}  // namespace racetest
