#pragma once
// Every scene of the game, registered by name in build order.
#include <string>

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

// Loads the first scene of a run: the boot scene when `scene` is empty. A run that starts
// anywhere else first sets up the scene-surviving managers as the boot run's menu does, so music
// and clicks work there and in every scene after it. False when there is no such scene.
bool LoadFirstScene(engine::Runtime& runtime, const std::string& scene);

}  // namespace content
