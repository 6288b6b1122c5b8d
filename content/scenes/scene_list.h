#pragma once
// Every scene of the game, registered by name in build order.
namespace engine {
class Runtime;
}

namespace content {

// Build order: the boot scene first, the menu second (the boot scene hands over to index 1).
inline constexpr const char* kSceneNames[] = {
    "Splash",
    "MainMenuScene",
    "ForestBeachEnvLoader",
    "ForestBeachEnv",
    "ForestBeachEnvTrack2",
    "ForestBeachEnvTrack3",
    "ForestBeachEnvNightNew",
    "desert_01",
    "desert_02night",
    "MultiplayerConnectionScene",
    "PrivateMultiplayerConnectionScene",
    "MainMenu",
    "Garage",
    "02_LeaderboardMenu",
};

// Registers every scene and object template with the runtime.
void RegisterContent(engine::Runtime& runtime);

}  // namespace content
