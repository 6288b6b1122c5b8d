#pragma once
// The cameras, lights, renderers and particle systems switched on in a runtime. Components add
// themselves when enabled and leave when disabled, so that lookups such as the main camera and the
// window's frame never scan every object. Entries are Refs: a destroyed component reads as gone
// even before it has left.
#include <algorithm>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/runtime.h"

namespace engine {

class Camera;
class Light;
class Renderer;
class ParticleSystem;

template <class T>
class LiveList {
public:
    // The runtime pairs every enable with a disable, so an item is never added twice; entries of
    // destroyed items are swept once the list has grown by half, which keeps adding cheap when a
    // scene of thousands of objects wakes.
    void Add(T& item) {
        items_.emplace_back(item);
        if (items_.size() >= sweepAt_) {
            Prune();
            sweepAt_ = items_.size() + items_.size() / 2 + 16;
        }
    }
    void Remove(const T& item) {
        std::erase_if(items_, [&](const Ref<T>& r) {
            const T* p = r.Get();
            return p == nullptr || p == &item;
        });
    }
    // Live entries in the order they were enabled.
    std::vector<T*> Live() const {
        std::vector<T*> out;
        out.reserve(items_.size());
        for (const Ref<T>& r : items_)
            if (T* p = r.Get()) out.push_back(p);
        return out;
    }
    template <class F>
    void ForEach(F&& f) const {
        for (const Ref<T>& r : items_)
            if (T* p = r.Get()) f(*p);
    }

private:
    void Prune() {
        std::erase_if(items_, [](const Ref<T>& r) { return !r; });
    }
    std::vector<Ref<T>> items_;
    size_t sweepAt_ = 16;
};

class RenderRegistry : public EngineSystem {
public:
    // The registry of the current runtime, made on first use; null when no runtime is current.
    static RenderRegistry* Current();

    LiveList<Camera> cameras;
    LiveList<Light> lights;
    LiveList<Renderer> renderers;
    LiveList<ParticleSystem> particleSystems;
};

}  // namespace engine
