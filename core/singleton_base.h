#pragma once
// A component that exists once: taken from the loaded scenes when one is placed there, else
// created on first access, and kept across scene loads. Later copies destroy themselves.
#include "platform/core/engine.h"

template <class T>
class SingeltonBase : public engine::Behaviour {
public:
    static T& Instance() {
        if (T* live = instance_.Get()) return *live;
        if (T* found = engine::FindObjectOfType<T>()) {
            instance_ = found;
            return *found;
        }
        engine::GameObject& holder = engine::GameObject::Create(engine::TypeName<T>());
        holder.hideFlags = engine::kHideAndDontSave;
        T& created = holder.AddComponent<T>();  // its creation hook stores it
        instance_ = &created;
        return created;
    }
    static bool Exists() { return instance_.Get() != nullptr || engine::FindObjectOfType<T>() != nullptr; }

    // Subclasses keep this hook as it is: it decides which copy lives.
    void Awake() final {
        engine::DontDestroyOnLoad(gameObject());
        T* live = instance_.Get();
        if (live && live != static_cast<T*>(this)) {
            engine::Destroy(gameObject());
            return;
        }
        instance_ = static_cast<T*>(this);
    }

    static void ResetForTests() { instance_.Reset(); }

protected:
    static inline engine::Ref<T> instance_;
};

// Keeps its object across scene loads (the pause screen's way home destroys it explicitly).
class DontDestroy : public engine::Behaviour {
public:
    void Start() override { engine::DontDestroyOnLoad(gameObject()); }
};

// Keeps the screen awake during play.
class noSleep : public engine::Behaviour {
public:
    void Start() override { engine::Screen::SetSleepTimeout(engine::kNeverSleep); }
};
