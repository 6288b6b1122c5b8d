/*
 * Runs the trap-hit notice from its construction to its timed hide. BuildTrapNotice creates the
 * panel and hands its parts to the manager, Awake publishes that manager for Get, and
 * ShowTrapDetail fills in both pictures, switches the panel on and schedules DisableContent.
 * Callers must test what Get returns, because a scene may have no notice.
 */
#include "cars/traps/trap_detail_manager.h"

#include "platform/ui/canvas.h"
#include "platform/ui/ui_tree.h"

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Vector2;

namespace cars {

void TrapDetailManager::Methods(engine::MethodTable<TrapDetailManager>& m) {
    // ShowTrapDetail passes this name to Invoke as a string, so the two strings must stay equal.
    m.Add("DisableContent", &TrapDetailManager::DisableContent);
}

void TrapDetailManager::Awake() { Instance = this; }

TrapDetailManager* TrapDetailManager::Get() {
    TrapDetailManager* manager = Instance.Get();
    if (!manager) engine::LogOnce::ForRun().Info("TrapDetailManager: no trap-hit notice in the scene; the notice is skipped");
    return manager;
}

void TrapDetailManager::ShowTrapDetail(std::shared_ptr<const engine::Sprite> trapSprite,
                                       std::shared_ptr<const engine::Sprite> avatarSprite) {
    // Each part is tested on its own, so a missing picture does not keep the panel from showing.
    if (Image* t = trap.Get()) t->sprite = std::move(trapSprite);
    if (Image* a = avatar.Get()) a->sprite = std::move(avatarSprite);
    if (GameObject* c = content.Get()) c->SetActive(true);
    Invoke("DisableContent", kShowSeconds);
}

void TrapDetailManager::ShowTrapDetailOnline(std::shared_ptr<const engine::Sprite> trapSprite, const std::string&,
                                             std::shared_ptr<const engine::Sprite> avatarSprite) {
    ShowTrapDetail(std::move(trapSprite), std::move(avatarSprite));
}

void TrapDetailManager::DisableContent() {
    if (GameObject* c = content.Get()) c->SetActive(false);
}

TrapDetailManager& BuildTrapNotice(GameObject& holder, engine::Transform& canvas) {
    // The manager sits on the holder, not on the panel it switches, so hiding the panel leaves the
    // manager's own object active.
    auto& manager = holder.AddComponent<TrapDetailManager>();
    // Under the place and lap counters, left of centre, so it covers neither them nor the road ahead.
    GameObject& panel = engine::CreateUiElement(canvas.gameObject(), "TrapNotice", Vector2(-420.0f, 180.0f), Vector2(230.0f, 100.0f));
    Image& back = panel.AddComponent<Image>();
    back.color = Color(0.1f, 0.1f, 0.12f, 0.75f);
    // Raycasts are off on the panel and both pictures, so the notice does not take touches meant
    // for controls beneath it.
    back.raycastTarget = false;
    Image& trapImage = engine::CreateUiElement(panel, "Trap", Vector2(-55.0f, 0.0f), Vector2(84.0f, 84.0f)).AddComponent<Image>();
    trapImage.raycastTarget = false;
    Image& avatarImage = engine::CreateUiElement(panel, "Avatar", Vector2(55.0f, 0.0f), Vector2(84.0f, 84.0f)).AddComponent<Image>();
    avatarImage.raycastTarget = false;
    manager.content = panel;
    manager.trap = trapImage;
    manager.avatar = avatarImage;
    panel.SetActive(false);
    return manager;
}

}  // namespace cars
