/*
 * Gives components short calls that pass the work on: the owning object answers for transform,
 * name, tag and messages, and the current Runtime keeps delayed calls and routines. Calls by name
 * go through methods_, a table that may be null, and an unknown name ends in a logged warning.
 */
#include "platform/core/component.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace engine {

Component::~Component() = default;

// owner_ is used unchecked here and in the calls below, so a component must belong to an object
// before they are made.
Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }
const std::string& Component::tag() const { return owner_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }

// The flag is stored before the runtime is told, so code run by that notice already sees the new
// value. Setting the same value again notifies nobody, and without a runtime only the flag
// changes.
void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (Runtime* rt = Runtime::CurrentOrNull()) rt->OnBehaviourEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

void Behaviour::Invoke(const std::string& method, float delay) {
    Runtime::Current().ScheduleInvoke(*this, method, delay, -1.0f);
}

void Behaviour::InvokeRepeating(const std::string& method, float delay, float rate) {
    // Invoke passes a rate of -1, so a negative rate is raised to 0 here to keep a repeating
    // request distinct from a single one.
    Runtime::Current().ScheduleInvoke(*this, method, delay, rate < 0.0f ? 0.0f : rate);
}

// Null stands for every method of this behaviour; the overload below passes one name.
void Behaviour::CancelInvoke() { Runtime::Current().CancelInvokes(*this, nullptr); }
void Behaviour::CancelInvoke(const std::string& method) { Runtime::Current().CancelInvokes(*this, &method); }
bool Behaviour::IsInvoking() const { return Runtime::Current().IsInvoking(*this, nullptr); }
bool Behaviour::IsInvoking(const std::string& method) const { return Runtime::Current().IsInvoking(*this, &method); }

Coroutine Behaviour::StartCoroutine(Routine routine) {
    if (!owner_->activeInHierarchy()) {
        Log::Warning(ClassName() + " on '" + name() + "' cannot start a routine while its object is inactive");
        return {};
    }
    return Runtime::Current().StartRoutine(*this, std::move(routine), "routine");
}

Coroutine Behaviour::StartCoroutine(const std::string& method) {
    const auto* fn = methods_ ? methods_->FindRoutine(method) : nullptr;
    if (!fn) {
        Log::Warning("StartCoroutine: " + ClassName() + " has no routine '" + method + "' to start by name");
        return {};
    }
    if (!owner_->activeInHierarchy()) {
        Log::Warning(ClassName() + " on '" + name() + "' cannot start '" + method + "' while its object is inactive");
        return {};
    }
    // The routine object is created only after both checks have passed.
    return Runtime::Current().StartRoutine(*this, (*fn)(*this), method);
}

void Behaviour::StopCoroutine(Coroutine routine) {
    // A handle with id 0 is ignored, so nothing is asked of the runtime for it.
    if (routine.id) Runtime::Current().StopRoutine(*this, routine.id);
}
void Behaviour::StopCoroutine(const std::string& method) { Runtime::Current().StopRoutines(*this, &method); }
void Behaviour::StopAllCoroutines() { Runtime::Current().StopRoutines(*this, nullptr); }

bool Behaviour::HasMethod(const std::string& method) const {
    return methods_ && (methods_->FindMethod(method) || methods_->FindRoutine(method));
}

// Ordinary methods win over routines of the same name, and a routine does not receive the
// argument. True means that the name was found, not that it ran: StartCoroutine may still refuse
// because the object is inactive.
bool Behaviour::CallMethod(const std::string& method, const std::any* argument) {
    if (methods_) {
        if (const auto* fn = methods_->FindMethod(method)) {
            Runtime::Guarded(*this, method.c_str(), [&] { (*fn)(*this, argument); });
            return true;
        }
        // A message naming a routine starts it, as a by-name call of a routine method would.
        if (methods_->FindRoutine(method)) {
            StartCoroutine(method);
            return true;
        }
    }
    Log::Warning(ClassName() + " has no method '" + method + "' to call by name");
    return false;
}

void Behaviour::SendMessage(const std::string& method, std::any argument, SendMessageOptions options) {
    owner_->SendMessage(method, std::move(argument), options);
}
void Behaviour::BroadcastMessage(const std::string& method, std::any argument, SendMessageOptions options) {
    owner_->BroadcastMessage(method, std::move(argument), options);
}

}  // namespace engine
