#pragma once
// A bird (or a flock drawn as one object) crossing the sky once: from where it was made to its
// destination in 20 to 29 whole seconds, then gone.
#include "platform/core/engine.h"
#include "platform/math/math.h"

namespace Velomark {

class BirdsMovement : public engine::Behaviour {
public:
    engine::Vector3 initPos;
    engine::Vector3 finalPos;
    float timeToAnimate = 0.0f;

    void Awake() override;
    void Start() override;
    // The flight's completion call.
    void DestroyBird();

    static void Methods(engine::MethodTable<BirdsMovement>& m);
};

}  // namespace Velomark
