/*
 * Fires named animator triggers on the driver figure from timed coroutines. Awake starts
 * IdleSequence, which ends by starting RaceSequence; BoostSequence runs apart from both when
 * PlayBoostAniamtions is called. The sequences pass their triggers through SetAnimationTrigger,
 * which records the request and turns it into a name with TriggerName. Nothing here stops a
 * running sequence, so a boost can overlap the idle one.
 */
#include "cars/character_animation.h"

using Triggers = CharacterAnimationController::Triggers;

const int CharacterAnimationController::_still = engine::Animator::StringToHash("Base Layer.Still");
const int CharacterAnimationController::_yayleft = engine::Animator::StringToHash("Base Layer.YayLeft");
const int CharacterAnimationController::_yayright = engine::Animator::StringToHash("Base Layer.YayRight");
const int CharacterAnimationController::_byeleft = engine::Animator::StringToHash("Base Layer.ByeLeft");
const int CharacterAnimationController::_byeright = engine::Animator::StringToHash("Base Layer.ByeRight");
const int CharacterAnimationController::_win = engine::Animator::StringToHash("Base Layer.Win");
const int CharacterAnimationController::_lose = engine::Animator::StringToHash("Base Layer.Lose");
const int CharacterAnimationController::_strokeleft = engine::Animator::StringToHash("Base Layer.StrokeInAirLeft");
const int CharacterAnimationController::_strokeright = engine::Animator::StringToHash("Base Layer.StrokeInAirRight");
const int CharacterAnimationController::_lookaround = engine::Animator::StringToHash("Base Layer.LookAround");

void CharacterAnimationController::Methods(engine::MethodTable<CharacterAnimationController>& m) {
    m.Add("PlayBoostAniamtions", &CharacterAnimationController::PlayBoostAniamtions);
    m.Add("AnimationSequence", &CharacterAnimationController::AnimationSequence);
    m.Add("IdleSequence", &CharacterAnimationController::IdleSequence);
    m.Add("RaceSequence", &CharacterAnimationController::RaceSequence);
    m.Add("BoostSequence", &CharacterAnimationController::BoostSequence);
}

// The enum value is the index into kTriggerNames, so both lists must keep the same order: isWin is
// 5 and entry 5 is "isWin". A negative value becomes a huge size_t in the cast and also takes the
// fallback.
const char* CharacterAnimationController::TriggerName(Triggers t) {
    const auto i = static_cast<size_t>(t);
    return i < kTriggerNames.size() ? kTriggerNames[i] : "isStill";
}

void CharacterAnimationController::Awake() {
    if (!_animator) _animator = GetComponent<engine::Animator>();
    StartCoroutine(IdleSequence());
}

void CharacterAnimationController::SetAnimationTrigger(Triggers trigger) {
    // Recorded before the animator is looked up, so it holds the last requested trigger even when
    // that one is skipped.
    _currentTrigger = trigger;
    if (!_animator) _animator = GetComponent<engine::Animator>();
    if (engine::Animator* animator = _animator.Get()) {
        animator->SetTrigger(TriggerName(trigger));
    } else {
        engine::Log::Warning("CharacterAnimationController on '" + name() + "': no animator; trigger " +
                             TriggerName(trigger) + " skipped");
    }
}

void CharacterAnimationController::PlayBoostAniamtions() { StartCoroutine(BoostSequence()); }

void CharacterAnimationController::AnimationSequence() { StartCoroutine(IdleSequence()); }

// Sets the look-around trigger at 0 s and again after 1 + 2 = 3 s, then starts RaceSequence, which
// sets it once more and again about 3 s later.
engine::Routine CharacterAnimationController::IdleSequence() {
    SetAnimationTrigger(Triggers::isLookAround);
    co_await engine::wait::Seconds(kIdleFirstWait);
    co_await engine::wait::Seconds(kIdleSecondWait);
    SetAnimationTrigger(Triggers::isLookAround);
    StartCoroutine(RaceSequence());
}

engine::Routine CharacterAnimationController::RaceSequence() {
    SetAnimationTrigger(Triggers::isLookAround);
    co_await engine::wait::Seconds(kIdleFirstWait);
    co_await engine::wait::Seconds(kIdleSecondWait);
    SetAnimationTrigger(Triggers::isLookAround);
}

engine::Routine CharacterAnimationController::BoostSequence() {
    // The waits add up to 0.5 + 0.3 + 0.3 = 1.1 s before the trigger is set.
    for (float wait : kBoostWaits) co_await engine::wait::Seconds(wait);
    SetAnimationTrigger(Triggers::isLookAround);
    co_await engine::wait::NextFrame();
}
