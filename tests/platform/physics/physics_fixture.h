#pragma once
// A runtime stepping one physics step per frame, builders for the usual bodies and a component
// that writes every contact callback it receives into a shared journal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/testing/world.h"
#include "platform/physics/physics.h"

namespace physicstest {

using namespace engine;

inline constexpr float kStep = 0.02f;

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

inline int CountOf(const std::string& line) {
    int n = 0;
    for (const auto& l : Journal()) n += l == line ? 1 : 0;
    return n;
}

// Lines read "<receiver> <callback> <other collider's object>[/<other body's object>]".
class ContactLog : public Behaviour {
public:
    void OnTriggerEnter(Collider& c) override { Note("TriggerEnter", c.gameObject().name()); }
    void OnTriggerStay(Collider& c) override { Note("TriggerStay", c.gameObject().name()); }
    void OnTriggerExit(Collider& c) override { Note("TriggerExit", c.gameObject().name()); }
    void OnCollisionEnter(Collision& c) override { NoteCollision("CollisionEnter", c); }
    void OnCollisionStay(Collision& c) override { NoteCollision("CollisionStay", c); }
    void OnCollisionExit(Collision& c) override { NoteCollision("CollisionExit", c); }

    std::vector<Collision> collisions;

private:
    void Note(const char* what, const std::string& other) { Journal().push_back(name() + " " + what + " " + other); }
    void NoteCollision(const char* what, Collision& c) {
        collisions.push_back(c);
        const std::string object = c.gameObject() ? c.gameObject()->name() : "-";
        const std::string body = c.bodyObject() ? c.bodyObject()->name() : "-";
        Note(what, object + "/" + body);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Physics::ResetForTests();
        Journal().clear();
    }
    void TearDown() override { Physics::ResetForTests(); }

    // A static box whose top face is at y = top.
    BoxCollider& Ground(float top = 0.0f, const std::string& name = "ground") {
        GameObject& g = GameObject::Create(name);
        g.transform().SetPosition(Vector3(0.0f, top - 0.5f, 0.0f));
        auto& box = g.AddComponent<BoxCollider>();
        box.size = Vector3(40.0f, 1.0f, 40.0f);
        return box;
    }

    // A body with a unit box collider on its own object.
    Rigidbody& Box(const std::string& name, const Vector3& at, float mass = 1.0f) {
        GameObject& o = GameObject::Create(name);
        o.transform().SetPosition(at);
        o.AddComponent<BoxCollider>();
        auto& rb = o.AddComponent<Rigidbody>();
        rb.SetMass(mass);
        return rb;
    }

    // A sphere body without gravity or drag, for exact arithmetic.
    Rigidbody& FreeSphere(const std::string& name, const Vector3& at, float mass, float radius = 0.5f) {
        GameObject& o = GameObject::Create(name);
        o.transform().SetPosition(at);
        o.AddComponent<SphereCollider>().radius = radius;
        auto& rb = o.AddComponent<Rigidbody>();
        rb.SetMass(mass);
        rb.SetUseGravity(false);
        rb.angularDrag = 0.0f;
        return rb;
    }

    // A car-like body: the body on the root, its colliders on children (as templates build cars).
    Rigidbody& Car(const std::string& name, const Vector3& at) {
        GameObject& root = GameObject::Create(name);
        root.transform().SetPosition(at);
        auto& rb = root.AddComponent<Rigidbody>();
        rb.SetMass(1000.0f);
        GameObject& chassis = GameObject::Create("chassis");
        chassis.transform().SetParent(&root.transform(), false);
        chassis.SetTag("Player");
        chassis.AddComponent<BoxCollider>().size = Vector3(2.0f, 0.5f, 4.0f);
        GameObject& cabin = GameObject::Create("cabin");
        cabin.transform().SetParent(&root.transform(), false);
        cabin.transform().SetLocalPosition(Vector3(0.0f, 0.5f, -0.5f));
        cabin.SetTag("Player");
        cabin.AddComponent<BoxCollider>().size = Vector3(1.6f, 0.5f, 2.0f);
        return rb;
    }

    void Step(int steps = 1) { world.Step(steps); }

    engine::testing::World world{kStep};
};

}  // namespace physicstest
