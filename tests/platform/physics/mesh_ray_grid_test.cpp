// The road mesh's ray search must give what Bullet's own ray test on the mesh gives, bit for bit
// and with the same triangle, or a race would not replay: rays along shared edges and through
// shared corners, rays onto doubled triangles (an exact tie) and rays from a placed, turned mesh.
#include "platform/physics/mesh_ray_grid.h"

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

using engine::physics_detail::MeshRayGrid;

// Every hit it is offered, as the world's closest-hit search sees them.
struct Record final : btCollisionWorld::RayResultCallback {
    bool needsCollision(btBroadphaseProxy*) const override { return true; }  // the test's objects are in no world
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        EXPECT_TRUE(normalInWorldSpace);
        Hit h;
        h.fraction = r.m_hitFraction;
        h.normal = r.m_hitNormalLocal;
        h.triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        hits.push_back(h);
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        return r.m_hitFraction;
    }
    struct Hit {
        btScalar fraction = 0;
        btVector3 normal;
        int triangle = -1;
    };
    std::vector<Hit> hits;
};

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void ExpectSame(const Record& bullet, const Record& grid, const btVector3& from, const btVector3& to) {
    SCOPED_TRACE(testing::Message() << "ray (" << from.x() << ", " << from.y() << ", " << from.z() << ") to (" << to.x()
                                    << ", " << to.y() << ", " << to.z() << ")");
    ASSERT_EQ(bullet.hits.size(), grid.hits.size());
    for (size_t i = 0; i < bullet.hits.size(); ++i) {
        EXPECT_EQ(bullet.hits[i].triangle, grid.hits[i].triangle);
        EXPECT_TRUE(SameBits(bullet.hits[i].fraction, grid.hits[i].fraction));
        for (int a = 0; a < 3; ++a) EXPECT_TRUE(SameBits(bullet.hits[i].normal[a], grid.hits[i].normal[a]));
    }
}

// A bumpy sheet of triangles 200 m across, with a doubled patch and a few long slivers.
class Sheet {
public:
    explicit Sheet(const btTransform& pose) : triangles_(true, false) {
        const auto height = [](float x, float z) { return 0.7f * std::sin(0.13f * x) * std::cos(0.11f * z); };
        const float step = 2.5f;
        for (int i = 0; i < 80; ++i) {
            for (int j = 0; j < 80; ++j) {
                const float x = -100.0f + step * static_cast<float>(i), z = -100.0f + step * static_cast<float>(j);
                const btVector3 a(x, height(x, z), z), b(x + step, height(x + step, z), z);
                const btVector3 c(x, height(x, z + step), z + step), d(x + step, height(x + step, z + step), z + step);
                triangles_.addTriangle(a, b, c);
                triangles_.addTriangle(b, d, c);
                // The same two triangles again over one patch: the first one met must win.
                if (i >= 30 && i < 34 && j >= 30 && j < 34) {
                    triangles_.addTriangle(a, b, c);
                    triangles_.addTriangle(b, d, c);
                }
            }
        }
        triangles_.addTriangle(btVector3(-90, 3, -90), btVector3(90, 3.5f, 80), btVector3(-90, 3.2f, -89.5f));
        triangles_.addTriangle(btVector3(-95, -2, 60), btVector3(95, 4, -60), btVector3(-95, -1.8f, 61));
        shape_ = std::make_unique<btBvhTriangleMeshShape>(&triangles_, true);
        object_.setCollisionShape(shape_.get());
        object_.setWorldTransform(pose);
        grid_ = MeshRayGrid::Build(*shape_);
    }

    void Compare(const btVector3& from, const btVector3& to) const {
        ASSERT_TRUE(grid_);
        btTransform a, b;
        a.setIdentity();
        a.setOrigin(from);
        b.setIdentity();
        b.setOrigin(to);
        Record bullet, grid;
        btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(&object_), shape_.get(),
                                        object_.getWorldTransform(), bullet);
        if (!grid_->Cast(object_, from, to, grid)) {
            // Left to Bullet, untouched.
            EXPECT_TRUE(grid.hits.empty());
            ++declined_;
            return;
        }
        ExpectSame(bullet, grid, from, to);
        ++compared_;
        if (!bullet.hits.empty()) ++hit_;
    }
    int declined() const { return declined_; }
    int compared() const { return compared_; }
    int hit() const { return hit_; }
    const MeshRayGrid* grid() const { return grid_.get(); }
    const btCollisionObject& object() const { return object_; }

