/*
 * Assembles the whole menu scene in code: managers, camera, canvas, hub, screens and backdrop.
 * BuildMenuScene runs the steps in a fixed order, because each leans on the last: the animation
 * components go on the hub's object first, then the hub gets its empty panels and camera poses,
 * and only then can the screens be filled and wired to them. MenuSceneParts collects the shared
 * objects along the way and carries them to the world builder and to the garage, store and account
 * builders at the end.
 */
#include "content/scenes/menu_scene.h"

#include <string>

#include "content/scenes/core_scenes.h"
#include "content/scenes/menu_accounts.h"
#include "content/scenes/menu_screens.h"
#include "content/scenes/menu_world.h"
#include "core/scene_flow.h"
#include "frontend/menu_helpers.h"
#include "frontend/menu_manager.h"
#include "frontend/screen_animations.h"
#include "frontend/startup_handoff.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_tree.h"

using namespace engine;

namespace content {
namespace {

using Velomark::MenuManager;

// A screen's root: stretched over the whole canvas, hidden until the hub shows it.
GameObject& Panel(GameObject& canvas, const std::string& name) {
    GameObject& o = CreateUiElement(canvas, name, Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f));
    auto& rect = *o.GetComponent<RectTransform>();
    rect.SetAnchors(Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f));
    // With the anchors at the parent's corners, the size delta is added to the parent's size, so
    // zero makes the panel exactly as large as the canvas at any window shape.
    rect.SetSizeDelta(Vector2(0.0f, 0.0f));
    o.SetActive(false);
    return o;
}

// An empty object that marks where the camera should stand and how it should be turned; the angles
// are Euler angles, as in Vector3(10, -20, 0) for a look down and to one side.
GameObject& Pose(GameObject& parent, const std::string& name, Vector3 position, Vector3 euler) {
    GameObject& o = CreateChild(parent, name);
    o.transform().SetPosition(position);
    o.transform().SetRotation(Quaternion::Euler(euler));
    return o;
}

// Creates the empty screen roots and stores them in the hub's fields. BuildMenuScreens
// dereferences these fields, so this must run before it. Siblings are drawn in the order they are
// created, which is why LoadingPanel comes last: it has to cover the other panels.
void BuildPanels(MenuManager& hub, GameObject& canvas) {
    hub.Main_Menu = &Panel(canvas, "Main_Menu");
    hub.Main_Login_Panel = &Panel(canvas, "Main_Login_Panel");
    hub.Login_Panel = &Panel(canvas, "Login_Panel");
    hub.Register_Panel = &Panel(canvas, "Register_Panel");
    hub.Player_Mode_Main = &Panel(canvas, "Player_Mode_Main");
    hub.Player_Mode_Multiplayer = &Panel(canvas, "Player_Mode_Multiplayer");
    hub.Racing_Mode_Main = &Panel(canvas, "Racing_Mode_Main");
    hub.RaceWithScreen_Mode_Main = &Panel(canvas, "RaceWithScreen_Mode_Main");
    hub.Global_Racing_Mode_Main = &Panel(canvas, "Global_Racing_Mode_Main");
    hub.Main_Selection = &Panel(canvas, "Main_Selection");
    hub.Environment_Selection = &Panel(canvas, "Environment_Selection");
    hub.Track_Selection = &Panel(canvas, "Track_Selection");
    hub.Track_SelectionDesert = &Panel(canvas, "Track_SelectionDesert");
    hub.Buggy_Selection = &Panel(canvas, "Buggy_Selection");
    hub.Character_Selection = &Panel(canvas, "Character_Selection");
    hub.Weapon_Selection = &Panel(canvas, "Weapon_Selection");
    hub.Settings_Panel = &Panel(canvas, "Settings_Panel");
    hub.StoreSreen = &Panel(canvas, "StoreSreen");
    hub.LoadingPanel = &Panel(canvas, "LoadingPanel");
}

