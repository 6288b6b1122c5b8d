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
    void Add(T& item) {
        Prune();
        for (const Ref<T>& r : items_)
            if (r.Get() == &item) return;
        items_.emplace_back(item);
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
