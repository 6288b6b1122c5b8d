// Timed calls by name and routines.
#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace engine {

namespace detail {
namespace {
const Runtime::Clock& ClockNow() { return Runtime::Current().clock; }
// Inside a fixed step, scaled waits are measured from the fixed clock.
double Now() {
    const auto& c = ClockNow();
    return c.inFixedStep ? c.fixedTime : c.time;
}
}  // namespace
// The current frame is stored and RoutineReady asks for a later one, so a wait begun in frame 7
// ends in frame 8 at the earliest.
WaitState MakeWait(wait::NextFrame) { return WaitFrame{ClockNow().frame}; }
WaitState MakeWait(wait::FixedStep) { return WaitFixed{ClockNow().fixedStep}; }
// Unlike the next-frame wait, this one can end in the frame it began, because its check accepts an
// equal frame number.
WaitState MakeWait(wait::EndOfFrame) { return WaitEndOfFrame{ClockNow().frame}; }
WaitState MakeWait(wait::Seconds s) { return WaitScaled{Now() + double(s.seconds)}; }
WaitState MakeWait(wait::SecondsRealtime s) { return WaitUnscaled{ClockNow().unscaledTime + double(s.seconds)}; }
// The flag is the predicate result that keeps the routine waiting: false here, true for the While
// form below.
WaitState MakeWait(wait::Until u) { return WaitPredicate{std::move(u.predicate), false}; }
WaitState MakeWait(wait::While w) { return WaitPredicate{std::move(w.predicate), true}; }
WaitState MakeWait(wait::For f) { return WaitOperation{std::move(f.operation)}; }
}  // namespace detail

// ---- timed calls ----

void Runtime::ScheduleInvoke(Behaviour& target, const std::string& method, float delay, float rate) {
    if (!target.HasMethod(method)) {
        Log::Warning("Invoke: " + target.ClassName() + " has no method '" + method + "' to call by name");
        return;
    }
    // A negative rate means a single call. A rate of zero would never move the due time forward,
    // and RunDueInvokes would loop without end.
    if (rate >= 0.0f && rate < 1e-5f) {
        Log::Warning("InvokeRepeating: " + target.ClassName() + "." + method + " needs a repeat rate above zero");
        return;
    }
    const uint64_t seq = ++invokeSeq_;
    const double due = clock.time + std::max(0.0, double(delay));
    // The map owns the entry and the queue holds only its due time and number. Cancelling can then
    // mark the entry without searching the queue. A negative delay has already been clamped, so it
    // is due at once.
    invokes_.emplace(seq, InvokeEntry{Ref<Behaviour>(target), method, due, double(rate), seq});
    invokeQueue_.push({due, seq});
}

// Only marks entries; RunDueInvokes erases them when their queue item comes up. A null method
// matches all calls on the target.
void Runtime::CancelInvokes(const Behaviour& target, const std::string* method) {
    for (auto& [seq, e] : invokes_) {
        if (e.target.Get() == &target && (!method || e.method == *method)) e.cancelled = true;
    }
}

// Cancelled entries can linger in the map and are skipped. A single call still counts as pending
// while its own method runs, since it is erased afterwards.
bool Runtime::IsInvoking(const Behaviour& target, const std::string* method) const {
    for (const auto& [seq, e] : invokes_) {
        if (!e.cancelled && e.target.Get() == &target && (!method || e.method == *method)) return true;
    }
    return false;
}

// Repeats catch up after a long frame. With due 1.0, rate 0.5 and the clock at 2.1, the method
// runs for 1.0, 1.5 and 2.0, then waits for 2.5.
void Runtime::RunDueInvokes() {
    while (!invokeQueue_.empty() && invokeQueue_.top().first <= clock.time + kTimeSlack) {
        const uint64_t seq = invokeQueue_.top().second;
        invokeQueue_.pop();
        auto it = invokes_.find(seq);
        if (it == invokes_.end()) continue;
        if (it->second.cancelled || !it->second.target) {
            invokes_.erase(it);
            continue;
        }
        Behaviour& target = *it->second.target.Get();
        // Copied so that the name does not depend on the map entry while the called method changes
        // the schedule.
        const std::string method = it->second.method;
        target.CallMethod(method);
        it = invokes_.find(seq);  // the call may have scheduled or cancelled others
        if (it == invokes_.end()) continue;
        if (it->second.rate >= 0.0 && !it->second.cancelled && it->second.target) {
            // Adding to the old due time rather than to the current time keeps the repeats from
            // drifting with frame length.
            it->second.due += it->second.rate;
            invokeQueue_.push({it->second.due, seq});
        } else {
            invokes_.erase(it);
        }
    }
}

// ---- routines ----

Coroutine Runtime::StartRoutine(Behaviour& owner, Routine routine, std::string name) {
    if (!routine.Valid()) return {};
    auto state = std::make_unique<RoutineState>();
    state->id = ++routineSeq_;
    state->owner = Ref<Behaviour>(owner);
    state->name = std::move(name);
    // The state now owns the coroutine frame, which CompactRoutines destroys once the routine is
    // finished.
    state->handle = routine.Release();
    RoutineState& r = *state;
    routines_.push_back(std::move(state));
    // The first stretch runs before this returns, so a routine that never waits is already
    // finished when the caller gets its id.
    Resume(r);
    return Coroutine{r.id};
}

