#pragma once
// Ref<T>: a non-owning handle to an engine object that reads as null once the object is gone.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "platform/core/object.h"

namespace engine {

// Thrown when code dereferences a Ref whose object is missing; the engine's callback
// dispatcher catches it, logs the component and method, and the frame goes on.
class MissingObjectError : public std::runtime_error {
public:
    explicit MissingObjectError(const std::string& what) : std::runtime_error(what) {}
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object), handle_(object ? object->Handle() : ObjectHandle{}) {}
    Ref(T& object) : Ref(&object) {}
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The object, or nullptr once it has been destroyed.
    T* Get() const { return (ptr_ && ObjectTable::IsAlive(handle_)) ? ptr_ : nullptr; }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    explicit operator bool() const { return Get() != nullptr; }

    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    // Two refs are equal when they name the same live object, or are both null.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

    void Reset() { *this = Ref(); }

private:
    T& Checked() const {
        T* p = Get();
        if (!p) throw MissingObjectError("missing object: a " + TypeName<T>() + " reference is empty or destroyed");
        return *p;
    }

    T* ptr_ = nullptr;
    ObjectHandle handle_{};
};

}  // namespace engine
