/*
 * Clears the game's static state and builds a small menu scene in which every panel and camera
 * pose is a plain named object. Two tables pair an object name with the hub member that should
 * point to it, and BuildMiniMenu walks them to create and wire the objects. ResetStatics belongs
 * before the scene is built, so the new managers start from nothing. Hub then finds the finished
 * component by the name of its object.
 */
#pragma once
// A small menu scene for the hub's tests: the hub with every panel and pose as plain objects,
// the camera it flies, the screens' intro components without targets, and the sound managers.
#include <string>
#include <utility>
#include <vector>

#include "cars/controls.h"
#include "cars/player_manager.h"
#include "content/scenes/core_scenes.h"
#include "core/game_data.h"
#include "core/race_selection.h"
#include "core/reward_properties.h"
#include "core/shared_state.h"
#include "core/sound.h"
#include "frontend/menu_helpers.h"
#include "frontend/menu_manager.h"
#include "frontend/screen_animations.h"
#include "frontend/startup_handoff.h"
#include "platform/core/testing/world.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/tween/tween.h"
#include "race/race_manager.h"
#include "race/race_seams.h"

namespace menutest {

// These classes keep static state that survives from one test to the next in the same process. A
// new class of that kind needs a line here, or its values leak into the following test.
inline void ResetStatics() {
    engine::Prefs::ResetForTests();
    GameData::ResetForTests();
    Constants::ResetForTests();
    GlobalVariables::ResetForTests();
    RewardProperties::ResetForTests();
    GameManager::ResetForTests();
    SoundManager::ResetForTests();
    Velomark::Race_Manager::ResetForTests();
    Velomark::LocalPlayerCar::ResetForTests();
    Velomark::OnlineRaceLink::ResetForTests();
    Controls::ResetForTests();
    PlayerManagerScript::ResetForTests();
    engine::Physics::ResetForTests();
    // The selected race is kept apart from the classes above and has its own call to clear it.
    core::ClearSelectedRace();
}

using Field = std::pair<const char*, engine::Ref<engine::GameObject> Velomark::MenuManager::*>;

// Built on the first call and shared from then on. Each row uses a pointer to member, so the table
// belongs to no particular hub and serves any instance. A panel without a row here gets no object
// in the small scene.
inline const std::vector<Field>& PanelFields() {
    using M = Velomark::MenuManager;
    static const std::vector<Field> fields = {
        {"Main_Menu", &M::Main_Menu},
        {"Player_Mode_Main", &M::Player_Mode_Main},
        {"Racing_Mode_Main", &M::Racing_Mode_Main},
        {"Global_Racing_Mode_Main", &M::Global_Racing_Mode_Main},
        {"RaceWithScreen_Mode_Main", &M::RaceWithScreen_Mode_Main},
        {"Player_Mode_Multiplayer", &M::Player_Mode_Multiplayer},
        {"Environment_Selection", &M::Environment_Selection},
        {"Main_Selection", &M::Main_Selection},
        {"Track_Selection", &M::Track_Selection},
        {"Track_SelectionDesert", &M::Track_SelectionDesert},
        {"Buggy_Selection", &M::Buggy_Selection},
        {"Character_Selection", &M::Character_Selection},
        {"Weapon_Selection", &M::Weapon_Selection},
        {"Settings_Panel", &M::Settings_Panel},
        {"Main_Login_Panel", &M::Main_Login_Panel},
        {"Login_Panel", &M::Login_Panel},
        {"Register_Panel", &M::Register_Panel},
        {"StoreSreen", &M::StoreSreen},
        {"LoadingPanel", &M::LoadingPanel},
        {"eneterCodeInvalidText", &M::eneterCodeInvalidText},
    };
    return fields;
}

// The order of the rows carries meaning, because a pose's position follows from its place in the
// list. A row inserted in the middle moves all later poses by 10, so new ones go at the end if a
// test relies on fixed positions.
inline const std::vector<Field>& PoseFields() {
    using M = Velomark::MenuManager;
    static const std::vector<Field> fields = {
        {"MainMenu_Pos", &M::MainMenu_Pos},
        {"Player_Main_Mode_Pos", &M::Player_Main_Mode_Pos},
        {"Player_MultiPlayer_Mode_Pos", &M::Player_MultiPlayer_Mode_Pos},
        {"Environment_Selection_Pos", &M::Environment_Selection_Pos},
        {"Main_Selection_Pos", &M::Main_Selection_Pos},
        {"Buggy_Selection_One_Pos", &M::Buggy_Selection_One_Pos},
        {"Buggy_Selection_Two_Pos", &M::Buggy_Selection_Two_Pos},
        {"Buggy_Selection_Three_Pos", &M::Buggy_Selection_Three_Pos},
        {"Buggy_Selection_Four_Pos", &M::Buggy_Selection_Four_Pos},
        {"Character_Selection_One_Pos", &M::Character_Selection_One_Pos},
        {"Character_Selection_Two_Pos", &M::Character_Selection_Two_Pos},
        {"Weapon_Selection_Pos", &M::Weapon_Selection_Pos},
        {"Track_Selection_Pos", &M::Track_Selection_Pos},
    };
    return fields;
}

// The scene "MiniMenu": "MenuManager" with its components, one object per panel and pose (pose
// k at x = 10 (k + 1)), and "Camera" at the origin.
inline void BuildMiniMenu(engine::Scene& scene) {
    using namespace engine;
    // The managers come before the hub, so they already exist when its components are added.
    content::PlaceManagers(scene);
    GameObject& camera = scene.Create("Camera");
    GameObject& hubObject = scene.Create(Velomark::kMenuManagerObject);
    auto& flying = hubObject.AddComponent<Velomark::CameraFlying>();
    // The camera is a bare object here; the flying component only needs something to move.
    flying.camera = &camera;
    flying.flyingSpeed = 0.5f;
    // The intro components are attached before MenuManager, so they are already on the object when
    // the hub joins it.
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
    auto& hub = hubObject.AddComponent<Velomark::MenuManager>();
    // Hidden, as a scene lays its screens out until the hub shows one.
    for (const Field& f : PanelFields()) {
        GameObject& panel = scene.Create(f.first);
        // The object's name is the same as the member's, so a test can reach a panel either
        // through the hub or by looking it up.
        panel.SetActive(false);
        (hub.*f.second) = &panel;
    }
    float x = 10.0f;
    for (const Field& f : PoseFields()) {
        GameObject& pose = scene.Create(f.first);
        // Positions differ in x alone: MainMenu_Pos is at 10, Buggy_Selection_One_Pos, the sixth,
        // at 60, and Track_Selection_Pos, the last, at 130. No pose is at the origin, so a camera
        // that has not moved is never taken for one that has arrived.
        pose.transform().SetPosition(Vector3(x, 1.0f, 0.0f));
        (hub.*f.second) = &pose;
        x += 10.0f;
    }
}

// Needs a loaded scene that contains the hub object, because neither the lookup nor the component
// is checked for null. It searches again on every call, so after a reload it returns the new hub.
inline Velomark::MenuManager& Hub() {
    return *engine::GameObject::Find(Velomark::kMenuManagerObject)->GetComponent<Velomark::MenuManager>();
}

}  // namespace menutest
