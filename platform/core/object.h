#pragma once
// Identity of engine objects and the liveness table behind Ref<T>.
#include <cstddef>
#include <cstdint>
#include <string>
#include <typeinfo>

namespace engine {

// Slot index plus generation: a handle to a destroyed object never matches a newer one.
struct ObjectHandle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 means "no object"
    friend bool operator==(const ObjectHandle&, const ObjectHandle&) = default;
};

class ObjectTable {
public:
    static ObjectHandle Acquire();
    static void Release(ObjectHandle h);
    // Inline: every Ref read asks this, many thousand times a frame.
    static bool IsAlive(ObjectHandle h) {
        if (h.generation == 0 || h.index >= slotCount_) return false;
        const Slot& s = slots_[h.index];
        return s.alive && s.generation == h.generation;
    }

    struct Slot {
        uint32_t generation = 1;
        bool alive = false;
    };

private:
    // A view of the table's slots, refreshed whenever the table grows.
    static inline const Slot* slots_ = nullptr;
    static inline size_t slotCount_ = 0;
};

// Base of everything a Ref<T> may point at: game objects and components.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectHandle Handle() const { return handle_; }
    // A unique, never reused integer id (handy for logs and ordering).
    int64_t GetInstanceID() const { return (int64_t(handle_.generation) << 32) | handle_.index; }

private:
    ObjectHandle handle_;
};

// Readable class name of a type, without namespaces' noise where possible ("SceneSwitcher").
std::string DemangledName(const std::type_info& info);
template <class T>
const std::string& TypeName() {
    static const std::string name = DemangledName(typeid(T));
    return name;
}

}  // namespace engine
