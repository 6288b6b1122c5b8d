#pragma once
// Rigid-body physics on Bullet, stepped in the engine's fixed step. The public face is the
// components below plus the Physics queries; the world itself is a per-runtime engine system.
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/mesh.h"

namespace engine {

class Rigidbody;
class Collider;

// ---- layers ----
inline constexpr int kLayerDefault = 0;
inline constexpr int kLayerTransparentFX = 1;
inline constexpr int kLayerIgnoreRaycast = 2;
inline constexpr int kLayerWater = 4;
inline constexpr int kLayerUI = 5;

class LayerMask {
public:
    // -1 for a name no layer has.
    static int NameToLayer(const std::string& name);
    // Empty for an unnamed layer or one outside 0-31.
    static std::string LayerToName(int layer);
    // Names layers 6-31 for a game (the first five are the engine's).
    static void SetLayerName(int layer, const std::string& name);
    static int GetMask(std::initializer_list<const char*> names);
};

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    // The rigid body's object when the collider belongs to one, else the collider's object.
    GameObject* gameObject() const;
    Transform* transform() const;
};

struct ContactPoint {
    Vector3 point;
    Vector3 normal;  // pointing from the other collider towards this one
    float separation = 0.0f;
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

// What a collision callback receives; "other" is the other side of the pair.
class Collision {
public:
    Ref<Collider> collider;    // the other collider
    Ref<Rigidbody> rigidbody;  // the other collider's body, if any
    std::vector<ContactPoint> contacts;  // empty for an exit
    // This side's velocity minus the other's at the first contact, as they met (before the step
    // resolved the contact).
    Vector3 relativeVelocity;
    Vector3 impulse;  // the step's total push on this side

    // The other collider's own object (a car's child collider, tagged "Player", not the car root).
    GameObject* gameObject() const;
    // The other body's object, else the other collider's object.
    GameObject* bodyObject() const;
    Transform* transform() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    // Throws std::out_of_range for a bad index.
    const ContactPoint& GetContact(int index) const;
};

class Physics {
public:
    static constexpr int kDefaultRaycastLayers = ~(1 << kLayerIgnoreRaycast);
    static constexpr int kAllLayers = ~0;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);
    // Whether queries hit triggers when they don't say; true, as the game expects.
    static bool queriesHitTriggers;

    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A ray cast that passes through one body's colliders (a wheel's own car).
    static bool RaycastIgnoring(const Rigidbody* ignore, const Vector3& origin, const Vector3& direction,
                                RaycastHit& hit, float maxDistance, int layerMask,
                                QueryTriggerInteraction triggers);
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask = kAllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Moves bodies and colliders to where their transforms were put since the last step, for a
    // query right after a teleport (steps do this themselves; enabling and disabling needs none).
    static void SyncTransforms();

    // Restores gravity, the collision matrix, layer names and the trigger default.
    static void ResetForTests();
};

// A body simulated by the physics world. Colliders on its object and on child objects without
// a body of their own make up its shape. Bodies never sleep. A disabled body leaves the world
// with its colliders. Writing the object's transform teleports the body (velocities kept); a
// kinematic body moved with MovePosition/MoveRotation instead travels there over the next step
// and carries what it pushes.
class Rigidbody : public Behaviour {
public:
    static constexpr int kExecutionOrder = -1000;
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    // Keeps the velocity; the inertia follows the mass. Values that are not finite and positive are refused.
    void SetMass(float mass);
    float drag = 0.0f;
    float angularDrag = 0.05f;
    float maxAngularVelocity = 7.0f;

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);
    // Body-local centre of mass; an explicit one persists when colliders change.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    bool isKinematic() const { return kinematic_; }
    // Turning kinematic on clears velocities and pending forces.
    void SetKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);

    // Forces act over the next step and are then cleared; non-finite input is refused with a log.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    Vector3 position() const;
    Quaternion rotation() const;
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    struct Impl;
    Impl* impl() const { return impl_.get(); }

private:
    float mass_ = 1.0f;
    bool kinematic_ = false;
    bool useGravity_ = true;
    std::unique_ptr<Impl> impl_;
};

struct PhysicMaterial {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
};

// Contact callbacks (OnTrigger*, OnCollision*) go to every behaviour of the collider's object,
// and of its body's object when that is another one, once per pair and step, enabled or not as
// messages are. A collider that is disabled, switched off or destroyed ends its pairs without
// exit callbacks; leaving sends exit.
class Collider : public Behaviour {
public:
    static constexpr int kExecutionOrder = -1000;
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    // Offset of the shape in the collider object's local space.
    Vector3 center;
    PhysicMaterial material;

    // The body this collider belongs to: on its own object or the nearest parent with one.
    Rigidbody* attachedRigidbody() const;
    Bounds bounds() const;
    Vector3 ClosestPoint(const Vector3& position) const;
    // The collider's surface as world-space triangles (for navigation meshes), wound clockwise
    // seen from outside like Mesh; boxes, meshes and terrain only, nothing for a trigger or a
    // disabled collider.
    virtual void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& triangles) const;

    // Shape data edited in place (a mesh's or terrain's contents): rebuild before the next step.
    // Changed settings (size, radius, centre, a different mesh) are noticed without it.
    void MarkDirty();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    struct Impl;
    Impl* impl() const { return impl_.get(); }

protected:
    Collider();

private:
    bool isTrigger_ = false;
    std::unique_ptr<Impl> impl_;
};

class BoxCollider : public Collider {
public:
    Vector3 size = Vector3::one();
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // 0 x, 1 y, 2 z
};

// A triangle mesh (static surfaces) or its convex hull (convex = true, for moving bodies).
// An empty or malformed mesh gives no shape and a warning.
class MeshCollider : public Collider {
public:
    std::shared_ptr<const Mesh> sharedMesh;
    bool convex = false;
};

// The ground of a track: a height field whose corner sits at the object's position.
class TerrainCollider : public Collider {
public:
    std::shared_ptr<const TerrainData> terrainData;
};

}  // namespace engine
