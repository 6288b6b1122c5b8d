/*
 * Gives each AI path calculator without a target one of its own and keeps it ahead of the car on
 * the waypoint line. Start builds the list of leads once, so calculators created later are not
 * picked up; Update then moves the targets every frame.
 */
#include "content/scenes/race_ai_targets.h"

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
        // A target that is already set is left alone, and that car gets no lead.
        if (calculator->target) continue;
        GameObject& target = GameObject::Create(calculator->gameObject().name() + " Target");
        target.transform().SetParent(&transform(), false);
        calculator->target = target.transform();
        Lead lead{engine::Ref<JX_AI_NavMeshPathCalculator>(calculator), target.transform(), {}};
        lead.line.SetPoints(points);
        leads_.push_back(std::move(lead));
    }
    if (leads_.empty()) return;
    // Every line is built from the same points, so testing the first one answers for all.
    if (!leads_.front().line.Valid()) Log::Warning("AiTrackTargets: the track has fewer than two waypoints; the targets stay put");
    // Places the targets straight away, so they do not wait at their starting spot for the first
    // regular update.
    Update();
}

void AiTrackTargets::Update() {
    for (Lead& lead : leads_) {
        const JX_AI_NavMeshPathCalculator* calculator = lead.calculator.Get();
        engine::Transform* target = lead.target.Get();
        // The references can go empty when a car or target is destroyed; that lead is then skipped
        // while the others carry on.
        if (!calculator || !target || !lead.line.Valid()) continue;
        const engine::Vector3 at = calculator->transform().position();
        lead.line.Follow(at);
        target->SetPosition(lead.line.PointAhead(at, leadDistance));
    }
}

}  // namespace content
