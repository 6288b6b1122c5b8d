/*
 * Lays a generated track out as an object tree under one root and hands the pieces back to the
 * caller. BuildTrack goes through the geometry once: terrain and its border walls, road, then the
 * containers for waypoints, spawn slots, gates, boxes and props. Child makes every one of these
 * objects, AddGate and AddPropCollider give some of them their shapes, and each is noted in the
 * TrackObjects result as it is made. The drawn visuals are added last. Meshes and terrain data are
 * shared with the geometry by pointer.
 */
#include "content/tracks/track_builder.h"

#include <string>

#include "content/tracks/track_components.h"
#include "content/tracks/track_visuals.h"
#include "platform/physics/physics.h"

using namespace engine;

namespace content::tracks {
namespace {

// The new object is parented first and posed afterwards, so the pose counts relative to the
// parent. The containers are made with the default pose, which is why the geometry's world poses
// can be passed for their children unchanged.
GameObject& Child(GameObject& parent, std::string name, const Pose& pose = Pose{}) {
    GameObject& go = GameObject::Create(std::move(name));
    go.transform().SetParent(&parent.transform(), false);
    go.transform().SetLocalPosition(pose.position);
    go.transform().SetLocalRotation(pose.rotation);
    return go;
}

// A trigger box standing on the road: its foot reaches a metre below the surface so a buggy
// bouncing low through the gate still meets it.
void AddGate(GameObject& go, const GateSpot& gate) {
    go.SetLayer(kLayerIgnoreRaycast);
    BoxCollider& box = go.AddComponent<BoxCollider>();
    box.size = gate.size;
    // The generator's gates are 8 m high, which puts the centre at 3 m and lets the box span from
    // -1 m to 7 m around the gate's origin.
    box.center = Vector3(0.0f, gate.size.y * 0.5f - 1.0f, 0.0f);
    box.SetTrigger(true);
}

void AddPropCollider(GameObject& go, const Prop& p) {
    const float s = p.scale;
    auto capsule = [&](float radius, float height) {
        CapsuleCollider& c = go.AddComponent<CapsuleCollider>();
        c.radius = radius * s;
        c.height = height * s;
        c.direction = 1;
        c.center = Vector3(0.0f, c.height * 0.5f, 0.0f);
    };
    auto box = [&](Vector3 size) {
        BoxCollider& b = go.AddComponent<BoxCollider>();
        b.size = size;
        b.center = Vector3(0.0f, size.y * 0.5f, 0.0f);
    };
    switch (p.kind) {
        case PropKind::Tree: capsule(0.35f, 7.0f); break;
        case PropKind::Palm: capsule(0.3f, 8.0f); break;
        case PropKind::Cactus: capsule(0.35f, 3.0f); break;
        case PropKind::Rock: box(Vector3(2.2f, 1.6f, 2.0f) * s); break;
        // Fences run along the road: their length lies on the local forward axis. Thick enough
        // that a buggy sliding into one is stopped by its body, and taller than the rails and
        // reaching into the ground, so a buggy that hits one fast neither rides up onto it nor
        // wedges its nose under an end where the ground falls away.
        case PropKind::Fence: {
            // This size is fixed and does not use the prop's scale. Centred 0.5 m up, the box
            // reaches from 0.6 m below the origin to 1.6 m above it.
            BoxCollider& b = go.AddComponent<BoxCollider>();
            b.size = Vector3(0.6f, 2.2f, 4.0f);
            b.center = Vector3(0.0f, 0.5f, 0.0f);
            break;
        }
    }
}

}  // namespace

TrackObjects BuildTrack(GameObject& root, std::shared_ptr<const TrackGeometry> geometry) {
    TrackObjects o;
    o.root = root;
    // The root is already recorded at this point, so without geometry the caller gets a result
    // with only the root set, and the root keeps its old name.
    if (!geometry) {
        Log::Warning("BuildTrack: no track geometry; the track '" + root.name() + "' stays empty");
        return o;
    }
    const TrackGeometry& g = *geometry;
    root.SetName(g.name);
    root.AddComponent<TrackInfo>().geometry = geometry;

    GameObject& terrain = Child(root, "Terrain", Pose{g.terrainPosition});
    terrain.AddComponent<TerrainCollider>().terrainData = g.terrain;
    TrackSurface& ground = terrain.AddComponent<TrackSurface>();
    ground.kind = TrackSurface::Kind::Terrain;
    ground.terrain = g.terrain;
    ground.terrainLayers = g.terrainLayers;
    o.terrain = terrain;

    // Unseen walls along the terrain's edges: past them there is no ground, and a car that got
    // there would fall for ever.
    if (g.terrain) {
        constexpr float kWallHeight = 60.0f;
        constexpr float kWallThickness = 4.0f;
        const Vector3 size = g.terrain->size;
        // The terrain's position is its low corner, so the middle lies half a size further along x
        // and z.
        const Vector3 middle = g.terrainPosition + Vector3(size.x * 0.5f, 0.0f, size.z * 0.5f);
        GameObject& edge = Child(root, "WorldEdge");
        auto wall = [&](Vector3 centre, Vector3 extent) {
            BoxCollider& b = edge.AddComponent<BoxCollider>();
            b.size = extent;
            // A collider's centre is local to its object, hence the subtraction. The height term
            // puts the walls from 20 m below the terrain's base to 40 m above it.
            b.center = centre - edge.transform().position() + Vector3(0.0f, kWallHeight * 0.5f - 20.0f, 0.0f);
        };
        // Half a thickness past the edge brings the inner face exactly onto it: on a 1000 m
        // terrain the wall's centre is 502 m from the middle and its face 500 m.
        const float x = size.x * 0.5f + kWallThickness * 0.5f;
        const float z = size.z * 0.5f + kWallThickness * 0.5f;
        // The two walls across x are longer by a thickness at both ends, which closes the corners
        // the other pair leaves open.
        wall(middle + Vector3(x, 0.0f, 0.0f), Vector3(kWallThickness, kWallHeight, size.z + 2.0f * kWallThickness));
        wall(middle - Vector3(x, 0.0f, 0.0f), Vector3(kWallThickness, kWallHeight, size.z + 2.0f * kWallThickness));
        wall(middle + Vector3(0.0f, 0.0f, z), Vector3(size.x, kWallHeight, kWallThickness));
        wall(middle - Vector3(0.0f, 0.0f, z), Vector3(size.x, kWallHeight, kWallThickness));
    }

    GameObject& road = Child(root, "Road");
    road.SetTag("Track");
    road.AddComponent<MeshCollider>().sharedMesh = g.road;
    TrackSurface& surface = road.AddComponent<TrackSurface>();
    surface.kind = TrackSurface::Kind::Road;
    surface.mesh = g.road;
    o.road = road;

    GameObject& waypoints = Child(root, "Waypoints");
    for (size_t i = 0; i < g.waypoints.size(); ++i) {
        o.waypointItems.emplace_back(Child(waypoints, std::to_string(i + 1), g.waypoints[i].pose));
    }
    o.waypoints = waypoints;

    GameObject& spawns = Child(root, "SpawnPoints");
    for (size_t i = 0; i < g.spawnPoints.size(); ++i) {
        o.spawnPointItems.emplace_back(Child(spawns, std::to_string(i + 1), g.spawnPoints[i]));
    }
    o.spawnPoints = spawns;

    GameObject& checks = Child(root, "CheckPoints");
    for (size_t i = 0; i < g.checkpoints.size(); ++i) {
        GameObject& c = Child(checks, std::to_string(i + 1), g.checkpoints[i].pose);
        c.SetTag("CheckPoint");
        AddGate(c, g.checkpoints[i]);
        o.checkPointItems.emplace_back(c);
    }
    o.checkPoints = checks;

    GameObject& start = Child(root, "_StartPoint", g.start.pose);
    AddGate(start, g.start);
    o.startPoint = start;
    // GenerateTrack copies the start gate into the finish gate, so both triggers fill the same
    // space. Code that reacts to them has to go by the object, not by the place.
    GameObject& finish = Child(root, "_FinishPoint", g.finish.pose);
    AddGate(finish, g.finish);
    o.finishPoint = finish;

    GameObject& boxes = Child(root, "PowerUps");
    for (size_t i = 0; i < g.powerUps.size(); ++i) {
        // Only the pose is set here; these children get no collider or component.
        o.powerUpItems.emplace_back(Child(boxes, std::to_string(i + 1), g.powerUps[i].pose));
    }
    o.powerUps = boxes;
    o.coins = Child(root, "Coins");

    GameObject& props = Child(root, "Props");
    for (size_t i = 0; i < g.props.size(); ++i) {
        const Prop& p = g.props[i];
        // The number counts through the whole list, not per kind, so no two props share a name.
        GameObject& go = Child(props, std::string(PropKindName(p.kind)) + "_" + std::to_string(i + 1), p.pose);
        go.SetTag("Environment");
        AddPropCollider(go, p);
        PropInfo& info = go.AddComponent<PropInfo>();
        info.kind = p.kind;
        info.scale = p.scale;
        info.radius = p.radius;
    }
    o.props = props;
    o.visuals = AddTrackVisuals(root, geometry);
    return o;
}

TrackObjects BuildTrack(const Scene& scene, std::shared_ptr<const TrackGeometry> geometry) {
    // With null geometry the root is called "Track" and the other overload logs the warning. The
    // name is read before the pointer is moved on.
    GameObject& root = scene.Create(geometry ? geometry->name : std::string("Track"));
    return BuildTrack(root, std::move(geometry));
}

}  // namespace content::tracks
