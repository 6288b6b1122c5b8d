// Power-up boxes and coins on a track: the roll a box starts for the player's car and its
// timings, what an AI car or another player's car does to a box, the first-roll hint, the aim
// icon, the nitro kind, and the coins' credit by who takes them.
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cars/effects/player_audio_manager.h"
#include "cars/powerups/gold_coin_trigger.h"
#include "cars/powerups/pickup_templates.h"
#include "cars/powerups/power_up_manager.h"
#include "cars/powerups/power_up_panel.h"
#include "content/icons/button_icons.h"
#include "platform/render/renderers.h"
#include "platform/ui/canvas.h"
#include "race/hud/hud_popups.h"
#include "race/hud/pause_screen.h"
#include "tests/cars/cars_fixture.h"
#include "tests/fixtures/physics/test_track.h"

namespace carstest {
namespace {

// Most tests place boxes or coins far from the car, call OnTriggerEnter with a chosen collider,
// run the world for a measured time and then read the HUD, the recorders and the coin counts. Who
// the collider belongs to, and whether the game is online, decides the outcome. The last test
// replaces the direct calls with a real drive through the physics. Much of the state is static and
// outlives a race, so the fixture resets it around each test.
cars::PowerUpIcons Icons() {
    namespace icons = content::icons;
    // The order is the kind number: the tests index this array with selectedPowerUp(), so moving
    // an entry breaks the sprite checks.
    return {icons::bombSprite(), icons::iceCubeSprite(), icons::nitroSprite(),
            icons::trapSprite(), icons::oilSpilSprite(), icons::rocketSprite()};
}

// Put on an AI car, it shows through the count whether a box reached the car's trap user, without
// a real trap being laid.
class RecordingTrapUser : public Behaviour, public cars::IAiTrapUser {
public:
    int uses = 0;
    void DeployTrap() override { ++uses; }
};

// Counts the calls that the player's car gets for a coin and for a box, so a test can tell one
// pick-up from two.
class RecordingSounds : public Behaviour, public cars::IPickUpSounds {
public:
    int coins = 0;
    int powerUps = 0;
    void PlayCoinPickUp() override { ++coins; }
    void PlayPowerUpPickUp() override { ++powerUps; }
};

// Holds one race with its HUD and the handles the tests read. Start is left to the test, so that
// stock, preferences or the autopilot can be chosen before the race is built.
class PickUpsTest : public CarsTest {
protected:
    void SetUp() override {
        CarsTest::SetUp();
        PowerUpManager::ResetForTests();
        // With the tutorial on, the first roll stops time for its hint, which would upset the
        // timings measured in the other tests.
        Prefs::SetInt(GameData::TUTORIALKEY, 0);
    }
    void TearDown() override {
        // The race goes first, so none of its objects is still alive when the manager's statics
        // are reset and the base fixture tears down.
        race.reset();
        PowerUpManager::ResetForTests();
        CarsTest::TearDown();
    }

