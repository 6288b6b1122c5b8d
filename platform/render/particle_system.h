#pragma once
// A CPU particle system: dust, smoke, sparks, spray and flames. It emits at a rate and in bursts,
// moves particles under gravity and retires them at the end of their lives, every frame in game
// time. Each system draws from its own generator, seeded from engine::Random when it wakes, so a
// run with the same seed replays the same particles without shifting the game's own numbers.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/math.h"
#include "platform/render/material.h"

namespace engine {

// A value drawn uniformly between two constants for each particle (equal ends: a constant).
struct MinMax {
    float min = 0.0f;
    float max = 0.0f;
    constexpr MinMax() = default;
    constexpr MinMax(float value) : min(value), max(value) {}
    constexpr MinMax(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleBurst {
    float time = 0.0f;  // seconds into each cycle
    int count = 0;
};

enum class SimulationSpace {
    Local,  // particles move with the emitter (flames on an exhaust)
    World,  // particles stay where they were emitted (dust behind a wheel)
};

enum class EmitterShape {
    Cone,    // from a disc of `shapeRadius`, spreading up to `shapeAngle` around the emitter's forward
    Sphere,  // from inside a ball of `shapeRadius`, outwards
};

struct Particle {
    // In world space or the emitter's space, as the system simulates.
    Vector3 position;
    Vector3 velocity;
    Color startColor;
    float startSize = 1.0f;
    float age = 0.0f;
    float lifetime = 1.0f;
};

class ParticleSystem final : public Behaviour {
public:
    // ---- main ----
    // Length of one emission cycle in seconds; a non-looping system emits for one cycle.
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    MinMax startLifetime = 5.0f;
    MinMax startSpeed = 5.0f;
    MinMax startSize = 1.0f;
    Color startColor = Color::white();
    // Multiples of the world's gravity (9.81 m/s² down).
    float gravityModifier = 0.0f;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;
    // ---- emission ----
    bool emissionEnabled = true;
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    // ---- shape ----
    EmitterShape shape = EmitterShape::Cone;
    float shapeAngle = 25.0f;
    float shapeRadius = 1.0f;
    // ---- over the lifetime: size and alpha go linearly from their start to these multiples ----
    float endSizeMultiplier = 1.0f;
    float endAlphaMultiplier = 1.0f;
    // How the particles are drawn (textured billboards; Additive for glows); null: soft white dots.
    std::shared_ptr<Material> material;
    // Nonzero: the generator's seed, instead of one drawn from engine::Random.
    uint32_t randomSeed = 0;

    static constexpr float kGravity = 9.81f;

    // The *withChildren* forms also reach the particle systems below this object.
    void Play(bool withChildren = true);
    // Ends emission; live particles finish their lives unless cleared.
    void Stop(bool withChildren = true, bool clear = false);
    // Freezes emission and movement until Play.
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits this many particles now, playing or not (up to maxParticles).
    void Emit(int count);

    // Started and not stopped: emitting, or a finished non-looping cycle whose particles still live.
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isEmitting() const { return playing_ && !paused_ && emitting_; }
    // Not playing and no particle left.
    bool isStopped() const { return !playing_ && !paused_ && particles_.empty(); }
    int particleCount() const { return int(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return cycleTime_; }
    const std::vector<Particle>& particles() const { return particles_; }

    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;
    Vector3 WorldPosition(const Particle& p) const;

    // Advances by dt seconds (what each frame does with the frame time).
    void Simulate(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void PlaySelf();
    void EmitOne();
    void EmitInWindow(float from, float to);
    float Uniform();
    float Draw(const MinMax& range);
    template <class F>
    void ForSelfAndChildren(bool withChildren, F&& f);

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0.0f;
    float emitCarry_ = 0.0f;
    uint64_t rng_ = 0;
    bool seeded_ = false;
    uint32_t seededWith_ = 0;
};

}  // namespace engine
