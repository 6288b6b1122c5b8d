// The distance points: a spline through the waypoints sampled at a fixed density, ending at the
// finish marker. Every car measures its remaining distance over them.
#include <cmath>

#include "race/race_manager.h"

namespace Velomark {

using engine::GameObject;
using engine::Log;
using engine::Transform;
using engine::Vector3;

namespace {
// The spline's time span; the distance points are sampled over it.
constexpr float kSplineSeconds = 5.0f;
}  // namespace

bool Race_Manager::SetupSplineInterpolator(const TransformRefs& waypoints) {
    Helpers::SplineInterpolator* spline = GetComponent<Helpers::SplineInterpolator>();
    if (!spline) {
        Log::Warning("VELOMARK WARNING\r\n" + gameObject().name() +
                     " has no SplineInterpolator; one is added to lay the distance points");
        spline = &gameObject().AddComponent<Helpers::SplineInterpolator>();
    }
    spline->Reset();
    const size_t n = waypoints.size();
    for (size_t i = 0; i < n; ++i) {
        const Transform* w = waypoints[i].Get();
        if (!w) continue;
        spline->AddPoint(w->position(), w->rotation(),
                         kSplineSeconds * static_cast<float>(i) / static_cast<float>(n - 1), engine::Vector2(0, 1));
    }
    spline->StartInterpolation(nullptr, false, Helpers::eWrapMode::ONCE);
    return true;
}

void Race_Manager::CreateDistanceMeasurementTransforms() {
    if (!Waypoints) return;
    GameObject& container = GameObject::Create("_DistanceContainer");
    DistanceTransformContainer = &container;

    const TransformRefs waypoints = GetChildTransforms(&Waypoints->transform());
    if (waypoints.empty()) return;
    if (waypoints.size() < 2) {
        Log::Warning("VELOMARK WARNING\r\n" + Waypoints->name() +
                     " holds a single waypoint; a track needs two or more, so the race has no distance points");
        return;
    }
    if (!std::isfinite(DistancePointDensity)) {
        Log::Warning("VELOMARK WARNING\r\nDistancePointDensity is not a number; one distance point per waypoint is used");
        DistancePointDensity = static_cast<float>(waypoints.size());
    }
    if (DistancePointDensity < static_cast<float>(waypoints.size())) DistancePointDensity = static_cast<float>(waypoints.size());

    SetupSplineInterpolator(waypoints);
    const Helpers::SplineInterpolator* spline = GetComponent<Helpers::SplineInterpolator>();

    int created = 0;
    for (int i = 0; static_cast<float>(i) <= DistancePointDensity - 1.0f; ++i) {
        GameObject& point = GameObject::Create(i < 10 ? "0" + std::to_string(i) : std::to_string(i));
        point.transform().SetParent(&container.transform(), false);
        const Vector3 onCurve = spline->GetHermiteAtTime(kSplineSeconds * static_cast<float>(i) / DistancePointDensity);
        point.transform().SetLocalPosition(onCurve + Vector3(0.0f, 0.7f, 0.0f));
        ++created;
    }

    if (!FinishPoint) {
        Log::Warning("VELOMARK WARNING\r\nFinishPoint is missing");
        return;
    }
    // Named by the next whole number, so it always sorts after the points on the curve; for a
    // whole density this is the density itself ("90").
    GameObject& finish = GameObject::Create(std::to_string(created));
    finish.transform().SetParent(&container.transform(), false);
    finish.transform().SetLocalPosition(FinishPoint->transform().position());
    finish.transform().SetLocalRotation(FinishPoint->transform().rotation());

    DistanceMeasurementObjects = GetChildTransforms(&container.transform());
    for (size_t i = 1; i < DistanceMeasurementObjects.size(); ++i) {
        RaceLength += Vector3::Distance(DistanceMeasurementObjects[i - 1]->position(), DistanceMeasurementObjects[i]->position());
    }
    FixDistancePointRotations();
}

void Race_Manager::FixDistancePointRotations() {
    // Integer order: with 100 or more points the text order ("100" before "11") would turn
    // points towards the wrong neighbour.
    const TransformRefs& points = DistanceMeasurementObjects;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        Transform* from = points[i].Get();
        Transform* to = points[i + 1].Get();
        if (from && to) from->LookAt(*to);
    }
}

}  // namespace Velomark