void Runtime::Resume(RoutineState& r) {
    // A depth above zero stops CompactRoutines from destroying frames that are still executing.
    ++routineDepth_;
    r.handle.resume();
    --routineDepth_;
    auto& promise = r.handle.promise();
    // The exception was stored in the promise. It is rethrown here only to read its message, so
    // one failing routine does not stop the others.
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            Behaviour* owner = r.owner.Get();
            Log::Error((owner ? owner->ClassName() : std::string("?")) + "." + r.name + " on '" +
                       (owner ? owner->name() : std::string("?")) + "' failed: " + e.what());
        } catch (...) {
            Log::Error(r.name + ": routine failed");
        }
        promise.error = nullptr;
        r.finished = true;
        return;
    }
    if (r.handle.done()) {
        r.finished = true;
        return;
    }
    // The routine awaited another one, which gets its own state with the same owner and name.
    // Stopping by name therefore reaches both.
    if (promise.pendingChild) {
        auto child = std::make_unique<RoutineState>();
        child->id = ++routineSeq_;
        child->owner = r.owner;
        child->name = r.name;
        child->parent = r.id;
        // Emptying the field passes the frame to the child state exactly once.
        child->handle = std::exchange(promise.pendingChild, {});
        RoutineState& c = *child;
        routines_.push_back(std::move(child));
        // Set before the child runs. Even if the child finishes immediately, the parent continues
        // only at a later phase 0 check.
        promise.wait = detail::WaitChild{c.id};
        Resume(c);
    }
}

// Phase 1 serves fixed-step waits, phase 2 end-of-frame waits, and phase 0 the rest. User
// predicates run in here and may throw, which ResumeRoutines catches.
bool Runtime::RoutineReady(RoutineState& r, int phase) const {
    const detail::WaitState& w = r.handle.promise().wait;
    if (auto* f = std::get_if<detail::WaitFixed>(&w)) return phase == 1 && clock.fixedStep > f->afterStep;
    if (auto* e = std::get_if<detail::WaitEndOfFrame>(&w)) return phase == 2 && clock.frame >= e->frame;
    if (phase != 0) return false;
    if (auto* f = std::get_if<detail::WaitFrame>(&w)) return clock.frame > f->afterFrame;
    if (auto* s = std::get_if<detail::WaitScaled>(&w)) return clock.time + kTimeSlack >= s->until;
    if (auto* u = std::get_if<detail::WaitUnscaled>(&w)) return clock.unscaledTime + kTimeSlack >= u->until;
    if (auto* p = std::get_if<detail::WaitPredicate>(&w)) {
        if (!p->predicate) return true;
        // Until stores false and is ready when the predicate gives true; While stores true and is
        // ready when it gives false.
        return p->predicate() != p->whileTrue;
    }
    if (auto* o = std::get_if<detail::WaitOperation>(&w)) return !o->operation || o->operation->isDone();
    if (auto* c = std::get_if<detail::WaitChild>(&w)) {
        for (const auto& other : routines_) {
            if (other->id == c->child) return other->finished;
        }
        // A child no longer in the list has finished and been compacted away.
        return true;
    }
    return false;
}

void Runtime::ResumeRoutines(int phase) {
    // Indexed because resuming can append to the vector and invalidate iterators. Routines added
    // during the pass are visited too.
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineState* r = routines_[i].get();
        if (r->finished) continue;
        Behaviour* owner = r->owner.Get();
        // Deactivating the owner's object ends the routine for good rather than pausing it.
        if (!owner || !owner->gameObject().activeInHierarchy()) {
            r->finished = true;
            continue;
        }
        bool ready = false;
        try {
            ready = RoutineReady(*r, phase);
        } catch (const std::exception& e) {
            Log::Error(owner->ClassName() + "." + r->name + " wait condition failed: " + e.what());
            r->finished = true;
        }
        if (ready) Resume(*r);
    }
}

// Marks without erasing, so it can be called from a running routine. The owner must match;
// children share it, so the recursion reaches the whole chain.
void Runtime::StopRoutine(const Behaviour& owner, uint64_t id) {
    for (auto& r : routines_) {
        if (r->id == id && r->owner.Get() == &owner) {
            r->finished = true;
            // Children awaited by a stopped routine stop with it.
            for (auto& c : routines_)
                if (c->parent == id && !c->finished) StopRoutine(owner, c->id);
        }
    }
}

void Runtime::StopRoutines(const Behaviour& owner, const std::string* name) {
    for (auto& r : routines_) {
        if (r->owner.Get() == &owner && (!name || r->name == *name)) r->finished = true;
    }
}

// Used with children included, it also ends routines whose owner sits anywhere IsChildOf accepts
// beneath the object. Routines with destroyed owners are finished on the way.
void Runtime::EndRoutinesOf(const GameObject& object, bool includeChildren) {
    for (auto& r : routines_) {
        if (r->finished) continue;
        Behaviour* owner = r->owner.Get();
        if (!owner) {
            r->finished = true;
            continue;
        }
        const Transform& t = owner->transform();
        if (&owner->gameObject() == &object || (includeChildren && t.IsChildOf(object.transform()))) {
            r->finished = true;
        }
    }
}

void Runtime::CompactRoutines() {
    if (routineDepth_ > 0) return;
    // A parent that finished takes its unfinished children along.
    for (auto& r : routines_) {
        // Parents are always listed before their children, so one pass is enough: a child finished
        // here is seen as dead when its own children are checked.
        if (r->finished || r->parent == 0) continue;
        bool parentAlive = false;
        for (auto& p : routines_)
            if (p->id == r->parent && !p->finished) parentAlive = true;
        if (!parentAlive) r->finished = true;
    }
    auto it = std::remove_if(routines_.begin(), routines_.end(), [](const std::unique_ptr<RoutineState>& r) {
        if (!r->finished) return false;
        // Releases the coroutine frame along with its locals, so the handle must not be used
        // afterwards.
        if (r->handle) r->handle.destroy();
        return true;
    });
    routines_.erase(it, routines_.end());
}

}  // namespace engine
