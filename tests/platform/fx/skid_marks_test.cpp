#include <gtest/gtest.h>

#include "platform/core/testing/world.h"
#include "platform/fx/skid_marks.h"
#include "platform/render/renderers.h"

using namespace engine;

namespace {

struct Marks {
    explicit Marks(int size) {
        GameObject& o = GameObject::Create("SkidmarksManager");
        o.SetActive(false);
        marks = &o.AddComponent<SkidMarks>();
        marks->maxMarks = size;
        o.SetActive(true);
    }
    // A straight trail of n sections one metre apart along +z, from z0.
    int Trail(int n, float z0, int previous = -1, float intensity = 1.0f) {
        for (int i = 0; i < n; ++i) previous = marks->AddSkidMark(Vector3(0, 0, z0 + float(i)), Vector3::up(), intensity, previous);
        return previous;
    }
    engine::testing::World world{0.02f};
    SkidMarks* marks = nullptr;
};

TEST(SkidMarkRing, IndicesRunRoundTheRingAndATrailJoinsEachSectionToTheOneBefore) {
    Marks m(4);
    std::vector<int> got;
    int last = -1;
    for (int i = 0; i < 6; ++i) {
        last = m.marks->AddSkidMark(Vector3(0, 0, float(i)), Vector3::up(), 0.5f, last);
        got.push_back(last);
    }
    EXPECT_EQ(got, (std::vector<int>{0, 1, 2, 3, 0, 1}));
    EXPECT_EQ(m.marks->count(), 4);
    // Sections 2..5 remain; the newest (slot 1) follows slot 0, and the oldest (slot 2) follows
    // a section that has been laid over, so its trail starts there.
    EXPECT_TRUE(m.marks->Joined(1));
    EXPECT_TRUE(m.marks->Joined(0));
    EXPECT_TRUE(m.marks->Joined(3));
    EXPECT_FALSE(m.marks->Joined(2));
    EXPECT_FLOAT_EQ(m.marks->section(1)->position.z, 5.0f);
}

TEST(SkidMarkRing, ABrokenOrUnknownPreviousStartsANewTrail) {
    Marks m(8);
    const int a = m.Trail(3, 0.0f);
    for (int previous : {-1, 8, 99, -7}) {
        const int i = m.marks->AddSkidMark(Vector3(5, 0, 0), Vector3::up(), 1.0f, previous);
        EXPECT_FALSE(m.marks->Joined(i)) << previous;
    }
    // A slot never laid is no trail either.
    EXPECT_FALSE(m.marks->Joined(m.marks->AddSkidMark(Vector3(6, 0, 0), Vector3::up(), 1.0f, 7)));
    EXPECT_TRUE(m.marks->Joined(m.marks->AddSkidMark(Vector3(0, 0, 3), Vector3::up(), 1.0f, a)));
}

TEST(SkidMarkRing, StrengthIsCutToOneAndBadPointsAreRefused) {
    Marks m(8);
    EXPECT_FLOAT_EQ(m.marks->section(m.marks->AddSkidMark(Vector3::zero(), Vector3::up(), 3.0f, -1))->intensity, 1.0f);
    EXPECT_FLOAT_EQ(m.marks->section(m.marks->AddSkidMark(Vector3::zero(), Vector3::up(), -1.0f, -1))->intensity, 0.0f);
    const float nan = std::nanf("");
    EXPECT_EQ(m.marks->AddSkidMark(Vector3(nan, 0, 0), Vector3::up(), 1.0f, 0), -1);
    EXPECT_EQ(m.marks->AddSkidMark(Vector3::zero(), Vector3(0, nan, 0), 1.0f, 0), -1);
    EXPECT_EQ(m.marks->count(), 2);
    // A zero normal is read as straight up.
    EXPECT_EQ(m.marks->section(m.marks->AddSkidMark(Vector3::zero(), Vector3::zero(), 1.0f, -1))->normal, Vector3::up());
}

// The triangles with any area: what the marks cover.
std::vector<int> Drawn(const Mesh& mesh) {
    std::vector<int> out;
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const Vector3 a = mesh.vertices[size_t(mesh.triangles[t])], b = mesh.vertices[size_t(mesh.triangles[t + 1])],
                      c = mesh.vertices[size_t(mesh.triangles[t + 2])];
        if (Vector3::Cross(b - a, c - a).sqrMagnitude() > 1e-10f) out.push_back(int(t));
    }
    return out;
}

