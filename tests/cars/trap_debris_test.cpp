// The debris of a blast and of sprung spikes: real pieces that fly out, land on the ground and go,
// passing through the cars they start next to or inside.
#include <algorithm>

#include "cars/car_layers.h"
#include "platform/fx/mesh_shatter.h"
#include "tests/cars/traps_fixture.h"

namespace carstest {
namespace {

using cars::BuggyRole;

// Counts the contacts the car's body has with debris.
class DebrisContacts : public Behaviour {
public:
    // Rises on the first touch and again on each later stay callback, so one lasting touch counts
    // many times. Only zero is a meaningful value to test against.
    int count = 0;
    void OnCollisionEnter(engine::Collision& c) override { See(c); }
    void OnCollisionStay(engine::Collision& c) override { See(c); }

private:
    // The other side of a contact may have no object, so the pointer is tested before its layer is
    // read. Contacts with other layers, such as the ground, are not counted.
    void See(const engine::Collision& c) {
        if (const GameObject* o = c.gameObject(); o && o->layer() == cars::kLayerDebris) ++count;
    }
};

struct DebrisCase {
    const char* name;
    const char* path;
    float lifetime;  // seconds the pieces live
};

void PrintTo(const DebrisCase& c, std::ostream* os) { *os << c.name; }

class TrapDebris : public TrapTest, public ::testing::WithParamInterface<DebrisCase> {};

TEST_P(TrapDebris, PiecesFallOnTheGroundThroughTheCarTheyStartInAndGo) {
    TrapWorld w;
    GameObject& car = w.Car(BuggyRole::AI, Vector3::zero(), 2);
    w.Settle();
    // Read after settling, so the drop onto the springs is not taken for a push by the debris.
    const Vector3 before = car.transform().position();
    auto* body = car.GetComponent<Rigidbody>();
    auto& contacts = car.AddComponent<DebrisContacts>();

    // Placed at the car, as a blast places its explosion.
    TrapWorld::Spawn(GetParam().path, before);
    w.world.Step();
    // A Ref turns false once its object is destroyed. The loop below relies on that to skip lost
    // pieces, and the last check to see that all have gone.
    std::vector<Ref<GameObject>> pieces;
    for (auto* d : FindObjectsOfType<engine::FadingDebris>()) pieces.emplace_back(&d->gameObject());
    ASSERT_GE(pieces.size(), 4u) << "the model breaks into pieces";
    for (const auto& p : pieces) {
        EXPECT_EQ(p->layer(), cars::kLayerDebris);
        ASSERT_NE(p->GetComponent<Rigidbody>(), nullptr) << "a body of its own";
    }

    float lowest = 1e9f, highest = -1e9f, carMoved = 0.0f;
    // Stops 0.1 s before the pieces are due to go. For the blast that is 1.7 s of its 1.8 s, and
    // the further 0.3 s run at the end carries the time to about 2.0 s, past the lifetime.
    for (float t = 0.0f; t < GetParam().lifetime - 0.1f; t += kStep) {
        w.world.Step();
        carMoved = std::max(carMoved, Vector3::Distance(car.transform().position(), before));
        for (const auto& p : pieces) {
            if (!p) continue;
            lowest = std::min(lowest, p->transform().position().y);
            highest = std::max(highest, p->transform().position().y);
        }
    }
    // Measured from the car's resting height, while the lower bound is a plain world height.
    EXPECT_GT(highest, before.y + 1.0f) << "thrown up";
    EXPECT_GT(lowest, -0.3f) << "landed on the ground, not through it";
    EXPECT_EQ(contacts.count, 0) << "the pieces pass through the car";
    EXPECT_LT(carMoved, 0.05f) << "the car was not pushed";
    EXPECT_LT(body->velocity().magnitude(), 0.1f);
    EXPECT_GT(Vector3::Dot(car.transform().up(), Vector3::up()), 0.999f) << "on its wheels";

    w.world.RunFor(0.3f);
    EXPECT_TRUE(std::none_of(pieces.begin(), pieces.end(), [](const Ref<GameObject>& p) { return bool(p); }))
        << "every piece goes at the end of its life";
}

INSTANTIATE_TEST_SUITE_P(Effects, TrapDebris,
                         ::testing::Values(DebrisCase{"BlastChunks", "Traps/FX_Explosion_Chunks", 1.8f},
                                           DebrisCase{"SpikePieces", "Traps/FX_SpikePieces", 1.4f}),
                         [](const ::testing::TestParamInfo<DebrisCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace carstest
