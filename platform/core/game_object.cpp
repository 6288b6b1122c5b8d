/*
 * Builds game objects, keeps their active state in step with their parents, delivers messages by
 * method name and finds objects by name, path or tag. SetActive refreshes the cached
 * activeInHierarchy_ of the whole subtree, and messages and searches then read that flag instead
 * of climbing the parents. AttachComponent and SetActive pass changes on to the runtime once the
 * object's own state is up to date.
 */
#include "platform/core/game_object.h"

#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace engine {

// The transform is wired here rather than through AttachComponent, and it is the first entry of
// components_. The list owns it; transform_ is only a shortcut to it.
GameObject::GameObject(std::string name) : name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    t->owner_ = this;
    t->className_ = &TypeName<Transform>();
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name) { return Runtime::Current().CreateObject(std::move(name), nullptr); }

void GameObject::AttachComponent(std::unique_ptr<Component> c, const MethodTableData* methods,
                                 const std::string* className, uint32_t callbacks, int executionOrder) {
    c->owner_ = this;
    c->className_ = className;
    auto* b = dynamic_cast<Behaviour*>(c.get());
    if (b) {
        b->methods_ = methods;
        b->callbacks_ = callbacks;
        b->executionOrder_ = executionOrder;
    }
    components_.push_back(std::move(c));
    // Told last, so the runtime finds the component already owned and listed. The pointer b is
    // still good: the move changed the owner, not the address.
    if (b) Runtime::Current().OnComponentAdded(*this, *b);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Warning("Layer " + std::to_string(layer) + " for '" + name_ + "' is outside 0-31; kept " +
                     std::to_string(layer_));
        return;
    }
    // Setting the same layer again leaves the counter alone, so caches that compare it stay valid.
    if (layer_ != layer) ++layerChanges_;
    layer_ = layer;
}

// An object in no scene gets the id with all bits set.
Scene GameObject::scene() const { return Scene{scene_ ? scene_->id : ~0ull}; }

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    for (Transform* child : transform_->children()) child->gameObject().RefreshActiveInHierarchy(activeInHierarchy_);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool before = activeInHierarchy_;
    activeSelf_ = active;
    const Transform* p = transform_->parent();
    // A root has no parent to switch it off, so it counts as having an active one.
    RefreshActiveInHierarchy(p ? p->gameObject().activeInHierarchy() : true);
    // Under an inactive parent activeSelf_ changes but the effective state stays false before and
    // after, so the runtime hears nothing.
    if (before == activeInHierarchy_) return;
    Runtime* rt = Runtime::CurrentOrNull();
    if (!rt) return;
    if (activeInHierarchy_) {
        rt->OnObjectActivated(*this);
    } else {
        rt->OnObjectDeactivated(*this);
    }
}

int GameObject::DeliverMessage(const std::string& method, const std::any* argument) {
    int delivered = 0;
    // Walks by index because a called method may add a component, which can reallocate the vector
    // and would break an iterator. One added this way is reached in the same pass.
    for (size_t i = 0; i < components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(components_[i].get());
        if (!b || !b->HasMethod(method)) continue;
        b->CallMethod(method, argument);
        ++delivered;
    }
    return delivered;
}

namespace {
void WarnNoReceiver(const GameObject& o, const std::string& method) {
    std::string classes;
    for (const auto& c : o.components()) {
        if (!classes.empty()) classes += ", ";
        classes += c->ClassName();
    }
    Log::Warning("Message '" + method + "' sent to '" + o.name() + "' has no receiver among " + classes);
}
}  // namespace

void GameObject::SendMessage(const std::string& method, std::any argument, SendMessageOptions options) {
    if (!activeInHierarchy_) return;
    const int n = DeliverMessage(method, argument.has_value() ? &argument : nullptr);
    if (n == 0 && options == SendMessageOptions::RequireReceiver) WarnNoReceiver(*this, method);
}

void GameObject::BroadcastMessage(const std::string& method, std::any argument, SendMessageOptions options) {
    if (!activeInHierarchy_) return;
    // Targets are gathered before any method runs, so handlers may change the hierarchy without
    // upsetting the walk. The Refs let targets destroyed meanwhile be skipped.
    std::vector<Ref<GameObject>> targets;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy_) continue;
        targets.push_back(Ref<GameObject>(*o));
        const auto& ch = o->transform_->children();
        // Pushed in reverse so that they pop in order: with children A and B, A and its
        // descendants come before B.
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    int n = 0;
    for (auto& t : targets)
        if (GameObject* o = t.Get()) n += o->DeliverMessage(method, argument.has_value() ? &argument : nullptr);
    if (n == 0 && options == SendMessageOptions::RequireReceiver) WarnNoReceiver(*this, method);
}

void GameObject::SendMessageUpwards(const std::string& method, std::any argument, SendMessageOptions options) {
    if (!activeInHierarchy_) return;
    int n = 0;
    for (Transform* t = transform_; t; t = t->parent())
        n += t->gameObject().DeliverMessage(method, argument.has_value() ? &argument : nullptr);
    if (n == 0 && options == SendMessageOptions::RequireReceiver) WarnNoReceiver(*this, method);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    Runtime& rt = Runtime::Current();
    const size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        GameObject* found = nullptr;
        rt.ForEachObject([&](GameObject& o) {
            // The walk carries on after a match, so the check on found keeps the first one.
            if (!found && o.activeInHierarchy() && o.name() == nameOrPath) found = &o;
        });
        return found;
    }
    std::string_view path = nameOrPath;
    if (path.front() == '/') path.remove_prefix(1);
    const size_t cut = path.find('/');
    const std::string_view rootName = path.substr(0, cut);
    // "/Level/Door/Handle" gives the root name "Level" and the rest "Door/Handle"; "Level/" leaves
    // the rest empty and means the root itself.
    const std::string_view rest = cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
    GameObject* found = nullptr;
    rt.ForEachObject([&](GameObject& o) {
        if (found || o.transform().parent() || o.name() != rootName) return;
        if (rest.empty()) {
            if (o.activeInHierarchy()) found = &o;
            return;
        }
        // Several roots may share a name: when one lacks the path or its match is inactive, the
        // next is tried.
        if (Transform* t = o.transform().Find(rest); t && t->gameObject().activeInHierarchy()) found = &t->gameObject();
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    Runtime::Current().ForEachObject([&](GameObject& o) {
        if (!found && o.activeInHierarchy() && o.tag() == tag) found = &o;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    Runtime::Current().ForEachObject([&](GameObject& o) {
        if (o.activeInHierarchy() && o.tag() == tag) out.push_back(&o);
    });
    return out;
}

}  // namespace engine
