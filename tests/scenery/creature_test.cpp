// The wandering creature: its thinking (new targets, waits and moods from the integer draws),
// walking and standing, falling to the ground, the retreat when something startles it, and
// stillness far from the player's car.
#include <deque>
#include <memory>
#include <utility>

#include "cars/player_manager.h"
#include "platform/anim/animation.h"
#include "platform/physics/character_controller.h"
#include "scenery/life/wandering_creature.h"
#include "scenery_fixture.h"

namespace scenerytest {
namespace {

using Velomark::Enemy;

std::shared_ptr<AnimationClip> Pose(const char* name) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    return c;
}

class CreatureTest : public SceneryTest {
protected:
    void SetUp() override {
        SceneryTest::SetUp();
        GameObject& ground = Make("Ground", Vector3(0, -0.5f, 0));
        ground.AddComponent<BoxCollider>().size = Vector3(400, 1, 400);
        GameObject& hub = Make("Hub");
        hub_ = &hub.AddComponent<PlayerManagerScript>();
        car_ = &Make("PlayerCar", Vector3(0, 0, 0));
        hub_->Car = car_.Get();
    }
    void TearDown() override {
        PlayerManagerScript::ResetForTests();
        SceneryTest::TearDown();
    }

    Enemy& Creature(const Vector3& feet) {
        GameObject& o = Make("Creature", feet);
        auto& c = o.AddComponent<CharacterController>();
        c.radius = 0.4f;
        c.height = 1.4f;
        c.center = Vector3(0, 0.7f, 0);
        GameObject& figure = GameObject::Create("Figure");
        figure.transform().SetParent(&o.transform(), false);
        anim_ = &figure.AddComponent<Animation>();
        anim_->AddClip(Pose("Idle"));
        anim_->AddClip(Pose("Walk"));
        auto& e = o.AddComponent<Enemy>();
        e.Myself = &figure.transform();
        return e;
    }

    // Draws answered from a script, each request's bounds noted.
    void Script(Enemy& e, std::deque<int> answers) {
        answers_ = std::move(answers);
        asked_.clear();
        e.draw = [this](int lo, int hi) {
            asked_.emplace_back(lo, hi);
            if (answers_.empty()) return lo;
            const int v = answers_.front();
            answers_.pop_front();
            return v;
        };
    }

