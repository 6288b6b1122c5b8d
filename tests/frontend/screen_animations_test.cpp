// The screens' intros on the tween engine: their timings, their resets and their press effects,
// and the menu helpers (camera flight, fade-in, swipe hint).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/track_lock.h"
#include "platform/ui/ui.h"
#include "tests/frontend/menu_fixture.h"

namespace {

using namespace engine;
using namespace Velomark;

// Starts each test in an empty scene where it builds just the objects it needs. Times are driven
// by RunFor and add up from the start of an intro, so most checks come in pairs shortly before and
// shortly after a moment when something should happen.
class ScreenAnimations : public ::testing::Test {
protected:
    void SetUp() override {
        menutest::ResetStatics();
        world_.AddScene("Empty", [](Scene&) {});
        world_.Load("Empty");
    }
    void TearDown() override { menutest::ResetStatics(); }

    // Makes an object with the same scale on all three axes, which is why ScaleOf can read x
    // alone.
    GameObject& At(const std::string& name, Vector3 p, float scale = 1.0f) {
        GameObject& o = GameObject::Create(name);
        o.transform().SetPosition(p);
        o.transform().SetLocalScale(Vector3{scale, scale, scale});
        return o;
    }
    static float ScaleOf(const Ref<GameObject>& o) { return o->transform().localScale().x; }
    static Vector3 Where(const Ref<GameObject>& o) { return o->transform().position(); }
    static bool Near(Vector3 a, Vector3 b) { return Vector3::Distance(a, b) < 1e-3f; }

