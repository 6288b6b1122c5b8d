// The finish handlers: the standings table of the end panel, the rewards by place, the track
// unlocks, the score and save of the main handler, the desert handler's finish line and freeze,
// and what happens when widgets or pieces of the scene are missing.
#include <cmath>
#include <optional>

#include "platform/net/network_view.h"
#include "platform/ui/ui.h"
#include "race/finish_desert.h"
#include "race/finish_manual.h"
#include "race/finish_order.h"
#include "race/finish_seams.h"
#include "race_fixture.h"

namespace racetest {
namespace {

using engine::testing::World;

// ---- fakes of the pieces the handlers reach through seams ----

class RecordingRemoteCalls : public IRemoteCallSender {
public:
    // Holds the view's id and copies of the name and arguments, so a test can read a call after
    // the car and its view are gone.
    struct Call {
        int viewId;
        std::string method;
        std::vector<RemoteArgument> arguments;
    };
    std::vector<Call> calls;
    void CallOthers(const NetworkView& view, const std::string& method,
                    const std::vector<RemoteArgument>& arguments) override {
        calls.push_back({view.viewId, method, arguments});
    }
};

// Counts the "Player" colliders that enter the object's trigger.
class PlayerEntries : public Behaviour {
public:
    // Lets a test prove that the colliders really entered the trigger, so that a single reward is
    // not just the result of a single contact.
    int count = 0;
    void OnTriggerEnter(Collider& other) override { count += other.CompareTag("Player") ? 1 : 0; }
};

// ---- scene pieces ----

std::shared_ptr<Racer_Detail> Racer(const std::string& name, float total, bool finished, bool player = false,
                                    bool destroyed = false) {
    // The name serves as the record id as well, so the same string can be looked for in the list
    // order, in the row texts and as the player's id.
    auto r = std::make_shared<Racer_Detail>();
    r->SetID(name);
    r->SetRacerName(name);
    r->SetRacerTotalTime(total);
    r->SetRacerFinished(finished);
    r->SetRacerDestroyed(destroyed);
    r->SetIsPlayer(player);
    return r;
}

// The place label and the HUD stand outside the panel object, so switching the panel on or off
// leaves them as they are. The rows, reward, score, stars, restart button and the two tutorial
// pieces are its children and show only while it is active.
struct Panel {
    Ref<Text> place;
    Ref<GameObject> panel;
    StandingsTexts rows;
    Ref<Text> reward;
    Ref<Text> score;
    StarImages stars;
    Ref<GameObject> hud;
    Ref<GameObject> restart;
    Ref<GameObject> black;
    Ref<GameObject> msg;
};

Text& AddText(const std::string& name, GameObject* parent, const std::string& initial) {
    GameObject& o = GameObject::Create(name);
    // Passing false keeps the local transform rather than the world one, so the text sits in its
    // parent as it was created.
    if (parent) o.transform().SetParent(&parent->transform(), false);
    Text& t = o.AddComponent<Text>();
    t.text = initial;
    return t;
}

// Texts start as "-" so that a text the handler leaves alone can be told from a written one;
// the stars start disabled, the place label and the tutorial hidden.
Panel BuildPanel() {
    Panel p;
    p.hud = &GameObject::Create("HUD");
    Text& place = AddText("PlayerPosText", nullptr, "-");
    place.gameObject().SetActive(false);
    p.place = &place;
    GameObject& panel = GameObject::Create("FinishPanel");
    p.panel = &panel;
    for (int i = 0; i < kStandingsRows; ++i) {
        Text& row = AddText("Row" + std::to_string(i + 1), &panel, "-");
        // Red at size 12 matches none of the styles expected from the handlers (yellow at 30,
        // white at 26), so a row whose look was left alone can be recognised.
        row.color = Color::red();
        row.fontSize = 12;
        p.rows[size_t(i)] = &row;
    }
    p.reward = &AddText("Reward", &panel, "-");
    p.score = &AddText("Score", &panel, "-");
    for (int i = 0; i < 3; ++i) {
        GameObject& star = GameObject::Create("Star" + std::to_string(i + 1));
        star.transform().SetParent(&panel.transform(), false);
        Image& image = star.AddComponent<Image>();
        image.SetEnabled(false);
        p.stars.push_back(&image);
    }
    auto child = [&](const char* name, bool active) {
        GameObject& o = GameObject::Create(name);
        o.transform().SetParent(&panel.transform(), false);
        o.SetActive(active);
        return Ref<GameObject>(&o);
    };
    // Restart starts visible and the other two hidden, so the tests of the button and of the
    // tutorial each look for a change from the scene's own state.
    p.restart = child("Restart", true);
    p.black = child("Black", false);
    p.msg = child("Msg", false);
    return p;
}

// The scene's race manager, switched off so the list keeps the order a test gives it.
Race_Manager& StillRaceManager(RacerList racers) {
    // The manager takes the list by value, but the records in it are shared pointers: a test that
    // keeps its own pointer to a record can change it later and the manager sees the change.
    Race_Manager& m = GameObject::Create("_RaceManager").AddComponent<Race_Manager>();
    m.SetEnabled(false);
    m.ListRacers = std::move(racers);
    return m;
}

// The player's car with a register that only holds values (the test plays the race).
Racer_Register& PlayerCar(const std::shared_ptr<Racer_Detail>& record, int standing, bool hubNamesIt = true) {
    // The handlers can find the player's car through LocalPlayerCar, which this sets unless
    // hubNamesIt is false. The "Player" tag and the box collider are there for FinishDesert, which
    // hands the collider to the finish line itself.
    GameObject& car = GameObject::Create("PlayerCar");
    car.SetTag("Player");
    Racer_Register& reg = car.AddComponent<Racer_Register>();
    reg.SetEnabled(false);
    reg.RacerDetail = record;
    reg.RacerName = record->RacerName();
    reg.RacerStanding = standing;
    car.AddComponent<BoxCollider>();
    if (hubNamesIt) LocalPlayerCar::Set(&car);
    return reg;
}

// The defaults describe a complete offline scene; a test turns off the piece it wants missing. The
// standing is set apart from the list on purpose: the main handler pays by the register's
// standing, so a list holding one racer can still be paid as tenth.
struct MainSetup {
    RacerList racers;
    std::shared_ptr<Racer_Detail> player;
    int standing = 1;
    bool panelHandler = true;
    bool widgets = true;
    bool raceManager = true;
    bool networkView = false;
};

// Filled while the scene loads, so the references are empty before World::Load. A piece that the
// setup leaves out keeps its empty reference, so check the setup before using manager or points.
struct MainScene {
    Panel panel;
    Ref<Race_Manager> manager;
    Ref<Racer_Register> reg;
    Ref<FinishPointHandler> points;
    Ref<GameFinishManual> handler;
};

void BuildMain(const MainSetup& s, MainScene& out) {
    if (s.raceManager) out.manager = &StillRaceManager(s.racers);
    out.reg = &PlayerCar(s.player, s.standing);
    if (s.networkView) out.reg->gameObject().AddComponent<NetworkView>().viewId = 42;
    out.panel = BuildPanel();
    if (s.panelHandler) {
        FinishPointHandler& h = GameObject::Create("FinishPointHandler").AddComponent<FinishPointHandler>();
        // Without widgets the holder still exists but its references stay empty. The panel objects
        // are in the scene all the same, which separates "no holder" from "a holder with nothing
        // assigned".
        if (s.widgets) {
            h.PlayerPosText = out.panel.place;
            h.FinishPanel = out.panel.panel;
            h.posText = out.panel.rows;
            h.rewardText = out.panel.reward;
            h.scoreText = out.panel.score;
            h.stars = out.panel.stars;
            h.hud = out.panel.hud;
            h.restartBtn = out.panel.restart;
            h.black = out.panel.black;
            h.msg = out.panel.msg;
        }
        out.points = &h;
    }
    out.handler = &GameObject::Create("GameFinish").AddComponent<GameFinishManual>();
}

struct DesertSetup {
    RacerList racers;
    std::shared_ptr<Racer_Detail> player;
    bool widgets = true;
};

struct DesertScene {
    Panel panel;
    Ref<Race_Manager> manager;
    Ref<Racer_Register> reg;
    Ref<gameFinishDesert> handler;
};

void BuildDesert(const DesertSetup& s, DesertScene& out) {
    out.manager = &StillRaceManager(s.racers);
    // The standing stays 0 because the desert handler takes the place from the player's row in its
    // table; a reward by standing would fail the desert tests.
    out.reg = &PlayerCar(s.player, 0);
    out.panel = BuildPanel();
    GameObject& line = GameObject::Create("FinishLine");
    line.AddComponent<BoxCollider>().SetTrigger(true);
    gameFinishDesert& h = line.AddComponent<gameFinishDesert>();
    // The desert handler is given no score text, restart button or tutorial pieces. The score text
    // in the panel therefore keeps its "-", which the desert reward test checks.
    if (s.widgets) {
        h.EndPanel = out.panel.panel;
        h.posText = out.panel.rows;
        h.PlayerPosText = out.panel.place;
        h.rewardText = out.panel.reward;
        h.stars = out.panel.stars;
        h.hud = out.panel.hud;
    }
    out.handler = &h;
}

int StarsOn(const Panel& p) {
    int n = 0;
    for (const auto& s : p.stars) n += s->enabled() ? 1 : 0;
    return n;
}

// The 12 track flags of the record, forest first.
std::vector<int> TrackFlags() {
    // Goes environment by environment and track by track, six tracks each, which is the order
    // FlagsWith builds its expectation in.
    std::vector<int> flags;
    for (const auto& env : GameData::data().environments) {
        for (const auto& t : env.tracks) flags.push_back(t.isUnlocked);
    }
    return flags;
}

// Expects one unlocked track, counted from 1 within its environment: FlagsWith(1, 4) sets index 1
// * 6 + 4 - 1 = 9. A track of 0 gives twelve zeros, meaning nothing was unlocked, whatever the
// environment.
std::vector<int> FlagsWith(int environment, int track) {
    std::vector<int> flags(12, 0);
    if (track >= 1) flags[size_t(environment * 6 + track - 1)] = 1;
    return flags;
}

// Tells whether the record has been written to the preferences at all. It says something about the
// current case only if the key was absent when that case began, so loops over cases call ResetAll
// first.
bool Saved() { return Prefs::HasKey(GameData::DATAKEY); }

// Seconds shown at the end of a standings row ("3. name        01:05").
int RowSeconds(const std::string& row) {
    // Searches from the end, so digits, dots or spaces in the racer's name do no harm and the
    // minutes may have more than two digits. "3. rival        01:35" gives 1 * 60 + 35 = 95. A row
    // without a colon gives -1, which falls below the ranges the tests accept.
    const size_t colon = row.rfind(':');
    const size_t gap = row.rfind(' ', colon);
    if (colon == std::string::npos || gap == std::string::npos) return -1;
    return std::stoi(row.substr(gap + 1, colon - gap - 1)) * 60 + std::stoi(row.substr(colon + 1));
}

// The gap between name and time has a fixed width and is part of the expected text; if the
// handlers' row format changes, this and the prefixes spelled out in the race tests have to change
// with it.
std::string Row(int row, const std::string& name, const std::string& time) {
    return std::to_string(row) + ". " + name + "        " + time;
}

// Resets the statics of the finish code around each test, inside the set-up and tear-down of the
// race fixture. The helpers below carry the timing of the end sequence, so tests that use them
// depend on the delays named there.
class FinishTest : public RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        ResetFinishStatics();
    }
    void TearDown() override {
        ResetFinishStatics();
        RaceTest::TearDown();
    }
    static void ResetFinishStatics() {
        CentralVariables::ResetForTests();
        RemoteCallLink::ResetForTests();
    }
    // A fresh run for a case of a table.
    void ResetAll() {
        // Call this before a case sets its coins, selections or flags, since it clears such
        // globals. The loops also let the World of one case go out of scope before the next call,
        // so no running scene sees its statics change.
        ResetRaceStatics();
        ResetFinishStatics();
    }

