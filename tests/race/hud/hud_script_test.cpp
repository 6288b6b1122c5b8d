// The race HUD: opponent slots, progress bars, place and lap texts, the racer total and the
// wrong-way message, on widgets made by the HUD builder.
#include "hud_fixture.h"

namespace hudtest {
namespace {

// Feeds HUD_Script with hand-made racer records and reads back its sliders, handle images and
// texts. Opponents enter through GetRaceDetail, which ties each record to a slider; the player's
// record comes from the register on the car set as LocalPlayerCar. A test calls Load, changes
// records or hands over a list, steps the world and only then looks at the widgets. As the race
// manager ranks nothing, standings, laps and distances stay as the test wrote them.
class HudScriptTest : public HudTest {
protected:
    HUD_Script* hud = nullptr;
    Race_Manager* manager = nullptr;
    Racer_Register* reg = nullptr;
    std::shared_ptr<Racer_Detail> player;

    // "_RaceManager" with a race manager (no track: it stays unready and ranks nothing) and the
    // HUD; the player's car carries a register that the test fills in by hand.
    void Load(engine::testing::World& world, int slots = 7, int laps = 1) {
        world.AddScene("Hud", [slots, laps](Scene&) {
            GameObject& managerObject = GameObject::Create("_RaceManager");
            auto& rm = managerObject.AddComponent<Race_Manager>();
            rm.RaceLaps = laps;
            rm.RacePlayers = 5;
            RaceHudOptions options;
            options.audio = false;
            options.tutorial = false;
            options.opponentSlots = slots;
            BuildRaceHud(managerObject, GameObject::Create("Presentation"), options);
            // The register is switched off so that its own updates can't overwrite the record and
            // the distance filled in below.
            GameObject::Create("PlayerCar").AddComponent<Racer_Register>().SetEnabled(false);
        });
        world.Load("Hud");
        hud = FindObjectOfType<HUD_Script>();
        manager = FindObjectOfType<Race_Manager>();
        reg = GameObject::Find("PlayerCar")->GetComponent<Racer_Register>();
        player = Racer("P", 1000.0f, true);
        reg->RacerDetail = player;
        // The bars divide by this length times the lap count: 1000 m for the default single lap,
        // 2000 m for two.
        reg->totalDistance = 1000.0f;
        // Load doesn't step the world after this, so a test can still change the register or hand
        // over a list before the next update.
        LocalPlayerCar::Set(&reg->gameObject());
    }

    // An opponent with a car to follow and, unless told otherwise, an avatar of its own.
    std::shared_ptr<Racer_Detail> Opponent(const std::string& id, bool withAvatar = true) {
        auto r = Racer(id, 1000.0f);
        // The car marker of this opponent takes this transform as its target, so the record needs
        // one even though no car drives.
        r->me = &GameObject::Create("Car" + id).transform();
        if (withAvatar) r->avatar = Texture::Solid("avatar" + id, 8, 8);
        return r;
    }

