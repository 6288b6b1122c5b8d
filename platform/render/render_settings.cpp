/*
 * Holds the scene's look in statics and derives answers from them: the light in use as sun, the
 * fog share at a distance and the sky colours. One reset function supplies the values both at
 * program start and on later calls. Queries read the statics afresh, so a change counts from the
 * next call.
 */
#include "platform/render/render_settings.h"

#include <cmath>

namespace engine {

Color RenderSettings::ambientLight;
bool RenderSettings::fog;
Color RenderSettings::fogColor;
FogMode RenderSettings::fogMode;
float RenderSettings::fogDensity;
float RenderSettings::fogStartDistance;
float RenderSettings::fogEndDistance;
Color RenderSettings::skyTopColor;
Color RenderSettings::skyHorizonColor;
Color RenderSettings::skyGroundColor;
std::shared_ptr<Material> RenderSettings::skybox;
Ref<Light> RenderSettings::sun;
bool RenderState::invertCulling = false;

namespace {
// Statics in one source file initialise from top to bottom, so this object must stay below the
// ones it fills; otherwise their own initialisers could run later and wipe the defaults.
struct Defaults {
    Defaults() { RenderSettings::ResetForTests(); }
} g_defaults;
}  // namespace

void RenderSettings::ResetForTests() {
    ambientLight = Color(0.36f, 0.38f, 0.44f, 1.0f);
    fog = false;
    fogColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
    fogMode = FogMode::ExponentialSquared;
    fogDensity = 0.01f;
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
    skyTopColor = Color(0.23f, 0.45f, 0.85f, 1.0f);
    skyHorizonColor = Color(0.78f, 0.86f, 0.95f, 1.0f);
    skyGroundColor = Color(0.42f, 0.38f, 0.33f, 1.0f);
    skybox.reset();
    sun.Reset();
    RenderState::invertCulling = false;
}

Light* RenderSettings::ActiveSun() {
    if (Light* s = sun.Get(); s && s->isActiveAndEnabled() && s->type == LightType::Directional) return s;
    for (Light* l : Light::activeLights())
        if (l->type == LightType::Directional) return l;
    return nullptr;
}

float RenderSettings::FogAmount(float distance) {
    if (!fog || distance <= 0.0f) return 0.0f;
    switch (fogMode) {
        case FogMode::Linear: {
            const float span = fogEndDistance - fogStartDistance;
            // Equal or reversed ends would divide by zero or flip the ramp, so fog becomes a step
            // at the end distance.
            if (span <= 0.0f) return distance >= fogEndDistance ? 1.0f : 0.0f;
            return Mathf::Clamp01((distance - fogStartDistance) / span);
        }
        case FogMode::Exponential:
            return Mathf::Clamp01(1.0f - std::exp(-fogDensity * distance));
        case FogMode::ExponentialSquared: {
            // At density 0.01, 100 m gives d = 1 and a share of 1 - 1/e, about 0.63.
            const float d = fogDensity * distance;
            return Mathf::Clamp01(1.0f - std::exp(-d * d));
        }
    }
    return 0.0f;
}

Color RenderSettings::EffectiveSkyTop() {
    return skybox && skybox->shader == ShaderKind::Sky ? skybox->color : skyTopColor;
}

Color RenderSettings::EffectiveSkyHorizon() {
    return skybox && skybox->shader == ShaderKind::Sky ? skybox->gradientColor : skyHorizonColor;
}

}  // namespace engine