void BuildPoses(MenuManager& hub, GameObject& parent) {
    GameObject& poses = CreateChild(parent, "CameraPoses");
    hub.MainMenu_Pos = &Pose(poses, "MainMenu_Pos", Vector3(0.0f, 3.0f, -12.0f), Vector3(10.0f, 0.0f, 0.0f));
    hub.Player_Main_Mode_Pos = &Pose(poses, "Player_Main_Mode_Pos", Vector3(6.0f, 3.0f, -10.0f), Vector3(10.0f, -20.0f, 0.0f));
    hub.Player_MultiPlayer_Mode_Pos = &Pose(poses, "Player_MultiPlayer_Mode_Pos", Vector3(-6.0f, 3.0f, -10.0f), Vector3(10.0f, 20.0f, 0.0f));
    hub.Environment_Selection_Pos = &Pose(poses, "Environment_Selection_Pos", Vector3(0.0f, 8.0f, -16.0f), Vector3(20.0f, 0.0f, 0.0f));
    hub.Main_Selection_Pos = &Pose(poses, "Main_Selection_Pos", Vector3(0.0f, 4.0f, -9.0f), Vector3(15.0f, 0.0f, 0.0f));
    // The four garage poses share height, depth and tilt and stand 6 units apart in x (-9, -3, 3,
    // 9), so going from one buggy to the next is a pure sideways move. Moving a pose means moving
    // the buggy on show in front of it too.
    hub.Buggy_Selection_One_Pos = &Pose(poses, "Buggy_Selection_One_Pos", Vector3(-9.0f, 2.0f, 2.0f), Vector3(12.0f, 0.0f, 0.0f));
    hub.Buggy_Selection_Two_Pos = &Pose(poses, "Buggy_Selection_Two_Pos", Vector3(-3.0f, 2.0f, 2.0f), Vector3(12.0f, 0.0f, 0.0f));
    hub.Buggy_Selection_Three_Pos = &Pose(poses, "Buggy_Selection_Three_Pos", Vector3(3.0f, 2.0f, 2.0f), Vector3(12.0f, 0.0f, 0.0f));
    hub.Buggy_Selection_Four_Pos = &Pose(poses, "Buggy_Selection_Four_Pos", Vector3(9.0f, 2.0f, 2.0f), Vector3(12.0f, 0.0f, 0.0f));
    hub.Character_Selection_One_Pos = &Pose(poses, "Character_Selection_One_Pos", Vector3(-2.0f, 1.6f, 12.0f), Vector3(5.0f, 0.0f, 0.0f));
    hub.Character_Selection_Two_Pos = &Pose(poses, "Character_Selection_Two_Pos", Vector3(2.0f, 1.6f, 12.0f), Vector3(5.0f, 0.0f, 0.0f));
    hub.Weapon_Selection_Pos = &Pose(poses, "Weapon_Selection_Pos", Vector3(0.0f, 4.0f, 20.0f), Vector3(8.0f, 0.0f, 0.0f));
    hub.Track_Selection_Pos = &Pose(poses, "Track_Selection_Pos", Vector3(0.0f, 14.0f, -20.0f), Vector3(30.0f, 0.0f, 0.0f));
}

// Every screen's intro sits on the hub's object; the desert track screen's has its own object.
void AddAnimations(GameObject& hubObject) {
    // These must be on the object before BuildMenuScreens and AddSwipeHint run, since both fetch
    // them with GetComponent and fill in their fields.
    hubObject.AddComponent<Velomark::CameraFlying>();
    hubObject.AddComponent<Velomark::UIAnimationMainMenu>();
    hubObject.AddComponent<Velomark::UIAnimationEnvironmentSelection>();
    hubObject.AddComponent<Velomark::LoginUIAnimation>();
    hubObject.AddComponent<Velomark::PlayerModeUIAnimation>();
    hubObject.AddComponent<Velomark::MultiPlayerModeUIAnimation>();
    hubObject.AddComponent<Velomark::MainSelectionUIAnimation>();
    hubObject.AddComponent<Velomark::TrackSelUIAnimation>();
    hubObject.AddComponent<Velomark::BuggySelUIAnimation>();
    hubObject.AddComponent<Velomark::WeaponSelUIAnimation>();
    hubObject.AddComponent<Velomark::CharacterSelUIAnimation>();
    hubObject.AddComponent<Velomark::SettingUIAnimation>();
}

