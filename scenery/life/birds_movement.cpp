/*
 * Flies a bird to finalPos with one linear tween begun in Start; the tween reports its end by the
 * name DestroyBird, so that string and the entry in Methods have to stay the same.
 */
#include "scenery/life/birds_movement.h"

#include "platform/tween/tween.h"
#include "scenery/life/scenery_random.h"

namespace Velomark {

void BirdsMovement::Methods(engine::MethodTable<BirdsMovement>& m) { m.Add("DestroyBird", &BirdsMovement::DestroyBird); }

void BirdsMovement::Awake() { initPos = transform().position(); }

void BirdsMovement::Start() {
    timeToAnimate = float(SceneryRandom::Range(20, 30));
    engine::TweenOptions o;
    o.time = timeToAnimate;
    o.ease = engine::Ease::Linear;
    o.onComplete = "DestroyBird";
    engine::Tween::MoveTo(gameObject(), finalPos, o);
}

void BirdsMovement::DestroyBird() { engine::Destroy(gameObject()); }

}  // namespace Velomark
