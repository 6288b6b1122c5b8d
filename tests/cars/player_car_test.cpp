// The player's car in water and against walls: the camera's water trails, the contact sparks and
// the wheel spray.
#include "cars/controls.h"
#include "cars/player_car_controller.h"
#include "tests/cars/traps_fixture.h"

namespace carstest {
namespace {

class TrailsCamera : public Behaviour, public cars::IWaterCamera {
public:
    Ref<GameObject> trails;
    GameObject* waterTrails() const override { return trails.Get(); }
};

// Sets up the camera and its hidden trails before the car is created, then lets the car settle, so
// each test starts from a car at rest with no effect showing.
class PlayerCar : public TrapTest {
protected:
    void SetUp() override {
        TrapTest::SetUp();
        w = std::make_unique<TrapWorld>();
        GameObject& camera = GameObject::Create("MainCamera");
        auto& trails = camera.AddComponent<TrailsCamera>();
        GameObject& t = GameObject::Create("WaterTrails");
        // Starts hidden, so finding the trails active later proves that the car showed them.
        t.SetActive(false);
        trails.trails = t;
        camera_ = trails;
        car = w->Car(cars::BuggyRole::Player, Vector3::zero());
        w->Settle();
    }
    GameObject& Water(const Vector3& at) {
        GameObject& water = GameObject::Create("Water");
        water.SetTag("Water");
        water.SetLayer(kLayerWater);
        water.transform().SetPosition(at);
        auto& box = water.AddComponent<BoxCollider>();
        box.size = Vector3(6.0f, 3.0f, 6.0f);
        // A trigger lets the car stand in the water; a solid box would push it out.
        box.SetTrigger(true);
        return water;
    }
    std::unique_ptr<TrapWorld> w;
    Ref<TrailsCamera> camera_;
    Ref<GameObject> car;
};

TEST_F(PlayerCar, WaterShowsTheCamerasTrailsOnlyForTheHubsCar) {
    GameObject& other = w->Car(cars::BuggyRole::Player, Vector3(30.0f, 0.0f, 0.0f));
    // Both buggies have the Player role, so the hub's Car is what marks one of them as the local
    // player's.
    w->hub->Car = car.Get();
    w->Settle();
    // The pool reaches 3 m to each side of a car 30 m away, so it cannot touch the hub's car as
    // well.
    Water(other.transform().position());
    w->world.RunFor(0.1f);
    EXPECT_FALSE(camera_->trails->activeSelf()) << "not the local player's car";
    GameObject& pond = Water(car->transform().position());
    w->world.RunFor(0.1f);
    EXPECT_TRUE(camera_->trails->activeSelf());
    Destroy(&pond);
    w->world.RunFor(0.5f);
    EXPECT_TRUE(camera_->trails->activeSelf()) << "leaving the water does not hide them";
}

TEST_F(PlayerCar, ACollisionThrowsSparksFromTheFirstContact) {
    auto& handler = *car->GetComponent<cars::PlayerCollisionHandler>();
    ParticleSystem& sparks = *handler.contactSparkles;
    EXPECT_FALSE(sparks.isPlaying());
    const Bounds body = car->transform().Find("BodyCollider")->gameObject().GetComponent<BoxCollider>()->bounds();
    GameObject& wall = GameObject::Create("Wall");
    // The wall is 1 m deep and its centre lies 0.45 m ahead of the nose, so its near face starts
    // 0.05 m inside the body and contact comes at once.
    wall.transform().SetPosition(Vector3(0.0f, body.center.y, body.max().z + 0.45f));
    wall.AddComponent<BoxCollider>().size = Vector3(4.0f, 1.0f, 1.0f);
    car->GetComponent<Rigidbody>()->SetVelocity(Vector3(0.0f, 0.0f, 8.0f));
    ASSERT_TRUE(w->world.RunUntil([&] { return sparks.isPlaying(); }, 1.0f));
    // The tolerance is loose, but it tells the nose from the car's centre, where an effect that
    // was never moved might play.
    EXPECT_NEAR(sparks.transform().position().z, body.max().z, 0.6f) << "at the contact, the car's nose";
}

TEST_F(PlayerCar, WheelSprayNeedsAFastTurningWheelAndStopsWhenTold) {
    auto& handler = *car->GetComponent<cars::PlayerCollisionHandler>();
    ParticleSystem& spray = *handler.waterWheelEffects;
    // Asking for spray is not enough: the wheel must also turn faster than kSprayRpm at the moment
    // of the call.
    handler.ShowWaterEffects(true);
    EXPECT_FALSE(spray.isPlaying()) << "a wheel standing still";

    // Up in the air with the throttle open, the driven wheels spin up freely.
    auto& body = *car->GetComponent<Rigidbody>();
    // Without gravity the car stays at 20 m, where no ground holds the wheels back.
    body.SetUseGravity(false);
    car->transform().SetPosition(Vector3(0.0f, 20.0f, 0.0f));
    // Hands the new position to the physics before the next step uses it.
    Physics::SyncTransforms();
    Controls::acceleration = 1.0f;
    ASSERT_TRUE(w->world.RunUntil([&] { return handler.wheelCollider->rpm() > cars::PlayerCollisionHandler::kSprayRpm; }, 5.0f));
    handler.ShowWaterEffects(true);
    EXPECT_TRUE(spray.isPlaying());
    handler.ShowWaterEffects(false);
    // Emission is checked instead of playing, because particles already thrown may live on after
    // the spray has stopped.
    EXPECT_FALSE(spray.isEmitting());
    // Reached by the water by name.
    const std::any show = true;
    EXPECT_TRUE(handler.CallMethod("ShowWaterEffects", &show));
    EXPECT_TRUE(spray.isPlaying());
}

}  // namespace
}  // namespace carstest
