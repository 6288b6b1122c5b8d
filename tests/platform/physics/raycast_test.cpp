// Queries (ray and sphere casts, overlaps) and layers (names, masks, the collision matrix).
#include <cmath>

#include "physics_fixture.h"

namespace physicstest {
namespace {

// Runs ray casts, sphere casts and overlaps against small scenes and checks which object answers,
// at what distance, and how triggers, layer masks and ignored bodies change that. Most scenes put
// several objects along one line, so the name of the object hit tells which of them the query
// skipped. Two parameterized suites cover the trigger policy and the changes made between two
// identical casts. The layer tests at the end need no scene of their own from the fixture and use
// the plain one; they cover names, masks and the collision matrix, which steers contacts and
// triggers but not rays.
class RaycastTest : public PhysicsTest {
protected:
    // Along +z from the origin: a trigger at z = 5, then a solid wall at z = 10.
    void TriggerThenWall() {
        // Both boxes keep the default unit size, so their near faces lie at z = 4.5 and z = 9.5.
        // The distances expected in the tests rest on this.
        GameObject& zone = GameObject::Create("zone");
        zone.transform().SetPosition(Vector3(0, 0, 5));
        auto& t = zone.AddComponent<BoxCollider>();
        t.SetTrigger(true);
        GameObject& wall = GameObject::Create("wall");
        wall.transform().SetPosition(Vector3(0, 0, 10));
        wall.AddComponent<BoxCollider>();
    }
};

TEST_F(RaycastTest, HitNamesTheBodyObjectForABodysChildAndTheColliderObjectOtherwise) {
    Ground(0.0f);
    Rigidbody& car = Car("car", Vector3(0, 3, 0));
    RaycastHit hit;
    // At z = -1 the ray comes down on the cabin, whose top is at 3 + 0.5 + 0.25 = 3.75; from y =
    // 10 that makes a distance of 6.25. The chassis top is lower, at 3.25.
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 10, -1.0f), Vector3::down(), hit));
    Transform& cabin = *car.transform().Find("cabin");
    EXPECT_EQ(hit.collider.Get(), cabin.gameObject().GetComponent<BoxCollider>()) << "the child collider";
    EXPECT_EQ(hit.rigidbody.Get(), &car);
    EXPECT_EQ(hit.gameObject(), &car.gameObject()) << "the hit object is the body's";
    EXPECT_EQ(hit.transform(), &car.transform());
    EXPECT_TRUE(hit.collider->CompareTag("Player"));
    EXPECT_NEAR(hit.point.y, 3.75f, 1e-3f);
    EXPECT_NEAR(hit.distance, 6.25f, 1e-3f);
    EXPECT_TRUE(hit.normal == Vector3::up());

    // Five metres to the side the ray clears the car and meets the ground. The same hit object is
    // used again, so the null body below also shows that the car's was not left in it.
    ASSERT_TRUE(Physics::Raycast(Vector3(5, 10, 0), Vector3::down(), hit));
    EXPECT_EQ(hit.gameObject()->name(), "ground");
    EXPECT_EQ(hit.rigidbody.Get(), nullptr);
    EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);
}

struct TriggerPolicyCase {
    bool global;
    QueryTriggerInteraction query;
    const char* expected;
};

const char* QueryName(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::UseGlobal ? "UseGlobal" : q == QueryTriggerInteraction::Ignore ? "Ignore" : "Collide";
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const TriggerPolicyCase& c, std::ostream* os) {
    *os << (c.global ? "triggers hit globally" : "triggers missed globally") << ", " << QueryName(c.query) << " -> "
        << c.expected;
}

// Joins the scene builder of RaycastTest with GoogleTest's parameter access, so that the TEST_P
// body can use both.
class RaycastTriggerPolicyTest : public RaycastTest, public ::testing::WithParamInterface<TriggerPolicyCase> {};