    // at() throws for a slot beyond the sliders, so a wrong slot fails the test instead of reading
    // past the end.
    Image* Handle(size_t slot) const { return HandleImage(hud->opponentsProgress.at(slot).Get()); }
    // The ids come in the order in which the bars were bound, which is also the slider order:
    // entry 0 belongs to slider 0.
    std::vector<std::string> BoundIds() const {
        std::vector<std::string> ids;
        for (const auto& bar : hud->listOfOpponentProgressBars) ids.push_back(bar.racerDetail->ID());
        return ids;
    }
    std::vector<bool> HandlesShown() const {
        std::vector<bool> shown;
        for (size_t s = 0; s < hud->opponentsProgress.size(); ++s) shown.push_back(Handle(s)->enabled());
        return shown;
    }
};

TEST_F(HudScriptTest, EachOpponentTakesTheNextFreeSliderOnceWhileTheListGrowsAndReorders) {
    engine::testing::World world;
    Load(world);
    auto a = Opponent("A"), b = Opponent("B"), c = Opponent("C");
    // The race manager's list is in standings order, so each registration may reorder it.
    hud->GetRaceDetail({a, player});
    hud->GetRaceDetail({b, a, player});
    // The list now reads C, B, A without the player, but the bars keep the order of arrival: A
    // holds slot 0 although it comes last here.
    hud->GetRaceDetail({c, player, b, a});
    world.Step();

    EXPECT_EQ(BoundIds(), (std::vector<std::string>{"A", "B", "C"}));
    for (size_t slot = 0; slot < 3; ++slot) {
        const auto& bar = hud->listOfOpponentProgressBars[slot];
        EXPECT_EQ(bar.slider.Get(), hud->opponentsProgress[slot].Get());
        Image* image = Handle(slot);
        ASSERT_TRUE(image->sprite);
        EXPECT_EQ(image->sprite->texture, bar.racerDetail->avatar);
        // The binding goes both ways: the bar knows its record, and the record keeps the image
        // that shows its avatar.
        EXPECT_EQ(bar.racerDetail->avatarholder.Get(), image);
    }
    EXPECT_EQ(HandlesShown(), (std::vector<bool>{true, true, true, false, false, false, false}));

    // Three markers for three opponents: the player gets none, and handing A over three times adds
    // no second one.
    ASSERT_EQ(hud->carAvatarsList.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const CarAvatar* marker = hud->carAvatarsList[i].Get();
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->ID, BoundIds()[i]);
        EXPECT_EQ(marker->target.Get(), hud->listOfOpponentProgressBars[i].racerDetail->me.Get());
    }
}

TEST_F(HudScriptTest, MoreOpponentsThanSlidersFillEverySliderAndWarnForTheRest) {
    engine::testing::World world;
    Load(world, 2);
    LogCapture log;
    // The player takes no slider, so A and B use up slots 0 and 1. C would need slot 2, the number
    // in the warning, which counts from zero.
    hud->GetRaceDetail({player, Opponent("A"), Opponent("B"), Opponent("C")});
    world.Step();
    EXPECT_EQ(BoundIds(), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "no opponent slider for slot 2; racer C is not shown"));
}

TEST_F(HudScriptTest, ListsOfNoneOrOneRacerLeaveEverySliderHidden) {
    for (int racers = 0; racers < 2; ++racers) {
        SCOPED_TRACE(racers);
        engine::testing::World world;
        Load(world);
        RacerList list;
        // The lone racer is an opponent on purpose: the empty result then comes from the length of
        // the list, not from the player being passed over.
        if (racers == 1) list.push_back(Opponent("A"));
        hud->GetRaceDetail(list);
        world.Step();
        EXPECT_TRUE(hud->listOfOpponentProgressBars.empty());
        EXPECT_EQ(HandlesShown(), std::vector<bool>(7, false));
    }
}

TEST_F(HudScriptTest, OnlineOpponentsWithoutAnAvatarShowTheStandByAvatarAtTheirListIndex) {
    engine::testing::World world;
    Load(world);
    Constants::isMultiplayerSelected = true;
    auto a = Opponent("A", false), b = Opponent("B"), c = Opponent("C", false);
    // The stand-by picture goes by the place in this list, player included, while the slider goes
    // by the opponents alone. C is at list index 3 but on slider 2, so slider 2 shows stand-by
    // avatar 3.
    hud->GetRaceDetail({a, player, b, c});
    world.Step();
    EXPECT_EQ(BoundIds(), (std::vector<std::string>{"A", "B", "C"})) << "one slider each, none skipped";
    EXPECT_EQ(Handle(0)->sprite, hud->dummyAvatars.at(0));
    EXPECT_EQ(Handle(1)->sprite->texture, b->avatar);
    EXPECT_EQ(Handle(2)->sprite, hud->dummyAvatars.at(3));
}

