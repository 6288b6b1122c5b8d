/*
 * Fills the runtime with templates and named scenes, then starts one of them. RegisterContent
 * walks kSceneNames, picks a builder for each by name, and afterwards compares the race catalogue
 * with what was registered. LoadFirstScene relies on those registrations to find its scene, so it
 * has to run later.
 */
#include "content/scenes/scene_list.h"

#include <string>

#include "cars/ai/ai_buggy_driver.h"
#include "cars/templates/trap_templates.h"
#include "content/scenes/core_scenes.h"
#include "content/scenes/kit_scenes.h"
#include "content/scenes/lobby_scenes.h"
#include "content/scenes/menu_scene.h"
#include "content/scenes/race_scenes.h"
#include "online/online_car_templates.h"
#include "core/race_catalogue.h"
#include "platform/core/engine.h"

namespace content {
namespace {

// A scene whose content is not built in this version: it loads, says so, and holds nothing.
engine::SceneBuilder EmptyScene(const std::string& name) {
    return [name](engine::Scene&) { engine::Log::Info("Scene '" + name + "' has no content in this build"); };
}

}  // namespace

void RegisterContent(engine::Runtime& runtime) {
    NameGameLayers();
    RegisterBuggyTemplatesWithAi(runtime);
    cars::RegisterTrapTemplates(runtime);
    RegisterRaceTemplates(runtime);
    Velomark::RegisterOnlineCarTemplates(runtime);
    for (const char* name : kSceneNames) {
        const std::string n = name;
        engine::SceneBuilder builder;
        // Exact names are tested before the catalogue, so a race listed under one of them would
        // not get the race builder. A name matched by neither falls through to EmptyScene.
        if (n == "Splash") {
            builder = BuildSplash;
        } else if (n == "MainMenuScene" || n == "MainMenu") {
            builder = BuildMenuScene;
        } else if (n == "MultiplayerConnectionScene") {
            builder = BuildPublicLobby;
        } else if (n == "PrivateMultiplayerConnectionScene") {
            builder = BuildPrivateLobby;
        } else if (n == "ForestBeachEnvLoader") {
            builder = BuildForestLoader;
        } else if (core::RaceCatalogue::Game().IsRaceScene(n)) {
            builder = BuildRaceScene;
        } else {
            builder = EmptyScene(n);
        }
        runtime.RegisterScene(n, builder);
    }
    RegisterKitScenes(runtime);
    // Runs after both registration steps, so a scene added by either counts as present. A mismatch
    // is only logged and registration still completes.
    for (const std::string& scene : core::RaceCatalogue::Game().Scenes()) {
        if (!runtime.HasScene(scene)) {
            engine::Log::Warning("Race catalogue: scene '" + scene + "' is not one of the game's scenes; its races cannot be loaded");
        }
    }
}

bool LoadFirstScene(engine::Runtime& runtime, const std::string& scene) {
    const std::string boot = kSceneNames[0];
    const std::string first = scene.empty() ? boot : scene;
    // Checked before the managers are placed, so an unknown name returns with nothing set up.
    // Passing the boot scene's name acts like passing an empty string.
    if (!runtime.HasScene(first)) return false;
    if (first != boot) PlaceSurvivingManagers();
    return runtime.LoadSceneNow(first);
}

}  // namespace content