TEST_P(RaycastTriggerPolicyTest, DecidesWhetherTriggersStopTheRay) {
    TriggerThenWall();
    // The global flag counts only under UseGlobal. The last two cases set it against the query's
    // own choice, and the query wins: true with Ignore gives the wall, false with Collide gives
    // the zone.
    Physics::queriesHitTriggers = GetParam().global;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, Physics::kInfinity,
                                 Physics::kDefaultRaycastLayers, GetParam().query));
    EXPECT_EQ(hit.gameObject()->name(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Policies, RaycastTriggerPolicyTest,
                         ::testing::Values(TriggerPolicyCase{true, QueryTriggerInteraction::UseGlobal, "zone"},
                                           TriggerPolicyCase{false, QueryTriggerInteraction::UseGlobal, "wall"},
                                           TriggerPolicyCase{true, QueryTriggerInteraction::Ignore, "wall"},
                                           TriggerPolicyCase{false, QueryTriggerInteraction::Collide, "zone"}),
                         [](const ::testing::TestParamInfo<TriggerPolicyCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // needs unique names; the pairs give names such as
                             // "NotGlobalCollide".
                             return std::string(info.param.global ? "Global" : "NotGlobal") + QueryName(info.param.query);
                         });

TEST_F(RaycastTest, MasksSkipLayersAndTheDefaultSkipsIgnoreRaycast) {
    TriggerThenWall();
    GameObject::Find("zone")->SetLayer(kLayerIgnoreRaycast);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_EQ(hit.gameObject()->name(), "wall") << "pick-ups on Ignore Raycast are invisible to sensors";
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 100.0f, Physics::kAllLayers));
    EXPECT_EQ(hit.gameObject()->name(), "zone");
    // With the wall on layer 9 and the zone on Ignore Raycast, a mask with just those two bits
    // cleared must find nothing, and a mask of bit 9 alone must still find the wall.
    GameObject::Find("wall")->SetLayer(9);
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward(), 100.0f, ~((1 << 9) | (1 << kLayerIgnoreRaycast))));
    EXPECT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), 100.0f, 1 << 9));
}

TEST_F(RaycastTest, DistanceDirectionAndBadInput) {
    TriggerThenWall();
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::zero())) << "no direction, no hit";
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward(), 4.0f)) << "the zone starts at 4.5";
    EXPECT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), 4.6f));
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::back()));
    RaycastHit hit;
    // Distance is measured in world units and not in multiples of the direction: 4.5, where a
    // scaled result would be 4.5 / 7 = 0.64.
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3(0, 0, 7), hit)) << "the direction need not be unit";
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    // Set up after the casts above, for the two with NaN input: a NaN origin and a NaN length each
    // give no hit and one warning.
    LogCapture log;
    EXPECT_FALSE(Physics::Raycast(Vector3(std::nanf(""), 0, 0), Vector3::forward()));
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward(), std::nanf("")));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(RaycastTest, RaycastAllListsEachColliderOnceNearestFirst) {
    TriggerThenWall();
    // Created last but placed first along the ray, so the expected order can only come from
    // sorting by distance. The sphere's radius of 0.5 puts its surface at z = 1.5.
    GameObject& near = GameObject::Create("near");
    near.transform().SetPosition(Vector3(0, 0, 2));
    near.AddComponent<SphereCollider>();
    const auto hits = Physics::RaycastAll(Vector3::zero(), Vector3::forward());
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject()->name(), "near");
    EXPECT_EQ(hits[1].gameObject()->name(), "zone");
    EXPECT_EQ(hits[2].gameObject()->name(), "wall");
    EXPECT_NEAR(hits[0].distance, 1.5f, 1e-3f);
    EXPECT_EQ(Physics::RaycastAll(Vector3::zero(), Vector3::forward(), Physics::kInfinity,
                                  Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore)
                  .size(),
              2u);
}