TEST(SkidMarkMesh, HasAQuadPerJoinFacingUpOffTheGroundAndIsMarkedChangedAtTheEndOfTheFrame) {
    Marks m(16);
    const auto* filter = m.marks->GetComponent<MeshFilter>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(m.marks->GetComponent<MeshRenderer>(), nullptr);
    const Mesh& mesh = *m.marks->mesh();
    EXPECT_EQ(mesh.triangleCount(), 32);  // two per slot, all folded flat
    EXPECT_TRUE(Drawn(mesh).empty());
    m.Trail(4, 0.0f, -1, 0.25f);  // 3 joins
    m.Trail(2, 10.0f);           // 1 join
    const uint64_t before = filter->revision();
    m.world.Step();
    EXPECT_GT(filter->revision(), before);
    EXPECT_TRUE(mesh.IsValid());
    const std::vector<int> drawn = Drawn(mesh);
    EXPECT_EQ(drawn.size(), 8u);
    for (int t : drawn) {
        const Vector3 a = mesh.vertices[size_t(mesh.triangles[size_t(t)])], b = mesh.vertices[size_t(mesh.triangles[size_t(t) + 1])],
                      c = mesh.vertices[size_t(mesh.triangles[size_t(t) + 2])];
        EXPECT_GT(Vector3::Cross(b - a, c - a).y, 0.0f);  // clockwise seen from above: its front is up
        EXPECT_NEAR(a.y, m.marks->groundOffset, 1e-5f);
    }
    // The mark is markWidth wide and its alpha carries the strength.
    const int q = mesh.triangles[size_t(drawn[0])];
    EXPECT_NEAR(Vector3::Distance(mesh.vertices[size_t(q)], mesh.vertices[size_t(q) + 1]), m.marks->markWidth, 1e-5f);
    EXPECT_NEAR(mesh.colors[size_t(q)].a, m.marks->color.a * 0.25f / m.marks->fullMarkStrength, 1e-5f);
    const int last = mesh.triangles[size_t(drawn.back())];
    EXPECT_NEAR(mesh.colors[size_t(last)].a, m.marks->color.a, 1e-5f);  // strength 1: the colour's own
    // Nothing added: not marked again.
    const uint64_t built = filter->revision();
    m.world.Step();
    EXPECT_EQ(filter->revision(), built);
}

TEST(SkidMarkMesh, ATrailThatTurnsBackKeepsItsEdgesOnTheirSides) {
    Marks m(8);
    int i = m.marks->AddSkidMark(Vector3(0, 0, 0), Vector3::up(), 1.0f, -1);
    i = m.marks->AddSkidMark(Vector3(0, 0, 1), Vector3::up(), 1.0f, i);
    i = m.marks->AddSkidMark(Vector3(0, 0, 0.2f), Vector3::up(), 1.0f, i);  // straight back
    const auto* a = m.marks->section(1);
    const auto* b = m.marks->section(i);
    EXPECT_GT(Vector3::Dot(a->right - a->left, b->right - b->left), 0.0f);
}

TEST(SkidMarkMesh, LayingOverASectionFoldsTheQuadThatFollowedIt) {
    Marks m(4);
    m.Trail(4, 0.0f);  // slots 0..3, joins 0-1, 1-2, 2-3
    EXPECT_EQ(Drawn(*m.marks->mesh()).size(), 6u);
    m.marks->AddSkidMark(Vector3(20, 0, 0), Vector3::up(), 1.0f, -1);  // lays over slot 0: 1 no longer joins
    EXPECT_EQ(Drawn(*m.marks->mesh()).size(), 4u);
    EXPECT_FALSE(m.marks->Joined(1));
}

}  // namespace
