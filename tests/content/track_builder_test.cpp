// A generated track turned into scene objects: the names, layers and colliders the race code and
// the drivers rely on, checked through the physics world itself.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "content/tracks/track_builder.h"
#include "content/tracks/track_components.h"
#include "platform/core/testing/world.h"
#include "platform/physics/physics.h"

using namespace content::tracks;
using namespace engine;

namespace {

// Loads a track at most once per test run: the static map outlives each test and hands every
// caller the same shared geometry. A failed load reports the error and leaves the slot null, so
// the next call for that name tries again. EXPECT is used because gtest's ASSERT macros cannot
// return from a non-void function.
std::shared_ptr<const TrackGeometry> Generated(const std::string& name) {
    static std::map<std::string, std::shared_ptr<const TrackGeometry>> cache;
    auto& slot = cache[name];
    if (!slot) {
        TrackError error;
        slot = LoadTrack(name, &error);
        EXPECT_TRUE(slot) << error.ToString();
    }
    return slot;
}

// Physics state is static, so it is cleared on both sides of each test; otherwise colliders from
// one track could answer another test's rays.
class TrackBuilder : public ::testing::Test {
protected:
    void SetUp() override { Physics::ResetForTests(); }
    void TearDown() override { Physics::ResetForTests(); }

    // Builds the named track inside a freshly registered scene and returns the handles BuildTrack
    // produced. The results exist only once the scene callback has run, so they are copied out
    // after Load. A test may call this repeatedly: geometry_ then points at the latest track,
    // while the cache keeps earlier geometry alive.
    TrackObjects Build(const std::string& name) {
        geometry_ = Generated(name);
        auto objects = std::make_shared<TrackObjects>();
        const std::string scene = "Race " + name;
        // The callback owns a share of the result holder and of the geometry, so it depends on
        // neither this function's locals nor a later change to geometry_.
        world_.AddScene(scene, [objects, g = geometry_](Scene& s) { *objects = BuildTrack(s, g); });
        EXPECT_TRUE(world_.Load(scene));
        world_.Step();
        return *objects;
    }

    std::shared_ptr<const TrackGeometry> geometry_;
    engine::testing::World world_;
};

// Checks that hierarchy and handle list agree in count, order and identity. Names count from one
// while indices count from zero, so child 0 must be called "1" and be the very object in items[0].
// The counts are asserted first because the loop indexes both by count.
void ExpectNumberedChildren(const Ref<GameObject>& container, const std::vector<Ref<GameObject>>& items,
                            size_t count) {
    ASSERT_TRUE(container);
    ASSERT_EQ(container->transform().childCount(), int(count));
    ASSERT_EQ(items.size(), count);
    for (size_t i = 0; i < count; ++i) {
        Transform& child = container->transform().GetChild(int(i));
        EXPECT_EQ(child.gameObject().name(), std::to_string(i + 1));
        EXPECT_EQ(items[i].Get(), &child.gameObject());
    }
}

// The layer matters as much as the trigger flag: the checkpoint rays in the next test start above
// these boxes and have to pass through them to the ground.
void ExpectTrigger(const Ref<GameObject>& gate, const GateSpot& spot) {
    ASSERT_TRUE(gate);
    EXPECT_EQ(gate->layer(), kLayerIgnoreRaycast) << gate->name();
    const BoxCollider* box = gate->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr) << gate->name();
    EXPECT_TRUE(box->isTrigger());
    EXPECT_EQ(box->size, spot.size);
    EXPECT_EQ(gate->transform().position(), spot.pose.position);
}

TEST_F(TrackBuilder, ObjectsCarryTheLayoutUnderTheirNames) {
    const TrackObjects o = Build("forest_1");
    const TrackGeometry& g = *geometry_;
    ASSERT_TRUE(o.root);
    EXPECT_EQ(o.root->name(), "forest_1");
    // Compares pointers, so an equal copy of the geometry would fail.
    EXPECT_EQ(o.root->GetComponent<TrackInfo>()->geometry, geometry_);
    for (const char* name : {"Terrain", "Road", "Waypoints", "SpawnPoints", "CheckPoints", "_StartPoint",
                             "_FinishPoint", "PowerUps", "Coins", "Props"}) {
        EXPECT_NE(o.root->transform().Find(name), nullptr) << name;
    }

    ExpectNumberedChildren(o.waypoints, o.waypointItems, g.waypoints.size());
    for (size_t i = 0; i < g.waypoints.size(); ++i) {
        EXPECT_EQ(o.waypointItems[i]->transform().position(), g.waypoints[i].pose.position);
        EXPECT_EQ(o.waypointItems[i]->transform().rotation(), g.waypoints[i].pose.rotation);
    }
    // The grid size is written out rather than read from the geometry, so a layout generating
    // fewer slots fails here too.
    ExpectNumberedChildren(o.spawnPoints, o.spawnPointItems, 8);
    ExpectNumberedChildren(o.checkPoints, o.checkPointItems, g.checkpoints.size());
    ExpectNumberedChildren(o.powerUps, o.powerUpItems, g.powerUps.size());
    ASSERT_TRUE(o.coins);
    // The coin container must exist even though the builder puts nothing in it.
    EXPECT_EQ(o.coins->transform().childCount(), 0);

    for (size_t i = 0; i < g.checkpoints.size(); ++i) {
        ExpectTrigger(o.checkPointItems[i], g.checkpoints[i]);
        EXPECT_EQ(o.checkPointItems[i]->tag(), "CheckPoint");
    }
    ExpectTrigger(o.startPoint, g.start);
    EXPECT_EQ(o.startPoint->name(), "_StartPoint");
    ExpectTrigger(o.finishPoint, g.finish);

    ASSERT_TRUE(o.terrain && o.road);
    EXPECT_EQ(o.terrain->GetComponent<TerrainCollider>()->terrainData, g.terrain);
    EXPECT_EQ(o.terrain->GetComponent<TrackSurface>()->kind, TrackSurface::Kind::Terrain);
    EXPECT_EQ(o.terrain->transform().position(), g.terrainPosition);
    EXPECT_EQ(o.road->GetComponent<MeshCollider>()->sharedMesh, g.road);
    EXPECT_EQ(o.road->GetComponent<TrackSurface>()->mesh, g.road);
    EXPECT_EQ(o.road->tag(), "Track");

    ASSERT_TRUE(o.props);
    // Child i must correspond to g.props[i]; the prop collider test below finds its objects by
    // that same index.
    ASSERT_EQ(o.props->transform().childCount(), int(g.props.size()));
    for (int i = 0; i < o.props->transform().childCount(); ++i) {
        const GameObject& prop = o.props->transform().GetChild(i).gameObject();
        EXPECT_EQ(prop.layer(), kLayerDefault);
        const PropInfo* info = prop.GetComponent<PropInfo>();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->kind, g.props[size_t(i)].kind);
        // Asking for the base type accepts whatever collider shape the prop kind uses.
        const Collider* collider = prop.GetComponent<Collider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_FALSE(collider->isTrigger());
    }
}