TEST_F(RaycastTest, RaycastIgnoringPassesThroughOneBodysColliders) {
    Ground(0.0f);
    Rigidbody& car = Car("car", Vector3(0, 1, 0));
    RaycastHit hit;
    // The ray starts at the body's position, inside the chassis box (y from 0.75 to 1.25), as a
    // car's own downward sensor would. The ground is exactly 1 below.
    ASSERT_TRUE(Physics::RaycastIgnoring(&car, Vector3(0, 1, 0), Vector3::down(), hit, 5.0f,
                                         Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject()->name(), "ground");
    EXPECT_NEAR(hit.distance, 1.0f, 1e-4f);
    // A null body means that nothing is ignored, so a ray from above the car stops at it.
    ASSERT_TRUE(Physics::RaycastIgnoring(nullptr, Vector3(0, 3, 0), Vector3::down(), hit, 5.0f,
                                         Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject(), &car.gameObject());
}

// World-sized colliders (terrain, road, edge walls) and small ones are kept apart for rays; a
// collider must be found wherever it has gone, whatever size it has grown to.
TEST_F(RaycastTest, RaysFindCollidersBesideWorldSizedOnesAsTheyMoveGrowAndGo) {
    // Only the width and depth grow; the height stays 1, so the top face remains at y = 0.
    Ground(0.0f).size = Vector3(400.0f, 1.0f, 400.0f);
    GameObject& post = GameObject::Create("post");
    post.transform().SetPosition(Vector3(5, 0.5f, 0));
    BoxCollider& box = post.AddComponent<BoxCollider>();
    // The chassis reaches 0.25 below the root, which leaves it 1 cm above the ground. With gravity
    // off it stays there and does not rub on the ground when it is sent off below.
    Rigidbody& car = Car("car", Vector3(-30, 0.26f, 0));
    car.SetUseGravity(false);
    // Names what a ray from y = 10 meets at (x, z). It uses EXPECT and returns "-" on a miss,
    // because ASSERT macros cannot be used in a function that returns a value.
    const auto below = [](float x, float z) {
        RaycastHit hit;
        EXPECT_TRUE(Physics::Raycast(Vector3(x, 10, z), Vector3::down(), hit, 20.0f)) << "nothing under " << x << ", " << z;
        return hit.gameObject() ? hit.gameObject()->name() : std::string("-");
    };
    Step();
    EXPECT_EQ(below(5, 0), "post");
    EXPECT_EQ(below(-30, 0), "car");

    // The post is put elsewhere through its transform, while the car moves by simulation: 50 m/s
    // over 10 steps of 0.02 s is 10 m. Its chassis then covers z from 8 to 12, so z = 0 is bare
    // ground and z = 10 finds it.
    post.transform().SetPosition(Vector3(-20, 0.5f, 30));
    car.SetVelocity(Vector3(0, 0, 50));
    Step(10);
    EXPECT_EQ(below(5, 0), "ground");
    EXPECT_EQ(below(-20, 30), "post");
    EXPECT_EQ(below(-30, 0), "ground") << "the car drove on";
    EXPECT_EQ(below(-30, 10), "car");

    // Around (-20, 30) the grown box covers x from -95 to 55 and z from -45 to 105, so (40, 80)
    // lies on it. Back at unit size it no longer does, and the ground must answer there again.
    box.size = Vector3(150, 1, 150);
    Step();
    EXPECT_EQ(below(40, 80), "post") << "grown as large as the ground";
    box.size = Vector3::one();
    Step();
    EXPECT_EQ(below(40, 80), "ground");

    engine::Destroy(post);
    Step();
    EXPECT_EQ(below(-20, 30), "ground");
}

// A ray cast again bit for bit, with nothing changed in between, is answered from the last cast;
// each kind of change between the two casts must still be seen by the second.
struct ChangeBetweenCasts {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing. It
    // receives the wall, the object the first casts hit.
    void (*change)(GameObject& wall);
    const char* expected;  // what the second cast meets
};
void PrintTo(const ChangeBetweenCasts& c, std::ostream* out) { *out << c.name; }

class RaycastRepeatTest : public RaycastTest, public ::testing::WithParamInterface<ChangeBetweenCasts> {};

TEST_P(RaycastRepeatTest, SeesEveryChangeSinceTheSameRayWasCast) {
    // Stands behind the wall with its near face at z = 19.5, so a change that takes the wall out
    // of the ray's way gives a definite new answer, "back 195", and not just a miss.
    GameObject& back = GameObject::Create("back");
    back.transform().SetPosition(Vector3(0, 0, 20));
    back.AddComponent<BoxCollider>();
    GameObject& wall = GameObject::Create("wall");
    wall.transform().SetPosition(Vector3(0, 0, 10));
    wall.AddComponent<BoxCollider>();
    Step();
    const auto cast = [] {
        RaycastHit hit;
        // The arguments must stay identical from call to call, or the second cast would not be a
        // repeat. Ignoring triggers is what lets the "Trigger" case take the wall out of the way.
        if (!Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 100.0f, Physics::kDefaultRaycastLayers,
                              QueryTriggerInteraction::Ignore)) {
            return std::string("-");
        }
        // Tenths of a metre as a whole number keep float noise out of the text: 9.5 becomes "95".
        return hit.gameObject()->name() + " " + std::to_string(int(std::lround(hit.distance * 10.0f)));
    };
    ASSERT_EQ(cast(), "wall 95");
    ASSERT_EQ(cast(), "wall 95") << "the same answer again";
    // No step runs between the change and the next cast, so the change itself has to make the
    // remembered answer invalid.
    GetParam().change(wall);
    EXPECT_EQ(cast(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RaycastRepeatTest,
    ::testing::Values(
        ChangeBetweenCasts{"Nothing", [](GameObject&) {}, "wall 95"},
        ChangeBetweenCasts{"Layer", [](GameObject& w) { w.SetLayer(kLayerIgnoreRaycast); }, "back 195"},
        ChangeBetweenCasts{"Disabled", [](GameObject& w) { w.GetComponent<BoxCollider>()->SetEnabled(false); },
                           "back 195"},
        ChangeBetweenCasts{"Deactivated", [](GameObject& w) { w.SetActive(false); }, "back 195"},
        ChangeBetweenCasts{"Trigger", [](GameObject& w) { w.GetComponent<BoxCollider>()->SetTrigger(true); },
                           "back 195"},
        ChangeBetweenCasts{"MovedAndSynced",
                           [](GameObject& w) {
                               w.transform().SetPosition(Vector3(0, 0, 5));
                               // Brings the new position into the physics world by hand, as no
                               // step follows. The wall's near face is then at 5 - 0.5 = 4.5.
                               Physics::SyncTransforms();
                           },
                           "wall 45"},
        ChangeBetweenCasts{"NewColliderInFront",
                           [](GameObject&) {
                               // The wall that gave the remembered answer is untouched here; a new
                               // collider in front of it must still replace that answer, at 3 -
                               // 0.5 = 2.5.
                               GameObject& near = GameObject::Create("near");
                               near.transform().SetPosition(Vector3(0, 0, 3));
                               near.AddComponent<BoxCollider>();
                           },
                           "near 25"}),
    [](const ::testing::TestParamInfo<ChangeBetweenCasts>& info) { return std::string(info.param.name); });

TEST_F(RaycastTest, SphereCastAndOverlapSphereFindWhatIsNear) {
    TriggerThenWall();
    GameObject& side = GameObject::Create("side");
    side.transform().SetPosition(Vector3(1.4f, 0, 8));
    side.AddComponent<BoxCollider>();
    RaycastHit hit;
    // A ray along x = 0 misses the side box; a sphere of radius 1 along it clips its near edge,
    // at x = 0.9, z = 7.5, once its centre has come sqrt(1 - 0.9^2) short of that: 0.46 m on
    // (0.49 with the edge rounded by Bullet's 4 cm box margin).
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 7), Vector3::forward(), hit, 2.0f));
    // At z = 6.6 the sphere reaches back to 5.6, just clear of the trigger zone that ends at 5.5,
    // so the zone cannot be the first hit.
    ASSERT_TRUE(Physics::SphereCast(Vector3(0, 0, 6.6f), 1.0f, Vector3::forward(), hit, 10.0f));
    EXPECT_EQ(hit.gameObject()->name(), "side");
    EXPECT_NEAR(hit.point.x, 0.9f, 0.05f);
    EXPECT_NEAR(hit.point.z, 7.5f, 0.05f);
    // The tolerance spans 0.45 to 0.51 and so admits both the sharp-edged result and the one with
    // the rounded edge.
    EXPECT_NEAR(hit.distance, 0.48f, 0.03f);

    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->gameObject().name());
        return out;
    };
    // The sphere covers z from 6 to 10, past the zone's end and into the wall at 9.5. Comparing
    // whole lists also fixes the order: the wall comes first, although the side box is nearer to
    // the centre.
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0, 0, 8), 2.0f)), (std::vector<std::string>{"wall", "side"}));
    // Reaches back to z = 5 and touches only the zone. Triggers are listed by default, and the
    // same sphere finds nothing once they are ignored.
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0, 0, 6), 1.0f)), (std::vector<std::string>{"zone"}));
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(0, 0, 6), 1.0f, Physics::kAllLayers,
                                       QueryTriggerInteraction::Ignore)
                    .empty());
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(0, 0, 7.5f), 0.2f).empty());
}

