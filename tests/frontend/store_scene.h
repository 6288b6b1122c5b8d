#pragma once
// The menu's store, settings and popup on a scene of their own, as the menu builds them.
#include "content/scenes/menu_store.h"
#include "platform/ui/ui.h"

inline void BuildStoreTestScene(engine::Scene& scene) {
    engine::GameObject& canvas = scene.Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::CanvasScaler>().referenceResolution = engine::Vector2(1280.0f, 720.0f);
    content::BuildMenuStore(scene, canvas);
}

inline constexpr const char* kStore = "Canvas/StoreScreen";
inline constexpr const char* kTraps = "Canvas/StoreScreen/PowerupsPanel";
inline constexpr const char* kSettings = "Canvas/SettingsPanel";
