#pragma once
// Turns a generated track into the objects of a track template:
//
//   <track name>            TrackInfo
//     Terrain               TerrainCollider, TrackSurface             layer 0
//     Road                  MeshCollider, TrackSurface, tag "Track"   layer 0
//     Waypoints             children "1".."n" in driving order (no components)
//     SpawnPoints           children "1".."8": the grid, slot 1 at the front
//     CheckPoints           children "1".."n": trigger boxes across the road, tag "CheckPoint"
//     _StartPoint           trigger box across the start line
//     _FinishPoint          trigger box across the finish line (on the start line)
//     PowerUps              one child "1".."n" per power-up box
//     Coins                 empty: coin rows are laid out along the waypoints at race set-up
//     Props                 "<kind>_<i>": capsule (tree, palm, cactus) or box (rock, fence)
//                           collider, PropInfo, tag "Environment", layer 0
//     Visuals               drawn meshes only (track_visuals.h)
//
// Triggers are on the "Ignore Raycast" layer so AI sensors and wheels see only solid ground.
// The race components (waypoint, checkpoint, spawn, start and finish markers, the track
// component) belong to the race code: attach them through the returned TrackObjects. Children
// of the containers are created in integer-name order, so hierarchy order and name order agree.
//
// The root must stay at the world origin without rotation: every position is a world position,
// and the waypoint container's own component moves it back to the origin anyway.
// Call it while a scene or a template is being built, so the colliders wake with their shapes set.
#include <memory>
#include <vector>

#include "content/tracks/track_geometry.h"
#include "platform/core/engine.h"

namespace content::tracks {

struct TrackObjects {
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::GameObject> terrain;
    engine::Ref<engine::GameObject> road;
    engine::Ref<engine::GameObject> waypoints;
    engine::Ref<engine::GameObject> spawnPoints;
    engine::Ref<engine::GameObject> checkPoints;
    engine::Ref<engine::GameObject> startPoint;
    engine::Ref<engine::GameObject> finishPoint;
    engine::Ref<engine::GameObject> powerUps;
    engine::Ref<engine::GameObject> coins;
    engine::Ref<engine::GameObject> props;
    engine::Ref<engine::GameObject> visuals;
    // The containers' children, in name order, parallel to the geometry's lists.
    std::vector<engine::Ref<engine::GameObject>> waypointItems;
    std::vector<engine::Ref<engine::GameObject>> spawnPointItems;
    std::vector<engine::Ref<engine::GameObject>> checkPointItems;
    std::vector<engine::Ref<engine::GameObject>> powerUpItems;
};

// Fills `root` (a template's root, renamed after the track) with the track's objects.
TrackObjects BuildTrack(engine::GameObject& root, std::shared_ptr<const TrackGeometry> geometry);
// The same under a new root object of the scene.
TrackObjects BuildTrack(const engine::Scene& scene, std::shared_ptr<const TrackGeometry> geometry);

}  // namespace content::tracks
