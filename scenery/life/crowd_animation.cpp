/*
 * Start gathers the figure's clip names and sets StartRandomizing only when there is at least one,
 * which gives the random index in Update something to pick from.
 */
#include "scenery/life/crowd_animation.h"

#include "scenery/life/scenery_random.h"

namespace Velomark {

void RandomCrowdAnimation::Start() {
    animation_ = GetComponent<engine::Animation>();
    engine::Animation* animation = animation_.Get();
    if (!animation) {
        engine::Log::Warning("RandomCrowdAnimation on '" + name() + "': no animation component; the figure stands still");
        return;
    }
    AnimationNames = animation->ClipNames();
    if (!AnimationNames.empty()) StartRandomizing = true;
}

void RandomCrowdAnimation::Update() {
    if (!StartRandomizing) return;
    intTimer -= engine::Time::deltaTime();
    // intTimer starts at 0, so the first clip is chosen on the first update instead of after a
    // full wait.
    if (intTimer > 0.0f) return;
    intTimer = float(SceneryRandom::Range(RandLow, RandHigh));
    NextAnimName = AnimationNames[size_t(SceneryRandom::Range(0, int(AnimationNames.size())))];
    if (engine::Animation* animation = animation_.Get()) animation->CrossFade(NextAnimName, kFadeSeconds);
}

}  // namespace Velomark
