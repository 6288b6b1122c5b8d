/*
 * Keeps a tree of poses in which each transform stores local values, and world values come from
 * walking up the parents. World setters convert their argument into the parent's space and store
 * the local result. A child's world position, rotation and scale are cached under the largest
 * change stamp on its chain, so a change to a local field or parent needs a new stamp from Touch.
 * SetParent also keeps scene membership and active state in step with the tree.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace engine {
namespace {
// A zero scale cannot be undone, so that axis gives 0 instead of infinity or NaN: (4, 5, 6)
// divided by scale (2, 0, 1) is (2, 0, 6).
float SafeDiv(float a, float b) { return b == 0.0f ? 0.0f : a / b; }
Vector3 DivScale(const Vector3& v, const Vector3& s) { return Vector3(SafeDiv(v.x, s.x), SafeDiv(v.y, s.y), SafeDiv(v.z, s.z)); }
}  // namespace

Transform::~Transform() = default;

// A root returns its local value and skips the cache. For a child, a move of any ancestor raises
// the stamp seen here, so moving a parent never has to visit its descendants.
Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    const uint64_t stamp = worldChangeStamp();
    if (stamp != positionStamp_) {
        worldPosition_ = parent_->TransformPoint(localPosition_);
        positionStamp_ = stamp;
    }
    return worldPosition_;
}

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

Quaternion Transform::rotation() const {
    if (!parent_) return localRotation_;
    const uint64_t stamp = worldChangeStamp();
    if (stamp != rotationStamp_) {
        worldRotation_ = parent_->rotation() * localRotation_;
        rotationStamp_ = stamp;
    }
    return worldRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    localRotation_ = parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q;
    Touch();
}

// Both calls convert through the parent, which neither changes, so their order does not affect the
// result.
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

// Multiplies scales axis by axis and ignores rotation, so it is only approximate when a rotated
// child sits under an unevenly scaled parent.
Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    const uint64_t stamp = worldChangeStamp();
    if (stamp != scaleStamp_) {
        worldScale_ = Vector3::Scale(parent_->lossyScale(), localScale_);
        scaleStamp_ = stamp;
    }
    return worldScale_;
}

// Applies scale, rotation, then translation at this level before passing the point up. With
// position (10, 0, 0), no rotation and scale 2, the point (1, 0, 0) becomes (12, 0, 0).
Vector3 Transform::TransformPoint(const Vector3& p) const {
    const Vector3 q = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
    return parent_ ? parent_->TransformPoint(q) : q;
}

// Undoes TransformPoint in reverse: the ancestors first, from the root down, then this level's
// translation, rotation and scale.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    const Vector3 q = parent_ ? parent_->InverseTransformPoint(p) : p;
    return DivScale(Quaternion::Inverse(localRotation_) * (q - localPosition_), localScale_);
}

// Leaves out translation but keeps scale, unlike TransformDirection, which only rotates.
Vector3 Transform::TransformVector(const Vector3& v) const {
    const Vector3 q = localRotation_ * Vector3::Scale(localScale_, v);
    return parent_ ? parent_->TransformVector(q) : q;
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    const Vector3 q = parent_ ? parent_->InverseTransformVector(v) : v;
    return DivScale(Quaternion::Inverse(localRotation_) * q, localScale_);
}

Matrix4x4 Transform::localToWorldMatrix() const {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

void Transform::Translate(const Vector3& delta, Space space) {
    // A Self delta is turned but not scaled, so its length is in world units even under a scaled
    // parent.
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& euler, Space space) {
    const Quaternion q = Quaternion::Euler(euler);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the World branch multiplies
        // on the left to turn about the world axes.
        localRotation_ = localRotation_ * q;
        Touch();
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    const Quaternion q = Quaternion::AngleAxis(angle, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    const Vector3 dir = target - position();
    // Closer than about a millionth of a unit there is no usable direction, so the rotation stays
    // as it is.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

// Leaves the local values alone, so the world pose may jump unless the caller restores it, as
// SetParent does on request.
void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    Touch();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // Checked before anything changes, because a cycle would make the walks up the parents
    // endless.
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        Log::Warning("SetParent: '" + name() + "' cannot become a child of its own descendant");
        return;
    }
    // Read before detaching, while the old parent still defines the world pose.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    DetachFromParent();
    parent_ = parent;
    Touch();
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Needs no Touch of its own: SetRotation has just taken a new stamp, and no scale of this
        // transform has been cached under it.
        localScale_ = parent_ ? DivScale(worldScale, parent_->lossyScale()) : worldScale;
    }
    GameObject& self = gameObject();
    if (Runtime* rt = Runtime::CurrentOrNull()) {
        // A parent in another scene pulls this object along; becoming a root leaves the scene
        // unchanged.
        if (parent_ && parent_->gameObject().scene_ && parent_->gameObject().scene_ != self.scene_) {
            rt->MoveToScene(self, *parent_->gameObject().scene_);
        }
    }
    // Compared around the refresh, so the runtime hears of it only when the new parent really
    // changes the active state.
    const bool before = self.activeInHierarchy();
    self.RefreshActiveInHierarchy(parent_ ? parent_->gameObject().activeInHierarchy() : true);
    if (Runtime* rt = Runtime::CurrentOrNull(); rt && before != self.activeInHierarchy()) {
        if (self.activeInHierarchy()) {
            rt->OnObjectActivated(self);
        } else {
            rt->OnObjectDeactivated(self);
        }
    }
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || size_t(index) >= children_.size()) {
        throw std::out_of_range("Transform.GetChild(" + std::to_string(index) + ") on '" + name() + "' with " +
                                std::to_string(children_.size()) + " children");
    }
    return *children_[size_t(index)];
}

// Goes down one name per step, taking the first child that matches. "a/b" finds b under a, "a/"
// ends at a because nothing is left, and an empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t cut = path.find('/');
        const std::string_view part = path.substr(0, cut);
        const Transform* next = nullptr;
        for (Transform* c : current->children_) {
            if (c->name() == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

// The walk starts at this transform, so it counts as its own child.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    // Removed before the clamp, so the index counts among the other siblings: in A, B, C, moving A
    // to 1 gives B, A, C.
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::DetachChildren() {
    // SetParent removes each child from children_, so the loop must walk a copy.
    auto copy = children_;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

}  // namespace engine
