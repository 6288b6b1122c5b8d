/*
 * Defines the coroutine type and the messages it leaves for a scheduler. Each co_await passes
 * through await_transform, which stores either a wait state or a child handle in the promise and
 * then suspends. The scheduler reads the promise, decides when to resume, and starts the child if
 * there is one. A Routine owns its coroutine frame until Release hands the handle over.
 */
#pragma once
// Resumable routines as C++20 coroutines: a component member returning Routine that co_awaits waits.
//
//   engine::Routine Countdown() {
//       while (count > 0) { co_await engine::wait::Seconds(0.9f); --count; }
//   }
//   StartCoroutine(Countdown());
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <variant>

namespace engine {

class AsyncOperation;

namespace wait {
struct NextFrame {};
struct FixedStep {};
struct EndOfFrame {};
struct Seconds {
    explicit Seconds(float s) : seconds(s) {}
    float seconds;
};
struct SecondsRealtime {
    explicit SecondsRealtime(float s) : seconds(s) {}
    float seconds;
};
struct Until {
    explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};
struct While {
    explicit While(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};
struct For {
    explicit For(std::shared_ptr<AsyncOperation> op) : operation(std::move(op)) {}
    std::shared_ptr<AsyncOperation> operation;
};
}  // namespace wait

namespace detail {
// What a suspended routine waits for; the scheduler tests it in the matching frame phase.
struct WaitFrame { int64_t afterFrame; };
struct WaitFixed { int64_t afterStep; };
struct WaitEndOfFrame { int64_t frame; };
struct WaitScaled { double until; };
struct WaitUnscaled { double until; };
// Serves both predicate waits: whileTrue tells which answer keeps the routine waiting.
struct WaitPredicate { std::function<bool()> predicate; bool whileTrue; };
struct WaitOperation { std::shared_ptr<AsyncOperation> operation; };
struct WaitChild { uint64_t child; };
using WaitState = std::variant<std::monostate, WaitFrame, WaitFixed, WaitEndOfFrame, WaitScaled, WaitUnscaled,
                               WaitPredicate, WaitOperation, WaitChild>;
// The overload is chosen by the awaited type, so co_await on a type without one, such as an int,
// fails to compile.
WaitState MakeWait(wait::NextFrame);
WaitState MakeWait(wait::FixedStep);
WaitState MakeWait(wait::EndOfFrame);
WaitState MakeWait(wait::Seconds);
WaitState MakeWait(wait::SecondsRealtime);
WaitState MakeWait(wait::Until);
WaitState MakeWait(wait::While);
WaitState MakeWait(wait::For);
}  // namespace detail

class Routine {
public:
    struct promise_type {
        detail::WaitState wait;
        std::exception_ptr error;
        // A nested routine awaited by this one, handed to the scheduler at the next suspension.
        std::coroutine_handle<promise_type> pendingChild;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        // Calling a routine function runs none of its body; the first resume does.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // The frame outlives the body, so error can still be read after the end. The handle's
        // owner must destroy it.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // Exceptions are parked here rather than thrown out of resume(), so whoever resumes has to
        // check error.
        void unhandled_exception() { error = std::current_exception(); }

        template <class W>
        auto await_transform(W w) {
            struct Awaiter {
                promise_type* p;
                detail::WaitState state;
                // Suspends even for a wait that is already over, such as Seconds(0).
                bool await_ready() const noexcept { return false; }
                void await_suspend(std::coroutine_handle<>) { p->wait = std::move(state); }
                void await_resume() const noexcept {}
            };
            return Awaiter{this, detail::MakeWait(std::move(w))};
        }
        // co_await on another routine runs it as a child and resumes when it has finished.
        auto await_transform(Routine child);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    // Emptying the source keeps two Routines from destroying the same frame.
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        // Without this test a self-move would destroy the frame it is meant to keep.
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // After this the caller must destroy the handle; the destructor here does nothing.
    Handle Release() { return std::exchange(handle_, {}); }
    bool Valid() const { return bool(handle_); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Defined after the class because the awaiter stores a Routine by value, which needs the complete
// type.
inline auto Routine::promise_type::await_transform(Routine child) {
    struct Awaiter {
        promise_type* p;
        Routine child;
        // An empty child has nothing to run, so the parent continues without suspending.
        bool await_ready() const noexcept { return !child.Valid(); }
        // Ownership leaves the awaiter here, so its destructor does not destroy a child that the
        // scheduler now holds.
        void await_suspend(std::coroutine_handle<>) { p->pendingChild = child.Release(); }
        void await_resume() const noexcept {}
    };
    return Awaiter{this, std::move(child)};
}

// Identifies a started routine, for StopCoroutine.
struct Coroutine {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace engine
