// Where the hub puts the player's traps and shots: the drop point under the car, the muzzle in
// front of it, which kinds go where, and the seams the trap pieces will fill.
#include <any>
#include <vector>

#include "tests/cars/cars_fixture.h"
#include "tests/fixtures/physics/test_track.h"

namespace carstest {
namespace {

// Stands in for a trap's own component (BombTrigger, TrapCollisionDetection...).
class DeployedMark : public Behaviour, public cars::IPlayerDeployed {
public:
    // Set only through MarkDeployedByPlayer, so a test can tell that the hub found the component
    // on what it made.
    bool marked = false;
    void MarkDeployedByPlayer() override { marked = true; }
};

// Plays the holder of the rolled power-up: a test chooses the kind in selected and reads back from
// the other two fields what the hub called.
class FakePowerUps : public Behaviour, public cars::IPowerUps {
public:
    int selected = 0;
    int nitroPresses = 0;
    bool deployButtonHidden = false;
    int selectedPowerUp() const override { return selected; }
    void NitroPressed() override { ++nitroPresses; }
    void HideDeployButton() override { deployButtonHidden = true; }
};

// Records the hub's online spawns instead of making anything. It returns null, so the hub must
// cope without an object, and the rotation is not recorded.
class FakeNetwork : public Behaviour, public cars::INetworkSpawner {
public:
    struct Call {
        std::string path;
        Vector3 position;
        std::vector<std::any> data;
    };
    std::vector<Call> calls;
    GameObject* NetworkInstantiate(const std::string& path, const Vector3& position, const Quaternion&, int group,
                                   const std::vector<std::any>& data) override {
        EXPECT_EQ(group, 0);
        calls.push_back({path, position, data});
        return nullptr;
    }
    int ViewIdOf(const GameObject&) const override { return 1001; }
};

// One template for each kind that makes an object; nitro has none. All paths must begin with
// Traps/, since the names are cut after those six characters.
const char* const kTrapTemplates[] = {"Traps/BombTrigger", "Traps/IceShoot", "Traps/Trap_Anim", "Traps/OilSpillTrigger",
                                      "Traps/RocketShoot"};

class HubTrapDropTest : public CarsTest {
protected:
    void SetUp() override {
        CarsTest::SetUp();
        race = std::make_unique<TrackRace>(TrackRace::Options{.countdown = 0, .autopilot = false});
        for (const char* path : kTrapTemplates) {
            race->world.AddTemplate(path, [path](GameObject& root) {
                root.SetName(std::string(path).substr(6));
                auto& body = root.AddComponent<Rigidbody>();
                // Without gravity and not kinematic, so a shot's body can carry a velocity and
                // nothing pulls a trap from the spot where it was put.
                body.SetUseGravity(false);
                body.SetKinematic(false);
                // The spike trap's marker sits on a child, as its collision part does.
                GameObject& part = GameObject::Create("Part");
                part.transform().SetParent(&root.transform(), false);
                part.AddComponent<DeployedMark>();
            });
        }
        race->world.RunFor(1.0f);  // settled on the grid
        car = race->car();
    }
    PlayerManagerScript& hub() { return race->hub(); }
    // The objects made from a trap template, newest last.
    static std::vector<GameObject*> Made(const std::string& path) {
        std::vector<GameObject*> out;
        for (DeployedMark* m : FindObjectsOfType<DeployedMark>()) {
            GameObject* root = &m->transform().root().gameObject();
            // Compares only the start of the name, so anything appended to an instance's name does
            // not matter. Traps/BombTrigger is searched as BombTrigger.
            if (root->name().rfind(path.substr(path.find('/') + 1), 0) == 0) out.push_back(root);
        }
        return out;
    }
    std::unique_ptr<TrackRace> race;
    GameObject* car = nullptr;
};

TEST_F(HubTrapDropTest, DroppedTrapsLieJustAboveTheGroundUnderTheCarTurnedLikeIt) {
    // The extra pitch of 5 degrees is there to be lost: the trap must keep the yaw only and lie
    // flat.
    car->transform().SetRotation(Quaternion::Euler(5.0f, 30.0f, 0.0f) * car->transform().rotation());
    // The car was turned through its transform, so the physics scene needs the new pose before the
    // hub casts its ray.
    Physics::SyncTransforms();
    LogCapture log;
    hub().DeployTrapFromHud(PlayerManagerScript::kBomb);
    const auto bombs = Made("Traps/BombTrigger");
    ASSERT_EQ(bombs.size(), 1u);
    const Vector3 p = car->transform().position();
    const Vector3 at = bombs[0]->transform().position();
    EXPECT_NEAR(at.x, p.x, 1e-4f);
    EXPECT_NEAR(at.z, p.z, 1e-4f);
    EXPECT_NEAR(at.y, enginetest::TrackSurfaceHeight(p.x, p.z) + 0.15f, 0.02f);
    const Vector3 e = bombs[0]->transform().eulerAngles();
    EXPECT_NEAR(e.x, 0.0f, 1e-3f) << "only the car's yaw";
    EXPECT_NEAR(e.y, car->transform().eulerAngles().y, 1e-3f);
    EXPECT_TRUE(bombs[0]->GetComponentInChildren<DeployedMark>()->marked);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Did Hit"));
    EXPECT_TRUE(log.HasContaining(LogLevel::Info, "Ray Angle "));
    EXPECT_TRUE(log.HasContaining(LogLevel::Info, "Car Angle "));
}

TEST_F(HubTrapDropTest, WithNoGroundBelowATrapLiesBelowTheCarWithThePreviousRotation) {
    Rigidbody& body = *car->GetComponent<Rigidbody>();
    // Kinematic, so the car stays where it is placed with nothing underneath to hold it.
    body.SetKinematic(true);
    car->transform().SetPositionAndRotation(Vector3(900.0f, 40.0f, 900.0f), Quaternion::Euler(0.0f, 70.0f, 0.0f));
    Physics::SyncTransforms();
    hub().DeployTrapFromHud(PlayerManagerScript::kOilSpill);
    const auto spills = Made("Traps/OilSpillTrigger");
    ASSERT_EQ(spills.size(), 1u);
    // Without a hit the drop point hangs 0.3 below the car: 40 - 0.3 = 39.7.
    EXPECT_NEAR(spills[0]->transform().position().y, 40.0f - 0.3f, 1e-4f);
    EXPECT_TRUE(spills[0]->transform().rotation().Equals(Quaternion::identity())) << "no drop yet: identity";

    // After a drop on the ground, a drop over nothing keeps that drop's rotation.
    car->transform().SetPositionAndRotation(enginetest::TrackStartPosition(0.5f), Quaternion::Euler(0.0f, 40.0f, 0.0f));
    Physics::SyncTransforms();
    // This drop finds ground and leaves its yaw of 40 degrees behind; the next one, over nothing,
    // must use that and not the car's 70.
    hub().DeployTrapFromHud(PlayerManagerScript::kOilSpill);
    car->transform().SetPositionAndRotation(Vector3(900.0f, 40.0f, 900.0f), Quaternion::Euler(0.0f, 70.0f, 0.0f));
    Physics::SyncTransforms();
    hub().DeployTrapFromHud(PlayerManagerScript::kOilSpill);
    const auto later = Made("Traps/OilSpillTrigger");
    ASSERT_EQ(later.size(), 3u);
    EXPECT_NEAR(later[2]->transform().eulerAngles().y, 40.0f, 1e-3f);
}

TEST_F(HubTrapDropTest, ShotsLeaveFromTheMuzzleWithTheCarsVelocity) {
    struct Case {
        int kind;
        const char* path;
        bool fromHud;
    };
    Rigidbody& body = *car->GetComponent<Rigidbody>();
    body.SetKinematic(true);
    // Tilting the car by 10 degrees separates the two ways to fire: along the muzzle, or levelled
    // to pitch 0.
    car->transform().SetRotation(Quaternion::Euler(-10.0f, 20.0f, 0.0f));
    body.SetKinematic(false);
    // Set after the body is dynamic again, since the shots are compared with this velocity and
    // kinematic bodies are not driven by one.
    body.SetVelocity(Vector3(3.0f, 0.0f, 12.0f));
    const Transform& muzzle = *car->transform().Find("IcePosition");
    for (const Case& c : {Case{PlayerManagerScript::kIceShot, "Traps/IceShoot", true},
                          Case{PlayerManagerScript::kRocket, "Traps/RocketShoot", false}}) {
        SCOPED_TRACE(c.path);
        if (c.fromHud) {
            hub().DeployTrapFromHud(c.kind);
        } else {
            // The holder is created for this case only. DeployTrap finds it in the scene and asks
            // it for the kind, while DeployTrapFromHud gets the kind as an argument.
            GameObject::Create("PowerUps").AddComponent<FakePowerUps>().selected = c.kind;
            hub().DeployTrap();
        }
        const auto shots = Made(c.path);
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_TRUE(shots[0]->transform().position().Equals(muzzle.position()));
        EXPECT_TRUE(shots[0]->GetComponent<Rigidbody>()->velocity().Equals(body.velocity()));
        const float pitch = shots[0]->transform().eulerAngles().x;
        if (c.fromHud) {
            EXPECT_NEAR(pitch, muzzle.eulerAngles().x, 1e-3f) << "the HUD fires along the muzzle";
        } else {
            EXPECT_NEAR(pitch, 0.0f, 1e-3f) << "the deploy button levels the shot";
        }
    }
}

TEST_F(HubTrapDropTest, TheDeployButtonUsesTheRolledKindAndGoesAway) {
    auto& powerUps = GameObject::Create("PowerUps").AddComponent<FakePowerUps>();
    // Nitro is handed to the holder as a press instead of being placed, and the deploy button is
    // hidden.
    powerUps.selected = PlayerManagerScript::kNitro;
    hub().DeployTrap();
    EXPECT_EQ(powerUps.nitroPresses, 1);
    EXPECT_TRUE(powerUps.deployButtonHidden);
    powerUps.selected = PlayerManagerScript::kSpikeTrap;
    hub().DeployTrap();
    ASSERT_EQ(Made("Traps/Trap_Anim").size(), 1u);
    EXPECT_TRUE(Made("Traps/Trap_Anim")[0]->GetComponentInChildren<DeployedMark>()->marked);
}

TEST_F(HubTrapDropTest, KindsThatDoNotExistAreRefusedWithAWarning) {
    // -1 and 6 lie just outside the valid kinds 0 to 5. The capture is new for each kind, so an
    // earlier warning cannot pass for this one.
    for (int kind : {-1, 6, 1000}) {
        LogCapture log;
        hub().DeployTrapFromHud(kind);
        EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "trap kind " + std::to_string(kind)));
    }
    EXPECT_TRUE(FindObjectsOfType<DeployedMark>().empty());
}

