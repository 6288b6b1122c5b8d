/*
 * Keeps an animator's parameters by name, plus a running log of fired triggers. Each setter asks
 * Accepts first and changes nothing when the name is refused. A fired trigger goes to two places:
 * a set that ConsumeTrigger and ResetTrigger take it out of, and a log that neither of them
 * touches.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cstdint>

namespace engine {

bool Animator::Accepts(const std::string& name, bool trigger) {
    const auto& declared = trigger ? declaredTriggers_ : declaredParameters_;
    // Both sets are looked at together: once a single trigger is declared, SetFloat refuses every
    // name until parameters are declared too.
    if (declaredTriggers_.empty() && declaredParameters_.empty()) return true;
    if (declared.count(name)) return true;
    log_.Warning(name, "Animator on '" + gameObject().name() + "': no parameter named '" + name + "'");
    return false;
}

void Animator::SetTrigger(const std::string& name) {
    if (!Accepts(name, true)) return;
    // Firing twice before a consume leaves one entry in the set but two in the log.
    setTriggers_.insert(name);
    fired_.push_back({name, Time::time(), Time::frameCount()});
}

void Animator::ResetTrigger(const std::string& name) { setTriggers_.erase(name); }

bool Animator::ConsumeTrigger(const std::string& name) { return setTriggers_.erase(name) != 0; }

void Animator::SetBool(const std::string& name, bool value) {
    if (Accepts(name, false)) bools_[name] = value;
}
bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}
void Animator::SetFloat(const std::string& name, float value) {
    if (Accepts(name, false)) floats_[name] = value;
}
float Animator::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}
void Animator::SetInteger(const std::string& name, int value) {
    if (Accepts(name, false)) ints_[name] = value;
}
int Animator::GetInteger(const std::string& name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}

int Animator::FiredCount(std::string_view name) const {
    return static_cast<int>(std::count_if(fired_.begin(), fired_.end(), [&](const FiredTrigger& f) { return f.name == name; }));
}

int Animator::StringToHash(std::string_view name) {
    // FNV-1a: stable across runs and platforms, unlike std::hash.
    uint32_t h = 2166136261u;
    // Reading bytes as unsigned keeps values above 127 from sign-extending into the hash's upper
    // bits.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

}  // namespace engine
