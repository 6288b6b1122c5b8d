#pragma once
// The six track layouts as object templates ("Tracks/forest_1", ...): each builds the track's
// objects and puts the race's layout markers and `Track` on them, ready for TrackManager.
#include <memory>
#include <string>
#include <string_view>

#include "content/tracks/track_geometry.h"
#include "platform/core/engine.h"

namespace content {

// "Tracks/<layout>".
std::string TrackTemplatePath(std::string_view layout);

// The generated track of a layout of the track data folder. Generation takes tens of
// milliseconds and its result is immutable, so each file is generated once per run and shared by
// every later build. The cache is keyed by the file's path, size and modification time: another
// data folder or an edited file gives a fresh load. Failures are not kept.
std::shared_ptr<const tracks::TrackGeometry> LoadTrackOnce(const std::string& layout, tracks::TrackError* error);
void ClearTrackCache();

// On a track's root, beside `Track`: what the race scene needs of the track that `Track` does not
// carry. The race manager's checkpoints, and the solid ground the navigation mesh is made of.
class RaceTrackParts : public engine::Behaviour {
public:
    std::string layout;
    engine::Ref<engine::GameObject> checkPoints;
    engine::Ref<engine::GameObject> terrain;
    engine::Ref<engine::GameObject> road;
    // Their solid colliders stand in the navigation mesh as obstacles.
    engine::Ref<engine::GameObject> props;
};

// Fills `root` with the layout's track and its race markers. When the layout does not load, logs
// an error naming its file and field and leaves the root empty (named after the layout, without
// `Track`), so TrackManager sets up no race on it. Returns whether the track was built.
bool BuildRaceTrack(engine::GameObject& root, const std::string& layout);

// Registers "Tracks/<layout>" for every layout of tracks::kTrackNames.
void RegisterTrackTemplates(engine::Runtime& runtime);

}  // namespace content
