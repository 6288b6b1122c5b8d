#pragma once
// Scene-wide look: ambient light, fog, the sky and the sun. Statics, as the game's weather and
// quality code set them; ResetForTests puts the defaults (a clear day) back.
#include <memory>

#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/render/light.h"
#include "platform/render/material.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings {
public:
    static Color ambientLight;
    static bool fog;
    static Color fogColor;
    static FogMode fogMode;
    // Per metre, for the exponential modes.
    static float fogDensity;
    // Metres, for the linear mode.
    static float fogStartDistance;
    static float fogEndDistance;
    // The sky gradient when no sky material is set: zenith, horizon and the ground below it.
    static Color skyTopColor;
    static Color skyHorizonColor;
    static Color skyGroundColor;
    // A Sky-shader material replaces the gradient colours above (weather entries carry one).
    static std::shared_ptr<Material> skybox;
    // The light that plays the sun; when empty or off, the first enabled directional light does.
    static Ref<Light> sun;

    static void ResetForTests();

    // The directional light the view lights with; null when there is none.
    static Light* ActiveSun();
    // The share of fog colour at a distance from the camera, 0..1 (0 with fog off).
    static float FogAmount(float distance);
    // Zenith and horizon colours in effect (from the sky material when there is one).
    static Color EffectiveSkyTop();
    static Color EffectiveSkyHorizon();
};

// Drawing state that camera listeners may switch while a camera draws.
class RenderState {
public:
    // Swaps which side of a triangle is its front (for cameras whose projection mirrors).
    static bool invertCulling;
};

}  // namespace engine
