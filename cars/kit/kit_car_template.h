#pragma once
// The kit car as a template: body, four wheel colliders, the engine, a driver and the race's
// register, with the children the kit's drivers and the race look for.
#include <string>

#include "cars/kit/kit_ai_setup.h"
#include "cars/kit/kit_engine_model.h"
#include "platform/core/engine.h"

namespace Velomark::Cars {

enum class KitDriverKind { Pro, Basic, None };

struct KitCarOptions {
    std::string tag = "AI";  // "Player" for the player's car
    std::string racerName;
    KitDriverKind driver = KitDriverKind::Pro;
    AI::eAIProLevel level = AI::eAIProLevel::Novice;
    // A player's car also carries a Basic racer and the AI controller, both off, so the race can
    // hand it to the AI when the player finishes.
    bool aiTakeover = false;
    KitEngineTuning engine = [] {
        KitEngineTuning t;
        t.maxSpeedKM = 110;
        return t;
    }();
};

engine::TemplateBuilder KitCar(KitCarOptions options);

}  // namespace Velomark::Cars