TEST_F(HudScriptTest, OfflineOpponentsWithoutAnAvatarShowNone) {
    engine::testing::World world;
    Load(world);
    hud->GetRaceDetail({player, Opponent("A", false)});
    world.Step();
    EXPECT_EQ(BoundIds(), (std::vector<std::string>{"A"}));
    // The bar is bound all the same; only the picture is missing.
    EXPECT_FALSE(Handle(0)->sprite);
}

TEST_F(HudScriptTest, ThePlayersBarFollowsTheRemainingDistanceAndHoldsAtEitherEnd) {
    struct Step {
        float remaining;
        float slider;
        float val;
    };
    // One lap of 1000 m: p = 1 - remaining / 1000, taken only strictly between 0 and 1.
    const Step steps[] = {{1000.0f, 0.0f, 0.0f}, {600.0f, 0.4f, 0.4f}, {1000.0f, 0.4f, 0.0f}, {250.0f, 0.75f, 0.75f},
                          {0.0f, 0.75f, 1.0f},   {NAN, 0.75f, 1.0f},   {INFINITY, 0.75f, 1.0f}};
    engine::testing::World world;
    Load(world);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.remaining);
        player->SetRacerDistance(s.remaining);
        world.Step();
        EXPECT_NEAR(hud->progressBar2->value(), s.slider, 1e-5f);
        EXPECT_NEAR(hud->val, s.val, 1e-5f);
    }
}

TEST_F(HudScriptTest, BarsMeasureOverAllLapsAndIgnoreProgressThatIsNotANumber) {
    engine::testing::World world;
    Load(world, 7, 2);
    auto a = Opponent("A");
    hud->GetRaceDetail({player, a});
    // Two laps make 2000 m: 1 - 1500 / 2000 = 0.25 for the player and 1 - 500 / 2000 = 0.75 for A.
    player->SetRacerDistance(1500.0f);
    a->SetRacerDistance(500.0f);
    world.Step();
    EXPECT_NEAR(hud->progressBar2->value(), 0.25f, 1e-5f);
    EXPECT_NEAR(hud->opponentsProgress[0]->value(), 0.75f, 1e-5f);

    a->SetRacerDistance(NAN);
    world.Step();
    EXPECT_NEAR(hud->opponentsProgress[0]->value(), 0.75f, 1e-5f);

    // Before the register has measured the track the race distance is 0: nothing to show yet.
    reg->totalDistance = 0.0f;
    // Nothing remaining over a race distance of 0 would be 0 / 0, which is NaN. The slider has to
    // keep its 0.25 and val has to stay finite.
    player->SetRacerDistance(0.0f);
    world.Step();
    EXPECT_NEAR(hud->progressBar2->value(), 0.25f, 1e-5f);
    EXPECT_TRUE(std::isfinite(hud->val));
}

TEST_F(HudScriptTest, PlaceAndLapAreWholeNumbersThatStopAtThePlayersFinish) {
    engine::testing::World world;
    Load(world, 7, 3);
    player->SetRacerStanding(2.0f);
    player->SetRacerLap(2.0);
    world.Step();
    EXPECT_EQ(TextOf(hud->Player_Place), "2");
    EXPECT_EQ(TextOf(hud->Current_Lap), "2");
    EXPECT_EQ(TextOf(hud->Total_Lap), "/ 3");

    player->SetRacerFinished(true);
    // Both values change after the finish flag is set, so a text that still followed the record
    // would read 4.
    player->SetRacerStanding(4.0f);
    player->SetRacerLap(4.0);
    world.Step();
    EXPECT_EQ(TextOf(hud->Player_Place), "2");
    EXPECT_EQ(TextOf(hud->Current_Lap), "2");
}

