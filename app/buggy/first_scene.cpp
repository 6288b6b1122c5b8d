/*
 * Resolves an empty name to the first entry of the scene list, and returns on an unknown name
 * before any surviving managers are placed.
 */
#include "app/buggy/first_scene.h"

#include "content/scenes/core_scenes.h"
#include "content/scenes/scene_list.h"
#include "platform/core/engine.h"

namespace app {

bool LoadFirstScene(engine::Runtime& runtime, const std::string& scene) {
    const std::string boot = content::kSceneNames[0];
    const std::string first = scene.empty() ? boot : scene;
    if (!runtime.HasScene(first)) return false;
    if (first != boot) content::PlaceSurvivingManagers();
    return runtime.LoadSceneNow(first);
}

}  // namespace app