// What the drivers and the respawn stand on: a ray down from above every waypoint, spawn point
// and checkpoint meets solid ground at the road surface, never a trigger.
TEST_F(TrackBuilder, RaysDownFromTheLayoutLandOnTheRoad) {
    for (const char* name : kTrackNames) {
        SCOPED_TRACE(name);
        const TrackObjects o = Build(name);
        const TrackGeometry& g = *geometry_;
        // Accepts road or terrain, but only within 0.3 of the expected height. For a waypoint at
        // height 9 the ray starts at 12 and must hit between 8.7 and 9.3. A failed ASSERT leaves
        // just this lambda, so the remaining points are still checked.
        auto expectGround = [&](const Vector3& above, float surface, const std::string& what) {
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(above, Vector3::down(), hit, 20.0f)) << what;
            EXPECT_NEAR(hit.point.y, surface, 0.3f) << what;
            const GameObject* ground = hit.gameObject();
            ASSERT_NE(ground, nullptr) << what;
            EXPECT_TRUE(ground == o.road.Get() || ground == o.terrain.Get()) << what << " hit " << ground->name();
        };
        for (size_t i = 0; i < g.waypoints.size(); ++i) {
            const Vector3 p = g.waypoints[i].pose.position;
            expectGround(p + Vector3::up() * 3.0f, p.y, "waypoint " + std::to_string(i + 1));
        }
        for (size_t i = 0; i < g.spawnPoints.size(); ++i) {
            const Vector3 p = g.spawnPoints[i].position;
            RaycastHit hit;
            // Slots float above the surface, so their height is not the expected hit height. With
            // road at 9 and a slot at 9.5, the ray starts at 11.5, hits 9 and gives a gap of 0.5,
            // under the limit of 1. Terrain does not count as ground here.
            ASSERT_TRUE(Physics::Raycast(p + Vector3::up() * 2.0f, Vector3::down(), hit, 10.0f)) << "slot " << i + 1;
            EXPECT_EQ(hit.gameObject(), o.road.Get()) << "slot " << i + 1;
            EXPECT_LT(p.y - hit.point.y, 1.0f) << "slot " << i + 1;
        }
        for (size_t i = 0; i < g.checkpoints.size(); ++i) {
            const Vector3 p = g.checkpoints[i].pose.position;
            // From above the gate's top, so a gate that rays could see would be hit first.
            const Vector3 above = p + Vector3::up() * (g.checkpoints[i].size.y + 2.0f);
            // The ray is 20 long and starts the gate's height plus 2 above the road, so it reaches
            // the surface for gates up to 18 high.
            expectGround(above, p.y, "checkpoint " + std::to_string(i + 1));
        }
    }
}

// Each kind of prop is solid where it stands, so cars hit what is drawn.
TEST_F(TrackBuilder, PropCollidersStandWhereThePropsAre) {
    for (const char* name : {"forest_1", "desert_1"}) {
        SCOPED_TRACE(name);
        const TrackObjects o = Build(name);
        const TrackGeometry& g = *geometry_;
        std::map<PropKind, bool> seen;
        for (size_t i = 0; i < g.props.size(); ++i) {
            const Prop& p = g.props[i];
            // Only the first prop of each kind is probed. The lookup inserts a missing kind as
            // false, so the map's size ends up as the number of kinds met.
            if (seen[p.kind]) continue;
            seen[p.kind] = true;
            RaycastHit hit;
            const Vector3 from = p.pose.position + Vector3::up() * 30.0f;
            // Starting 30 above the base with length 40, the ray reaches 10 below it, so a missing
            // prop collider shows up as a hit on something else.
            ASSERT_TRUE(Physics::Raycast(from, Vector3::down(), hit, 40.0f)) << PropKindName(p.kind);
            EXPECT_EQ(hit.gameObject(), &o.props->transform().GetChild(int(i)).gameObject()) << PropKindName(p.kind);
            // The hit must be clearly above the base, which rules out a collider lying flat or
            // sunk in the ground.
            EXPECT_GT(hit.point.y, p.pose.position.y + 0.5f) << PropKindName(p.kind);
        }
        // Keeps the loop from passing on a track with few or no props.
        EXPECT_GE(seen.size(), 3u);
    }
}

}  // namespace
