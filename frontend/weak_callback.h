#pragma once
// A result call that belongs to a component: it runs only while that component lives, so a
// screen that is gone by the time an answer comes (a scene change during an advert or behind a
// popup) is simply not called.
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace Velomark {

template <class... Args>
class WeakCallback {
public:
    WeakCallback() = default;
    WeakCallback(std::nullptr_t) {}
    // owner.method(args...).
    template <class T, class C>
        requires(std::is_base_of_v<C, T> && std::is_base_of_v<engine::Behaviour, T>)
    WeakCallback(T& owner, void (C::*method)(Args...))
        : owner_(&owner), call_([method](engine::Behaviour& b, Args... args) { (static_cast<T&>(b).*method)(args...); }) {}
    // Any call, on behalf of owner.
    WeakCallback(engine::Behaviour& owner, std::function<void(Args...)> call)
        : owner_(&owner), call_([call = std::move(call)](engine::Behaviour&, Args... args) { call(args...); }) {}

    // A call was given, whether or not its owner still lives.
    bool IsSet() const { return static_cast<bool>(call_); }
    bool IsLive() const { return call_ && owner_.Get(); }
    // Calls it when its owner lives; true when it was called.
    bool operator()(Args... args) const {
        engine::Behaviour* owner = owner_.Get();
        if (!call_ || !owner) return false;
        call_(*owner, args...);
        return true;
    }
    void Reset() { *this = WeakCallback(); }

private:
    engine::Ref<engine::Behaviour> owner_;
    std::function<void(engine::Behaviour&, Args...)> call_;
};

}  // namespace Velomark
