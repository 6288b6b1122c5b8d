#pragma once
// An animator as a model: the parameters a state machine would read (triggers, bools, floats,
// integers), kept by name, with a log of every trigger fired. Clips and transitions are drawn
// later; game code and tests see what was asked of the figure.
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/engine.h"

namespace engine {

class Animator : public Behaviour {
public:
    struct FiredTrigger {
        std::string name;
        float time = 0.0f;  // game time when it was fired
        long frame = 0;
    };

    // Playback speed; kept for the view.
    float speed = 1.0f;

    // Names the controller accepts. When any are declared, a parameter of another name is refused
    // with a warning (once per name), as a state machine without it would ignore it.
    void DeclareTrigger(const std::string& name) { declaredTriggers_.insert(name); }
    void DeclareParameter(const std::string& name) { declaredParameters_.insert(name); }

    // A trigger stays set until a transition consumes it (ConsumeTrigger) or it is reset.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const { return setTriggers_.count(name) != 0; }
    // True (and clears it) when the trigger was set.
    bool ConsumeTrigger(const std::string& name);

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;

    // Every trigger fired, in order, disabled animator included (the state machine would see it
    // when it runs again).
    const std::vector<FiredTrigger>& firedTriggers() const { return fired_; }
    int FiredCount(std::string_view name) const;
    void ClearLog() { fired_.clear(); }

    // A state's identifier from its full path ("Base Layer.Still"): the same text gives the same
    // number in every run.
    static int StringToHash(std::string_view name);

private:
    bool Accepts(const std::string& name, bool trigger);

    std::unordered_set<std::string> declaredTriggers_, declaredParameters_;
    LogOnce log_;
    std::unordered_set<std::string> setTriggers_;
    std::unordered_map<std::string, bool> bools_;
    std::unordered_map<std::string, float> floats_;
    std::unordered_map<std::string, int> ints_;
    std::vector<FiredTrigger> fired_;
};

}  // namespace engine
