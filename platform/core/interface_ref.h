#pragma once
// InterfaceRef<I>: the one way a component finds a collaborator it knows only by an interface.
// A lower layer declares the interface, a higher one implements it on a component, and the
// handle reads as null once that component is destroyed, as Ref<T> does for the component itself.
#include <cstddef>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/runtime.h"

namespace engine {

template <class I>
class InterfaceRef {
public:
    InterfaceRef() = default;
    InterfaceRef(std::nullptr_t) {}

    I* Get() const { return owner_.Get() ? iface_ : nullptr; }
    I* operator->() const {
        I* i = Get();
        if (!i) throw MissingObjectError("missing object: a " + TypeName<I>() + " is empty or destroyed");
        return i;
    }
    explicit operator bool() const { return Get() != nullptr; }
    // The component behind the interface, e.g. to switch it on or off; null once it is gone.
    Component* component() const { return owner_.Get(); }
    void Reset() { *this = InterfaceRef(); }

    friend bool operator==(const InterfaceRef& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    friend class GameObject;
    template <class J>
    friend std::vector<InterfaceRef<J>> GetInterfaces(const GameObject& object);
    InterfaceRef(Component& owner, I& iface) : owner_(&owner), iface_(&iface) {}

    Ref<Component> owner_;
    I* iface_ = nullptr;
};

template <class I>
InterfaceRef<I> GameObject::GetInterface() const {
    for (const auto& c : components_) {
        if (I* i = dynamic_cast<I*>(c.get())) return InterfaceRef<I>(*c, *i);
    }
    return {};
}

// Every component of the object implementing I, in the order they were added.
template <class I>
std::vector<InterfaceRef<I>> GetInterfaces(const GameObject& object) {
    std::vector<InterfaceRef<I>> out;
    for (const auto& c : object.components()) {
        if (I* i = dynamic_cast<I*>(c.get())) out.push_back(InterfaceRef<I>(*c, *i));
    }
    return out;
}

// The first component implementing I on an active object of the loaded scenes; empty when there
// is none, or no runtime.
template <class I>
InterfaceRef<I> FindInterface() {
    InterfaceRef<I> found;
    const Runtime* runtime = Runtime::CurrentOrNull();
    if (!runtime) return found;
    runtime->ForEachObject([&](GameObject& o) {
        if (!found && o.activeInHierarchy()) found = o.GetInterface<I>();
    });
    return found;
}

}  // namespace engine
