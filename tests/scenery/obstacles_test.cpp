// Obstacles and destructibles: the break thresholds by speed and tag, what a break does to the
// chunks, the camera and the car, the break-away obstacle's camera shake, the hurdle that falls
// apart, props that come loose, and the tween settings of a moving hurdle.
#include <cmath>

#include "platform/render/renderers.h"
#include "platform/render/shapes.h"
#include "platform/tween/tween.h"
#include "race/camera/camera_shake.h"
#include "scenery/obstacles/destruction.h"
#include "scenery/obstacles/hurdle_breaks.h"
#include "scenery/obstacles/move_hurdle.h"
#include "tests/scenery/scenery_world.h"

namespace scenerytest {
namespace {

using Velomark::destruction;
using Velomark::HurdelScript;
using Velomark::MoveHurdle;
using Velomark::ObstacleHit;
using Velomark::TreeExplosion;
using Velomark::UnfreezRigidBody;

// A crate with three chunks, each with a body, a box collider and a fading material.
destruction& Crate(const Vector3& at) {
    GameObject& o = GameObject::Create("Crate");
    o.transform().SetPosition(at);
    o.AddComponent<BoxCollider>().size = Vector3(1.0f, 1.0f, 1.0f);
    auto& body = o.AddComponent<Rigidbody>();
    body.SetMass(20.0f);
    auto& d = o.AddComponent<destruction>();
    GameObject& whole = GameObject::Create("Whole");
    whole.transform().SetParent(&o.transform(), false);
    // The whole look and the chunks are swapped by a break: this one is hidden and the chunks are
    // switched on.
    d.HidingObjs.emplace_back(whole);
    for (int i = 0; i < 3; ++i) {
        GameObject& chunk = GameObject::Create("Chunk" + std::to_string(i));
        chunk.transform().SetParent(&o.transform(), false);
        // Offsets of -0.3, 0 and 0.3 with chunks 0.3 wide set them side by side without overlap,
        // so they do not start out pushing each other apart.
        chunk.transform().SetLocalPosition(Vector3(0.3f * float(i - 1), 0.0f, 0.0f));
        chunk.AddComponent<BoxCollider>().size = Vector3(0.3f, 0.3f, 0.3f);
        chunk.AddComponent<Rigidbody>().SetMass(2.0f);
        chunk.AddComponent<MeshFilter>().mesh = shapes::Share(shapes::Box(Vector3(0.3f, 0.3f, 0.3f)));
        // Each chunk gets a material of its own with a transparent shader, because the fade works
        // through the colour's alpha.
        chunk.AddComponent<MeshRenderer>().SetSharedMaterial(Material::Create("Chunk", ShaderKind::Transparent));
        // Inactive until the break, so the chunks neither show nor collide inside the whole crate.
        chunk.SetActive(false);
        d.Chunks.emplace_back(chunk);
    }
    // No frame has run yet, so a caller can still change the crate, such as its layer, before its
    // start-up code sees it.
    return d;
}

class Obstacles : public SceneryTest {
protected:
    void SetUp() override {
        SceneryTest::SetUp();
        // Made after the base set-up. It is a member that is never reset, so it outlives TearDown
        // and goes with the fixture object. Tests here step w->world.
        w = std::make_unique<SceneryWorld>();
    }
    std::unique_ptr<SceneryWorld> w;
};

// Breaking and stopping are separate expectations because an AI car breaks the prop but drives on.
struct BreakCase {
    const char* what;
    bool player;  // the player's car, else an AI car
    float speed;
    bool breaks;  // the prop bursts
    bool stops;   // the hitting car is stopped and the camera shakes
};

// The strength is a strict limit: a hit at exactly 5.0 leaves the crate whole and 5.1 breaks it,
// whoever drives.
TEST_F(Obstacles, DestructiblePropsBreakAboveTheirStrengthAndOnlyThePlayersCarIsStoppedAndShaken) {
    const BreakCase cases[] = {
        {"player at exactly the strength", true, 5.0f, false, false},
        {"player just above it", true, 5.1f, true, true},
        {"AI car just above it", false, 5.1f, true, false},
        {"AI car slowly", false, 2.0f, false, false},
    };
    // Each case moves 20 m along x, and its crate stands 20 m ahead of the car, so cars and crates
    // of earlier cases stay out of contact.
    float x = 0.0f;
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& car = w->Car(c.player ? cars::BuggyRole::Player : cars::BuggyRole::AI, Vector3(x, 0.5f, 0.0f));
        destruction& crate = Crate(Vector3(x, 0.5f, 20.0f));
        x += 20.0f;
        w->world.Step();
        // The camera's count runs on over all cases, so only the difference belongs to this one.
        const int shakesBefore = w->camera->obstacleShakes;
        // Set after the step, and unlike any hit speed in the table. The slow AI case shows which
        // one counts: the car reads 7, above the strength, but the hit is 2.0 and the crate holds.
        car.GetComponent<vehicleHandling>()->vehicleSpeed = 7.0f;
        Collision hit = SceneryWorld::HitBy(car, c.speed);
        // The handler is called directly with a made-up collision, which gives exact speeds that a
        // simulated crash could not.
        crate.OnCollisionEnter(hit);
        EXPECT_EQ(crate.broken(), c.breaks);
        EXPECT_EQ(crate.Chunks[0]->activeSelf(), c.breaks);
        EXPECT_EQ(crate.HidingObjs[0]->activeSelf(), !c.breaks);
        EXPECT_EQ(car.GetComponent<vehicleHandling>()->vehicleSpeed, c.stops ? 0.0f : 7.0f);
        EXPECT_EQ(w->camera->obstacleShakes - shakesBefore, c.stops ? 1 : 0);
    }
}

TEST_F(Obstacles, ABrokenPropsChunksFlyFadeAndLoosenAndThePropGoesOnlyOnce) {
    // The name has to be registered before the first step, since that is when the prop looks up
    // its layer.
    LayerMask::SetLayerName(15, destruction::kLayerName);
    GameObject& car = w->Car(cars::BuggyRole::AI, Vector3(0.0f, 0.5f, 0.0f));
    destruction& crate = Crate(Vector3(0.0f, 0.5f, 20.0f));
    // Needed for the last check: the prop is destroyed by then, and crate must not be read any
    // more.
    Ref<GameObject> prop = crate.gameObject();
    w->world.Step();
    EXPECT_EQ(prop->layer(), 15) << "on the destructible layer from the start";
    Collision hit = SceneryWorld::HitBy(car, 20.0f);
    crate.OnCollisionEnter(hit);
    // The emptied prop must neither block cars nor be moved by physics while it waits to be
    // removed, so its collider is off and its body kinematic.
    EXPECT_FALSE(crate.GetComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(crate.GetComponent<Rigidbody>()->isKinematic());
    w->world.Step(3);
    for (const auto& chunk : crate.Chunks) EXPECT_GT(chunk->GetComponent<Rigidbody>()->velocity().magnitude(), 1.0f);
    EXPECT_TRUE(crate.Chunks[0]->GetComponent<BoxCollider>()->enabled()) << "solid for half a second";
    // Together with the three steps above this goes just past the half second at which the chunks'
    // colliders are switched off.
    w->world.RunFor(0.5f);
    EXPECT_FALSE(crate.Chunks[0]->GetComponent<BoxCollider>()->enabled());
    // Now at least 1.6 s after the break, just past the end of the fade at 1.5 s.
    w->world.RunFor(1.1f);
    EXPECT_NEAR(crate.Chunks[1]->GetComponent<MeshRenderer>()->material()->color.a, 0.0f, 1e-5f) << "faded out by 1.5 s";
    EXPECT_FALSE(crate.Chunks[1]->activeSelf()) << "and out of the world";

    // A second break would switch the chunks on again, so an inactive chunk proves that the hit
    // was ignored.
    crate.OnCollisionEnter(hit);
    EXPECT_FALSE(crate.Chunks[2]->activeSelf()) << "a broken prop does not break again";
    // About 1.6 s have passed, so running for time - 1.5 ends roughly 0.1 s after the removal. The
    // argument is read before the run, while the crate still exists.
    w->world.RunFor(crate.time - 1.5f);
    EXPECT_FALSE(prop) << "gone, chunks and all, 15 s after the break";
}

TEST_F(Obstacles, ADestructibleWithoutItsLayerKeepsItsOwnAndSaysSo) {
    LogCapture log;
    destruction& crate = Crate(Vector3(0.0f, 0.5f, 0.0f));
    // Changed before the first step, so an untouched 3 afterwards shows that the failed lookup did
    // not overwrite it.
    crate.gameObject().SetLayer(3);
    w->world.Step();
    EXPECT_EQ(crate.gameObject().layer(), 3);
    EXPECT_TRUE(log.HasContaining(LogLevel::Info, "Destructable"));
}

TEST_F(Obstacles, APlayersCarDrivenIntoACrateBreaksItAndIsBroughtToAStop) {
    GameObject& car = w->Car(cars::BuggyRole::Player, Vector3(0.0f, 0.3f, 0.0f));
    // The car must come to rest first, because the crate is placed from the bounds of its body.
    w->Settle();
    const Bounds body = SceneryWorld::BodyCollider(car).GetComponent<BoxCollider>()->bounds();
    // The crate's centre is 3 m ahead of the car's front and its half depth is 0.5 m, leaving a
    // 2.5 m gap. At 12 m/s that takes about 0.2 s, well within the 2 s limit below.
    destruction& crate = Crate(Vector3(body.center.x, body.center.y, body.max().z + 3.0f));
    car.GetComponent<Rigidbody>()->SetVelocity(Vector3(0.0f, 0.0f, 12.0f));
    ASSERT_TRUE(w->world.RunUntil([&] { return crate.broken(); }, 2.0f));
    EXPECT_EQ(w->camera->obstacleShakes, 1);
    EXPECT_TRUE(crate.isCameraShake);
}

TEST_F(Obstacles, TreesStopOnlyThePlayersCarAndShakeTheCameraTheFirstTime) {
    GameObject& player = w->Car(cars::BuggyRole::Player, Vector3(0.0f, 0.5f, 0.0f));
    GameObject& ai = w->Car(cars::BuggyRole::AI, Vector3(10.0f, 0.5f, 0.0f));
    auto& tree = GameObject::Create("Tree").AddComponent<TreeExplosion>();
    w->world.Step();
    auto* aiCar = ai.GetComponent<vehicleHandling>();
    aiCar->vehicleSpeed = 9.0f;
    Collision byAi = SceneryWorld::HitBy(ai, 9.0f);
    tree.OnCollisionEnter(byAi);
    EXPECT_EQ(aiCar->vehicleSpeed, 9.0f);
    EXPECT_EQ(w->camera->obstacleShakes, 0);
    auto* car = player.GetComponent<vehicleHandling>();
    for (int hit = 0; hit < 2; ++hit) {
        // Put back to 9 before each hit; otherwise the second zero would only be left over from
        // the first.
        car->vehicleSpeed = 9.0f;
        Collision c = SceneryWorld::HitBy(player, 9.0f);
        tree.OnCollisionEnter(c);
        EXPECT_EQ(car->vehicleSpeed, 0.0f) << "every hit stops the car";
    }
    EXPECT_EQ(w->camera->obstacleShakes, 1) << "the shake only the first time";
}

TEST_F(Obstacles, WithoutARaceCameraATreeStillStopsTheCar) {
    Destroy(w->camera.Get());
    GameObject& player = w->Car(cars::BuggyRole::Player, Vector3(0.0f, 0.5f, 0.0f));
    auto& tree = GameObject::Create("Tree").AddComponent<TreeExplosion>();
    w->world.Step();
    // Cleared after the step, so a reference stored during start-up is gone too. Stopping the car
    // must not depend on there being a camera to shake.
    PlayerManagerScript::instance->_RaceManager->GameCamereComponent.Reset();
    player.GetComponent<vehicleHandling>()->vehicleSpeed = 9.0f;
    Collision c = SceneryWorld::HitBy(player, 9.0f);
    tree.OnCollisionEnter(c);
    EXPECT_EQ(player.GetComponent<vehicleHandling>()->vehicleSpeed, 0.0f);
}

// A break-away board: a trigger, its whole and broken looks, and a camera to shake.
struct Board {
    ObstacleHit* hit;
    GameObject* camera;
};
// The decrease factor is a parameter because the obstacle checks it in its first frame, so it has
// to be set before any step.
Board BreakAwayBoard(float decreaseFactor) {
    GameObject& o = GameObject::Create("Board");
    auto& box = o.AddComponent<BoxCollider>();
    box.SetTrigger(true);
    auto& hit = o.AddComponent<ObstacleHit>();
    GameObject& whole = GameObject::Create("Whole");
    GameObject& broken = GameObject::Create("Broken");
    broken.SetActive(false);
    GameObject& camera = GameObject::Create("Camera");
    // A resting place away from the origin, so that going back to it cannot be confused with being
    // reset to zero.
    camera.transform().SetLocalPosition(Vector3(1.0f, 2.0f, 3.0f));
    hit.obstacleMesh = whole;
    hit.breakEffect = broken;
    hit.camTransform = camera.transform();
    hit.shakeDuration = 0.5f;
    hit.shakeAmount = 0.2f;
    hit.decreaseFactor = decreaseFactor;
    return {&hit, &camera};
}

TEST_F(Obstacles, ABreakAwayObstacleBreaksOnceForThePlayerAndPutsTheCameraBack) {
    Board b = BreakAwayBoard(1.0f);
    GameObject& player = w->Car(cars::BuggyRole::Player, Vector3(0.0f, 0.5f, 0.0f));
    GameObject& ai = w->Car(cars::BuggyRole::AI, Vector3(10.0f, 0.5f, 0.0f));
    w->world.Step();
    b.hit->OnTriggerEnter(*SceneryWorld::BodyCollider(ai).GetComponent<Collider>());
    EXPECT_FALSE(b.hit->isHit) << "AI cars pass it by";
    b.hit->OnTriggerEnter(*SceneryWorld::BodyCollider(player).GetComponent<Collider>());
    EXPECT_TRUE(b.hit->isHit);
    EXPECT_TRUE(b.hit->breakEffect->activeSelf());
    EXPECT_FALSE(b.hit->obstacleMesh->activeSelf());
    // A few frames only, which is well inside the 0.5 s shake.
    w->world.Step(5);
    EXPECT_NE(b.camera->transform().localPosition(), Vector3(1.0f, 2.0f, 3.0f)) << "shaking";
    EXPECT_EQ(b.camera->transform().localPosition().y, 2.0f) << "only across, never up";
    // Added to the five frames already run, this passes the end of the shake, and the camera must
    // be back exactly, not nearly.
    w->world.RunFor(0.5f);
    EXPECT_EQ(b.camera->transform().localPosition(), Vector3(1.0f, 2.0f, 3.0f));
    b.hit->OnTriggerEnter(*SceneryWorld::BodyCollider(player).GetComponent<Collider>());
    w->world.Step(5);
    EXPECT_EQ(b.camera->transform().localPosition(), Vector3(1.0f, 2.0f, 3.0f)) << "a second hit does nothing";
}

// Stands in for a chase camera: puts its object at its own place every frame.
class Placer : public Behaviour {
public:
    Vector3 at;
    void Update() override {
        // Moves on by half a metre each frame and overwrites whatever offset a shake left, as a
        // camera that follows a car would.
        at += Vector3(0.0f, 0.0f, 0.5f);
        transform().SetLocalPosition(at);
    }
};

TEST_F(Obstacles, ACameraPlacedByItsRigEveryFrameKeepsItsPlaceAfterTheShake) {
    Board b = BreakAwayBoard(1.0f);
    auto& rig = b.camera->AddComponent<Placer>();
    rig.at = Vector3(1.0f, 2.0f, 3.0f);
    GameObject& player = w->Car(cars::BuggyRole::Player, Vector3(0.0f, 0.5f, 0.0f));
    w->world.Step();
    b.hit->OnTriggerEnter(*SceneryWorld::BodyCollider(player).GetComponent<Collider>());
    for (int frame = 0; frame < 40; ++frame) {
        w->world.Step();
        // The hit comes with the rig at z = 3.5 and the next frame puts it at 4.0. A camera sent
        // back to the place of the hit would be 0.5 m off at once, then further each frame, while
        // a shake of 0.2 stays within the limit.
        ASSERT_LT(Vector3::Distance(b.camera->transform().localPosition(), rig.at), 0.5f)
            << "frame " << frame << ": never thrown back to where it stood at the hit";
    }
    EXPECT_TRUE(b.hit->isHit);
}

TEST_F(Obstacles, AShakeDecreaseFactorThatWouldNeverEndTheShakeIsRefused) {
    // The factor scales how fast the shake time runs down: at 0 it would never fall and at -2 it
    // would grow. Both are replaced by 1 in the first frame.
    for (float factor : {0.0f, -2.0f}) {
        SCOPED_TRACE(factor);
        LogCapture log;
        Board b = BreakAwayBoard(factor);
        GameObject& player = w->Car(cars::BuggyRole::Player, Vector3(0.0f, 0.5f, 0.0f));
        w->world.Step();
        EXPECT_EQ(b.hit->decreaseFactor, 1.0f);
        EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "decrease factor"));
        b.hit->OnTriggerEnter(*SceneryWorld::BodyCollider(player).GetComponent<Collider>());
        // With the factor at 1 the 0.5 s shake is over within this run.
        w->world.RunFor(0.6f);
        EXPECT_EQ(b.camera->transform().localPosition(), Vector3(1.0f, 2.0f, 3.0f)) << "the shake ended";
    }
}

