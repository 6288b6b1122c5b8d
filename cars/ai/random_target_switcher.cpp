#include "cars/ai/random_target_switcher.h"

#include <algorithm>

#include "cars/ai/ai_sensors.h"
#include "cars/vehicle_handling.h"
#include "core/shared_state.h"

using namespace engine;

namespace {

bool IsOwnCar(const JX_AI_NavMeshPathCalculator& calculator, Transform& target) {
    return &target.root() == &calculator.transform().root();
}

template <class T>
void DropDead(std::vector<Ref<T>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<T>& r) { return !r; }), list.end());
}

}  // namespace

void RandomTargetSwitcher::Methods(MethodTable<RandomTargetSwitcher>& m) {
    m.Add("RemoveDestroyedItemsFromList", &RandomTargetSwitcher::RemoveDestroyedItemsFromList);
    m.Add("StartSwitching", &RandomTargetSwitcher::StartSwitching);
    m.Add("Passes", &RandomTargetSwitcher::Passes);
}

void RandomTargetSwitcher::Start() { StartCoroutine(StartSwitching()); }

Routine RandomTargetSwitcher::StartSwitching() {
    co_await wait::Seconds(kStartDelay);
    Targets.clear();
    for (vehicleHandling* car : FindObjectsOfType<vehicleHandling>()) {
        Targets.emplace_back(car);
        // Cars are made from templates at run time, which cannot name the scene's switcher.
        if (!car->randomargetSwitcher) car->randomargetSwitcher = this;
    }
    AI_Cars_Path_Calculator.clear();
    for (JX_AI_NavMeshPathCalculator* c : FindObjectsOfType<JX_AI_NavMeshPathCalculator>()) {
        AI_Cars_Path_Calculator.emplace_back(c);
    }
    filled_ = true;
    passes_ = StartCoroutine(Passes());
}

Routine RandomTargetSwitcher::Passes() {
    for (;;) {
        co_await Pass();
        co_await wait::Seconds(kPassPeriod);
    }
}

void RandomTargetSwitcher::RemoveDestroyedItemsFromList() {
    DropDestroyed();
    // Before the lists are first filled the start-up pass is still to come; it is the one to run.
    if (!filled_) return;
    if (passes_) StopCoroutine(passes_);
    passes_ = StartCoroutine(Passes());
}

void RandomTargetSwitcher::DropDestroyed() {
    DropDead(Targets);
    DropDead(AI_Cars_Path_Calculator);
    if (targetIndex >= int(Targets.size()) || targetIndex < 0) targetIndex = 0;
}

vehicleHandling* RandomTargetSwitcher::NextTarget() {
    for (size_t tries = 0; tries < Targets.size(); ++tries) {
        if (targetIndex >= int(Targets.size()) || targetIndex < 0) targetIndex = 0;
        vehicleHandling* car = Targets[size_t(targetIndex)].Get();
        targetIndex = (targetIndex + 1) % int(Targets.size());
        if (car) return car;
    }
    return nullptr;
}

Routine RandomTargetSwitcher::Pass() {
    // A destroyed car is still there when it reports itself (it goes 2 s later), so every pass
    // drops the cars that have gone since the last one.
    DropDestroyed();
    for (size_t i = 0; i < AI_Cars_Path_Calculator.size(); ++i) {
        JX_AI_NavMeshPathCalculator* calculator = AI_Cars_Path_Calculator[i].Get();
        if (!calculator) continue;
        if (!calculator->target) {
            vehicleHandling* next = NextTarget();
            calculator->target = next ? &next->transform() : nullptr;
        }
        // One round of the robin at most: with no other car left it would go on for ever.
        size_t tries = 0;
        while (calculator && calculator->target && IsOwnCar(*calculator, *calculator->target)) {
            if (tries++ >= Targets.size()) {
                calculator->target = nullptr;
                break;
            }
            vehicleHandling* next = NextTarget();
            calculator->target = next ? &next->transform() : nullptr;
            co_await wait::EndOfFrame();
            calculator = i < AI_Cars_Path_Calculator.size() ? AI_Cars_Path_Calculator[i].Get() : nullptr;
        }
    }
    AssignPursuer();
}

void RandomTargetSwitcher::AssignPursuer() {
    const ai_sensors::PlayerCarFinder playersCar(Constants::TAG_PLAYER_CAR);
    std::vector<JX_AI_NavMeshPathCalculator*> live;
    for (const auto& ref : AI_Cars_Path_Calculator) {
        JX_AI_NavMeshPathCalculator* calculator = ref.Get();
        if (!calculator) continue;
        if (Transform* target = calculator->target.Get(); target && playersCar.IsPlayersCar(*target)) return;
        live.push_back(calculator);
    }
    if (live.empty()) return;
    GameObject* player = GameObject::FindWithTag(Constants::TAG_PLAYER_CAR);
    if (!player) return;
    live[size_t(Random::Range(0, int(live.size())))]->target = &player->transform();
}
