#pragma once
// Track layout markers. Each sits on a child of its container; containers order their
// children by integer name (see layout_order.h).
#include <vector>

#include "platform/core/engine.h"
#include "platform/math/math.h"
#include "race/layout_order.h"
#include "race/spline_interpolator.h"

namespace Velomark {

class ItemBase : public engine::Behaviour {
public:
    // Radius of the sphere that places the marker on the ground.
    float ColliRadius = 0.2f;
    // An editing aid: drops the marker straight down onto the first collider below it.
    void AlignToTerrain();
    bool CastToCollider(engine::Vector3& hitPoint) const;
};

class WayPointItem : public ItemBase {
public:
    float SoftBrakeSpeed = 0.0f;  // km/h
    float HardBrakeSpeed = 0.0f;  // km/h
    bool SeperatedWiders = false;
    float LeftWide = 2.0f;
    float RightWide = 2.0f;
    engine::Vector3 LeftLine;
    engine::Vector3 RightLine;
    bool ShowIconGizmo = true;
    // The editing tools' rules for the values above: one width for both sides unless they are
    // separate, and a hard-brake speed at least 10 above a set soft-brake speed.
    void OnValidate();
};

class WayPointManager : public engine::Behaviour {
public:
    bool ShowHelperIcons = true;
    bool ShowHelperSpline = true;
    bool CloseSpline = false;
    engine::Color HelperSplineColor = engine::Color::red();
    int SplineSoftnessFactor = 10;
    engine::Ref<Helpers::SplineInterpolator> mSplineInterp;
    float Duration = 10.0f;

    void Start() override;
    // Waypoint positions are read as world positions, so the container stays at the origin.
    void FixedUpdate() override;
    TransformRefs GetTransforms();
    void ShowHideChildIcons();
};

enum class eCheckpointItemType { Checkpoint = 1, Sector = 2, SpeedTrap = 3 };

class CheckPointItem : public ItemBase {
public:
    float CheckpointTime = 0.0f;
    float CheckpointBonus = 0.0f;
    bool ShowIcons = true;
    eCheckpointItemType ItemType = eCheckpointItemType::Checkpoint;
};

class CheckPointManager : public engine::Behaviour {};
class SpawnPointItem : public ItemBase {};
class SpawnPointManager : public engine::Behaviour {};
class StartPointItem : public engine::Behaviour {};
class FinishPointItem : public ItemBase {};

// Keeps the name-and-place label above a car facing the way the race camera looks.
class Racer_Tags : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> _GameCamera;
    void Start() override;
    void Update() override;
};

}  // namespace Velomark