using PhysicsLayerTest = PhysicsTest;

TEST_F(PhysicsLayerTest, NamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
    EXPECT_EQ(LayerMask::LayerToName(5), "UI");
    // A layer without a name and a number past the last layer, 31, both give an empty string,
    // while an unknown name gives -1.
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    EXPECT_EQ(LayerMask::NameToLayer("Cars"), -1);
    LayerMask::SetLayerName(9, "Cars");
    EXPECT_EQ(LayerMask::NameToLayer("Cars"), 9);
    EXPECT_EQ(LayerMask::GetMask({"Cars", "Water"}), (1 << 9) | (1 << 4));
    LogCapture log;
    LayerMask::SetLayerName(2, "Mine");
    EXPECT_EQ(LayerMask::LayerToName(2), "Ignore Raycast") << "the engine's layers keep their names";
    EXPECT_EQ(LayerMask::GetMask({"Nope"}), 0);
    // One warning for the refused renaming of layer 2 and one for the unknown name, which adds no
    // bit to its mask.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    Physics::ResetForTests();
    EXPECT_EQ(LayerMask::NameToLayer("Cars"), -1);
}

TEST_F(PhysicsLayerTest, IgnoredLayerPairsPassThroughEachOther) {
    Ground(0.0f).gameObject().SetLayer(10);
    Rigidbody& ghost = Box("ghost", Vector3(-3, 2, 0));
    ghost.gameObject().SetLayer(8);
    Rigidbody& solid = Box("solid", Vector3(3, 2, 0));
    solid.gameObject().SetLayer(9);
    // A car whose chassis is on the ignored layer and whose cabin is not: only the cabin lands.
    Rigidbody& car = Car("car", Vector3(0, 2, 8));
    car.transform().Find("chassis")->gameObject().SetLayer(8);
    Physics::IgnoreLayerCollision(8, 10);
    // Set as (8, 10) and asked as (10, 8): the order of the pair does not matter. The pair (9, 10)
    // stays unaffected.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 10));
    world.RunFor(2.0f);
    EXPECT_LT(ghost.transform().position().y, -5.0f);
    EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.03f);
    // The cabin's underside is 0.5 - 0.25 = 0.25 above the root, so the root rests at -0.25 with
    // the chassis sunk into the ground. Had the chassis landed, the root would rest at +0.25.
    EXPECT_NEAR(car.transform().position().y, -0.25f, 0.05f) << "resting on the cabin's underside";

    // Changing the matrix at run time drops what now passes through.
    Physics::IgnoreLayerCollision(9, 10);
    // The solid box already lies on the ground at this point, so an existing contact has to be
    // dropped and the resting body has to start falling.
    world.RunFor(1.0f);
    EXPECT_LT(solid.transform().position().y, -1.0f);
    // Rays do not use the matrix, only their mask.
    EXPECT_TRUE(Physics::Raycast(Vector3(15, 5, 0), Vector3::down()));
}

TEST_F(PhysicsLayerTest, IgnoredLayersRaiseNoTriggers) {
    GameObject& zone = GameObject::Create("zone");
    auto& box = zone.AddComponent<BoxCollider>();
    box.size = Vector3(4, 4, 4);
    box.SetTrigger(true);
    zone.AddComponent<ContactLog>();
    zone.SetLayer(4);
    // Starts at the centre of the zone and has no gravity, so it stays inside for the whole test;
    // any missing event is due to the layer matrix alone.
    Rigidbody& ball = FreeSphere("ball", Vector3::zero(), 1.0f);
    ball.gameObject().SetLayer(12);
    Physics::IgnoreLayerCollision(4, 12);
    Step(3);
    EXPECT_TRUE(Journal().empty());
    // Passing false lets the pair meet again. The next step must report one enter, although the
    // ball has not moved and was inside all along.
    Physics::IgnoreLayerCollision(4, 12, false);
    Step();
    EXPECT_EQ(CountOf("zone TriggerEnter ball"), 1);
}

}  // namespace
}  // namespace physicstest