TEST_F(HudScriptTest, TheTotalCountsTheRacersStillInTheRace) {
    struct Case {
        const char* name;
        bool destroyed;
        bool finished;
        int racePlayers;
        const char* total;
        bool handleShown;
    };
    // The list holds five racers, the player and four opponents. One destroyed before its finish
    // leaves 5 - 1 = 4; one destroyed after it still counts, so 5. With RacePlayers at 2 the total
    // stops at 3, one more than that setting.
    const Case cases[] = {
        {"nobody destroyed", false, false, 5, "/ 5", true},
        {"one destroyed on the way", true, false, 5, "/ 4", false},
        {"one destroyed after its finish", true, true, 5, "/ 5", true},
        {"capped by the racer count", false, false, 2, "/ 3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::World world;
        Load(world);
        manager->RacePlayers = c.racePlayers;
        RacerList list{player};
        for (const char* id : {"A", "B", "C", "D"}) list.push_back(Opponent(id));
        hud->GetRaceDetail(list);
        // Index 0 is the player, so list[1] is A, whose bar sits on slot 0. That is why Handle(0)
        // is the image checked below.
        list[1]->SetRacerDestroyed(c.destroyed);
        list[1]->SetRacerFinished(c.finished);
        world.Step();
        EXPECT_EQ(TextOf(hud->Total_Place), c.total);
        EXPECT_EQ(Handle(0)->enabled(), c.handleShown);
    }
}

TEST_F(HudScriptTest, TheMessageShowsWrongWayBeforeOutOfBoundsAndNothingAfterTheFinish) {
    struct Case {
        bool wrongWay;
        bool outOfBounds;
        bool finished;
        const char* text;  // null: hidden
    };
    const Case cases[] = {{false, false, false, nullptr},        {true, false, false, "Wrong way"},
                          {false, true, false, "Out of bounds"}, {true, true, false, "Wrong way"},
                          {true, true, true, nullptr}};
    engine::testing::World world;
    Load(world);
    // All rows run in one world, so the last one follows a visible "Wrong way" and proves that the
    // finish takes a message down, not merely that none appears.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.wrongWay << c.outOfBounds << c.finished);
        player->SetRacerWrongWay(c.wrongWay);
        player->SetRacerOutOfBound(c.outOfBounds);
        player->SetRacerFinished(c.finished);
        world.Step();
        const Text& message = *hud->WrongWay_Text;
        EXPECT_EQ(message.gameObject().activeSelf(), c.text != nullptr);
        // A hidden message may keep its old text, so the text is compared only when one is
        // expected.
        if (c.text) {
            EXPECT_EQ(message.text, c.text);
        }
    }
}

TEST_F(HudScriptTest, ThePlayersHandleHoldsTheRecordsAvatarOrTheCarAvatar) {
    engine::testing::World world;
    Load(world);
    world.Step();
    Image* handle = HandleImage(hud->progressBar2.Get());
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(hud->racerDetail, player);
    EXPECT_EQ(player->avatarholder.Get(), handle);
    EXPECT_EQ(handle->sprite, hud->carAvatar);

    // Car avatar is the fallback for an empty handle. Once a picture is there, the next update
    // must not put the fallback over it.
    auto own = Sprite::Create(Texture::Solid("mine"));
    handle->sprite = own;
    world.Step();
    EXPECT_EQ(handle->sprite, own);
}

TEST_F(HudScriptTest, WithoutAPlayerRegisterTheHudWaitsAndSaysSoOnce) {
    engine::testing::World world;
    Load(world);
    GameObject& bare = GameObject::Create("BareCar");
    LocalPlayerCar::Set(&bare);
    // Clears a register the HUD may already hold from Load, so that it has to look on the car set
    // above, which has none.
    hud->racerReg.Reset();
    LogCapture log;
    world.Step(3);
    int lines = 0;
    // Other lines may be logged too, so only those with this text are counted. The comparison adds
    // 0 or 1, and three steps must still give 1.
    for (const LogEntry& e : log.Entries()) lines += e.text.find("BareCar carries no Racer_Register") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_FALSE(hud->racerDetail);
}

}  // namespace
}  // namespace hudtest
