#pragma once
// One screen change of the menu hub written as data. The hub applies a change in one fixed order:
// the click, the camera flight, the panels hidden, the intros put back to their start poses, then
// the new panel shown and its intro begun (or the intro begun first, where a change says so).
#include <cstdint>
#include <vector>

#include "platform/core/engine.h"

namespace Velomark {

class MenuManager;

// The hub's intro components by the field that holds each.
enum class Intro : std::uint8_t {
    None,
    MainMenu,
    Environment,
    Login,
    PlayerMode,
    RacingMode,
    RaceWithFriendMode,
    GlobalRaceMode,
    Multiplayer,
    MainSelection,
    TrackSelection,
    TrackSelectionDesert,
    BuggySelection,
    CharacterSelection,
    WeaponSelection,
    Setting,
};

// How the shown screen's intro starts: its own intro, or one of the login screen's panel intros.
enum class IntroStart : std::uint8_t { Begin, LoginPanel, RegisterPanel };

struct ScreenChange {
    using Panel = engine::Ref<engine::GameObject> MenuManager::*;

    Panel pose = nullptr;  // none: the camera stays
    std::vector<Panel> hidden;
    std::vector<Intro> reset;
    Panel shown = nullptr;
    Intro begun = Intro::None;
    IntroStart start = IntroStart::Begin;
    bool beginBeforeShow = false;
};

}  // namespace Velomark
