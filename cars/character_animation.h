#pragma once
// The driver figure's animation triggers: a short idle sequence when the figure is created, and
// the boost sequence the turbo plays through the hub.
#include <array>
#include <string>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"

class CharacterAnimationController : public engine::Behaviour {
public:
    enum class Triggers {
        isStill,
        isYayLeft,
        isYayRight,
        isByeRight,
        isByeLeft,
        isWin,
        isLose,
        isStrokeLeft,
        isStrokeRight,
        isLookAround,
    };
    static constexpr std::array<const char*, 10> kTriggerNames = {
        "isStill", "isYayLeft", "isYayRight", "isByeRight", "isByeLeft",
        "isWin",   "isLose",    "isStrokeLeft", "isStrokeRight", "isLookAround"};
    static const char* TriggerName(Triggers t);

    engine::Ref<engine::Animator> _animator;
    Triggers _currentTrigger = Triggers::isStill;

    // The animator's identifiers of its states; nothing reads them.
    static const int _still, _yayleft, _yayright, _byeleft, _byeright, _win, _lose, _strokeleft, _strokeright,
        _lookaround;

    // Sequence waits (seconds).
    static constexpr float kIdleFirstWait = 1.0f;
    static constexpr float kIdleSecondWait = 2.0f;
    static constexpr float kBoostWaits[3] = {0.5f, 0.3f, 0.3f};

    void Awake() override;
    void SetAnimationTrigger(Triggers trigger);
    void PlayBoostAniamtions();
    void AnimationSequence();

    engine::Routine IdleSequence();
    engine::Routine RaceSequence();
    engine::Routine BoostSequence();
    static void Methods(engine::MethodTable<CharacterAnimationController>& m);
};
