/*
 * Gives AI cars without a target one of their own and moves it along the track ahead of them.
 * Start creates a Lead per such car, and Update moves the targets in each frame. When a
 * calculator's target has been changed to another car, the detour decides whether it chases that
 * car or keeps to its own moving target.
 */
#include "content/scenes/race_ai_targets.h"

#include <algorithm>

#include "race/race_manager.h"

using engine::GameObject;
using engine::Log;

namespace content {

void AiTrackTargets::Start() {
    const GameObject* managerObject = GameObject::Find("_RaceManager");
    const Velomark::Race_Manager* manager = managerObject ? managerObject->GetComponent<Velomark::Race_Manager>() : nullptr;
    if (!manager || !manager->Waypoints) {
        Log::Warning("AiTrackTargets: no race manager with waypoints; the AI cars keep the targets they have");
        return;
    }
    const Velomark::TransformRefs points = Velomark::GetChildTransforms(&manager->Waypoints->transform());
    for (JX_AI_NavMeshPathCalculator* calculator : engine::FindObjectsOfType<JX_AI_NavMeshPathCalculator>()) {
        // A calculator that already has a target gets no Lead, so Update leaves it alone.
        if (calculator->target) continue;
        GameObject& target = GameObject::Create(calculator->gameObject().name() + " Target");
        target.transform().SetParent(&transform(), false);
        calculator->target = target.transform();
        Lead lead{engine::Ref<JX_AI_NavMeshPathCalculator>(calculator), target.transform(), {}, {}, {}, points};
        lead.line.SetPoints(points);
        leads_.push_back(std::move(lead));
    }
    if (leads_.empty()) return;
    // All leads share the same points, so checking the first is enough.
    if (!leads_.front().line.Valid()) Log::Warning("AiTrackTargets: the track has fewer than two waypoints; the targets stay put");
    // Places the targets at once, so they are not left at their creation point until the next
    // frame.
    Update();
}

void AiTrackTargets::Update() {
    for (Lead& lead : leads_) {
        JX_AI_NavMeshPathCalculator* calculator = lead.calculator.Get();
        engine::Transform* target = lead.target.Get();
        // A destroyed car or target leaves its reference empty; its entry is skipped.
        if (!calculator || !target || !lead.line.Valid()) continue;
        const engine::Vector3 at = calculator->transform().position();
        lead.line.Follow(at);
        target->SetPosition(lead.line.PointAhead(at, leadDistance));
        engine::Transform* chasedCar = calculator->target.Get();
        if (chasedCar && chasedCar != target) {
            ChaseOnlyForward(lead, *chasedCar);
        } else if (calculator->detour.Get() == target) {
            calculator->detour = nullptr;
        }
    }
}

// Update has checked that the lead's calculator and target exist.
void AiTrackTargets::ChaseOnlyForward(Lead& lead, engine::Transform& chasedCar) {
    JX_AI_NavMeshPathCalculator& calculator = *lead.calculator.Get();
    // Another car to chase is searched for along the whole loop, not near the last one's place.
    if (lead.chasedCar.Get() != &chasedCar) {
        lead.chasedCar = chasedCar;
        lead.chased.SetPoints(lead.points);
    }
    lead.chased.Follow(chasedCar.position());
    // Segments from this car's place forward to the chased car's; up to half the loop counts as
    // ahead. On the same segment the two are level, and driving on loses nothing.
    const int count = std::max(1, int(lead.points.size()));
    // The added count is needed because % keeps a negative sign. With 12 points, this car at 11
    // and the chased one at 2: -9 becomes 3, which is ahead. Swapped, 9 exceeds 6 and counts as
    // behind.
    const int ahead = ((lead.chased.next() - lead.line.next()) % count + count) % count;
    const bool chasedIsAhead = ahead >= 1 && ahead <= count / 2;
    // An empty detour lets the calculator's own target, the chased car, apply.
    calculator.detour = chasedIsAhead ? engine::Ref<engine::Transform>() : lead.target;
}

}  // namespace content
