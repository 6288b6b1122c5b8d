#pragma once
// Data a track's objects carry for whoever draws or reads them later (renderer, mini-map,
// water, navigation): the shapes stay shared with the generated geometry, never copied.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/tracks/track_geometry.h"
#include "platform/core/engine.h"

namespace content::tracks {

// On the track's root object.
class TrackInfo : public engine::Behaviour {
public:
    std::shared_ptr<const TrackGeometry> geometry;
};

// On the terrain and on the road object.
class TrackSurface : public engine::Behaviour {
public:
    enum class Kind { Terrain, Road };
    Kind kind = Kind::Road;
    std::shared_ptr<const engine::TerrainData> terrain;  // the terrain object's
    std::vector<std::string> terrainLayers;             // names of its alphamap layers
    std::shared_ptr<const engine::Mesh> mesh;            // the road object's
};

// On every scenery prop. The object itself keeps scale 1 (its collider is sized already); a
// renderer scales the prop's model by `scale`.
class PropInfo : public engine::Behaviour {
public:
    PropKind kind = PropKind::Tree;
    float scale = 1.0f;
    float radius = 1.0f;
};

}  // namespace content::tracks
