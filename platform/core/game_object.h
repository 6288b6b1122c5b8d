#pragma once
// A game object: a named, tagged node of a scene that owns its components.
#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace engine {

class SceneData;
struct Scene;
template <class I>
class InterfaceRef;

// Flags that hide helper objects from listings and saving; 61 hides and never saves.
enum HideFlags : int { kHideNone = 0, kHideInHierarchy = 1, kHideAndDontSave = 61 };

class GameObject : public Object {
public:
    ~GameObject() override;

    // A new object in the scene being built, else the active scene.
    static GameObject& Create(std::string name = "GameObject");

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    // Counts every layer change of any object, for caches of what layers decide (ray results).
    static uint64_t layerChanges() { return layerChanges_; }
    void SetLayer(int layer);
    int hideFlags = kHideNone;

    // This is the object's own switch, whatever its parents are set to; activeInHierarchy also
    // takes the ancestors into account.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // True once Destroy has queued this object for the end of the frame (or it is being torn down).
    bool isDestroyQueued() const { return destroyQueued_; }
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    Scene scene() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The first component implementing the interface I (interface_ref.h), as a handle that reads
    // as null once that component is gone.
    template <class I>
    InterfaceRef<I> GetInterface() const;

    // Calls the method on every behaviour of this object that has it (active objects only).
    void SendMessage(const std::string& method, std::any argument = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    // The same on this object and all its descendants.
    void BroadcastMessage(const std::string& method, std::any argument = {},
                          SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void SendMessageUpwards(const std::string& method, std::any argument = {},
                            SendMessageOptions options = SendMessageOptions::RequireReceiver);

    // Finds an active object by name (or '/'-separated path from a root) in the loaded scenes.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class Runtime;
    friend class SceneData;
    friend class Transform;
    explicit GameObject(std::string name);
    // Takes ownership of the component. The methods pointer is null for components that are not
    // behaviours, and the last three arguments are used only for behaviours, apart from the class
    // name, which is set before them.
    void AttachComponent(std::unique_ptr<Component> c, const MethodTableData* methods, const std::string* className,
                         uint32_t callbacks, int executionOrder);
    int DeliverMessage(const std::string& method, const std::any* argument);
    void RefreshActiveInHierarchy(bool parentActive);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    static inline uint64_t layerChanges_ = 0;
    bool activeSelf_ = true;
    // Cached result of activeSelf_ and the parent's state. It must be refreshed through
    // RefreshActiveInHierarchy whenever either of them changes, or messages and lookups will act
    // on an old value.
    bool activeInHierarchy_ = true;
    bool destroyQueued_ = false;
    // Not owned through this pointer: it refers to the Transform held in components_.
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    SceneData* scene_ = nullptr;
    size_t sceneIndex_ = 0;
};

// ---- templates ----

namespace detail {
// The type of &T::Update names the class that declares the function, so it differs from
// Behaviour's as soon as T or a class between them overrides it. A class overriding Update and
// OnGUI gets 1 | 8 = 9. Each name must be accessible and not overloaded in T, or this does not
// compile.
template <class T>
constexpr uint32_t CallbacksOf() {
    uint32_t bits = 0;
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) bits |= kCallsUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) bits |= kCallsLateUpdate;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>) bits |= kCallsFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::OnGUI), void (Behaviour::*)()>) bits |= kCallsOnGUI;
    }
    return bits;
}
// A class opts in with a constant named kExecutionOrder. It must be public: an inaccessible one
// makes the requires test false, and the order becomes 0.
template <class T>
constexpr int ExecutionOrderOf() {
    if constexpr (requires { T::kExecutionOrder; }) {
        return T::kExecutionOrder;
    } else {
        return 0;
    }
}
}  // namespace detail

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    // Taken before the move below empties the unique_ptr; the component itself does not move, so
    // the reference stays good.
    T& ref = *component;
    const MethodTableData* methods = nullptr;
    if constexpr (std::is_base_of_v<Behaviour, T>) methods = &MethodsOf<T>();
    AttachComponent(std::move(component), methods, &TypeName<T>(), detail::CallbacksOf<T>(),
                    detail::ExecutionOrderOf<T>());
    return ref;
}

// Returns the first match in list order. The dynamic_cast also accepts classes derived from T, so
// asking for a base type finds whichever derived component comes first.
template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

// Searches depth first, this object before its children. Without includeInactive, an inactive
// object ends the search of its whole branch, which loses nothing because its descendants are
// inactive too.
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children()) {
        if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

// Uses the same order and the same inactive rule as GetComponentInChildren, but collects every
// match; each level appends its children's results to its own list.
template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_->children()) {
        for (T* t : child->gameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    }
    return out;
}

// The search begins with this object, not its parent, and does not look at active state.
template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent()) {
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    }
    return nullptr;
}

// owner_ is null until the component is attached, so these three lookups must not be called from a
// component's constructor.
template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return owner_->GetComponentInParent<T>();
}

}  // namespace engine
