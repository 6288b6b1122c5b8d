#pragma once
// Shared pieces of the scenery placement readers: one file per kind of scenery in this folder,
// keyed by track name, every field checked as the track layouts are.
#include <algorithm>
#include <filesystem>
#include <string>

#include "content/tracks/track_layout.h"
#include "platform/core/engine.h"
#include "platform/json/checked_reader.h"
#include "platform/math/math.h"

namespace content::scenery {

using engine::json::CheckedReader;
using engine::json::FieldError;
using engine::json::Tree;

// A new object under `parent`, at its origin.
inline engine::GameObject& NewChild(engine::GameObject& parent, std::string name) {
    engine::GameObject& o = engine::GameObject::Create(std::move(name));
    o.transform().SetParent(&parent.transform(), false);
    return o;
}

// The folder the placement files are read from (content/scenery unless a test moves it).
const std::filesystem::path& SceneryDataDir();
void SetSceneryDataDir(std::filesystem::path dir);

// The file's "tracks" object; each member must name a track of the game.
inline Tree TracksOf(const CheckedReader& r, const Tree& root) {
    if (!root.IsObject()) r.Fail("", "must hold a JSON object");
    r.OnlyKnown(root, "", {"tracks"});
    const Tree tracks = r.Object(root, "", "tracks");
    for (const std::string& name : tracks.Keys()) {
        const bool known = std::any_of(std::begin(tracks::kTrackNames), std::end(tracks::kTrackNames),
                                       [&](const char* n) { return name == n; });
        if (!known) r.Fail("tracks." + name, "is not a track of the game");
    }
    return tracks;
}

// An [x, z] pair on the ground, each within the terrain's reach.
inline engine::Vector2 GroundPoint(const CheckedReader& r, const Tree& node, const std::string& field) {
    if (!node.IsArray() || node.Size() != 2) r.Fail(field, "must be a pair [x, z]");
    return engine::Vector2(static_cast<float>(r.Number(node.At(0), field + "[0]", {-2048, 2048})),
                           static_cast<float>(r.Number(node.At(1), field + "[1]", {-2048, 2048})));
}

}  // namespace content::scenery
