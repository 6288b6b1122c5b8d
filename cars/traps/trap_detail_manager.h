#pragma once
// The notice that the player's trap hit a racer: the trap's picture beside the racer's, shown for
// 3.3 s. A second notice within that time replaces the pictures and queues its own hide.
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/graphic.h"

namespace cars {

class TrapDetailManager : public engine::Behaviour {
public:
    static constexpr float kShowSeconds = 3.3f;
    static inline engine::Ref<TrapDetailManager> Instance;

    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::Image> trap;
    engine::Ref<engine::Image> avatar;

    void Awake() override;
    void ShowTrapDetail(std::shared_ptr<const engine::Sprite> trapSprite, std::shared_ptr<const engine::Sprite> avatarSprite);
    // The racer's id is carried but not shown.
    void ShowTrapDetailOnline(std::shared_ptr<const engine::Sprite> trapSprite, const std::string& fbid,
                              std::shared_ptr<const engine::Sprite> avatarSprite);
    void DisableContent();

    // The scene's notice, or null with a log line once.
    static TrapDetailManager* Get();
    static void ResetForTests() { Instance.Reset(); }
    static void Methods(engine::MethodTable<TrapDetailManager>& m);
};

// The notice panel at the top of a HUD canvas, switched off, with the manager on `holder`.
TrapDetailManager& BuildTrapNotice(engine::GameObject& holder, engine::Transform& canvas);

}  // namespace cars
