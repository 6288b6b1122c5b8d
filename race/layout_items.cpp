/*
 * Gives the track markers and the labels above the cars their behaviour: dropping to the ground,
 * keeping waypoint values consistent, holding the waypoint container in place and turning labels
 * with the camera.
 */
#include "race/layout_items.h"

#include "platform/physics/physics.h"

namespace Velomark {

// On a miss hitPoint is left untouched, and AlignToTerrain then leaves the marker where it is.
bool ItemBase::CastToCollider(engine::Vector3& hitPoint) const {
    engine::RaycastHit hit;
    if (!engine::Physics::SphereCast(transform().position(), ColliRadius, engine::Vector3::down(), hit)) return false;
    hitPoint = hit.point;
    return true;
}

void ItemBase::AlignToTerrain() {
    engine::Vector3 point;
    if (CastToCollider(point)) transform().SetPosition(point);
}

void WayPointItem::OnValidate() {
    if (!SeperatedWiders) LeftWide = RightWide;
    // A soft speed of 60 with a hard speed of 65 raises the latter to 70, while 80 stays. A soft
    // speed of zero leaves the hard one alone.
    if (SoftBrakeSpeed > 0.0f && !(HardBrakeSpeed > SoftBrakeSpeed + 10.0f)) HardBrakeSpeed = SoftBrakeSpeed + 10.0f;
}

void WayPointManager::Start() { mSplineInterp = GetComponent<Helpers::SplineInterpolator>(); }

void WayPointManager::FixedUpdate() {
    if (transform().position() != engine::Vector3::zero()) transform().SetPosition(engine::Vector3::zero());
}

TransformRefs WayPointManager::GetTransforms() {
    TransformRefs list = GetChildTransforms(&transform());
    // Recomputed on every call: 12 waypoints give 36.
    SplineSoftnessFactor = static_cast<int>(list.size()) * 3;
    return list;
}

void WayPointManager::ShowHideChildIcons() {
    for (const auto& t : GetTransforms()) {
        if (WayPointItem* item = t ? t->GetComponent<WayPointItem>() : nullptr) item->ShowIconGizmo = ShowHelperIcons;
    }
}

void Racer_Tags::Start() { _GameCamera = engine::GameObject::Find("_GameCamera"); }

void Racer_Tags::Update() {
    engine::GameObject* camera = _GameCamera.Get();
    if (!camera) return;
    transform().LookAt(transform().position() + camera->transform().forward());
}

}  // namespace Velomark