TEST_F(Obstacles, ABreakAwayObstacleWithoutACameraStillBreaks) {
    Board b = BreakAwayBoard(1.0f);
    // Taken away before the first step, so start-up as well as the shake has to cope without a
    // camera.
    b.hit->camTransform = nullptr;
    GameObject& player = w->Car(cars::BuggyRole::Player, Vector3(0.0f, 0.5f, 0.0f));
    w->world.Step();
    b.hit->OnTriggerEnter(*SceneryWorld::BodyCollider(player).GetComponent<Collider>());
    // Runs beyond the full shake time, so every frame that would have moved the camera is covered.
    w->world.RunFor(1.0f);
    EXPECT_TRUE(b.hit->breakEffect->activeSelf());
}

// A hurdle of two loose planks held in place until it is hit, under a camera that can shake.
HurdelScript& PlankHurdle(bool standAlone) {
    GameObject& o = GameObject::Create("Hurdle");
    // Until the hit only this one collider is solid. The lower plank lies inside it, so the
    // planks' own colliders stay off and their bodies kinematic; the break swaps the two
    // arrangements.
    o.AddComponent<BoxCollider>().size = Vector3(4.0f, 1.0f, 0.3f);
    auto& hurdle = o.AddComponent<HurdelScript>();
    hurdle.StandAloneHurdle = standAlone;
    for (int i = 0; i < 2; ++i) {
        GameObject& plank = GameObject::Create("Plank" + std::to_string(i));
        plank.transform().SetParent(&o.transform(), false);
        plank.transform().SetLocalPosition(Vector3(0.0f, 0.3f + 0.4f * float(i), 0.0f));
        auto& box = plank.AddComponent<BoxCollider>();
        box.size = Vector3(4.0f, 0.2f, 0.1f);
        box.SetEnabled(false);
        plank.AddComponent<Rigidbody>().SetKinematic(true);
    }
    return hurdle;
}