    // The fixture race with the power-up HUD and the coin popup, the pick-ups registered.
    void Start(bool autopilot = false) {
        race = std::make_unique<TrackRace>(TrackRace::Options{.countdown = 0, .autopilot = autopilot});
        cars::RegisterPickUpTemplates(race->world.runtime());
        GameObject& canvas = GameObject::Create("RaceHud");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        parts = cars::BuildPowerUpHud(canvas, race->hub(), Icons());
        GameObject& screens = GameObject::Create("RaceScreens");
        auto& desert = screens.AddComponent<Velomark::DesertUIManager>();
        GameObject& popup = GameObject::Create("CoinPopup");
        popup.transform().SetParent(&canvas.transform(), false);
        popup.AddComponent<RectTransform>();
        auto& coins = popup.AddComponent<Velomark::coinhud>();
        coins.coinText = &popup.AddComponent<Text>();
        // The popup starts hidden, so a test that finds it active knows a credited coin brought it
        // up.
        popup.SetActive(false);
        desert.coinImage = popup;
        coinPopup = coins;
        // One step lets the new HUD components start before the car is fetched and used.
        race->world.Step();
        car = race->car();
        // A fatal assertion returns from Start alone, not from the test that called it.
        ASSERT_NE(car, nullptr);
        // The recorder stands in for the car's own sound manager, which hears the same calls.
        if (auto* own = car->GetComponent<PlayerAudioManager>()) Destroy(own);
        // The step lets the removal go through before the recorder is added, so the car does not
        // carry two sound receivers at once.
        race->world.Step();
        sounds = &car->AddComponent<RecordingSounds>();
    }
    PowerUpManager& manager() const { return *parts.manager; }
    engine::testing::World& world() const { return race->world; }
    Collider& CarCollider() const { return *car->transform().Find("BodyCollider")->gameObject().GetComponent<Collider>(); }
    // Far from the car, so nothing but the test's own calls reaches it.
    GameObject& Place(const char* path, const Vector3& at = Vector3(500.0f, 50.0f, 500.0f)) {
        return *Instantiate(Resources::LoadTemplate(path), at, Quaternion::identity());
    }
    // A box has three signs of being there: its renderer, its glow and its readiness to be taken.
    // They have to change together, so a disagreement fails here, and the result is true only if
    // all three are on.
    static bool BoxShown(const GameObject& box) {
        const bool renderer = box.GetComponent<MeshRenderer>()->enabled();
        const bool glow = box.transform().Find("Glow")->gameObject().activeSelf();
        const bool takeable = box.GetComponent<PowerUps>()->isShown();
        EXPECT_EQ(renderer, glow);
        EXPECT_EQ(renderer, takeable);
        return renderer && glow && takeable;
    }
    bool Rolling() const { return manager().randomizorCube->activeSelf(); }
    bool DeployShown() const { return manager().deployButton->gameObject().activeSelf(); }
    // Unlike the two checks above, this one looks at the whole hierarchy: the icon also counts as
    // hidden when it is switched on under an inactive parent.
    bool AimShown() const { return manager().aimIcon->activeInHierarchy(); }