private:
    btTriangleMesh triangles_;
    std::unique_ptr<btBvhTriangleMeshShape> shape_;
    btCollisionObject object_;
    std::unique_ptr<MeshRayGrid> grid_;
    mutable int compared_ = 0;
    mutable int hit_ = 0;
    mutable int declined_ = 0;
};

void CompareMany(const Sheet& sheet, const btTransform& pose) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-110.0f, 110.0f), up(-4.0f, 6.0f), reach(-4.0f, 4.0f);
    // Short wheel rays straight down, also exactly on the grid's edges and corners.
    for (int i = 0; i < 400; ++i) {
        const float x = i % 4 == 0 ? -100.0f + 2.5f * static_cast<float>(i % 80) : across(random);
        const float z = i % 8 == 0 ? -100.0f + 2.5f * static_cast<float>((i / 3) % 80) : across(random);
        const btVector3 local(x, 1.5f, z);
        sheet.Compare(pose * local, pose * (local - btVector3(0, 2.5f, 0)));
    }
    // Onto the doubled patch.
    for (int i = 0; i < 50; ++i) {
        const btVector3 local(-25.0f + 0.2f * static_cast<float>(i), 2.0f, -24.0f + 0.1f * static_cast<float>(i));
        sheet.Compare(pose * local, pose * (local - btVector3(0, 5, 0)));
    }
    // Sensor rays over a few cells in every direction, grazing and crossing.
    for (int i = 0; i < 600; ++i) {
        const btVector3 from(across(random), up(random), across(random));
        const btVector3 to = from + btVector3(reach(random), 0.3f * reach(random), reach(random));
        sheet.Compare(pose * from, pose * to);
    }
    // Along the axes and exactly along a row of shared edges.
    sheet.Compare(pose * btVector3(-50, 0.0f, -50), pose * btVector3(-47, 0.0f, -50));
    sheet.Compare(pose * btVector3(-50, 0.3f, -50), pose * btVector3(-50, 0.3f, -46));
    sheet.Compare(pose * btVector3(-52.5f, -0.2f, -52.5f), pose * btVector3(-50, 0.2f, -50));
}

TEST(MeshRayGrid, GivesBulletsHitsTrianglesAndTiesOnAMeshAtTheOrigin) {
    const btTransform pose = btTransform::getIdentity();
    const Sheet sheet(pose);
    ASSERT_NE(sheet.grid(), nullptr);
    CompareMany(sheet, pose);
    EXPECT_GT(sheet.compared(), 900);
    EXPECT_GT(sheet.hit(), sheet.compared() / 3);  // the rays meet the mesh, not only miss it
}

TEST(MeshRayGrid, GivesBulletsHitsOnAPlacedAndTurnedMesh) {
    const btTransform pose(btQuaternion(btVector3(0.2f, 1.0f, -0.1f).normalized(), 0.7f), btVector3(31.5f, -4.25f, 12.0f));
    const Sheet sheet(pose);
    CompareMany(sheet, pose);
    EXPECT_GT(sheet.hit(), sheet.compared() / 3);
}

TEST(MeshRayGrid, RaysOutsideTheMeshMissAndLongOrEmptyOnesAreLeftToBullet) {
    const Sheet sheet(btTransform::getIdentity());
    sheet.Compare(btVector3(500, 1, 500), btVector3(500, -1, 500));
    sheet.Compare(btVector3(-500, 0, 0), btVector3(-300, 0, 0));
    EXPECT_EQ(sheet.hit(), 0);
    // A ray across many cells and one with no length are left to Bullet.
    sheet.Compare(btVector3(-100, 0.1f, -100), btVector3(100, -0.1f, 100));
    EXPECT_EQ(sheet.declined(), 1);
    Record r;
    EXPECT_FALSE(sheet.grid()->Cast(sheet.object(), btVector3(1, 0, 1), btVector3(1, 0, 1), r));
}

}  // namespace
