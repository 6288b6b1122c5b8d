#pragma once
// The first scene of a run. A run that starts anywhere but the boot scene sets up the
// scene-surviving managers first, as the boot run's menu does, so music and clicks work there and
// in every scene after it.
#include <string>

namespace engine {
class Runtime;
}

namespace app {

// The boot scene when `scene` is empty. False when there is no such scene.
bool LoadFirstScene(engine::Runtime& runtime, const std::string& scene);

}  // namespace app
