/*
 * Builds a one-canvas scene holding the menu's store and settings panels, and names the paths by
 * which tests reach them. Tests pass the function to AddScene, load the scene and then activate
 * the panel they need, since both start hidden.
 */
#pragma once
// The menu's store, settings and popup on a scene of their own, as the menu builds them.
#include <string>

#include "content/scenes/menu_store.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_tree.h"

inline void BuildStoreTestScene(engine::Scene& scene) {
    engine::GameObject& canvas = scene.Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    // Scaled as the menu's canvas is.
    auto& scaler = canvas.AddComponent<engine::CanvasScaler>();
    scaler.referenceResolution = engine::Vector2(1280.0f, 720.0f);
    scaler.matchWidthOrHeight = 0.5f;
    auto panel = [&](const std::string& name) -> engine::GameObject& {
        engine::GameObject& o = engine::CreateUiElement(canvas, name, engine::Vector2(0.0f, 0.0f), engine::Vector2(0.0f, 0.0f));
        // Anchors at opposite corners with a zero size make the panel fill the canvas at whatever
        // size that has.
        o.GetComponent<engine::RectTransform>()->SetAnchors(engine::Vector2(0.0f, 0.0f), engine::Vector2(1.0f, 1.0f));
        o.SetActive(false);
        return o;
    };
    // The spelling is part of the path: the constants below must match these names letter for
    // letter.
    engine::GameObject& store = panel("StoreSreen");
    engine::GameObject& settings = panel("Settings_Panel");
    content::BuildStoreAndSettings(scene, store, settings);
}

inline constexpr const char* kStore = "Canvas/StoreSreen";
inline constexpr const char* kTraps = "Canvas/StoreSreen/PowerupsPanel";
inline constexpr const char* kSettings = "Canvas/Settings_Panel";