// The garage's swipe hint: three arrows sweeping right, shown for a few seconds on each visit.
void AddSwipeHint(MenuManager& hub) {
    GameObject& hint = CreateUiElement(*hub.Buggy_Selection, "SwipeHint", Vector2(0.0f, -170.0f), Vector2(300.0f, 60.0f));
    auto& swipe = hint.AddComponent<Velomark::SwipeArrowAnimation>();
    // Pointers to the component's three fields let the loop below fill them by index, first arrow
    // to third.
    Ref<GameObject>* arrows[] = {&swipe.firstArrow, &swipe.secondArrow, &swipe.thirdArrow};
    for (int i = 0; i < 3; ++i) {
        GameObject& arrow = CreateUiElement(hint, "Arrow" + std::to_string(i + 1), Vector2(-80.0f + 80.0f * static_cast<float>(i), 0.0f),
                                            Vector2(50.0f, 50.0f));
        Text& text = arrow.AddComponent<Text>();
        text.text = ">";
        text.fontSize = 48;
        text.alignment = TextAnchor::MiddleCenter;
        text.color = Color::white();
        // The arrows lie over the garage screen, so they must let presses through to whatever is
        // beneath them.
        text.raycastTarget = false;
        *arrows[i] = &arrow;
    }
    // Stops for the sweep, 40 units apart from -120 to 0, in the hint's own space rather than the
    // canvas's.
    swipe.startPosition = Vector3(-120.0f, 0.0f, 0.0f);
    swipe.firstPosition = Vector3(-80.0f, 0.0f, 0.0f);
    swipe.secondPosition = Vector3(-40.0f, 0.0f, 0.0f);
    swipe.thirdPosition = Vector3(0.0f, 0.0f, 0.0f);
    // Starts hidden; the garage's animation gets the reference below so that it can show the hint
    // on a visit.
    hint.SetActive(false);
    if (auto* garage = hub.gameObject().GetComponent<Velomark::BuggySelUIAnimation>()) garage->swipeTutorial = &hint;
}

}  // namespace

// Expects a scene to fill, and leaves it with all panels inactive: choosing the first screen is
// left to the running hub.
void BuildMenuScene(Scene& scene) {
    PlaceManagers(scene);
    scene.Create("ScreenFade").AddComponent<ScreenFade>().theTexture = Texture::Solid("fade");

    MenuSceneParts parts;
    parts.scene = &scene;

    GameObject& world = scene.Create("MenuWorld");
    GameObject& camera = scene.Create("MenuCamera");
    // The tag marks this as the scene's main camera, for code that looks it up by tag instead of
    // through parts.
    camera.SetTag("MainCamera");
    camera.AddComponent<Camera>().fieldOfView = 50.0f;
    parts.camera = &camera;

    GameObject& canvas = scene.Create("MenuCanvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>().sortingOrder = 5;
    // Scaled with the width: the screens are laid out 1280 wide, and windows from 4:3 to 16:9 only
    // add height around them.
    canvas.AddComponent<CanvasScaler>().matchWidthOrHeight = 0.0f;
    parts.canvas = &canvas;

    GameObject& hubObject = scene.Create(Velomark::kMenuManagerObject);
    // Before the hub itself, so that the screen animations are already its neighbours when the hub
    // component is added.
    AddAnimations(hubObject);
    MenuManager& hub = hubObject.AddComponent<MenuManager>();
    parts.hub = &hub;
    // Panels, poses, screens, then the swipe hint: the screens are built inside the panels, and
    // the hint hangs under Buggy_Selection.
    BuildPanels(hub, canvas);
    BuildPoses(hub, world);
    BuildMenuScreens(hub, canvas);
    AddSwipeHint(hub);
    scene.Create("UIManager").AddComponent<Velomark::UIManager>();
    auto& flying = *hubObject.GetComponent<Velomark::CameraFlying>();
    flying.camera = &camera;
    // Puts the camera on the main menu's mark from the start, so the first frame already shows
    // that view and no flight from the origin is needed.
    camera.transform().SetPosition(hub.MainMenu_Pos->transform().position());
    camera.transform().SetRotation(hub.MainMenu_Pos->transform().rotation());

    // From here on parts is passed around, so its scene, camera, canvas and hub must all be set by
    // now. The world comes before the garage screens, which deal with the buggies and drivers on
    // show.
    BuildMenuWorld(parts, world);
    scene.Create("StartupHandOff").AddComponent<Velomark::StartupHandOff>();

    // ---- screens built by their own builders: one line each ----
    BuildGarageScreens(parts);
    BuildStoreScreens(parts);
    BuildAccountScreens(parts);
}

}  // namespace content
