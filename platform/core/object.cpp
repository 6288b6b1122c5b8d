/*
 * Gives every Object a handle made of a slot index and a generation, so an old handle can be told
 * apart once its slot is reused. The constructor acquires the slot and the destructor releases it.
 * It also turns type information into readable class names.
 */
#include "platform/core/object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace engine {
namespace {

using Slot = ObjectTable::Slot;

// Never destroyed: Refs held by statics may still be checked during shutdown.
struct Table {
    std::vector<Slot> slots;
    std::vector<uint32_t> free;
};
Table& TheTable() {
    static Table* table = new Table();
    return *table;
}

}  // namespace

ObjectHandle ObjectTable::Acquire() {
    Table& t = TheTable();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
        // push_back may move the storage, so the published pointer and count must be renewed after
        // it.
        slots_ = t.slots.data();
        slotCount_ = t.slots.size();
    }
    t.slots[index].alive = true;
    return {index, t.slots[index].generation};
}

void ObjectTable::Release(ObjectHandle h) {
    Table& t = TheTable();
    if (h.index >= t.slots.size()) return;
    Slot& s = t.slots[h.index];
    // A stale or repeated release is ignored; otherwise one index could enter the free list twice
    // and be given to two objects.
    if (!s.alive || s.generation != h.generation) return;
    s.alive = false;
    // Raising the generation makes old handles mismatch. On overflow it goes from 0 straight to 1,
    // so a release never leaves 0 behind.
    if (++s.generation == 0) s.generation = 1;
    t.free.push_back(h.index);
}

Object::Object() : handle_(ObjectTable::Acquire()) {}
Object::~Object() { ObjectTable::Release(handle_); }

std::string DemangledName(const std::type_info& info) {
    int status = 0;
    // __cxa_demangle returns memory from malloc, so the unique_ptr must release it with std::free.
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(info.name(), nullptr, nullptr, &status),
                                               std::free);
    std::string name = (status == 0 && out) ? out.get() : info.name();
    // Logs read better without the noise of anonymous namespaces and of the engine's own.
    for (const std::string noise : {"(anonymous namespace)::", "engine::"}) {
        for (size_t at = name.find(noise); at != std::string::npos; at = name.find(noise, at)) name.erase(at, noise.size());
    }
    return name;
}

}  // namespace engine
