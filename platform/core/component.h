#pragma once
// Components live on game objects. Behaviour adds the enabled flag, the lifecycle callbacks and
// the by-name scheduling (timed calls, messages, routines) that game components use.
#include <any>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/method_table.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Collision;
class Runtime;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;
    // The class name, for logs ("SceneSwitcher").
    const std::string& ClassName() const { return *className_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

protected:
    Component() = default;
    GameObject* owner_ = nullptr;

private:
    friend class GameObject;
    friend class Runtime;
    const std::string* className_ = nullptr;
};

// Which optional per-frame callbacks a class overrides; only those are put on the frame lists.
enum CallbackBits : uint32_t {
    kCallsUpdate = 1u << 0,
    kCallsLateUpdate = 1u << 1,
    kCallsFixedUpdate = 1u << 2,
    kCallsOnGUI = 1u << 3,
};

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;
    // True once Destroy has queued this component for the end of the frame.
    bool isDestroyQueued() const { return destroyQueued_; }

    // Lifecycle, in the order the engine calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Contacts, delivered after the physics step that found them.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(Collision&) {}
    virtual void OnCollisionStay(Collision&) {}
    virtual void OnCollisionExit(Collision&) {}

    // Timed calls by method name (the class's method table); they keep running while the
    // component is disabled and end when it is destroyed or the call is cancelled.
    void Invoke(const std::string& method, float delay);
    void InvokeRepeating(const std::string& method, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(const std::string& method);
    bool IsInvoking() const;
    bool IsInvoking(const std::string& method) const;

    // Routines end when the object is switched off or destroyed.
    Coroutine StartCoroutine(Routine routine);
    Coroutine StartCoroutine(const std::string& method);
    void StopCoroutine(Coroutine routine);
    void StopCoroutine(const std::string& method);
    void StopAllCoroutines();

    // Calls a method of this component's table by name; false (with a warning) when it has none.
    bool CallMethod(const std::string& method, const std::any* argument = nullptr);
    bool HasMethod(const std::string& method) const;
    const MethodTableData& methodTable() const { return *methods_; }

    // Messages to every behaviour of this component's object.
    void SendMessage(const std::string& method, std::any argument = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void BroadcastMessage(const std::string& method, std::any argument = {},
                          SendMessageOptions options = SendMessageOptions::RequireReceiver);

    int executionOrder() const { return executionOrder_; }

private:
    friend class GameObject;
    friend class Runtime;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enableCalled_ = false;
    bool destroyQueued_ = false;
    uint32_t callbacks_ = 0;
    int executionOrder_ = 0;
    int listSlot_[4] = {-1, -1, -1, -1};
    const MethodTableData* methods_ = nullptr;
};

}  // namespace engine