    PlayerManagerScript* hub_ = nullptr;
    Ref<GameObject> car_;
    Animation* anim_ = nullptr;
    std::deque<int> answers_;
    std::vector<std::pair<int, int>> asked_;
};

struct ThinkCase {
    std::deque<int> draws;  // lower x, upper x, dx, lower z, upper z, dz, wait, state
    Vector3 step;
    int wait;
    int state;
};

TEST_F(CreatureTest, ThinkingPicksATargetAWaitAndAMoodFromItsDraws) {
    const ThinkCase cases[] = {
        {{-25, 30, 12, -21, 30, -7, 150, 2}, Vector3(12, 0, -7), 150, 2},
        {{-30, 30, -30, -30, 30, 29, 100, 0}, Vector3(-30, 0, 29), 100, 0},
        {{-21, 30, 0, -22, 30, 0, 299, 3}, Vector3(0, 0, 0), 299, 3},
    };
    Enemy& e = Creature(Vector3(10, 0, 10));
    car_->transform().SetPosition(Vector3(1000, 0, 0));  // so that only these calls think
    world.Step();  // Start: the target is its own spot
    ASSERT_EQ(e.targetPosition, e.transform().position());
    for (const ThinkCase& c : cases) {
        const Vector3 before = e.targetPosition;
        Script(e, c.draws);
        e.timethink = 0;
        e.Think();
        EXPECT_EQ(e.targetPosition, before + c.step);
        EXPECT_EQ(e.timethink, c.wait);
        EXPECT_EQ(e.state, c.state);
        // Each offset is drawn between a lower bound drawn from -30..-21 and an upper bound
        // drawn "from 30 to 20"; then the wait from 100..299 and the mood from 0..3.
        const std::vector<std::pair<int, int>> bounds = {{-30, -20}, {30, 20}, {c.draws[0], c.draws[1]},
                                                         {-30, -20}, {30, 20}, {c.draws[3], c.draws[4]},
                                                         {100, 300}, {0, 4}};
        EXPECT_EQ(asked_, bounds);
    }
    // While the wait lasts it only counts down.
    Script(e, {});
    e.timethink = 5;
    const Vector3 kept = e.targetPosition;
    e.Think();
    EXPECT_EQ(e.timethink, 4);
    EXPECT_EQ(e.targetPosition, kept);
    EXPECT_TRUE(asked_.empty());
}

TEST_F(CreatureTest, MoreThan100AwayFromThePlayersCarItStandsStillEvenInTheAir) {
    Enemy& e = Creature(Vector3(101, 5, 0));
    Script(e, {-25, 30, 20, -25, 30, 20, 200, 3});
    world.RunFor(2.0f);
    EXPECT_EQ(e.transform().position(), Vector3(101, 5, 0));
    EXPECT_EQ(e.fallvelocity, 0.0f);
    EXPECT_TRUE(asked_.empty()) << "it does not even think";
    EXPECT_EQ(anim_->currentClip(), "Idle") << "only the pose queued at start";

    // The car comes within 100: now it falls and lands.
    car_->transform().SetPosition(Vector3(60, 0, 0));
    world.RunFor(1.0f);
    EXPECT_LT(e.fallvelocity, 0.0f);
    EXPECT_NEAR(e.transform().position().y, 0.0f, 0.05f);
    EXPECT_TRUE(e.isGrounded);
}

TEST_F(CreatureTest, Moods2And3WalkToTheTargetAndTheOthersStandIdle) {
    struct Case {
        int state;
        bool canWalk;
        bool walks;
    };
    const Case cases[] = {{0, true, false}, {1, true, false}, {2, true, true}, {3, true, true}, {3, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.state) + (c.canWalk ? "" : ", cannot walk"));
        Enemy& e = Creature(Vector3(0, 0, 0));
        e.canWalk = c.canWalk;
        // A target 20 m along +x, a long wait, the case's mood.
        Script(e, {-25, 30, 20, -25, 30, 0, 299, c.state});
        world.RunFor(2.0f);
        const Vector3 p = e.transform().position();
        if (c.walks) {
            // About Speed (3 m/s) for most of two seconds, straight at the target.
            EXPECT_GT(p.x, 4.0f);
            EXPECT_LT(p.x, 6.1f);
            EXPECT_NEAR(p.z, 0.0f, 0.05f);
            EXPECT_EQ(anim_->currentClip(), "Walk");
            // It turned to face where it goes.
            EXPECT_GT(e.transform().forward().x, 0.9f);
        } else {
            EXPECT_NEAR(p.x, 0.0f, 1e-4f);
            EXPECT_NEAR(p.z, 0.0f, 1e-4f);
            EXPECT_EQ(anim_->currentClip(), "Idle");
        }
        EXPECT_TRUE(e.isGrounded);
        Destroy(e.gameObject());
        world.Step();
    }
}

TEST_F(CreatureTest, ReachingTheTargetEndsTheWaitAndAStartleSendsItToItsRetreat) {
    Enemy& e = Creature(Vector3(0, 0, 0));
    GameObject& retreat = Make("Retreat", Vector3(-40, 0, 5));
    e.t = &retreat.transform();
    Script(e, {-25, 30, 1, -25, 30, 1, 299, 0});
    world.Step();
    // The target is within 2 m, so the wait is cut and the next frame thinks again.
    EXPECT_EQ(e.timethink, -1);
    Script(e, {-25, 30, 10, -25, 30, 10, 250, 1});
    world.Step();
    EXPECT_EQ(e.timethink, 250);

    // Meeting the track changes nothing; anything else sends it walking to the retreat.
    GameObject& road = Make("Road");
    road.SetTag("Track");
    auto& roadBox = road.AddComponent<BoxCollider>();
    e.OnTriggerEnter(roadBox);
    EXPECT_EQ(e.state, 1);
    GameObject& bush = Make("Bush");
    auto& bushBox = bush.AddComponent<BoxCollider>();
    e.OnTriggerEnter(bushBox);
    EXPECT_EQ(e.state, 3);
    EXPECT_EQ(e.targetPosition, retreat.transform().position());
    // Without a retreat point it walks on to its target.
    e.t = nullptr;
    e.state = 0;
    const Vector3 target = e.targetPosition;
    e.OnTriggerEnter(bushBox);
    EXPECT_EQ(e.state, 3);
    EXPECT_EQ(e.targetPosition, target);
}

TEST_F(CreatureTest, WithoutAControllerOrAnimationItSaysSoAndDoesNotMove) {
    LogCapture log;
    GameObject& o = Make("Lonely", Vector3(3, 0, 0));
    auto& e = o.AddComponent<Enemy>();
    Script(e, {-25, 30, 20, -25, 30, 0, 299, 3});
    world.RunFor(1.0f);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "Enemy on 'Lonely': no character controller"));
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "no animation component on 'Lonely'"));
    EXPECT_EQ(o.transform().position(), Vector3(3, 0, 0));
    EXPECT_FALSE(e.OnGround());
}

}  // namespace
}  // namespace scenerytest
