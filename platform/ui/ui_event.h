#pragma once
// Events of UI controls (a button's click, a slider's new value). Scenes wire them to methods by
// name, resolved through the target's method table, so a binding outlives no object: a destroyed
// target is skipped with a warning. C++ callbacks can listen as well.
#include <any>
#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/ref.h"

namespace engine {

template <class... Args>
class UiEvent {
    static_assert(sizeof...(Args) <= 1, "UI events carry at most one value");

public:
    using Listener = std::function<void(Args...)>;

    // Calls target.method by name. When the event carries a value (a toggle's state, a slider's
    // value) the method receives it; a method without a parameter is called without it.
    void AddBinding(Behaviour& target, std::string method) {
        bindings_.push_back({Ref<Behaviour>(target), std::move(method), {}, false});
    }
    // Calls target.method with a fixed argument (an index, a flag, a Ref to an object).
    void AddBinding(Behaviour& target, std::string method, std::any argument) {
        bindings_.push_back({Ref<Behaviour>(target), std::move(method), std::move(argument), true});
    }
    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        listeners_.push_back({++lastId_, std::move(listener)});
        return lastId_;
    }
    void RemoveListener(int id) { std::erase_if(listeners_, [id](const auto& l) { return l.id == id; }); }
    // Drops the C++ listeners only; the scene's bindings stay, as they are part of its wiring.
    void RemoveAllListeners() { listeners_.clear(); }
    void RemoveAllBindings() { bindings_.clear(); }
    size_t bindingCount() const { return bindings_.size(); }
    size_t listenerCount() const { return listeners_.size(); }

    // Bindings first, then listeners, each in the order added. Copies are taken first because a
    // handler may rewire the event or destroy the control that owns it.
    void Invoke(Args... args) const {
        const std::vector<Binding> bindings = bindings_;
        const std::vector<Entry> listeners = listeners_;
        for (const Binding& b : bindings) Call(b, args...);
        for (const Entry& e : listeners) {
            try {
                e.fn(args...);
            } catch (const std::exception& ex) {
                Log::Error(std::string("UI event listener failed: ") + ex.what());
            }
        }
    }

private:
    struct Binding {
        Ref<Behaviour> target;
        std::string method;
        std::any argument;
        bool fixedArgument;
    };
    struct Entry {
        int id;
        Listener fn;
    };

    static void Call(const Binding& b, const Args&... args) {
        Behaviour* target = b.target.Get();
        if (!target) {
            Log::Warning("UI event: the target of '" + b.method + "' is missing; the call is skipped");
            return;
        }
        if (b.fixedArgument) {
            target->CallMethod(b.method, &b.argument);
        } else if constexpr (sizeof...(Args) == 1) {
            const std::any value(args...);
            target->CallMethod(b.method, &value);
        } else {
            target->CallMethod(b.method, nullptr);
        }
    }

    std::vector<Binding> bindings_;
    std::vector<Entry> listeners_;
    int lastId_ = 0;
};

}  // namespace engine