TEST_F(HubTrapDropTest, OnlineTheDroppedTrapsCarryTheCarsViewIdAndTheShotsNothing) {
    Constants::isMultiplayerSelected = true;
    auto& network = GameObject::Create("Network").AddComponent<FakeNetwork>();
    // Goes through the kinds by number, so the calls come in that order, and the expected list
    // must name them the same way without nitro.
    for (int kind = 0; kind < PlayerManagerScript::kTrapKindCount; ++kind) hub().DeployTrapFromHud(kind);
    ASSERT_EQ(network.calls.size(), 5u) << "the nitro kind creates nothing";
    const std::vector<std::pair<std::string, size_t>> expected = {{"Traps/BombTrigger", 1}, {"Traps/IceShoot", 0},
                                                                  {"Traps/Trap_Anim", 1},   {"Traps/OilSpillTrigger", 1},
                                                                  {"Traps/RocketShoot", 0}};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(network.calls[i].path, expected[i].first);
        ASSERT_EQ(network.calls[i].data.size(), expected[i].second);
        if (expected[i].second) {
            // any_cast throws unless the type matches exactly, so the hub has to store the id as a
            // plain int.
            EXPECT_EQ(std::any_cast<int>(network.calls[i].data[0]), 1001);
        }
    }
    EXPECT_TRUE(FindObjectsOfType<DeployedMark>().empty()) << "nothing is made locally";
}

TEST_F(HubTrapDropTest, MissingPiecesAreSkipped) {
    Constants::isMultiplayerSelected = true;  // no online client in the scene
    hub().DeployTrapFromHud(PlayerManagerScript::kBomb);
    Constants::isMultiplayerSelected = false;
    hub().DeployTrap();  // no power-up holder
    hub().DeployTrapFromHud(PlayerManagerScript::kNitro);
    // The car goes last, since the calls above need it in place to reach the gap each of them is
    // about.
    hub().Car = nullptr;
    LogCapture log;
    hub().DeployTrapFromHud(PlayerManagerScript::kBomb);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "no player car"));
    // Covers all the calls above together: no gap may leave a half-made trap behind.
    EXPECT_TRUE(FindObjectsOfType<DeployedMark>().empty());
}

}  // namespace
}  // namespace carstest