    std::unique_ptr<TrackRace> race;
    cars::PowerUpHudParts parts;
    Ref<Velomark::coinhud> coinPopup;
    Ref<RecordingSounds> sounds;
    GameObject* car = nullptr;
};

// The roll and the box's absence are separate timers started by the same touch, at 2.3 s and 3 s.
// The waits add up to 2.26, 2.32, 2.96 and 3.02 s, which brackets both ends closely.
TEST_F(PickUpsTest, ABoxRollsForTwoPointThreeSecondsAndComesBackAfterThree) {
    Start();
    GameObject& box = Place(cars::kPowerUpBoxTemplate);
    EXPECT_FALSE(Rolling());
    EXPECT_FALSE(DeployShown());
    ASSERT_TRUE(BoxShown(box));

    box.GetComponent<PowerUps>()->OnTriggerEnter(CarCollider());
    EXPECT_FALSE(BoxShown(box));
    EXPECT_TRUE(Rolling());
    EXPECT_FALSE(DeployShown());
    EXPECT_EQ(sounds->powerUps, 1);

    world().RunFor(2.26f);
    EXPECT_TRUE(Rolling());
    EXPECT_FALSE(DeployShown());
    world().RunFor(0.06f);
    EXPECT_FALSE(Rolling());
    // Fatal, because the kind and the sprite read next mean something only once the roll has
    // ended.
    ASSERT_TRUE(DeployShown());
    const int kind = manager().selectedPowerUp();
    EXPECT_EQ(manager().deployButton->sprite, Icons()[static_cast<size_t>(kind)]);
    EXPECT_FALSE(BoxShown(box)) << "2.3 s";
    world().RunFor(0.64f);
    EXPECT_FALSE(BoxShown(box)) << "2.96 s";
    world().RunFor(0.06f);
    EXPECT_TRUE(BoxShown(box)) << "3.02 s";

    // The deploy button uses the kind through the hub and goes.
    LogCapture log;
    manager().ShownDeployButton()->Press();
    EXPECT_FALSE(DeployShown());
    EXPECT_FALSE(AimShown());
}

// Rolls overlap here. The first box is taken at 0 s and the second at 0.5 s, so their rolls end at
// 2.3 s and 2.8 s; the checks fall at 2.34 s and 2.84 s.
TEST_F(PickUpsTest, EveryBoxTakenRollsAgainOnItsOwnTimerAndReplacesTheWaitingKind) {
    Start();
    PowerUps& first = *Place(cars::kPowerUpBoxTemplate).GetComponent<PowerUps>();
    PowerUps& second = *Place(cars::kPowerUpBoxTemplate, Vector3(520.0f, 50.0f, 500.0f)).GetComponent<PowerUps>();
    PowerUps& third = *Place(cars::kPowerUpBoxTemplate, Vector3(540.0f, 50.0f, 500.0f)).GetComponent<PowerUps>();
    first.OnTriggerEnter(CarCollider());
    world().RunFor(0.5f);
    second.OnTriggerEnter(CarCollider());  // while the cube spins
    world().RunFor(1.84f);
    ASSERT_TRUE(DeployShown()) << "the first roll ended";
    // The button is already showing the first kind while the second call is pending, so a shown
    // button does not mean that the kind is final.
    EXPECT_TRUE(manager().IsInvoking("RandomPowerUpSelected")) << "the second is still to come";
    // The later roll decides: it draws the next number of the run's generator.
    Random::InitState(99);
    // The integer range leaves out its upper end, so this gives a kind from 0 to 5.
    const int later = Random::Range(0, 6);
    // Seeding again rewinds the generator, so the manager's next draw repeats the number just
    // read. This holds as long as nothing else draws from it in the next half second.
    Random::InitState(99);
    world().RunFor(0.5f);
    EXPECT_FALSE(manager().IsInvoking("RandomPowerUpSelected"));
    EXPECT_EQ(manager().selectedPowerUp(), later);
    EXPECT_TRUE(DeployShown());

    // A box taken while a kind waits on the button hides it until the new roll ends.
    third.OnTriggerEnter(CarCollider());
    EXPECT_FALSE(DeployShown());
    EXPECT_TRUE(Rolling());
    world().RunFor(2.34f);
    EXPECT_TRUE(DeployShown());
}

// One collider per sort of visitor is set against a fresh box. The tag alone does not decide: a
// car tagged Player that is not this device's takes the box away but starts no roll.
TEST_F(PickUpsTest, WhoTakesTheBoxDecidesWhatItDoes) {
    Start();
    GameObject& stranger = GameObject::Create("OtherPlayersCar");
    GameObject& strangerBody = GameObject::Create("BodyCollider");
    strangerBody.transform().SetParent(&stranger.transform(), false);
    strangerBody.SetTag("Player");
    Collider& strangerCollider = strangerBody.AddComponent<BoxCollider>();
    GameObject& aiCar = GameObject::Create("AI_Car1");
    aiCar.SetTag("AI");
    auto& trapUser = aiCar.AddComponent<RecordingTrapUser>();
    // The collider sits on a child while the trap user sits on the car's root, so the box has to
    // look up from the collider it was touched by.
    GameObject& aiBody = GameObject::Create("BodyCollider");
    aiBody.transform().SetParent(&aiCar.transform(), false);
    aiBody.SetTag("AI");
    Collider& aiCollider = aiBody.AddComponent<BoxCollider>();
    // An AI car without a trap user must still take the box away, and the box must cope with
    // finding no one to call.
    GameObject& bareAi = GameObject::Create("AI_Car2");
    bareAi.SetTag("AI");
    Collider& bareAiCollider = bareAi.AddComponent<BoxCollider>();
    GameObject& enemy = GameObject::Create("Enemy");
    enemy.SetTag("Enemy");
    Collider& enemyCollider = enemy.AddComponent<BoxCollider>();
    GameObject& prop = GameObject::Create("Rock");
    prop.SetTag("Environment");
    Collider& propCollider = prop.AddComponent<BoxCollider>();

    struct Case {
        const char* who;
        Collider* collider;
        bool online;
        bool hides;
        bool rolls;
        int aiUses;
    };
    const Case cases[] = {
        {"the player's car", &CarCollider(), false, true, true, 0},
        {"the player's car online", &CarCollider(), true, true, true, 0},
        {"another car tagged Player online", &strangerCollider, true, true, false, 0},
        {"an AI car", &aiCollider, false, true, false, 1},
        {"an AI car that uses nothing", &bareAiCollider, false, true, false, 0},
        {"another player's car", &enemyCollider, true, true, false, 0},
        {"scenery", &propCollider, false, false, false, 0},
    };
    float x = 500.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        Constants::isMultiplayerSelected = c.online;
        // The cube is put away by hand, so Rolling() below speaks for this case and not for a roll
        // left from the one before.
        manager().randomizorCube->SetActive(false);
        // The recorders count through the whole loop, so each case compares with the values it
        // started from.
        const int uses = trapUser.uses;
        const int sounded = sounds->powerUps;
        // Earlier boxes stay in the world, so each new one goes 20 m further along: 520, 540, 560
        // and so on.
        GameObject& box = Place(cars::kPowerUpBoxTemplate, Vector3(x += 20.0f, 50.0f, 500.0f));
        box.GetComponent<PowerUps>()->OnTriggerEnter(*c.collider);
        EXPECT_EQ(!BoxShown(box), c.hides);
        EXPECT_EQ(Rolling(), c.rolls);
        EXPECT_EQ(sounds->powerUps - sounded, c.rolls ? 1 : 0);
        EXPECT_EQ(trapUser.uses - uses, c.aiUses);
        // Drops the pending roll, which would otherwise end within the 3.1 s wait and leave the
        // deploy button shown for the next case. The box's return does not hang on the manager's
        // timers, so it still comes.
        manager().CancelInvoke();
        world().RunFor(3.1f);
        EXPECT_TRUE(BoxShown(box)) << "back after 3 s";
    }
}

// A second touch while the box is away or the coin is gone must have no effect. The box returns by
// itself after 3 s; the coin is still gone after 5 s and comes back through Respawn.
TEST_F(PickUpsTest, ABoxAwayAndACoinTakenAreNotTakenAgain) {
    Start();
    GameObject& aiCar = GameObject::Create("AI_Car1");
    aiCar.SetTag("AI");
    auto& trapUser = aiCar.AddComponent<RecordingTrapUser>();
    Collider& aiCollider = aiCar.AddComponent<BoxCollider>();
    PowerUps& box = *Place(cars::kPowerUpBoxTemplate).GetComponent<PowerUps>();
    GoldCoinTrigger& coin = *Place(cars::kCoinTemplate, Vector3(520.0f, 50.0f, 500.0f)).GetComponent<GoldCoinTrigger>();
    // A starting coin sets the race's count to zero, so its start has to run before the first coin
    // is taken.
    world().Step();

    box.OnTriggerEnter(CarCollider());
    box.OnTriggerEnter(aiCollider);
    EXPECT_EQ(trapUser.uses, 0) << "the box is away";
    world().RunFor(3.1f);
    box.OnTriggerEnter(aiCollider);
    EXPECT_EQ(trapUser.uses, 1) << "and back";

    coin.OnTriggerEnter(CarCollider());
    // The repeated touch stands for a second contact by the same car before the coin could be
    // shown again.
    coin.OnTriggerEnter(CarCollider());
    EXPECT_EQ(Constants::coinsCollected, 1);
    world().RunFor(5.0f);
    coin.OnTriggerEnter(CarCollider());
    EXPECT_EQ(Constants::coinsCollected, 1) << "gone for the race";
    coin.Respawn();
    coin.OnTriggerEnter(CarCollider());
    EXPECT_EQ(Constants::coinsCollected, 2) << "unless shown again";
}

// Each setting gets a fresh race and two rolls. With the tutorial on, the first roll pauses and
// the second does not; with it off, neither does.
TEST_F(PickUpsTest, TheFirstRollOfASceneStopsTheGameForItsHintOnlyWhileTheTutorialRuns) {
    for (int tutorial : {1, 0}) {
        SCOPED_TRACE(tutorial);
        // The old race is destroyed before the statics are reset, in the same order as in
        // TearDown, and the preference is written before the new HUD is built.
        race.reset();
        ResetCarStatics();
        PowerUpManager::ResetForTests();
        Prefs::SetInt(GameData::TUTORIALKEY, tutorial);
        Start();
        for (int roll = 0; roll < 2; ++roll) {
            manager().SelectRandomPowerUp();
            // Just past the 2.3 s roll, so the hint has appeared if it is going to.
            world().RunFor(2.34f);
            const bool pauses = tutorial == 1 && roll == 0;
            EXPECT_EQ(Time::timeScale(), pauses ? 0.0f : 1.0f) << "roll " << roll;
            EXPECT_EQ(manager().tutorialmsg->activeSelf(), pauses);
            EXPECT_EQ(manager().black->activeSelf(), pauses);
            Button* close = manager().ShownTutorialButton();
            EXPECT_EQ(close != nullptr, pauses);
            if (!close) continue;
            // Game time stands still here; running the world for another second shows that the
            // hint does not close by itself.
            world().RunFor(1.0f);
            EXPECT_TRUE(manager().blank->activeSelf()) << "it waits for the tap";
            close->Press();
            // The press must restore the time scale, as the next roll's timer and its check for 1
            // depend on it.
            EXPECT_EQ(Time::timeScale(), 1.0f);
            EXPECT_FALSE(manager().tutorialmsg->activeSelf());
            EXPECT_FALSE(manager().blank->activeSelf());
        }
    }
}

TEST_F(PickUpsTest, EveryKindGetsItsPictureAndOnlyTheAimedKindsTheAimIcon) {
    Start();
    std::set<int> seen;
    for (int roll = 0; roll < 80; ++roll) {
        // Calling the end of the roll directly skips its 2.3 s wait, so eighty draws cost no world
        // time.
        manager().RandomPowerUpSelected();
        const int kind = manager().selectedPowerUp();
        ASSERT_GE(kind, 0);
        ASSERT_LE(kind, 5);
        seen.insert(kind);
        EXPECT_EQ(manager().deployButton->sprite, Icons()[static_cast<size_t>(kind)]);
        EXPECT_EQ(AimShown(), kind == PlayerManagerScript::kIceShot || kind == PlayerManagerScript::kRocket) << kind;
    }
    // With a uniform draw, the chance that 80 rolls miss one of the six kinds is about 6 x
    // (5/6)^80, roughly three in a million.
    EXPECT_EQ(seen.size(), 6u) << "six kinds, uniformly";
    std::set<const Sprite*> pictures;
    for (int kind = 0; kind < 6; ++kind) pictures.insert(manager().SpriteFor(kind).get());
    EXPECT_EQ(pictures.size(), 6u) << "one picture per kind";
    LogCapture log;
    // Kinds just outside 0 to 5 give no sprite and one warning each, hence the count of two.
    EXPECT_EQ(manager().SpriteFor(6), nullptr);
    EXPECT_EQ(manager().SpriteFor(-1), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

// Two effects are kept apart: the tank is filled on every press, while a turbo starts only if none
// is running. The second press comes while the first turbo still burns.
TEST_F(PickUpsTest, TheNitroKindFillsTheTankAndStartsATurboOnlyWhenNoneRuns) {
    Start();
    world().RunFor(1.0f);
    vehicleHandling& handling = *race->handling();
    race->hub()._Nitro = 0.3f;
    manager().NitroPressed();
    EXPECT_FLOAT_EQ(race->hub()._Nitro, 1.0f);
    EXPECT_TRUE(handling.turboLocked);
    world().RunFor(0.35f);
    const float burnt = race->hub()._Nitro;
    // Fatal, because without some nitro burnt the second fill would prove nothing.
    ASSERT_LT(burnt, 1.0f) << "the turbo burns";
    manager().NitroPressed();
    EXPECT_FLOAT_EQ(race->hub()._Nitro, 1.0f) << "filled all the same";
    EXPECT_TRUE(handling.turboLocked) << "the running turbo goes on";
}

TEST_F(PickUpsTest, TheHudsTrapButtonsPassTheirOwnKindToTheHub) {
    // The stock is set before Start, so the HUD is built with two ice traps and one oil trap.
    GameData::data().trapIce = 2;
    GameData::data().trapOil = 1;
    Start();
    // Stand-ins for the trap templates, so what the hub spawns is seen by the path it asked for.
    std::vector<std::string> spawned;
    for (const char* path : {"Traps/BombTrigger", "Traps/IceShoot", "Traps/Trap_Anim", "Traps/OilSpillTrigger",
                             "Traps/RocketShoot"}) {
        world().AddTemplate(path, [&spawned, path](GameObject&) { spawned.emplace_back(path); });
    }
    GameObject& panel = *parts.panel;
    panel.SetActive(true);  // as Race_UI brings it in
    EXPECT_FALSE(panel.transform().Find("Bomb")->gameObject().activeSelf()) << "no bombs in stock";
    panel.transform().Find("Ice")->gameObject().GetComponent<Button>()->Press();
    // Only the pressed kind is used up: ice goes from 2 to 1 while oil stays at 1. A button wired
    // to the wrong kind would show in one of these two counts.
    EXPECT_EQ(GameData::data().trapIce, 1);
    EXPECT_EQ(GameData::data().trapOil, 1);
    EXPECT_EQ(spawned, std::vector<std::string>{"Traps/IceShoot"}) << "the hub fired an ice shot and nothing else";
    EXPECT_EQ(panel.transform().Find("Ice/StockText")->gameObject().GetComponent<Text>()->text, "1");
    // Oil was not pressed, yet its ring runs too, since one use starts the cooldown for the whole
    // panel.
    EXPECT_TRUE(panel.transform().Find("Oil/CooldownRing")->gameObject().activeSelf()) << "every ring runs";
}

// The pulse takes 0.1 s up to 1.3 and 0.5 s back to 1. The checks fall at 0.1 s, at 0.4 s on the
// way down, and at 0.64 s, just past the end.
TEST_F(PickUpsTest, TheEarlierNitroPowerUpFillsTheTankAndPulsesTheNitroButton) {
    Start();
    GameObject& button = *race->nitro;
    race->hub()._Nitro = 0.2f;
    manager().ActivateSpecificPowerUp(PowerUpManager::NITRO);
    EXPECT_FLOAT_EQ(race->hub()._Nitro, 1.0f);
    world().RunFor(0.1f);
    EXPECT_NEAR(button.transform().localScale().x, 1.3f, 0.01f) << "up in 0.1 s";
    world().RunFor(0.3f);
    EXPECT_LT(button.transform().localScale().x, 1.3f);
    world().RunFor(0.24f);
    EXPECT_NEAR(button.transform().localScale().x, 1.0f, 1e-4f) << "back in 0.5 s more";
    // These two types are observed through the log alone: each writes its own name at info level.
    for (int type : {PowerUpManager::SHIELD, PowerUpManager::WEAPON}) {
        LogCapture log;
        manager().ActivateSpecificPowerUp(type);
        EXPECT_TRUE(log.Has(LogLevel::Info, type == PowerUpManager::SHIELD ? "SHIELD" : "WEAPON"));
    }
}

// ---- coins ----

TEST_F(PickUpsTest, ACoinCreditsTheLocalPlayerAtOnceAndOtherCarsOnlyTakeItAway) {
    Start();
    GameObject& aiCar = GameObject::Create("AI_Car1");
    aiCar.SetTag("AI");
    GameObject& aiWheel = GameObject::Create("WheelColliderFR");
    aiWheel.transform().SetParent(&aiCar.transform(), false);
    aiWheel.SetTag("AI");
    Collider& aiCollider = aiWheel.AddComponent<BoxCollider>();
    GameObject& stranger = GameObject::Create("Someone");
    stranger.SetTag("Player");
    Collider& strangerCollider = stranger.AddComponent<BoxCollider>();
    GameObject& enemy = GameObject::Create("Enemy");
    enemy.SetTag("Enemy");
    Collider& enemyCollider = enemy.AddComponent<BoxCollider>();

    struct Case {
        const char* who;
        Collider* collider;
        bool online;
        bool takes;
        bool credits;
    };
    const Case cases[] = {
        {"the player's car", &CarCollider(), false, true, true},
        {"the player's car online", &CarCollider(), true, true, true},
        {"a car tagged Player that is not this device's", &strangerCollider, true, true, false},
        {"an AI car", &aiCollider, false, true, false},
        {"another player's car", &enemyCollider, true, false, false},
    };
    // All laid out at once, as the track set-up does: each coin starting resets the race's count.
    std::vector<GameObject*> coins;
    for (size_t i = 0; i < std::size(cases); ++i) coins.push_back(&Place(cars::kCoinTemplate, Vector3(500.0f + 10.0f * i, 50.0f, 500.0f)));
    // All the coins start in this one step, before the first is taken; a later start would wipe
    // the count gathered so far.
    world().Step();
    int credited = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.who);
        Constants::isMultiplayerSelected = c.online;
        // The balance is held by a shared instance, so the gain is measured from its value just
        // before the touch.
        const int balance = RewardProperties::Instance().Coin();
        GameObject& coin = *coins[i];
        auto* trigger = coin.GetComponent<GoldCoinTrigger>();
        trigger->OnTriggerEnter(*c.collider);
        EXPECT_EQ(!trigger->isShown(), c.takes);
        EXPECT_EQ(!coin.transform().Find("Disc")->gameObject().activeSelf(), c.takes);
        credited += c.credits ? 1 : 0;
        EXPECT_EQ(RewardProperties::Instance().Coin() - balance, c.credits ? 1 : 0);
        EXPECT_EQ(Constants::coinsCollected, credited) << "the race's count";
        // The sound follows the credit, not the coin's disappearance, so the total stays at two
        // through the last three cases.
        EXPECT_EQ(sounds->coins, credited);
    }
    // No world step runs between the touches, so the popup is still up from the first credit when
    // the second one adds to it.
    EXPECT_EQ(coinPopup->coinText->text, "+2") << "both pick-ups during one rise of the popup";
    EXPECT_TRUE(coinPopup->gameObject().activeSelf());
}

TEST_F(PickUpsTest, ACoinThatStartsBeginsTheRacesCountAtZero) {
    Start();
    // Any value but zero will do; it stands for a count left over from an earlier race.
    Constants::coinsCollected = 7;
    Place(cars::kCoinTemplate);
    world().Step();
    EXPECT_EQ(Constants::coinsCollected, 0);
}

// Through the physics: the player's buggy driven round the loop meets a box and a coin row
// laid across its way, and takes the box and the coins in its path once each.
TEST_F(PickUpsTest, TheBuggyDrivingThroughABoxAndACoinRowTakesEachOnce) {
    Start(true);
    // The box lies 90 m along the loop and the coin row at 140 m, so the car meets them in that
    // order.
    const enginetest::TrackPlace place = enginetest::TrackAt(90.0f);
    const Quaternion along = Quaternion::LookRotation(place.direction);
    GameObject& box = *Instantiate(Resources::LoadTemplate(cars::kPowerUpBoxTemplate), place.point + Vector3(0.0f, 1.0f, 0.0f), along);
    const enginetest::TrackPlace row = enginetest::TrackAt(140.0f);
    std::vector<GoldCoinTrigger*> coins;
    // The row spans 8 m, so the car cannot be expected to take every coin. The test therefore
    // compares with the number actually gone.
    for (float offset : {-4.0f, -2.0f, 0.0f, 2.0f, 4.0f}) {
        // The offset is turned into the track's direction there, so the row lies across the road
        // and not along a world axis.
        const Vector3 side = Quaternion::LookRotation(row.direction) * Vector3(offset, 1.05f, 0.0f);
        coins.push_back(Instantiate(Resources::LoadTemplate(cars::kCoinTemplate), row.point + side,
                                    Quaternion::LookRotation(row.direction))
                            ->GetComponent<GoldCoinTrigger>());
    }
    race->manager().StartRace();
    const int balance = RewardProperties::Instance().Coin();
    ASSERT_TRUE(world().RunUntil([&] { return !box.GetComponent<PowerUps>()->isShown(); }, 30.0f)) << "the box is met";
    EXPECT_EQ(sounds->powerUps, 1) << "one roll for one box";
    // Guards against a box that vanished at the start without being driven to.
    EXPECT_GT(Time::time(), 3.0f) << "it took the drive there";
    // Distance alone would already hold on the approach, as the box is some 50 m before the row.
    // The positive dot product requires the car to be past the row as well.
    ASSERT_TRUE(world().RunUntil([&] { return (car->transform().position() - row.point).magnitude() > 30.0f &&
                                              Vector3::Dot(car->transform().position() - row.point, row.direction) > 0.0f; },
                                 30.0f));
    const int taken = static_cast<int>(std::count_if(coins.begin(), coins.end(), [](auto* c) { return !c->isShown(); }));
    EXPECT_GE(taken, 1);
    // However many of the car's colliders touch a coin, it may be credited once; a double credit
    // would push the count above the number of coins gone.
    EXPECT_EQ(Constants::coinsCollected, taken) << "one coin credited per coin taken";
    EXPECT_EQ(RewardProperties::Instance().Coin() - balance, taken);
}

}  // namespace
}  // namespace carstest