    engine::testing::World world_;
};

TEST_F(ScreenAnimations, TheMainMenuIntroMovesItsButtonsThenPopsItsIconsAndClearsTheAnimatingFlag) {
    GameObject& host = GameObject::Create("Host");
    auto& anim = host.AddComponent<UIAnimationMainMenu>();
    anim.Logo = &At("Logo", Vector3::zero(), 0.4f);
    anim.LoginButton = &At("Login", Vector3(-100, 0, 0));
    anim.CoinsButton = &At("Coins", Vector3(100, 0, 0));
    anim.BattleModeButton = &At("Battle", Vector3(0, -100, 0));
    anim.RacingModeButton = &At("Racing", Vector3(0, -200, 0));
    anim.posLoginButton = &At("posLogin", Vector3(-10, 0, 0));
    anim.posCoinsButton = &At("posCoins", Vector3(10, 0, 0));
    anim.posBattleMode = &At("posBattle", Vector3(0, -10, 0));
    anim.posRacingMode = &At("posRacing", Vector3(0, -20, 0));
    // Loops over pointers to the component's fields so that the fields themselves are assigned.
    // The icons start at scale 0, the size from which the intro makes them pop up.
    for (auto* icon : {&anim.SettingsIcon, &anim.StoreIcon, &anim.LeaderboardIcon, &anim.HelpIcon}) {
        *icon = &At("Icon", Vector3::zero(), 0.0f);
    }
    world_.Step();  // starts: the buttons' start positions are taken
    // Raised by hand so that its fall at the end of the intro can be seen. It must still be up at
    // 0.75 s, while the icons are growing.
    GlobalVariables::isAnimating = true;
    anim.BeginAnimation();

    // 0.45 s is just before the end of the first half second, so a button that arrives too early
    // is caught as well as one that arrives late.
    world_.RunFor(0.45f);
    EXPECT_FALSE(Near(Where(anim.LoginButton), Where(anim.posLoginButton)));
    world_.RunFor(0.1f);  // 0.55 s: the first two are in, in animDuration (0.5 s)
    EXPECT_TRUE(Near(Where(anim.LoginButton), Where(anim.posLoginButton)));
    EXPECT_TRUE(Near(Where(anim.CoinsButton), Where(anim.posCoinsButton)));
    EXPECT_FALSE(Near(Where(anim.RacingModeButton), Where(anim.posRacingMode)));
    EXPECT_EQ(ScaleOf(anim.HelpIcon), 0.0f);
    world_.RunFor(0.2f);  // 0.75 s: the mode buttons take 0.2 s more, then the icons begin
    EXPECT_TRUE(Near(Where(anim.BattleModeButton), Where(anim.posBattleMode)));
    EXPECT_TRUE(Near(Where(anim.RacingModeButton), Where(anim.posRacingMode)));
    EXPECT_TRUE(GlobalVariables::isAnimating);
    world_.RunFor(0.1f);  // 0.85 s: the icons take animDuration - 0.4 = 0.1 s
    for (auto* icon : {&anim.SettingsIcon, &anim.StoreIcon, &anim.LeaderboardIcon, &anim.HelpIcon}) {
        EXPECT_FLOAT_EQ(ScaleOf(*icon), 1.0f);
    }
    EXPECT_FALSE(GlobalVariables::isAnimating);
    // The logo grows at its speed: from 0.4 to 1 is 0.6 on each of three axes, about 0.52 s at 2 per second.
    EXPECT_FLOAT_EQ(ScaleOf(anim.Logo), 1.0f);

    // No frame runs between the reset and the checks: the reset must act at once and not through a
    // tween. The buttons return to the positions taken at start, which differ from their intro
    // targets.
    anim.ResetAnimationObjects();
    EXPECT_FLOAT_EQ(ScaleOf(anim.Logo), 0.4f);
    EXPECT_EQ(ScaleOf(anim.StoreIcon), 0.0f);
    EXPECT_EQ(Where(anim.LoginButton), Vector3(-100, 0, 0));
    EXPECT_EQ(Where(anim.RacingModeButton), Vector3(0, -200, 0));
}

TEST_F(ScreenAnimations, LeavingTheMainMenuForAnotherScreenResetsItsIntro) {
    world_.AddScene("MiniMenu", menutest::BuildMiniMenu);
    Constants::showLogin = false;
    ASSERT_TRUE(world_.Load("MiniMenu"));
    MenuManager& hub = menutest::Hub();
    // The fields are filled after the load but before the first step, because the intro starts in
    // that step and takes the start positions then. The coins and battle buttons and three of the
    // icons stay unset, and the intro has to run without them.
    auto& anim = *hub.GetComponent<UIAnimationMainMenu>();
    anim.Logo = &At("Logo", Vector3::zero(), 0.4f);
    anim.LoginButton = &At("Login", Vector3(-100, 0, 0));
    anim.posLoginButton = &At("posLogin", Vector3(-10, 0, 0));
    anim.RacingModeButton = &At("Racing", Vector3(0, -100, 0));
    anim.posRacingMode = &At("posRacing", Vector3(0, -10, 0));
    anim.StoreIcon = &At("Store", Vector3::zero(), 0.0f);
    world_.Step();  // the main menu opens and its intro begins
    world_.RunFor(1.0f);
    ASSERT_TRUE(Near(Where(anim.LoginButton), Vector3(-10, 0, 0)));
    ASSERT_FLOAT_EQ(ScaleOf(anim.StoreIcon), 1.0f);
    // Member pointers to the four ways out. The main menu is reopened and its intro run to the end
    // each time; otherwise the objects would already be reset from the previous pass and the check
    // would show nothing.
    for (auto leave : {&MenuManager::OpenSettingsScreen, &MenuManager::OpenStoreScreen, &MenuManager::OpenLeaderboard,
                       &MenuManager::OpenLoginScreen}) {
        hub.OpenMainMenuScreen();
        world_.RunFor(1.0f);
        (hub.*leave)();
        // Read straight after the call with no step between, so the reset belongs to the screen
        // change itself.
        EXPECT_FLOAT_EQ(ScaleOf(anim.Logo), 0.4f);
        EXPECT_EQ(ScaleOf(anim.StoreIcon), 0.0f);
        EXPECT_EQ(Where(anim.LoginButton), Vector3(-100, 0, 0));
    }
}

TEST_F(ScreenAnimations, TrackTilesGrowOneTenthOfASecondApartAndOnlyAnOpenTileIsSelected) {
    GameObject& host = GameObject::Create("Host");
    auto& anim = host.AddComponent<TrackSelUIAnimation>();
    anim.AnimDuration = 0.5f;
    anim.Next_Button = &At("Next", Vector3(100, 0, 0));
    anim.Next_Pos = &At("NextPos", Vector3(10, 0, 0));
    anim.Back_Button = &At("Back", Vector3(-100, 0, 0));
    anim.Back_Pos = &At("BackPos", Vector3(-10, 0, 0));
    for (int i = 0; i < 6; ++i) {
        // The tile starts at 0.7, neither the zero the intro begins with nor a hidden object, so a
        // scale of 0 right after BeginAnimation shows that the intro has set it.
        GameObject& tile = At("Tile" + std::to_string(i + 1), Vector3(float(i), 0, 0), 0.7f);
        // The outline is found later as a child by its name, so the name and the parent both
        // matter.
        GameObject& outline = GameObject::Create("Outline");
        outline.transform().SetParent(&tile.transform());
        auto& lock = tile.AddComponent<TrackSelectionLockController>();
        lock.TrackNo = i + 1;
        lock.IsForest = true;
        // Only the first tile is open. Tile 3 then serves as the locked choice and tile 1 as the
        // allowed one.
        lock.IsLocked = i != 0;
        anim.tracksLockController.emplace_back(&lock);
    }
    world_.Step();
    EXPECT_FALSE(anim.Next_Button->activeSelf()) << "the next button waits for a selected tile";

    anim.BeginAnimation();
    // Takes a position counted from zero, while SelectedTrack takes the track number counted from
    // one: SelectedTrack(3) concerns tileScale(2).
    auto tileScale = [&](int i) { return anim.tracksLockController[size_t(i)]->transform().localScale().x; };
    EXPECT_EQ(tileScale(0), 0.0f);
    // Tile i begins at i times 0.1 s, so the sixth begins at 0.5 s. The checks stand at 0.48 s and
    // 0.53 s, on either side of it, and at 1.13 s all six have finished.
    world_.RunFor(0.48f);
    EXPECT_GT(tileScale(0), 0.0f);
    EXPECT_EQ(tileScale(5), 0.0f) << "the last of six starts 0.5 s after the first";
    world_.RunFor(0.05f);
    EXPECT_GT(tileScale(5), 0.0f);
    world_.RunFor(0.6f);
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(tileScale(i), TrackSelUIAnimation::kTileScale);

    // A locked choice must change nothing: no next button and no growth of the tile.
    anim.SelectedTrack(3);  // locked
    world_.RunFor(0.2f);
    EXPECT_FALSE(anim.Next_Button->activeSelf());
    EXPECT_FLOAT_EQ(tileScale(2), TrackSelUIAnimation::kTileScale);

    // The next button and the outline come on within the call. The tile's growth and the button's
    // slide take time and are checked after 0.16 s and 0.56 s.
    anim.SelectedTrack(1);
    EXPECT_TRUE(anim.Next_Button->activeSelf());
    EXPECT_TRUE(anim.tracksLockController[0]->transform().Find("Outline")->gameObject().activeSelf());
    world_.RunFor(0.16f);
    EXPECT_FLOAT_EQ(tileScale(0), TrackSelUIAnimation::kSelectedTileScale) << "0.8 in 0.15 s";
    world_.RunFor(0.4f);
    EXPECT_TRUE(Near(Where(anim.Next_Button), Vector3(10, 0, 0)));

    // Undoes the selection at once: the button is hidden and back at its start, and the chosen
    // tile returns to the ordinary tile size and loses its outline.
    anim.ResetPositions();
    EXPECT_FALSE(anim.Next_Button->activeSelf());
    EXPECT_EQ(Where(anim.Next_Button), Vector3(100, 0, 0));
    EXPECT_FLOAT_EQ(tileScale(0), TrackSelUIAnimation::kTileScale);
    EXPECT_FALSE(anim.tracksLockController[0]->transform().Find("Outline")->gameObject().activeSelf());
}

TEST_F(ScreenAnimations, TheWeaponIconsAppearFromFourTenthsOfASecondOnOneAfterAnother) {
    GameObject& host = GameObject::Create("Host");
    auto& anim = host.AddComponent<WeaponSelUIAnimation>();
    anim.AnimDuration = 0.5f;
    anim.Weapon_Icon_One = &At("One", Vector3::zero(), 0.0f);
    anim.Weapon_Icon_Two = &At("Two", Vector3::zero(), 0.0f);
    anim.Weapon_Icon_Three = &At("Three", Vector3::zero(), 0.0f);
    world_.Step();  // the intro begins when the component starts
    // The checks stand at 0.38, 0.43, 0.78, 0.83 and 0.98 s. Icon one grows from 0.4 to 0.8 s,
    // icon two begins as it ends, and icon three begins later still, before 0.98 s.
    world_.RunFor(0.38f);
    EXPECT_EQ(ScaleOf(anim.Weapon_Icon_One), 0.0f);
    world_.RunFor(0.05f);
    EXPECT_GT(ScaleOf(anim.Weapon_Icon_One), 0.0f);
    world_.RunFor(0.35f);  // 0.78 s: icon one takes AnimDuration - 0.1 = 0.4 s
    EXPECT_EQ(ScaleOf(anim.Weapon_Icon_Two), 0.0f);
    world_.RunFor(0.05f);
    EXPECT_FLOAT_EQ(ScaleOf(anim.Weapon_Icon_One), 1.0f);
    EXPECT_GT(ScaleOf(anim.Weapon_Icon_Two), 0.0f);
    EXPECT_EQ(ScaleOf(anim.Weapon_Icon_Three), 0.0f);
    world_.RunFor(0.15f);
    EXPECT_GT(ScaleOf(anim.Weapon_Icon_Three), 0.0f);

    // Clicking icon two must resize that icon alone; icon one keeps its full size of 1.
    anim.WeaponTwoClicked();
    world_.RunFor(0.5f);
    EXPECT_FLOAT_EQ(ScaleOf(anim.Weapon_Icon_Two), kClickedScale);
    EXPECT_FLOAT_EQ(ScaleOf(anim.Weapon_Icon_One), 1.0f);
}

TEST_F(ScreenAnimations, TheGaragesSwipeHintGoesFourSecondsAfterTheScreenShows) {
    GameObject& host = GameObject::Create("Host");
    // The host is switched off while the hint is being attached. Switching it on afterwards is the
    // showing that starts the four seconds, and by then the field is filled.
    host.SetActive(false);
    auto& anim = host.AddComponent<BuggySelUIAnimation>();
    GameObject& hint = At("Hint", Vector3::zero());
    hint.SetActive(false);
    anim.swipeTutorial = &hint;
    host.SetActive(true);
    EXPECT_TRUE(hint.activeSelf());
    // 3.9 s and then 4.05 s bracket the four seconds.
    world_.RunFor(3.9f);
    EXPECT_TRUE(hint.activeSelf());
    world_.RunFor(0.15f);
    EXPECT_FALSE(hint.activeSelf());
}

TEST_F(ScreenAnimations, TheEnvironmentIntroLightsItsIconsOnceItsNextButtonIsIn) {
    GameObject& host = GameObject::Create("Host");
    auto& anim = host.AddComponent<UIAnimationEnvironmentSelection>();
    anim.animDuration = 0.5f;
    anim.LogoAnimDuration = 0.5f;
    anim.Label = &At("Label", Vector3::zero(), 0.0f);
    anim.ForestEnvironment = &At("Forest", Vector3::zero(), 0.4f);
    anim.NextButton = &At("Next", Vector3(100, 0, 0));
    anim.NextPos = &At("NextPos", Vector3(10, 0, 0));
    anim.WeaponsIcon = &At("Weapons", Vector3::zero(), 0.0f);
    world_.Step();
    GlobalVariables::isAnimating = true;
    anim.BeginAnimation();
    // The next button needs 0.5 s. At 0.45 s the icon must still be at 0, at 0.55 s it has begun,
    // and at 0.85 s its 0.3 s of growth are over and the animating flag is down.
    world_.RunFor(0.45f);
    EXPECT_EQ(ScaleOf(anim.WeaponsIcon), 0.0f);
    world_.RunFor(0.1f);
    EXPECT_FLOAT_EQ(ScaleOf(anim.Label), 1.0f);
    EXPECT_GT(ScaleOf(anim.WeaponsIcon), 0.0f);
    world_.RunFor(0.3f);  // the icons take 0.3 s
    EXPECT_FLOAT_EQ(ScaleOf(anim.WeaponsIcon), 1.0f);
    EXPECT_FALSE(GlobalVariables::isAnimating);

    // Pressing scales the environment picture to kClickedScale and releasing brings it back to 1.
    // Each change is finished within 0.16 s.
    anim.OnClickedForest();
    world_.RunFor(0.16f);
    EXPECT_FLOAT_EQ(ScaleOf(anim.ForestEnvironment), kClickedScale);
    anim.OnReleasedForest();
    world_.RunFor(0.16f);
    EXPECT_FLOAT_EQ(ScaleOf(anim.ForestEnvironment), 1.0f);

    // The picture goes back to the 0.4 it had before the intro, not to the 1 it reached at its
    // end.
    anim.ResetAnimationObjects();
    EXPECT_FLOAT_EQ(ScaleOf(anim.ForestEnvironment), 0.4f);
    EXPECT_EQ(ScaleOf(anim.Label), 0.0f);
    EXPECT_EQ(Where(anim.NextButton), Vector3(100, 0, 0));
}

// ---- helpers ----

TEST_F(ScreenAnimations, ASecondCameraFlightStartsAtOnceWithoutCancellingTheFirst) {
    GameObject& camera = At("Camera", Vector3::zero());
    auto& flying = GameObject::Create("Flying").AddComponent<CameraFlying>();
    flying.camera = &camera;
    // flyingSpeed acts as the flight's length in seconds: a distance of 10 flown at 1.0 is at 5
    // after half a second.
    flying.flyingSpeed = 1.0f;
    GameObject& a = At("A", Vector3(10, 0, 0));
    GameObject& b = At("B", Vector3(0, 0, 10));
    flying.FlyCamera(a);
    world_.RunFor(0.5f);
    const Vector3 halfway = camera.transform().position();
    EXPECT_NEAR(halfway.x, 5.0f, 0.2f) << "linear";
    // The second flight starts at about 0.5 s, while the first still has half a second to go. The
    // first ends at about 1.0 s and the second at about 1.5 s.
    flying.FlyCamera(b);
    world_.Step();
    EXPECT_TRUE(Tween::IsTweening(camera));
    world_.RunFor(0.6f);
    // About 1.1 s in, the first flight is over, so a tween still running must be the second. Half
    // a second later both are done and the camera is free.
    EXPECT_TRUE(Tween::IsTweening(camera)) << "the second flight is still under way";
    world_.RunFor(0.5f);
    EXPECT_FALSE(Tween::IsTweening(camera));
}

TEST_F(ScreenAnimations, SteppingThroughTheCameraPosesWrapsAtBothEnds) {
    GameObject& camera = At("Camera", Vector3::zero());
    auto& flying = GameObject::Create("Flying").AddComponent<CameraFlying>();
    flying.camera = &camera;
    flying.flyingSpeed = 0.1f;
    for (int i = 0; i < 3; ++i) flying.CameraPositions.emplace_back(&At("P" + std::to_string(i), Vector3(float(i), 0, 0)));
    // From pose 0 a step left goes to the last of the three poses, 2, and a step right from there
    // returns to 0. currentPos changes within the call, while the camera needs 0.1 s to follow.
    flying.FlyCameraLeft();
    EXPECT_EQ(flying.currentPos, 2);
    world_.RunFor(0.2f);
    EXPECT_TRUE(Near(camera.transform().position(), Vector3(2, 0, 0)));
    flying.FlyCameraRight();
    EXPECT_EQ(flying.currentPos, 0);
    flying.FlyCameraRight();
    EXPECT_EQ(flying.currentPos, 1);
}

TEST_F(ScreenAnimations, AFadeThatSkipsItsFirstShowingFadesInFromTheSecond) {
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    GameObject& o = GameObject::Create("Image");
    o.transform().SetParent(&canvas.transform());
    // Kept off until everything is attached, so that the first time it is switched on is the one
    // skipFirst applies to.
    o.SetActive(false);
    Image& image = o.AddComponent<Image>();
    auto& fade = o.AddComponent<AlphaFade>();
    fade.alphaImage = &image;
    fade.fillRate = 100;
    fade.skipFirst = true;
    o.SetActive(true);
    EXPECT_FLOAT_EQ(image.color.a, 1.0f) << "shown as it is the first time";
    // Switching off and on again counts as the second showing. The fade then starts at an alpha of
    // 0.001, and five frames of 0.1 bring it to 0.501.
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_NEAR(image.color.a, 0.001f, 1e-6f);
    world_.Step(5);
    EXPECT_NEAR(image.color.a, 0.501f, 1e-4f) << "0.1 a frame";
}

TEST_F(ScreenAnimations, TheSwipeHintRepeatsEveryTwoSeconds) {
    GameObject& hint = GameObject::Create("Hint");
    // The hint stays off while its arrows and positions are filled in, because switching it on is
    // what sets the cycle going.
    hint.SetActive(false);
    auto& swipe = hint.AddComponent<SwipeArrowAnimation>();
    GameObject& first = At("First", Vector3::zero());
    first.transform().SetParent(&hint.transform());
    GameObject& second = At("Second", Vector3::zero());
    GameObject& third = At("Third", Vector3::zero());
    swipe.firstArrow = &first;
    swipe.secondArrow = &second;
    swipe.thirdArrow = &third;
    swipe.startPosition = Vector3(0, 0, 0);
    swipe.firstPosition = Vector3(1, 0, 0);
    swipe.secondPosition = Vector3(2, 0, 0);
    swipe.thirdPosition = Vector3(3, 0, 0);
    hint.SetActive(true);
    world_.Step();
    EXPECT_FALSE(second.activeSelf());
    // At 0.25 s the second arrow is on and the third is not; by 0.45 s the third is on too. Just
    // after 2 s both are off again, which shows a new round and not merely the end of the first.
    world_.RunFor(0.25f);
    EXPECT_TRUE(second.activeSelf());
    EXPECT_FALSE(third.activeSelf());
    world_.RunFor(0.2f);
    EXPECT_TRUE(third.activeSelf());
    world_.RunFor(1.6f);  // 2.05 s: round again
    EXPECT_FALSE(second.activeSelf());
    EXPECT_FALSE(third.activeSelf());
}

}  // namespace
