// The walking figure's body: it settles on the ground and says so, walks off an edge into the
// air, is stopped by walls and steep slopes, climbs small steps but not tall ones, and hears the
// trigger volumes it walks into and out of.
#include "physics_fixture.h"
#include "platform/physics/character_controller.h"

namespace physicstest {
namespace {

class CharacterControllerTest : public PhysicsTest {
protected:
    CharacterController& Walker(const Vector3& feet) {
        GameObject& o = GameObject::Create("walker");
        o.transform().SetPosition(feet);
        auto& c = o.AddComponent<CharacterController>();
        c.radius = 0.4f;
        c.height = 1.6f;
        c.center = Vector3(0, 0.8f, 0);
        c.stepOffset = 0.3f;
        return c;
    }
    BoxCollider& Block(const std::string& name, const Vector3& centre, const Vector3& size) {
        GameObject& g = GameObject::Create(name);
        g.transform().SetPosition(centre);
        auto& box = g.AddComponent<BoxCollider>();
        box.size = size;
        return box;
    }
    // Moves by `motion` each frame, as a figure's frame does.
    int Walk(CharacterController& c, const Vector3& motion, int frames) {
        int flags = 0;
        for (int i = 0; i < frames; ++i) {
            flags = c.Move(motion);
            Step();
        }
        return flags;
    }
};

TEST_F(CharacterControllerTest, SettlesOnTheGroundAndFallsOnceItWalksOffTheEdge) {
    Block("floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
    Step();
    CharacterController& c = Walker(Vector3(0, 0.5f, 0));
    const int flags = c.Move(Vector3(0, -0.6f, 0));
    EXPECT_TRUE(flags & kCollidedBelow);
    EXPECT_TRUE(c.isGrounded());
    EXPECT_NEAR(c.transform().position().y, 0.0f, 0.02f);

    // Walking on flat ground keeps the feet on it.
    Walk(c, Vector3(0.1f, -0.01f, 0), 20);
    EXPECT_TRUE(c.isGrounded());
    EXPECT_NEAR(c.transform().position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(c.transform().position().y, 0.0f, 0.02f);

    // Past the floor's edge (x = 5) there is nothing below: not grounded, and a fall goes down.
    Walk(c, Vector3(0.2f, -0.01f, 0), 20);
    EXPECT_FALSE(c.isGrounded());
    const float before = c.transform().position().y;
    c.Move(Vector3(0, -1.0f, 0));
    EXPECT_NEAR(c.transform().position().y, before - 1.0f, 1e-4f);
}

TEST_F(CharacterControllerTest, WallsStopItAndItClimbsSmallStepsButNotTallOnes) {
    Block("floor", Vector3(0, -0.5f, 0), Vector3(30, 1, 30));
    Block("kerb", Vector3(0, 0.1f, 3), Vector3(4, 0.2f, 1));
    Block("wall", Vector3(4, 1.5f, 0), Vector3(0.5f, 3, 4));
    Step();
    CharacterController& c = Walker(Vector3(0, 0, 0));
    Walk(c, Vector3(0, -0.01f, 0.1f), 30);
    // Up onto the 0.2 m kerb.
    EXPECT_NEAR(c.transform().position().z, 3.0f, 1e-3f);
    EXPECT_NEAR(c.transform().position().y, 0.2f, 0.03f);
    EXPECT_TRUE(c.isGrounded());

    CharacterController& d = Walker(Vector3(0, 0, -1));
    const int flags = Walk(d, Vector3(0.1f, -0.01f, 0), 60);
    EXPECT_TRUE(flags & kCollidedSides);
    // Stopped at the wall's face (x = 3.75) less its radius.
    EXPECT_NEAR(d.transform().position().x, 3.75f - 0.4f, 0.1f);
}

TEST_F(CharacterControllerTest, ItHearsTheTriggersItWalksIntoAndOutOf) {
    Block("floor", Vector3(0, -0.5f, 0), Vector3(30, 1, 30));
    BoxCollider& zone = Block("zone", Vector3(3, 1, 0), Vector3(2, 2, 2));
    zone.SetTrigger(true);
    Step();
    CharacterController& c = Walker(Vector3(0, 0, 0));
    c.gameObject().AddComponent<ContactLog>();
    Walk(c, Vector3(0.1f, -0.01f, 0), 25);
    EXPECT_EQ(CountOf("walker TriggerEnter zone"), 1);
    EXPECT_EQ(CountOf("walker TriggerExit zone"), 0);
    Walk(c, Vector3(0.1f, -0.01f, 0), 30);
    EXPECT_EQ(CountOf("walker TriggerExit zone"), 1);
    // Triggers never block it.
    EXPECT_NEAR(c.transform().position().x, 5.5f, 1e-3f);
}

}  // namespace
}  // namespace physicstest