TEST_F(Obstacles, AHurdleFallsApartForARaceCarFasterThanOneAndIsClearedAway) {
    GameObject& shaker = GameObject::Create("Main");
    // The hurdle finds the camera to shake by this tag.
    shaker.SetTag(HurdelScript::kCameraTag);
    auto& shake = shaker.AddComponent<CameraShake>();
    HurdelScript& hurdle = PlankHurdle(false);
    Ref<GameObject> root = hurdle.gameObject();
    GameObject& car = w->Car(cars::BuggyRole::AI, Vector3(10.0f, 0.5f, 0.0f));
    // The tag goes on the object that holds the body collider, not on the car's root, because the
    // hurdle judges the collider that hit it.
    SceneryWorld::BodyCollider(car).SetTag(HurdelScript::kCarTag);
    w->world.Step();
    const Transform* plank = root->transform().children().front();
    struct Case {
        const char* tag;
        float speed;
    };
    // One case fails on speed alone, as 1.0 is not above the limit of one, and the other on the
    // tag alone, despite a speed of 8.
    for (const Case c : {Case{HurdelScript::kCarTag, 1.0f}, Case{"Player", 8.0f}}) {
        SCOPED_TRACE(c.tag);
        SceneryWorld::BodyCollider(car).SetTag(c.tag);
        Collision hit = SceneryWorld::HitBy(car, c.speed);
        hurdle.OnCollisionEnter(hit);
        EXPECT_TRUE(root->GetComponent<BoxCollider>()->enabled()) << "stays whole";
        EXPECT_FALSE(shake.isRunning);
    }
    // The loop left the collider tagged "Player", so the right tag has to be restored before the
    // hit that counts.
    SceneryWorld::BodyCollider(car).SetTag(HurdelScript::kCarTag);
    Collision hit = SceneryWorld::HitBy(car, 1.1f);
    hurdle.OnCollisionEnter(hit);
    EXPECT_FALSE(root->GetComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(plank->gameObject().GetComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(plank->gameObject().GetComponent<Rigidbody>()->isKinematic()) << "the planks fall freely";
    EXPECT_TRUE(shake.isRunning);
    // 1.9 s and then 0.2 s more bracket the removal at 2 s: still there before it, gone after it.
    w->world.RunFor(1.9f);
    ASSERT_TRUE(root);
    w->world.RunFor(0.2f);
    EXPECT_FALSE(root) << "cleared 2 s after the hit";
}

TEST_F(Obstacles, AStandAloneHurdleWithNoCameraToShakeStaysOnePieceAndIsStillCleared) {
    LogCapture log;
    HurdelScript& hurdle = PlankHurdle(true);
    Ref<GameObject> root = hurdle.gameObject();
    GameObject& car = w->Car(cars::BuggyRole::AI, Vector3(10.0f, 0.5f, 0.0f));
    SceneryWorld::BodyCollider(car).SetTag(HurdelScript::kCarTag);
    w->world.Step();
    Collision hit = SceneryWorld::HitBy(car, 6.0f);
    hurdle.OnCollisionEnter(hit);
    // Standing alone keeps the root collider on after a hit that would make the other kind of
    // hurdle fall apart; only the timed removal is shared.
    EXPECT_TRUE(root->GetComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(log.HasContaining(LogLevel::Info, "MainCamera"));
    w->world.RunFor(2.1f);
    EXPECT_FALSE(root);
}

TEST_F(Obstacles, LoosePropsComeFreeOnlyForTheLooseningLayer) {
    GameObject& cone = GameObject::Create("Cone");
    cone.AddComponent<BoxCollider>();
    cone.AddComponent<Rigidbody>().SetKinematic(true);
    auto& loose = cone.AddComponent<UnfreezRigidBody>();
    GameObject& other = GameObject::Create("Chunk");
    auto& otherBox = other.AddComponent<BoxCollider>();
    w->world.Step();
    Collision c;
    // Only the collider is filled in, since the layer of its object is all that decides. It is
    // read at the time of the call, so the same collision serves both layers.
    c.collider = otherBox;
    other.SetLayer(14);
    loose.OnCollisionEnter(c);
    EXPECT_TRUE(cone.GetComponent<Rigidbody>()->isKinematic());
    other.SetLayer(UnfreezRigidBody::kLooseningLayer);
    loose.OnCollisionEnter(c);
    EXPECT_FALSE(cone.GetComponent<Rigidbody>()->isKinematic());
}

// ---- MoveHurdle ----

TEST_F(Obstacles, AMovingHurdlesSettingsReachTheTweenLauncherByName) {
    // Pairs the hurdle's own enums with the launcher's, so a slip in the translation by name shows
    // up as a wrong right-hand value.
    struct Case {
        MoveHurdle::MethodType type;
        MoveHurdle::Method method;
        MoveHurdle::EaseType ease;
        MoveHurdle::LoopType loop;
        bool ignoreTimeScale;
        TweenKind kind;
        TweenMethod tweenMethod;
        Ease tweenEase;
        TweenLoop tweenLoop;
    };
    const Case cases[] = {
        {MoveHurdle::MethodType::move, MoveHurdle::Method::add, MoveHurdle::EaseType::easeOutBounce,
         MoveHurdle::LoopType::pingPong, false, TweenKind::Move, TweenMethod::Add, Ease::OutBounce, TweenLoop::PingPong},
        {MoveHurdle::MethodType::rotate, MoveHurdle::Method::by, MoveHurdle::EaseType::linear, MoveHurdle::LoopType::loop,
         true, TweenKind::Rotate, TweenMethod::By, Ease::Linear, TweenLoop::Loop},
        {MoveHurdle::MethodType::scale, MoveHurdle::Method::from, MoveHurdle::EaseType::punch, MoveHurdle::LoopType::none,
         false, TweenKind::Scale, TweenMethod::From, Ease::Punch, TweenLoop::None},
        {MoveHurdle::MethodType::move, MoveHurdle::Method::to, MoveHurdle::EaseType::easeInOutElastic,
         MoveHurdle::LoopType::none, false, TweenKind::Move, TweenMethod::To, Ease::InOutElastic, TweenLoop::None},
        {MoveHurdle::MethodType::rotate, MoveHurdle::Method::update, MoveHurdle::EaseType::spring,
         MoveHurdle::LoopType::loop, false, TweenKind::Rotate, TweenMethod::Update, Ease::Spring, TweenLoop::Loop},
    };
    // One hurdle serves all cases, so each case has to set every field it checks. No frame runs,
    // so nothing is launched; Arguments only translates the settings.
    auto& hurdle = GameObject::Create("Hurdle").AddComponent<MoveHurdle>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(MoveHurdle::NameOf(c.type)) + std::string(MoveHurdle::NameOf(c.method)));
        hurdle.type = c.type;
        hurdle.method = c.method;
        hurdle.easetype = c.ease;
        hurdle.loopType = c.loop;
        hurdle.ignoreTimeScale = c.ignoreTimeScale;
        // Three different values, one of them negative, so that swapped axes or a lost sign would
        // show.
        hurdle.XValue = 1.0f;
        hurdle.YValue = -2.0f;
        hurdle.ZValue = 3.5f;
        hurdle.duration = 2.5f;
        hurdle.Delay = 0.75f;
        const auto a = hurdle.Arguments();
        // Fatal, because the lines below read through the result.
        ASSERT_TRUE(a);
        EXPECT_EQ(a->kind, c.kind);
        EXPECT_EQ(a->method, c.tweenMethod);
        EXPECT_EQ(a->options.ease, c.tweenEase);
        EXPECT_EQ(a->options.loop, c.tweenLoop);
        EXPECT_EQ(a->amount, Vector3(1.0f, -2.0f, 3.5f));
        EXPECT_EQ(a->options.time, 2.5f);
        EXPECT_EQ(a->options.delay, 0.75f);
        EXPECT_TRUE(a->options.local);
        EXPECT_EQ(a->options.ignoreTimeScale, c.ignoreTimeScale);
    }
    // Every easing's name is one the launcher knows, in the launcher's own order.
    for (int i = 0; i < MoveHurdle::kEaseTypeCount; ++i) {
        // The cast relies on the easings being numbered from 0 without gaps up to kEaseTypeCount.
        // Inserting one in the middle moves the later ones away from the launcher's order, and the
        // comparison below fails.
        const auto e = static_cast<MoveHurdle::EaseType>(i);
        SCOPED_TRACE(std::string(MoveHurdle::NameOf(e)));
        EXPECT_EQ(EaseFromName(MoveHurdle::NameOf(e)), EaseFromIndex(i));
        EXPECT_EQ(MoveHurdle::EaseTypeFromName(MoveHurdle::NameOf(e)), e);
    }
}

struct Slider {
    MoveHurdle* hurdle;
    GameObject* block;
};
// The hurdle sits on the parent and moves the child, 4 m along x in 1 s at constant speed, so the
// block's local x is four times the seconds run. Callers change the settings before the first
// step.
Slider SlidingBlock() {
    GameObject& o = GameObject::Create("Slider");
    GameObject& block = GameObject::Create("Block");
    block.transform().SetParent(&o.transform(), false);
    auto& h = o.AddComponent<MoveHurdle>();
    h.target = block;
    h.type = MoveHurdle::MethodType::move;
    h.method = MoveHurdle::Method::add;
    h.easetype = MoveHurdle::EaseType::linear;
    h.XValue = 4.0f;
    h.duration = 1.0f;
    return {&h, &block};
}
float LocalX(const GameObject* o) { return o->transform().localPosition().x; }

TEST_F(Obstacles, AMovingHurdleStartsAfterItsStartDelayAndPausesAfterOneRunWhenAsked) {
    Slider s = SlidingBlock();
    s.hurdle->startDelay = 0.5f;
    s.hurdle->loopType = MoveHurdle::LoopType::pingPong;
    // Runs just up to the end of the start delay, so the block must not have moved yet.
    w->world.RunFor(0.5f);
    EXPECT_EQ(LocalX(s.block), 0.0f);
    w->world.RunFor(0.5f);
    // Half a second at 4 m/s makes 2 m. The tolerance of 0.15 m is about 0.04 s of travel, which
    // allows for a frame or so at the start.
    EXPECT_NEAR(LocalX(s.block), 2.0f, 0.15f) << "half way through its first run";
    s.hurdle->pauseAnim();
    const float held = LocalX(s.block);
    w->world.RunFor(1.0f);
    EXPECT_EQ(LocalX(s.block), held);
    s.hurdle->resumeAnim();
    // Called after resuming, so its time counts from here: 1 s of duration, with the run of 1.02 s
    // ending just past it.
    s.hurdle->stopOnCompleteSingleIteration();
    w->world.RunFor(1.02f);
    const float paused = LocalX(s.block);
    w->world.RunFor(0.5f);
    EXPECT_EQ(LocalX(s.block), paused) << "paused after duration + Delay";
    s.hurdle->stopAnim();
    // A paused tween still belongs to the block; stopAnim has to remove it altogether.
    EXPECT_FALSE(Tween::IsTweening(*s.block));
}

TEST_F(Obstacles, AOneShotRunSwitchesTheTargetOffBackWhereItStarted) {
    Slider s = SlidingBlock();
    // Without this the hurdle would start by itself in the first step, and the one-shot run would
    // not be the only one.
    s.hurdle->PlayOnStart = false;
    // Starting at x = 1 tells a return to the start from a reset to zero.
    s.block->transform().SetLocalPosition(Vector3(1.0f, 0.0f, 0.0f));
    w->world.Step();
    s.hurdle->startAnimDisableOnComplete();
    w->world.RunFor(0.5f);
    EXPECT_TRUE(s.block->activeSelf());
    // At half time the block is near 1 + 2 = 3, so the limit of 2 leaves ample room.
    EXPECT_GT(LocalX(s.block), 2.0f);
    w->world.RunFor(0.6f);
    EXPECT_FALSE(s.block->activeSelf());
    EXPECT_EQ(LocalX(s.block), 1.0f);

    s.hurdle->transform().SetLocalPosition(Vector3(5.0f, 0.0f, 0.0f));
    // The one-shot run left the block switched off, and it has to be active again to be seen
    // moving.
    s.block->SetActive(true);
    s.hurdle->Restart();
    // Restart puts the hurdle's own object back to its local origin. The block's local x is
    // measured from that parent, so it does not change with this.
    EXPECT_EQ(s.hurdle->transform().localPosition(), Vector3::zero());
    w->world.RunFor(1.1f);
    // The new run starts from x = 1 and adds 4, and the block stays at 5 once the run is over.
    EXPECT_NEAR(LocalX(s.block), 5.0f, 1e-4f);
}

TEST_F(Obstacles, AMovingHurdleWithoutATargetDoesNothingAndSaysSo) {
    LogCapture log;
    auto& h = GameObject::Create("Empty").AddComponent<MoveHurdle>();
    w->world.Step(2);
    // Each call that would use the target is made once without one; getting through them all is
    // part of the test.
    h.pauseAnim();
    h.startAnimDisableOnComplete();
    h.DisableTarget();
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "no target"));
}

}  // namespace
}  // namespace scenerytest
