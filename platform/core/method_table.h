#pragma once
// Per-class tables of the methods that may be called by name: timed calls, messages, button
// bindings, tween completions and remote calls all resolve names through one of these.
//
//   static void Methods(engine::MethodTable<SceneSwitcher>& m) { m.Add("SwitchScene", &SceneSwitcher::SwitchScene); }
#include <any>
#include <functional>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace engine {

class Behaviour;

struct MethodTableData {
    using Method = std::function<void(Behaviour&, const std::any*)>;
    using RoutineMethod = std::function<Routine(Behaviour&)>;
    std::string className;
    std::unordered_map<std::string, Method> methods;
    std::unordered_map<std::string, RoutineMethod> routines;

    const Method* FindMethod(const std::string& name) const {
        auto it = methods.find(name);
        return it == methods.end() ? nullptr : &it->second;
    }
    const RoutineMethod* FindRoutine(const std::string& name) const {
        auto it = routines.find(name);
        return it == routines.end() ? nullptr : &it->second;
    }
};

template <class T>
class MethodTable {
public:
    explicit MethodTable(MethodTableData& data) : data_(data) {}

    template <class C>
        requires std::is_base_of_v<C, T>
    void Add(const std::string& name, void (C::*fn)()) {
        data_.methods[name] = [fn](Behaviour& b, const std::any*) { (static_cast<T&>(b).*fn)(); };
    }

    // A one-argument method; a call that passes no argument or one of another type is refused
    // with a warning rather than guessed at.
    template <class C, class A>
        requires std::is_base_of_v<C, T>
    void Add(const std::string& name, void (C::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        std::string cls = data_.className;
        data_.methods[name] = [fn, name, cls](Behaviour& b, const std::any* arg) {
            const Arg* value = arg ? std::any_cast<Arg>(arg) : nullptr;
            if (!value) {
                Log::Warning(cls + "." + name + " needs an argument of type " + TypeName<Arg>());
                return;
            }
            (static_cast<T&>(b).*fn)(*value);
        };
    }

    template <class C>
        requires std::is_base_of_v<C, T>
    void Add(const std::string& name, Routine (C::*fn)()) {
        data_.routines[name] = [fn](Behaviour& b) { return (static_cast<T&>(b).*fn)(); };
    }

    // Pulls in the names a base class registered.
    template <class B>
        requires std::is_base_of_v<B, T>
    void Inherit() {
        MethodTable<B> base(data_);
        B::Methods(base);
    }

private:
    MethodTableData& data_;
};

// The table of T, built once from T::Methods when the class has one.
template <class T>
const MethodTableData& MethodsOf() {
    static const MethodTableData table = [] {
        MethodTableData data;
        data.className = TypeName<T>();
        if constexpr (requires(MethodTable<T>& m) { T::Methods(m); }) {
            MethodTable<T> m(data);
            T::Methods(m);
        } else {
            // A class that inherits a base's Methods must declare its own and call Inherit<Base>(),
            // or the base's names would silently vanish for it.
            static_assert(!requires { &T::Methods; }, "declare Methods(MethodTable<T>&) and call m.Inherit<Base>()");
        }
        return data;
    }();
    return table;
}

}  // namespace engine