    // The register is taken 1.5 s in; then the player finishes and the end sequence runs 0.2 s
    // after the handler sees it.
    static void FinishMain(World& world, MainScene& s) {
        // 1.6 s passes the 1.5 s mark with a few 0.02 s frames to spare. The 0.3 s afterwards
        // covers the 0.2 s delay but ends well before the panel, which comes a second after the
        // rewards, so callers see the rewards paid and the panel still hidden.
        world.RunFor(1.6f);
        s.reg->IsRacerFinished = true;
        world.RunFor(0.3f);
    }
    static void FinishDesert(World& world, DesertScene& s) {
        world.RunFor(1.6f);
        // The flag has to be set before the trigger call, because a crossing by a player who has
        // not finished ends nothing. The trigger is called by hand since the car in these scenes
        // stands still and would not reach the line.
        s.reg->IsRacerFinished = true;
        s.handler->OnTriggerEnter(*s.reg->GetComponent<BoxCollider>());
        world.RunFor(0.3f);
    }

    // Four cars on the fixture track; the player finishes third of four.
    Race_Manager& LoadKinematicRace(World& world, int laps, const Configure& addHandler) {
        // The path doubles as the racer's name, which is how ByName and the row texts find a car
        // later. The player's speed of 24 lies between 27 and 12, and that is what makes the
        // player third; a change to one of the speeds can change the expected places.
        struct Entry {
            const char* path;
            float speed;
            const char* tag;
        };
        const Entry entries[] = {{"car/fast", 30.0f, "AI"}, {"car/quick", 27.0f, "AI"}, {"car/slow", 12.0f, "AI"},
                                 {"car/player", 24.0f, "Player"}};
        for (const Entry& e : entries) world.AddTemplate(e.path, StandInCar({e.speed, e.tag, e.path}));
        TestTrackOptions options;
        options.spawnPoints = 4;
        return LoadRace(
            world,
            [=](Race_Manager& rm, TestTrack& track) {
                rm.RaceLaps = laps;
                rm.RacePlayers = 4;
                rm.PlayerSpawnPosition = 3;
                rm.TimerCountdownFrom = 3;
                rm.DistancePointDensity = 40.0f;
                rm.AiSpawnOrder = eAISpawnOrder::Order;
                // Names come from the cars' registers, so the rows show "car/fast" and the like
                // instead of made-up names that the tests could not predict.
                rm.AiNamingMode = eAINamingMode::FromRacerRegister;
                rm.AIRacerPrefab = {Template{"car/fast"}, Template{"car/quick"}, Template{"car/slow"}};
                rm.HumanRacerPrefab = Template{"car/player"};
                // Runs inside the scene set-up, after the manager has its settings and with the
                // track at hand, so a test can put its handler on the finish point itself.
                addHandler(rm, track);
            },
            options);
    }
};

// ---- time text ----

