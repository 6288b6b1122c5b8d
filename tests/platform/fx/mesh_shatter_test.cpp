/*
 * Breaks a box over a ground slab and follows the pieces through their life, then tries the cases
 * where the original stays. Shatter returns raw pointers to the new pieces, and stepping the world
 * makes them fall, fade and vanish. What happens to the original object is checked after a further
 * step, not straight after the call.
 */
#include <gtest/gtest.h>

#include "platform/core/testing/world.h"
#include "platform/fx/mesh_shatter.h"
#include "platform/physics/physics.h"
#include "platform/render/renderers.h"
#include "platform/render/shapes.h"

using namespace engine;

namespace {

// A unit box has 12 triangles, two for each of its six faces, and both tests count on that number.
GameObject& Crate(const Vector3& at) {
    GameObject& o = GameObject::Create("Crate");
    o.transform().SetPosition(at);
    o.AddComponent<MeshFilter>().mesh = shapes::Share(shapes::Box(Vector3(1.0f, 1.0f, 1.0f)));
    o.AddComponent<MeshRenderer>().SetSharedMaterial(Material::Create("Wood", ShaderKind::Lit, Color(0.6f, 0.4f, 0.2f)));
    return o;
}

TEST(MeshShatter, AnObjectBecomesPiecesThatFlyApartFallFadeAndGo) {
    engine::testing::World world(0.02f);
    GameObject& ground = GameObject::Create("Ground");
    ground.AddComponent<BoxCollider>().size = Vector3(100.0f, 1.0f, 100.0f);
    // The slab is 1 high, so a centre at -0.5 puts its top at y = 0.
    ground.transform().SetPosition(Vector3(0.0f, -0.5f, 0.0f));
    Ref<GameObject> crate(Crate(Vector3(0.0f, 5.0f, 0.0f)));

    ShatterSettings settings;
    settings.pieces = 4;
    settings.lifetime = 3.0f;
    settings.fadeTime = 1.0f;
    const std::vector<GameObject*> made = Shatter(*crate, settings);
    ASSERT_EQ(made.size(), 4u);
    // The pieces are destroyed later in the test; the Ref handles then read as empty, where the
    // raw pointers would dangle.
    std::vector<Ref<GameObject>> pieces(made.begin(), made.end());
    int triangles = 0;
    for (GameObject* p : made) {
        ASSERT_NE(p->GetComponent<Rigidbody>(), nullptr);
        ASSERT_NE(p->GetComponent<BoxCollider>(), nullptr);
        EXPECT_EQ(p->layer(), kLayerIgnoreRaycast);
        triangles += p->GetComponent<MeshFilter>()->mesh->triangleCount();
    }
    EXPECT_EQ(triangles, 12);  // every triangle of the box lands in one piece
    world.Step();
    EXPECT_FALSE(crate);

    const Vector3 start = pieces[0]->transform().position();
    world.RunFor(1.0f);
    ASSERT_TRUE(pieces[0]);
    EXPECT_LT(pieces[0]->transform().position().y, start.y);  // falling
    EXPECT_GT(Vector3::Distance(pieces[0]->transform().position(), pieces[1]->transform().position()), 1.0f);
    auto alpha = [&] { return pieces[0]->GetComponent<MeshRenderer>()->sharedMaterial()->color.a; };
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    // With the single step before, the age is about 2.52 s, so (3 - 2.52) / 1 leaves an alpha near
    // 0.48, inside the tolerance.
    world.RunFor(1.5f);  // 2.5 s: half way through the fade
    EXPECT_NEAR(alpha(), 0.5f, 0.05f);
    // About 3.12 s in all, past the lifetime of 3.
    world.RunFor(0.6f);
    for (const auto& p : pieces) EXPECT_FALSE(p);
}

TEST(MeshShatter, KeepsTheObjectSwitchedOffWhenAskedAndBreaksNothingThatDrawsNothing) {
    engine::testing::World world(0.02f);
    GameObject& crate = Crate(Vector3::zero());
    ShatterSettings keep;
    keep.destroyOriginal = false;
    keep.pieces = 100;  // more than the box has triangles
    // A piece needs at least one triangle, so 100 asked for gives 12.
    EXPECT_EQ(Shatter(crate, keep).size(), 12u);
    world.Step();
    EXPECT_FALSE(crate.activeSelf());

    GameObject& empty = GameObject::Create("Empty");
    // With no mesh there is nothing to cut: no pieces are made and the object stays switched on.
    EXPECT_TRUE(Shatter(empty).empty());
    world.Step();
    EXPECT_TRUE(empty.activeSelf());
}

}  // namespace
