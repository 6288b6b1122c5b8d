// An AI buggy, as its template builds it, driving the physics test track along the navigation
// path of the road.
#include <algorithm>
#include <cmath>

#include "ai_fixture.h"
#include "cars/ai/ai_buggy_driver.h"
#include "cars/templates/buggy_templates.h"
#include "tests/fixtures/physics/test_track.h"

namespace aitest {
namespace {

using enginetest::NearestOnTrack;
using enginetest::TrackAt;
using enginetest::TrackLength;

// Keeps its object a set distance ahead of a car along the track's centre line, as a rival the
// car chases would be.
class Hare : public Behaviour {
public:
    static constexpr int kExecutionOrder = -20;  // before the route is computed
    Ref<Transform> car;
    float lead = 35.0f;

    void Update() override {
        if (const Transform* c = car.Get()) {
            transform().SetPosition(TrackAt(NearestOnTrack(c->position()).distance + lead).point);
        }
    }
};

// The road of the test track, without the rolling ground around it: a ring the route has to
// follow round both turns.
std::unique_ptr<NavMesh> RoadMesh(const Collider& terrain) {
    std::vector<Vector3> vertices;
    std::vector<int> all;
    terrain.AppendWorldTriangles(vertices, all);
    std::vector<int> road;
    for (size_t t = 0; t + 2 < all.size(); t += 3) {
        const Vector3 centre = (vertices[size_t(all[t])] + vertices[size_t(all[t + 1])] + vertices[size_t(all[t + 2])]) / 3.0f;
        if (NearestOnTrack(centre).offset <= enginetest::kTrackRoadHalfWidth) {
            road.insert(road.end(), {all[t], all[t + 1], all[t + 2]});
        }
    }
    std::string error;
    auto mesh = NavMesh::Build(vertices, road, NavMeshBuildSettings{}, &error);
    EXPECT_NE(mesh, nullptr) << error;
    return mesh;
}

TEST_F(AiTest, AnAiBuggyFollowsItsRouteRoundTheTestTrackAndCompletesALap) {
    Ref<GameObject> car;
    Ref<JX_AI_NavMeshPathCalculator> route;
    Ref<Collider> terrain;
    Build([&](Scene& s) {
        terrain = enginetest::BuildTestTrack(s).GetComponent<Collider>();
        GameObject& root = s.Create("AI buggy");
        root.transform().SetPositionAndRotation(enginetest::TrackStartPosition(0.05f), enginetest::TrackStartRotation());
        cars::BuildBuggy(root, 0, cars::BuggyRole::AI, InstallAiDriver);
        car = &root;
        route = root.GetComponent<JX_AI_NavMeshPathCalculator>();
        auto& hare = s.Create("Hare").AddComponent<Hare>();
        hare.car = &root.transform();
        route->target = &hare.transform();
    });
    ASSERT_TRUE(route);
    ASSERT_TRUE(car->GetComponent<vehicleHandling>()->isManagedByAI);
    ASSERT_TRUE(Navigation::SetSceneMesh(SceneManager::GetActiveScene(), RoadMesh(*terrain)));

    const float length = TrackLength();
    float progress = 0.0f;
    float previous = NearestOnTrack(car->transform().position()).distance;
    float best = 0.0f, bestAt = 0.0f, longestStall = 0.0f, widest = 0.0f;
    int framesWithRoute = 0, frames = 0;
    const float limit = 120.0f;
    for (float t = 0.0f; t < limit && progress < length; t += kStep) {
        Step();
        ++frames;
        if (route->path.corners.size() >= 2) ++framesWithRoute;
        const auto place = NearestOnTrack(car->transform().position());
        float delta = place.distance - previous;
        if (delta < -0.5f * length) delta += length;
        if (delta > 0.5f * length) delta -= length;
        progress += delta;
        previous = place.distance;
        widest = std::max(widest, place.offset);
        if (progress > best + 1.0f) {
            best = progress;
            bestAt = t;
        }
        longestStall = std::max(longestStall, t - bestAt);
    }
    EXPECT_GE(progress, length) << "a lap within " << limit << " s; got " << progress << " of " << length << " m";
    EXPECT_LE(longestStall, 15.0f) << "no stretch of 15 s without getting on";
    EXPECT_LT(widest, enginetest::kTrackRoadHalfWidth + 4.0f) << "the car keeps to the road its route runs on";
    EXPECT_EQ(framesWithRoute, frames) << "the hare is always reachable along the road";
}

TEST_F(AiTest, AnAiBuggyWithItsNoseOnAWallBacksOffAndDrivesRoundIt) {
    // The wall stands between the car's origin and where its forward rays start, so no sensor
    // sees it; the route leads round its end to a goal behind it.
    Ref<GameObject> car;
    Ref<JX_AI_NavMeshPathCalculator> route;
    Build([&](Scene& s) {
        enginetest::BuildFlatGround(s, 100.0f);
        Box(s, "wall", {0, 1, 2.4f}, {12, 2, 1});
        GameObject& root = s.Create("AI buggy");
        cars::BuildBuggy(root, 0, cars::BuggyRole::AI, InstallAiDriver);
        car = &root;
        route = root.GetComponent<JX_AI_NavMeshPathCalculator>();
        GameObject& goal = s.Create("goal");
        goal.transform().SetPosition({0, 0, 20});
        route->target = &goal.transform();
        ASSERT_TRUE(Navigation::SetSceneMesh(s, Ground()
                                                    .Quad(-30, -20, 30, 1.9f)
                                                    .Quad(-30, 2.9f, 30, 40)
                                                    .Quad(-30, 1.9f, -6, 2.9f)
                                                    .Quad(6, 1.9f, 30, 2.9f)
                                                    .Build()));
    });
    const bool arrived = world.RunUntil(
        [&] { return Vector3::Distance(car->transform().position(), {0, 0, 20}) < 6.0f; }, 40.0f);
    EXPECT_TRUE(arrived) << "still at " << car->transform().position();
}

}  // namespace
}  // namespace aitest