TEST(FinishTimeText, MinutesAndSecondsWithLeadingZeros) {
    // Seconds are cut off, not rounded: 59.99 stays at 00:59. Minutes run on past the hour, so
    // 6000 s is 100:00. Negative values and NaN show as zero, and anything too large stops at
    // INT_MAX seconds: 35791394 * 60 + 7 = 2147483647.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "00:00"},       {9.5f, "00:09"},      {59.99f, "00:59"},   {65.9f, "01:05"},
        {599.0f, "09:59"},     {600.0f, "10:00"},    {3599.5f, "59:59"},  {6000.0f, "100:00"},
        {-3.0f, "00:00"},      {NAN, "00:00"},       {1e10f, "35791394:07"}, {INFINITY, "35791394:07"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(TimeFormatter(seconds), text) << seconds;
    }
}

// ---- standings table ----

TEST(FinishStandings, RowsFollowTheListWithEstimatesForRacersStillDriving) {
    // A fixed seed makes the estimates repeat from run to run. The cases still give ranges, so
    // they do not depend on the numbers the generator happens to produce.
    engine::Random::InitState(3);
    struct Case {
        const char* what;
        RacerList racers;
        StandingsRules rules;
        std::vector<std::optional<std::string>> rows;  // "~a..b" : an estimate between a and b seconds
        // Counted from 1; 0 means that the player is not among the five rows.
        int playerRow;
        std::vector<std::string> listAfter;
    };
    // The main rules drop wrecks that had not finished and ask for the player's id; the desert
    // rules are the defaults and do neither. The wreck case appears under both, with opposite
    // results.
    StandingsRules main;
    main.removeDestroyedUnfinished = true;
    main.matchPlayerId = true;
    main.playerId = "me";
    const StandingsRules desert;
    // An estimate adds 1 to 5 seconds to a running base that starts at the player's time. With the
    // player at 60, the first rival still driving gets 61..65 and the next, building on that,
    // 62..70. A finished rival in between does not move the base: in the first case "fast" has 70,
    // yet "slow" is still estimated at 66..70 from the player's 65.
    const Case cases[] = {
        {"an unfinished rival is estimated from the player's time, not the rival's",
         {Racer("me", 65, true, true), Racer("fast", 70, true), Racer("slow", 80, false)},
         main,
         {Row(1, "me", "01:05"), Row(2, "fast", "01:10"), "~66..70", std::nullopt, std::nullopt},
         1,
         {"me", "fast", "slow"}},
        {"estimates build on each other behind the player",
         {Racer("a", 50, true), Racer("me", 60, true, true), Racer("b", 0, false), Racer("c", 0, false)},
         main,
         {Row(1, "a", "00:50"), Row(2, "me", "01:00"), "~61..65", "~62..70", std::nullopt},
         2,
         {"a", "me", "b", "c"}},
        {"a destroyed rival that had not finished leaves the list; the rows close up",
         {Racer("me", 40, true, true), Racer("wreck", 0, false, false, true), Racer("b", 45, true),
          Racer("c", 50, true)},
         main,
         {Row(1, "me", "00:40"), Row(2, "b", "00:45"), Row(3, "c", "00:50"), std::nullopt, std::nullopt},
         1,
         {"me", "b", "c"}},
        {"a knocked-out racer has finished and stays",
         {Racer("me", 40, true, true), Racer("out", 33, true, false, true)},
         main,
         {Row(1, "me", "00:40"), Row(2, "out", "00:33"), std::nullopt, std::nullopt, std::nullopt},
         1,
         {"me", "out"}},
        {"the desert table lists a destroyed rival like the others",
         {Racer("me", 40, true, true), Racer("wreck", 0, false, false, true)},
         desert,
         {Row(1, "me", "00:40"), "~41..45", std::nullopt, std::nullopt, std::nullopt},
         1,
         {"me", "wreck"}},
        {"only the first five are listed; a player below them has no row",
         {Racer("a", 1, true), Racer("b", 2, true), Racer("c", 3, true), Racer("d", 4, true), Racer("e", 5, true),
          Racer("me", 6, true, true)},
         main,
         {Row(1, "a", "00:01"), Row(2, "b", "00:02"), Row(3, "c", "00:03"), Row(4, "d", "00:04"), Row(5, "e", "00:05")},
         0,
         {"a", "b", "c", "d", "e", "me"}},
        {"the main table knows the player by its record id as well as the flag",
         {Racer("ghost", 30, true, true), Racer("me", 35, true, true)},
         main,
         {Row(1, "ghost", "00:30"), Row(2, "me", "00:35"), std::nullopt, std::nullopt, std::nullopt},
         2,
         {"ghost", "me"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The calculation removes wrecks from the list it is given, so each case works on a copy.
        // The copy shares its records with the case, but the order and length of the case's own
        // list stay untouched.
        RacerList list = c.racers;
        const StandingsTable table = CalculateStandings(list, c.rules);
        EXPECT_EQ(table.playerRow, c.playerRow);
        EXPECT_EQ(Ids(list), c.listAfter);
        for (size_t i = 0; i < c.rows.size(); ++i) {
            SCOPED_TRACE("row " + std::to_string(i + 1));
            const auto& expected = c.rows[i];
            const auto& got = table.rows[i];
            // Has to be an ASSERT: the code below dereferences both values once the expected one
            // is known to be present.
            ASSERT_EQ(got.has_value(), expected.has_value());
            if (!expected) continue;
            // A leading '~' marks a range. A literal row begins with its number, so the two kinds
            // cannot be confused.
            if ((*expected)[0] == '~') {
                int low = 0, high = 0;
                ASSERT_EQ(std::sscanf(expected->c_str(), "~%d..%d", &low, &high), 2);
                const int shown = RowSeconds(got->text);
                EXPECT_GE(shown, low) << got->text;
                EXPECT_LE(shown, high) << got->text;
                // rfind with position 0 can match only at the start, so this checks that an
                // estimated row carries its own number.
                EXPECT_EQ(got->text.rfind(std::to_string(i + 1) + ". ", 0), 0u) << got->text;
            } else {
                EXPECT_EQ(got->text, *expected);
            }
        }
        for (size_t i = 0; i < table.rows.size(); ++i) {
            if (table.rows[i]) {
                // Exactly the expected row may be marked. In the "ghost" case both records carry
                // the player flag, but only "me" has the right id, so a check of the flag alone
                // would mark row 1 as well.
                EXPECT_EQ(table.rows[i]->isPlayer, int(i) + 1 == c.playerRow) << "row " << i + 1;
            }
        }
    }
}

// The unfinished rival holds 90 s, far above the 66 to 70 s expected for its row, so a table that
// showed the running record's own time would fail.
TEST_F(FinishTest, MainTableFollowsTheRaceUntilTheLastRivalFinishes) {
    World world(0.02f);
    auto me = Racer("me", 65, true, true);
    auto rival = Racer("rival", 90, false);  // a running record carries the race clock
    MainScene s;
    world.AddScene("Race", [&](Scene&) {
        BuildMain({{me, Racer("fast", 70, true), rival}, me, 1}, s);
    });
    world.Load("Race");
    FinishMain(world, s);

    const Panel& p = s.panel;
    EXPECT_EQ(p.rows[0]->text, Row(1, "me", "01:05"));
    EXPECT_EQ(p.rows[0]->color, Color::yellow());
    EXPECT_EQ(p.rows[0]->fontSize, 30);
    EXPECT_EQ(p.rows[1]->text, Row(2, "fast", "01:10"));
    // The rival in row 3 is styled like any other although it is still driving; rows 4 and 5 have
    // no racer and are switched off.
    for (int i : {1, 2}) {
        EXPECT_EQ(p.rows[size_t(i)]->color, Color::white());
        EXPECT_EQ(p.rows[size_t(i)]->fontSize, 26);
        EXPECT_TRUE(p.rows[size_t(i)]->gameObject().activeSelf());
    }
    for (int i : {3, 4}) EXPECT_FALSE(p.rows[size_t(i)]->gameObject().activeSelf()) << "row " << i + 1;
    EXPECT_EQ(s.handler->playerPos, 1);

    std::set<std::string> shown;
    // The rows are rebuilt once per frame while someone is still driving, and a new estimate is
    // drawn each time. Each must stay within 1 to 5 s of the player's 65, and more than one text
    // must turn up in the twenty frames.
    for (int frame = 0; frame < 20; ++frame) {
        world.Step();
        const int seconds = RowSeconds(p.rows[2]->text);
        EXPECT_GE(seconds, 66);
        EXPECT_LE(seconds, 70);
        shown.insert(p.rows[2]->text);
    }
    EXPECT_GT(shown.size(), 1u) << "the estimate is drawn anew every frame";

    // The test holds the same record as the manager's list, so changing it here is the rival
    // crossing the line. One frame later the row shows the real 95.5 s, cut to 01:35, in place of
    // an estimate.
    rival->SetRacerFinished(true);
    rival->SetRacerTotalTime(95.5f);
    world.Step();
    EXPECT_EQ(p.rows[2]->text, Row(3, "rival", "01:35"));
}

// The player is second in the list while the register's standing is 0, so the 2 in playerPos and
// the label "2nd" can come only from the table row.
TEST_F(FinishTest, DesertTableStylesOnlyThePlayersRow) {
    World world(0.02f);
    auto me = Racer("me", 65, true, true);
    DesertScene s;
    world.AddScene("Race", [&](Scene&) { BuildDesert({{Racer("fast", 60, true), me}, me}, s); });
    world.Load("Race");
    FinishDesert(world, s);

    const Panel& p = s.panel;
    EXPECT_EQ(p.rows[0]->text, Row(1, "fast", "01:00"));
    EXPECT_EQ(p.rows[0]->color, Color::red()) << "other rows keep the scene's look";
    EXPECT_EQ(p.rows[0]->fontSize, 12);
    EXPECT_EQ(p.rows[1]->text, Row(2, "me", "01:05"));
    EXPECT_EQ(p.rows[1]->color, Color::yellow());
    EXPECT_EQ(p.rows[1]->fontSize, 30);
    EXPECT_FALSE(p.rows[2]->gameObject().activeSelf());
    EXPECT_EQ(s.handler->playerPos, 2);
    EXPECT_EQ(p.place->text, "2nd");
}

// ---- rewards ----

TEST_F(FinishTest, MainHandlerPaysScoresUnlocksAndSavesByPlaceInBothEnvironments) {
    // The gain is a part for the place plus 5 x (credited coins + track number). First place: 30 +
    // 5 x (13 + 2) = 105; second: 25 + 5 x (9 + 2) = 80. From fourth on the place part stays at
    // 15, so fourth to seventh gain 15 + 5 x (3 + 2) = 40, and eighth and below, who are credited
    // nothing, 15 + 5 x 2 = 25.
    struct Case {
        int place;
        const char* label;  // "-": left as it was, and not shown
        const char* reward;
        int credited;
        int stars;
        int gain;
        bool unlocks;
    };
    // Three coins picked up (already in the balance), forest track 4 selected, track number 2.
    const Case cases[] = {
        {1, "1st", "10 + 3", 13, 3, 105, true}, {2, "2nd", "6 + 3", 9, 2, 80, true},
        {3, "3rd", "2 + 3", 5, 1, 55, true},    {4, "4th", "3", 3, 0, 40, false},
        {5, "5th", "3", 3, 0, 40, false},       {6, "6th", "3", 3, 0, 40, false},
        {7, "7th", "3", 3, 0, 40, false},       {8, "8th", "-", 0, 0, 25, false},
        {9, "9th", "-", 0, 0, 25, false},       {10, "10th", "-", 0, 0, 25, false},
        {11, "-", "-", 0, 0, 25, false},
    };
    // The two environments read different selections. In the forest the selected track 4 counts
    // from 1 and opens track 5; in the desert the track number 2 counts from 0, so it means the
    // third track and opens the fourth.
    for (int environment : {0, 1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("environment " + std::to_string(environment) + ", place " + std::to_string(c.place));
            ResetAll();
            GameData::selectedEnvironment = environment;
            GameData::trackNo = 2;
            Prefs::SetInt(RewardProperties::SelectedTrack, 4);
            // Balance and score start above zero, so a handler that overwrote them instead of
            // adding to them would be caught.
            GameData::data().coins = 1000;
            GameData::data().score = 7;
            Constants::coinsCollected = 3;
            {
                World world(0.02f);
                auto me = Racer("me", 50, true, true);
                MainScene s;
                world.AddScene("Race", [&](Scene&) { BuildMain({{me}, me, c.place}, s); });
                world.Load("Race");
                FinishMain(world, s);

                const Panel& p = s.panel;
                EXPECT_EQ(p.place->text, c.label);
                // Places up to tenth have a label. Eleventh has none, so the label object stays
                // hidden and keeps its "-".
                EXPECT_EQ(p.place->gameObject().activeSelf(), std::string(c.label) != "-");
                EXPECT_EQ(p.reward->text, c.reward);
                EXPECT_EQ(GameData::data().coins, 1000 + c.credited);
                EXPECT_EQ(s.handler->coins, c.credited);
                EXPECT_EQ(StarsOn(p), c.stars);
                EXPECT_EQ(GameData::data().score, 7 + c.gain);
                EXPECT_EQ(p.score->text, "Score: " + std::to_string(c.gain));
                const std::vector<int> unlocked = environment == 0 ? FlagsWith(0, 5) : FlagsWith(1, 4);
                EXPECT_EQ(TrackFlags(), c.unlocks ? unlocked : FlagsWith(0, 0));
                ASSERT_TRUE(Saved());
                EXPECT_NE(Prefs::GetString(GameData::DATAKEY).find("\"coins\":" + std::to_string(1000 + c.credited)),
                          std::string::npos)
                    << "the record is saved after the reward";
            }
        }
    }
}

// The reward text "10 + 3" names the picked-up coins, and the credit of 13 includes them although
// the balance already holds them: 1200 + 3 + 13 = 1216. The score is 30 + 5 x (13 + 0) = 95 with
// track number 0.
TEST_F(FinishTest, FirstPlaceCreditsThePickedUpCoinsAgainOnTopOfThePickUp) {
    World world(0.02f);
    GameData::data().coins = 1200;
    // Three coins picked up on the way: each was credited when it was taken.
    for (int i = 0; i < 3; ++i) {
        RewardProperties::Instance().SetCoin(RewardProperties::Instance().Coin() + 1);
        ++Constants::coinsCollected;
    }
    auto me = Racer("me", 50, true, true);
    MainScene s;
    world.AddScene("Race", [&](Scene&) { BuildMain({{me}, me, 1}, s); });
    world.Load("Race");
    FinishMain(world, s);

    EXPECT_EQ(GameData::data().coins, 1200 + 3 + 13);
    EXPECT_EQ(s.panel.reward->text, "10 + 3");
    EXPECT_EQ(s.panel.place->text, "1st");
    EXPECT_EQ(StarsOn(s.panel), 3);
    EXPECT_EQ(GameData::data().score, 95);
    EXPECT_EQ(s.panel.score->text, "Score: 95");
    EXPECT_EQ(TrackFlags(), FlagsWith(0, 2));
    EXPECT_EQ(s.panel.rows[0]->color, Color::yellow());
    EXPECT_TRUE(Saved());
}

// Unlike the main handler, this one leaves the score alone and does not write the record, so the
// coins and the unlocked track are in memory only when the case ends. The selected desert track 2
// counts from 1, so a win opens track 3.
TEST_F(FinishTest, DesertHandlerPaysByThePlayersRowAndLeavesSavingToTheNextSave) {
    struct Case {
        int row;  // 0: below the five listed rows
        const char* label;
        const char* reward;
        int credited;
        int stars;
        bool unlocks;
    };
    const Case cases[] = {
        {1, "1st", "10 + 3", 13, 3, true}, {2, "2nd", "6 + 3", 9, 2, true}, {3, "3rd", "2 + 3", 5, 1, true},
        {4, "4th", "3", 3, 0, false},      {5, "5th", "3", 3, 0, false},    {0, "-", "-", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row));
        ResetAll();
        Prefs::SetInt(RewardProperties::SelectedTrackDesert, 2);
        GameData::data().coins = 1000;
        Constants::coinsCollected = 3;
        {
            World world(0.02f);
            auto me = Racer("me", 50, true, true);
            RacerList racers;
            // Six racers ahead put the player seventh, below the five rows. That pays nothing
            // here, while seventh place in the main handler still pays the picked-up coins.
            const int ahead = c.row == 0 ? 6 : c.row - 1;
            for (int i = 0; i < ahead; ++i) racers.push_back(Racer("r" + std::to_string(i), 40.0f + i, true));
            racers.push_back(me);
            DesertScene s;
            world.AddScene("Race", [&](Scene&) { BuildDesert({racers, me}, s); });
            world.Load("Race");
            FinishDesert(world, s);

            EXPECT_EQ(s.handler->playerPos, c.row);
            EXPECT_EQ(s.panel.place->text, c.label);
            EXPECT_EQ(s.panel.reward->text, c.reward);
            EXPECT_EQ(GameData::data().coins, 1000 + c.credited);
            EXPECT_EQ(StarsOn(s.panel), c.stars);
            EXPECT_EQ(TrackFlags(), c.unlocks ? FlagsWith(1, 3) : FlagsWith(0, 0));
            EXPECT_EQ(GameData::data().score, 0);
            EXPECT_EQ(s.panel.score->text, "-");
            EXPECT_FALSE(Saved());
            EXPECT_TRUE(GlobalVariables::isGameEnd);
        }
    }
}

// Three ways of naming a track meet here. The main handler takes the forest track from
// SelectedTrack, counted from 1, and the desert track from trackNo, counted from 0; the desert
// handler takes SelectedTrackDesert, counted from 1. The last track has nothing after it: the main
// handler passes over that silently, the desert handler logs a warning.
TEST_F(FinishTest, TrackUnlocksStopAtTheLastTrackAndRefuseSelectionsOutsideTheRecord) {
    struct Case {
        const char* what;
        bool desertHandler;
        int environment;
        int selected;  // "SelectedTrack" or "SelectedTrackDesert"
        int trackNo;
        std::vector<int> flags;
        bool warns;
    };
    const Case cases[] = {
        {"forest track 6 won", false, 0, 6, 5, FlagsWith(0, 0), false},
        {"forest track 5 won", false, 0, 5, 4, FlagsWith(0, 6), false},
        {"desert track 6 won", false, 1, 1, 5, FlagsWith(0, 0), false},
        {"desert track 5 won", false, 1, 1, 4, FlagsWith(1, 6), false},
        {"forest selection 0", false, 0, 0, 0, FlagsWith(0, 0), true},
        {"forest selection 7", false, 0, 7, 0, FlagsWith(0, 0), true},
        {"forest selection -3", false, 0, -3, 0, FlagsWith(0, 0), true},
        {"desert track number -1", false, 1, 1, -1, FlagsWith(0, 0), true},
        {"desert track number 6", false, 1, 1, 6, FlagsWith(0, 0), true},
        {"an environment that is neither", false, 2, 1, 0, FlagsWith(0, 0), false},
        {"desert handler on desert track 3", true, 1, 3, 2, FlagsWith(0, 0), false},
        {"desert handler on desert track 1", true, 1, 1, 0, FlagsWith(1, 2), false},
        {"desert handler on desert track 5", true, 1, 5, 4, FlagsWith(1, 6), false},
        {"desert handler on desert track 6", true, 1, 6, 5, FlagsWith(0, 0), true},
        {"desert handler with selection 0", true, 1, 0, 0, FlagsWith(0, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetAll();
        GameData::selectedEnvironment = c.environment;
        GameData::trackNo = c.trackNo;
        // The same number goes under both keys. In the main handler's desert cases it is a decoy:
        // with selection 1 and track number 4 the expected unlock is track 6, where the selection
        // would have given track 2.
        Prefs::SetInt(RewardProperties::SelectedTrack, c.selected);
        Prefs::SetInt(RewardProperties::SelectedTrackDesert, c.selected);
        // Kept from before the finish, to show that opening a track does not change the flag of
        // the environment that contains it.
        const int environmentFlags[] = {GameData::data().environments[0].isUnlocked,
                                        GameData::data().environments[1].isUnlocked};
        // Stands outside the inner block so that it outlives the World and can still be read after
        // the scene has gone.
        LogCapture log;
        {
            World world(0.02f);
            auto me = Racer("me", 50, true, true);
            if (c.desertHandler) {
                DesertScene s;
                world.AddScene("Race", [&](Scene&) { BuildDesert({{me}, me}, s); });
                world.Load("Race");
                FinishDesert(world, s);
            } else {
                MainScene s;
                world.AddScene("Race", [&](Scene&) { BuildMain({{me}, me, 1}, s); });
                world.Load("Race");
                FinishMain(world, s);
            }
        }
        EXPECT_EQ(TrackFlags(), c.flags);
        EXPECT_EQ(GameData::data().environments[0].isUnlocked, environmentFlags[0]);
        EXPECT_EQ(GameData::data().environments[1].isUnlocked, environmentFlags[1]);
        EXPECT_EQ(log.HasContaining(LogLevel::Warning, "no track unlocked"), c.warns);
    }
}

// ---- the end sequence ----

TEST_F(FinishTest, MainEndSequenceBringsThePanelInAndTheTutorialWhileTheRaceGoesOn) {
    for (int tutorial : {1, 0}) {
        SCOPED_TRACE("tutorial " + std::to_string(tutorial));
        ResetAll();
        Prefs::SetInt(GameData::TUTORIALKEY, tutorial);
        // Both flags are set as an earlier race could have left them; the handler has to clear
        // them when the scene starts, or this race would begin as ended and paused.
        GlobalVariables::isGameEnd = true;
        GlobalVariables::isPause = true;
        LogCapture log;
        World world(0.02f);
        auto me = Racer("me", 50, true, true);
        MainScene s;
        world.AddScene("Race", [&](Scene&) { BuildMain({{me}, me, 2}, s); });
        world.Load("Race");
        world.Step();
        EXPECT_FALSE(GlobalVariables::isGameEnd) << "a race scene starts with the race on";
        EXPECT_FALSE(GlobalVariables::isPause);
        EXPECT_FALSE(s.panel.panel->activeSelf());
        // The panel is hidden and also scaled to nothing from the start, so that it does not flash
        // up at full size when it is switched on to grow in.
        EXPECT_EQ(s.panel.panel->transform().localScale(), Vector3::zero());
        EXPECT_TRUE(s.panel.restart->activeSelf());

        world.RunFor(1.6f);
        EXPECT_FALSE(GlobalVariables::isGameEnd);
        s.reg->IsRacerFinished = true;
        // A single frame is enough for the race to count as ended, well before the delayed part of
        // the sequence runs.
        world.Step();
        EXPECT_TRUE(GlobalVariables::isGameEnd);
        world.RunFor(0.3f);
        EXPECT_TRUE(log.Has(LogLevel::Info, "EndAfterDelay"));
        EXPECT_TRUE(s.panel.place->gameObject().activeSelf());
        EXPECT_TRUE(s.panel.hud->activeSelf());
        EXPECT_FALSE(s.panel.panel->activeSelf()) << "the panel waits a second";

        world.RunFor(1.0f);
        EXPECT_FALSE(s.panel.hud->activeSelf());
        EXPECT_FALSE(s.panel.place->gameObject().activeSelf());
        EXPECT_TRUE(s.panel.panel->activeSelf());
        // It grows in from nothing over 0.7 s with a bounce: a tenth of a second in it is small.
        const float early = s.panel.panel->transform().localScale().x;
        EXPECT_GT(early, 0.0f);
        EXPECT_LT(early, 0.5f);
        world.RunFor(0.6f);
        EXPECT_EQ(s.panel.panel->transform().localScale(), Vector3::one());
        EXPECT_EQ(Time::timeScale(), 1.0f) << "the race goes on behind the main panel";

        world.RunFor(0.2f);
        EXPECT_FALSE(s.panel.black->activeSelf()) << "the tutorial waits two seconds after the rewards";
        world.RunFor(0.2f);
        EXPECT_EQ(s.panel.black->activeSelf(), tutorial == 1);
        EXPECT_EQ(s.panel.msg->activeSelf(), tutorial == 1);
        // Second place without coins on track number 0 gains 35 - 10 + 5 x 6 = 55. A second
        // payment in the frames since would have added to it.
        EXPECT_EQ(GameData::data().score, 55) << "paid once";
    }
}

// The button is settled when the scene starts, so one frame is enough and nobody needs to finish.
TEST_F(FinishTest, RestartButtonIsOfferedOnlyOffline) {
    for (bool online : {false, true}) {
        SCOPED_TRACE(online ? "online" : "offline");
        ResetAll();
        Constants::isMultiplayerSelected = online;
        World world(0.02f);
        auto me = Racer("me", 50, true, true);
        MainScene s;
        world.AddScene("Race", [&](Scene&) { BuildMain({{me}, me, 1}, s); });
        world.Load("Race");
        world.Step();
        EXPECT_EQ(s.panel.restart->activeSelf(), !online);
    }
}

// The standing, the total time and the player's name go out in this order. The extra second gives
// a repeated call the time to turn up, because the player's register stays finished from frame to
// frame.
TEST_F(FinishTest, OnlineFinishTellsTheOtherPlayersOnceThroughTheCarsNetworkView) {
    Constants::isMultiplayerSelected = true;
    auto remote = std::make_shared<RecordingRemoteCalls>();
    RemoteCallLink::Set(remote);
    World world(0.02f);
    auto me = Racer("me", 83.5f, true, true);
    MainScene s;
    MainSetup setup{{me}, me, 2};
    setup.networkView = true;
    world.AddScene("Race", [&](Scene&) { BuildMain(setup, s); });
    world.Load("Race");
    FinishMain(world, s);
    world.RunFor(1.0f);

    ASSERT_EQ(remote->calls.size(), 1u);
    EXPECT_EQ(remote->calls[0].viewId, 42);
    EXPECT_EQ(remote->calls[0].method, "RaceEnd");
    const std::vector<RemoteArgument> expected{2, 83.5f, std::string("me")};
    EXPECT_EQ(remote->calls[0].arguments, expected);
}

// Each shell collider enters the trigger on its own, so one crossing gives three entries. The
// handler must ignore them while the player is still racing and must start a single end sequence
// for the three at the finish, or the reward of 10 would be paid more than once.
TEST_F(FinishTest, DesertEndSequenceRunsOnceHoweverManyPlayerCollidersCrossTheLine) {
    GameData::data().coins = 1000;
    World world(0.02f);
    auto me = Racer("me", 50, true, true);
    DesertScene s;
    Ref<GameObject> car;
    Ref<PlayerEntries> entries;
    world.AddScene("Race", [&](Scene&) {
        BuildDesert({{me}, me}, s);
        GameObject& line = s.handler->gameObject();
        line.transform().SetPosition(Vector3(0, 0, 50));
        line.GetComponent<BoxCollider>()->size = Vector3(20, 4, 1);
        entries = &line.AddComponent<PlayerEntries>();
        // The player's car body with three colliders of its own, as a buggy has.
        car = &s.reg->gameObject();
        // The car loses the "Player" tag and its own collider, which leaves the three shells as
        // the only "Player" colliders that can enter the line.
        car->SetTag("PlayerCar");
        Destroy(car->GetComponent<BoxCollider>());
        // A trigger needs a rigidbody on one side to report contacts. Kinematic and without
        // gravity, the car stays exactly where the test puts it between moves.
        auto& body = car->AddComponent<Rigidbody>();
        body.SetKinematic(true);
        body.SetUseGravity(false);
        for (float x : {-0.8f, 0.0f, 0.8f}) {
            GameObject& shell = GameObject::Create("Shell");
            shell.SetTag("Player");
            shell.transform().SetParent(&car->transform(), false);
            shell.transform().SetLocalPosition(Vector3(x, 0, 0));
            shell.AddComponent<BoxCollider>().size = Vector3(0.5f, 0.5f, 0.5f);
        }
    });
    world.Load("Race");
    world.RunFor(1.6f);

    // The line is 1 deep and centred at z = 50, so at 45 and 55 the shells are clear of it. Going
    // back to 45 first makes the second crossing a fresh entry as well. The last 0.4 s is long
    // enough for the 0.2 s delay to pass, so the caller can check the reward straight away.
    auto cross = [&] {
        car->transform().SetPosition(Vector3(0, 0, 45));
        world.RunFor(0.1f);
        car->transform().SetPosition(Vector3(0, 0, 50));
        world.RunFor(0.1f);
        car->transform().SetPosition(Vector3(0, 0, 55));
        world.RunFor(0.4f);
    };
    // An earlier lap: the line is crossed, the race goes on and pausing stays possible.
    cross();
    // Proves that the first crossing did reach the trigger; without it, the checks that nothing
    // ended could pass because nothing was touched.
    EXPECT_EQ(entries->count, 3);
    EXPECT_FALSE(GlobalVariables::isGameEnd);
    EXPECT_EQ(s.panel.place->text, "-");

    s.reg->IsRacerFinished = true;
    cross();
    EXPECT_EQ(entries->count, 6);
    EXPECT_TRUE(GlobalVariables::isGameEnd);
    EXPECT_EQ(GameData::data().coins, 1000 + 10) << "one reward";
    world.RunFor(1.0f);
    EXPECT_TRUE(s.panel.panel->activeSelf()) << "one end panel";
    EXPECT_EQ(Time::timeScale(), 1.0f);
    world.RunFor(0.7f);
    EXPECT_EQ(s.panel.panel->transform().localScale(), Vector3::one());
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the desert freezes once the panel is in";
}

// Freezing too early would stop the growth part-way, so at the moment the time scale reaches 0 the
// panel has to be at exactly full size.
TEST_F(FinishTest, TheDesertFreezesOnlyWhenItsPanelHasGrownInAndStaysFrozen) {
    World world(0.02f);
    auto me = Racer("me", 50, true, true);
    DesertScene s;
    world.AddScene("Race", [&](Scene&) { BuildDesert({{me}, me}, s); });
    world.Load("Race");
    FinishDesert(world, s);
    std::vector<float> scales;
    world.RunUntil([&] {
        // The scale is noted before the time scale is tested, so the list also holds the frame on
        // which the game froze.
        scales.push_back(s.panel.panel->transform().localScale().x);
        return Time::timeScale() == 0.0f;
    }, 3.0f);
    ASSERT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(s.panel.panel->transform().localScale(), Vector3::one());
    // The bounce: the scale comes up to full size early, falls back, and settles there at the end.
    const auto full = std::find_if(scales.begin(), scales.end(), [](float x) { return x > 0.95f; });
    ASSERT_NE(full, scales.end());
    // The search for a dip begins at the first nearly full scale. Begun at the front, it would be
    // met by the small values of the first growth and would say nothing about a bounce.
    EXPECT_TRUE(std::any_of(full, scales.end(), [](float x) { return x < 0.8f; }));
    world.RunFor(1.0f);
    EXPECT_EQ(s.panel.panel->transform().localScale(), Vector3::one());
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

// ---- races of kinematic test cars ----

const Racer_Detail* ByName(const Race_Manager& m, const std::string& name) {
    // Empty entries are skipped and an unknown name gives nullptr. The list keeps ownership, so
    // the pointer is good only while the record stays in it; the races here wreck no car, so the
    // finish table removes none.
    for (const auto& r : m.ListRacers) {
        if (r && r->RacerName() == name) return r.get();
    }
    return nullptr;
}

// Drives the handler from a real race instead of hand-made records: the race manager keeps the
// times and the order, and the rows are compared with the times of its records.
TEST_F(FinishTest, MainHandlerListsAKinematicRaceInStandingsOrder) {
    World world(0.02f);
    MainScene s;
    Race_Manager& m = LoadKinematicRace(world, 1, [&](Race_Manager&, TestTrack&) {
        s.panel = BuildPanel();
        FinishPointHandler& h = GameObject::Create("FinishPointHandler").AddComponent<FinishPointHandler>();
        h.PlayerPosText = s.panel.place;
        h.FinishPanel = s.panel.panel;
        h.posText = s.panel.rows;
        h.rewardText = s.panel.reward;
        h.scoreText = s.panel.score;
        h.stars = s.panel.stars;
        h.hud = s.panel.hud;
        s.handler = &GameObject::Create("GameFinish").AddComponent<GameFinishManual>();
    });
    ASSERT_TRUE(world.RunUntil([] { return GlobalVariables::isGameEnd; }, 90.0f)) << "the player should finish";
    world.RunFor(0.3f);

    const Racer_Detail* fast = ByName(m, "car/fast");
    const Racer_Detail* quick = ByName(m, "car/quick");
    const Racer_Detail* player = ByName(m, "car/player");
    const Racer_Detail* slow = ByName(m, "car/slow");
    ASSERT_TRUE(fast && quick && player && slow);
    // The slow car has to be on the road still, or the fourth row would show its real time and
    // there would be no estimate to check.
    ASSERT_FALSE(slow->RacerFinished());
    const Panel& p = s.panel;
    EXPECT_EQ(p.rows[0]->text, Row(1, "car/fast", TimeFormatter(fast->RacerTotalTime())));
    EXPECT_EQ(p.rows[1]->text, Row(2, "car/quick", TimeFormatter(quick->RacerTotalTime())));
    EXPECT_EQ(p.rows[2]->text, Row(3, "car/player", TimeFormatter(player->RacerTotalTime())));
    EXPECT_EQ(p.rows[2]->color, Color::yellow());
    EXPECT_EQ(p.rows[0]->color, Color::white());
    const int estimate = RowSeconds(p.rows[3]->text);
    // The estimate adds 1 to 5 s to the player's time and is then cut to whole seconds, so the
    // limits are cut in the same way.
    EXPECT_GE(estimate, int(player->RacerTotalTime() + 1.0f)) << p.rows[3]->text;
    EXPECT_LE(estimate, int(player->RacerTotalTime() + 5.0f)) << p.rows[3]->text;
    EXPECT_EQ(p.rows[3]->text.rfind("4. car/slow        ", 0), 0u) << p.rows[3]->text;
    EXPECT_FALSE(p.rows[4]->gameObject().activeSelf());
    EXPECT_EQ(p.place->text, "3rd");
    EXPECT_EQ(p.reward->text, "2 + 0");
    // Third place credits 2 and no coins were picked up: 35 - 15 + 5 x (2 + 0) = 30.
    EXPECT_EQ(GameData::data().score, 30);
    EXPECT_EQ(s.handler->racerReg->RacerDetail.get(), player) << "the race manager's player car, without a hub";

    ASSERT_TRUE(world.RunUntil([&] { return slow->RacerFinished(); }, 60.0f));
    world.Step();
    EXPECT_EQ(p.rows[3]->text, Row(4, "car/slow", TimeFormatter(slow->RacerTotalTime())));
    // The real time lies beyond the five seconds an estimate could have added, so the gap itself
    // shows that the slow car was not simply given its estimate as a result.
    EXPECT_GT(slow->RacerTotalTime(), player->RacerTotalTime() + 5.0f);
}

// Here the handler sits on the track's own finish point and the cars drive through it, so the
// trigger calls come from physics. With two laps the player crosses once without having finished.
TEST_F(FinishTest, DesertRaceEndsOnlyAtTheFinalCrossingAndThenFreezes) {
    World world(0.02f);
    Ref<gameFinishDesert> handler;
    Panel panel;
    Race_Manager& m = LoadKinematicRace(world, 2, [&](Race_Manager&, TestTrack& track) {
        panel = BuildPanel();
        gameFinishDesert& h = track.finishPoint->AddComponent<gameFinishDesert>();
        h.EndPanel = panel.panel;
        h.posText = panel.rows;
        h.PlayerPosText = panel.place;
        h.rewardText = panel.reward;
        h.stars = panel.stars;
        h.hud = panel.hud;
        handler = &h;
    });
    ASSERT_TRUE(world.RunUntil([&] { return m.RaceActiveLap == 2; }, 60.0f));
    // Half a second is more than the 0.2 s delay, so an end sequence wrongly started by the first
    // crossing would have shown itself by now.
    world.RunFor(0.5f);
    EXPECT_FALSE(GlobalVariables::isGameEnd) << "the first lap's crossing ends nothing";
    EXPECT_EQ(panel.place->text, "-");

    ASSERT_TRUE(world.RunUntil([] { return GlobalVariables::isGameEnd; }, 60.0f));
    EXPECT_EQ(handler->playerPos, 3);
    EXPECT_EQ(panel.rows[2]->text.rfind("3. car/player        ", 0), 0u) << panel.rows[2]->text;
    EXPECT_EQ(panel.place->text, "3rd");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // The panel appears a second after the rewards and takes 0.7 s to grow: at 1.1 s it is visible
    // but still growing, and after another 0.7 s it is in and the game has stopped.
    world.RunFor(1.1f);
    EXPECT_TRUE(panel.panel->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.0f) << "the panel is still growing in";
    world.RunFor(0.7f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

// ---- missing pieces ----

TEST_F(FinishTest, MissingWidgetsAreLoggedOnceAndSkipped) {
    for (bool desert : {false, true}) {
        SCOPED_TRACE(desert ? "desert" : "main");
        ResetAll();
        GameData::data().coins = 1000;
        LogCapture log;
        World world(0.02f);
        auto me = Racer("me", 50, true, true);
        if (desert) {
            // The scene function refers to s, which lives only in this block. It runs during Load,
            // so the world may go on afterwards, but the scene must not be loaded again once the
            // block has ended.
            DesertScene s;
            DesertSetup setup{{me, Racer("b", 60, false)}, me};
            setup.widgets = false;
            world.AddScene("Race", [&](Scene&) { BuildDesert(setup, s); });
            world.Load("Race");
            FinishDesert(world, s);
        } else {
            MainScene s;
            MainSetup setup{{me, Racer("b", 60, false)}, me, 1};
            setup.widgets = false;
            world.AddScene("Race", [&](Scene&) { BuildMain(setup, s); });
            world.Load("Race");
            FinishMain(world, s);
        }
        world.RunFor(3.0f);
        EXPECT_TRUE(GlobalVariables::isGameEnd);
        EXPECT_EQ(GameData::data().coins, 1010) << "the reward does not need the panel";
        EXPECT_EQ(Saved(), !desert);
        // These are widgets that both handlers use, so one list serves both rounds. The score text
        // is left out because the desert handler has none.
        for (const char* field : {"posText[0]", "posText[4]", "PlayerPosText", "rewardText", "hud", "end panel"}) {
            int lines = 0;
            for (const auto& e : log.Entries()) {
                lines += e.level == LogLevel::Warning && e.text.find(std::string("no ") + field) != std::string::npos;
            }
            EXPECT_EQ(lines, 1) << field << ": named once, though the main table is rebuilt every frame";
        }
        EXPECT_EQ(Time::timeScale(), 1.0f) << "no panel, so nothing waits behind a frozen game";
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

// The widgets are assigned and present when the race starts and vanish a second later, so a check
// made once at the start would not be enough. The other two stars still light up around the
// missing one, and the score is 30 + 5 x 10 = 80.
TEST_F(FinishTest, AWidgetDestroyedDuringTheRaceIsSkipped) {
    LogCapture log;
    World world(0.02f);
    auto me = Racer("me", 50, true, true);
    MainScene s;
    world.AddScene("Race", [&](Scene&) { BuildMain({{me}, me, 1}, s); });
    world.Load("Race");
    world.RunFor(1.0f);
    Destroy(s.panel.reward->gameObject());
    Destroy(s.panel.stars[1]->gameObject());
    FinishMain(world, s);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "GameFinishManual: no rewardText"));
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "GameFinishManual: no stars[1]"));
    EXPECT_TRUE(s.panel.stars[0]->enabled());
    EXPECT_TRUE(s.panel.stars[2]->enabled());
    EXPECT_EQ(s.panel.score->text, "Score: 80");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// A missing holder or manager is treated differently from a missing widget: the race does not end
// and nothing is paid or saved, whereas a holder with empty fields still pays the reward.
TEST_F(FinishTest, MainHandlerWithoutItsPanelHolderOrRaceManagerNeverEndsTheRace) {
    struct Case {
        const char* what;
        bool panelHandler;
        bool raceManager;
        const char* warning;
    };
    const Case cases[] = {
        {"no FinishPointHandler", false, true, "GameFinishManual: no FinishPointHandler in the scene"},
        {"no _RaceManager", true, false, "GameFinishManual: no _RaceManager with a Race_Manager in the scene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetAll();
        GameData::data().coins = 1000;
        LogCapture log;
        World world(0.02f);
        auto me = Racer("me", 50, true, true);
        MainScene s;
        MainSetup setup{{me}, me, 1};
        setup.panelHandler = c.panelHandler;
        setup.raceManager = c.raceManager;
        world.AddScene("Race", [&](Scene&) { BuildMain(setup, s); });
        world.Load("Race");
        FinishMain(world, s);
        // Two more seconds take the run past the point where the panel would have come up, so a
        // late end of the race would be noticed too.
        world.RunFor(2.0f);
        EXPECT_TRUE(log.HasContaining(LogLevel::Warning, c.warning));
        EXPECT_FALSE(GlobalVariables::isGameEnd);
        EXPECT_EQ(GameData::data().coins, 1000);
        EXPECT_FALSE(Saved());
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

TEST_F(FinishTest, HandlersWaitWhileThePlayersCarHasNoRegister) {
    LogCapture log;
    World world(0.02f);
    auto me = Racer("me", 50, true, true);
    MainScene s;
    world.AddScene("Race", [&](Scene&) {
        BuildMain({{me}, me, 1}, s);
        // Replaces the car that BuildMain has just named, so this line has to come after it. The
        // old car keeps its register, and that one finishes below, but the handler must not take
        // it for the player's.
        LocalPlayerCar::Set(&GameObject::Create("CarWithoutRegister"));
    });
    world.Load("Race");
    world.RunFor(1.0f);
    s.reg->IsRacerFinished = true;
    world.RunFor(2.0f);
    EXPECT_FALSE(GlobalVariables::isGameEnd);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "GameFinishManual: the player's car has no Racer_Register"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Telling the other players is an extra: if it cannot be done, the reason is logged and the local
// player still gets the place and the end of the race.
TEST_F(FinishTest, OnlineFinishWithoutALinkOrNetworkViewIsLoggedAndTheRaceStillEnds) {
    struct Case {
        bool link;
        bool networkView;
        const char* warning;
    };
    const Case cases[] = {
        {false, true, "no online client is linked; \"RaceEnd\" not sent"},
        {true, false, "the player's car has no network view; \"RaceEnd\" not sent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        ResetAll();
        Constants::isMultiplayerSelected = true;
        auto remote = std::make_shared<RecordingRemoteCalls>();
        // Without a link the recorder is simply not reachable, so its empty call list means
        // something mainly in the second case, where it is linked and the car's network view is
        // what is missing.
        if (c.link) RemoteCallLink::Set(remote);
        LogCapture log;
        World world(0.02f);
        auto me = Racer("me", 50, true, true);
        MainScene s;
        MainSetup setup{{me}, me, 1};
        setup.networkView = c.networkView;
        world.AddScene("Race", [&](Scene&) { BuildMain(setup, s); });
        world.Load("Race");
        FinishMain(world, s);
        EXPECT_TRUE(log.HasContaining(LogLevel::Warning, c.warning));
        EXPECT_TRUE(remote->calls.empty());
        EXPECT_TRUE(GlobalVariables::isGameEnd);
        EXPECT_EQ(s.panel.place->text, "1st");
    }
}

// ---- the finish-order trigger ----

TEST_F(FinishTest, FinishOrderTriggerLogsOnlyForThePlayerWhileOrderIsOne) {
    struct Case {
        int order;
        const char* tag;
        bool logs;
    };
    const Case cases[] = {{0, "Player", false}, {1, "Player", true}, {1, "AI", false}, {2, "Player", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.order) + " " + c.tag);
        CentralVariables::order = c.order;
        World world(0.02f);
        GameFinishOrder& trigger = GameObject::Create("FinishOrder").AddComponent<GameFinishOrder>();
        GameObject& car = GameObject::Create("Car");
        car.SetTag(c.tag);
        Collider& collider = car.AddComponent<BoxCollider>();
        LogCapture log;
        // Called directly, with no scene loaded and no frame run, so the log holds just what this
        // one entry caused.
        trigger.OnTriggerEnter(collider);
        EXPECT_EQ(log.Has(LogLevel::Info, "------Game Finished------"), c.logs);
    }
}

}  // namespace
}  // namespace racetest
