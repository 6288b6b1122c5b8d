/*
 * Emits, moves and retires particles. Update passes the frame time to Simulate, which ages and
 * moves living particles, then cuts the emission cycle into time windows whose bursts and rate
 * reach EmitOne through Emit. A cycle that does not loop clears emitting_ at its end, while
 * playing_ holds until the last particle dies. Random values come from Uniform, so changing the
 * order or number of draws in EmitOne changes what a given seed produces.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/render/render_registry.h"

namespace engine {
namespace {

// The SplitMix64 generator: the state is a plain counter, advanced in place, and the mixing works
// on a copy. Any starting state works, zero included.
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// A frame longer than this many cycles only replays the same cycles; capping keeps a huge dt
// (a debugger pause, a test's long step) from spinning.
constexpr int kMaxCyclesPerStep = 64;

}  // namespace

float ParticleSystem::Uniform() {
    // Compared on each draw, so setting a different nonzero seed restarts the sequence even in
    // mid-run.
    if (randomSeed != 0 && seededWith_ != randomSeed) {
        rng_ = randomSeed;
        seededWith_ = randomSeed;
    } else if (!seeded_) {
        rng_ = Random::NextUInt();
    }
    seeded_ = true;
    // Keeps the top 53 bits, as many as a double holds exactly, and scales them to 0..1.
    return float(double(SplitMix(rng_) >> 11) * (1.0 / 9007199254740992.0));
}

float ParticleSystem::Draw(const MinMax& range) { return range.min + (range.max - range.min) * Uniform(); }

void ParticleSystem::Awake() {
    // Taking the seed at wake-up ties the particles to the order systems are created in, not to
    // when they first emit.
    if (!seeded_ && randomSeed == 0) {
        rng_ = Random::NextUInt();
        seeded_ = true;
    }
}

void ParticleSystem::OnEnable() {
    if (RenderRegistry* registry = RenderRegistry::Current()) registry->particleSystems.Add(*this);
    if (playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    if (RenderRegistry* registry = RenderRegistry::Current()) registry->particleSystems.Remove(*this);
    // Clearing paused_ matters: otherwise the PlaySelf on the next enable would only resume
    // instead of starting a cycle. The generator keeps its state, so its sequence carries on.
    playing_ = paused_ = emitting_ = false;
    particles_.clear();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    std::vector<ParticleSystem*> systems = gameObject().GetComponentsInChildren<ParticleSystem>();
    // Makes sure this system is handled even if the search leaves it out, and not twice if it is
    // found.
    if (std::find(systems.begin(), systems.end(), this) == systems.end()) systems.insert(systems.begin(), this);
    for (ParticleSystem* s : systems) f(*s);
}

void ParticleSystem::PlaySelf() {
    if (paused_) {
        paused_ = false;
        return;
    }
    // A system whose cycle has ended but whose particles still live gets past this test and starts
    // a new cycle, keeping those particles.
    if (playing_ && emitting_) return;
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0.0f;
    emitCarry_ = 0.0f;
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForSelfAndChildren(withChildren, [clear](ParticleSystem& s) {
        s.playing_ = s.paused_ = s.emitting_ = false;
        if (clear) s.particles_.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.paused_ = true; });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
    // Particles over the limit are dropped, not postponed: with 990 alive and a limit of 1000,
    // Emit(50) adds 10.
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    Vector3 position, direction;
    if (shape == EmitterShape::Sphere) {
        // Uniform in the ball: a direction on the sphere and a radius with the cube-root law.
        const float z = Uniform() * 2.0f - 1.0f, a = Uniform() * 2.0f * Mathf::PI;
        // Radius of the sphere's circle at height z: 0.8 at z = 0.6. Max guards the root against
        // rounding just below zero.
        const float s = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
        direction = Vector3(s * std::cos(a), s * std::sin(a), z);
        position = direction * (shapeRadius * std::cbrt(Uniform()));
    } else {
        // Uniform on the disc; the further out a particle starts, the more it leans outwards,
        // up to the cone's half angle at the rim.
        const float r = std::sqrt(Uniform()), a = Uniform() * 2.0f * Mathf::PI;
        const float dx = r * std::cos(a), dy = r * std::sin(a);
        // The tangent grows without bound towards 90 degrees, hence the clamp.
        const float spread = std::tan(Mathf::Clamp(shapeAngle, 0.0f, 89.0f) * Mathf::Deg2Rad);
        position = Vector3(dx * shapeRadius, dy * shapeRadius, 0.0f);
        direction = Vector3(dx * spread, dy * spread, 1.0f).normalized();
    }
    Particle p;
    // The floor keeps ColorOf and SizeOf from dividing by zero.
    p.lifetime = Mathf::Max(Draw(startLifetime), 1e-4f);
    const float speed = Draw(startSpeed);
    p.startSize = Draw(startSize);
    p.startColor = startColor;
    if (simulationSpace == SimulationSpace::World) {
        const Transform& t = transform();
        p.position = t.TransformPoint(position);
        p.velocity = t.TransformDirection(direction) * speed;
    } else {
        p.position = position;
        p.velocity = direction * speed;
    }
    particles_.push_back(p);
}

void ParticleSystem::EmitInWindow(float from, float to) {
    if (!emissionEnabled || to <= from) return;
    // The window includes its start but not its end, so a burst on a shared edge fires once: at
    // 0.1 it belongs to 0.1..0.2, not 0..0.1.
    for (const ParticleBurst& b : bursts)
        if (b.time >= from && b.time < to) Emit(b.count);
    // Fractions carry over between frames. At a rate of 10 and 0.016 s frames each adds 0.16, so
    // the seventh reaches 1.12, emits one particle and keeps 0.12.
    emitCarry_ += Mathf::Max(rateOverTime, 0.0f) * (to - from);
    const int n = int(std::floor(emitCarry_));
    emitCarry_ -= float(n);
    Emit(n);
}

void ParticleSystem::Simulate(float dt) {
    // Written as a negated test so that a NaN step is rejected along with zero and negative ones.
    if (paused_ || !(dt > 0.0f)) return;

    // Ageing and moving come before emission, so new particles are first drawn where they were
    // born.
    for (Particle& p : particles_) p.age += dt;
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!particles_.empty()) {
        Vector3 gravity = Vector3::down() * (kGravity * gravityModifier);
        // Local particles live in the emitter's axes, so world down is turned into them; a tilted
        // emitter's particles still fall straight down.
        if (simulationSpace == SimulationSpace::Local) gravity = transform().InverseTransformDirection(gravity);
        for (Particle& p : particles_) {
            // Velocity is updated first and the new value moves the particle; swapping the two
            // would change every path under gravity.
            p.velocity += gravity * dt;
            p.position += p.velocity * dt;
        }
    }

    if (isEmitting()) {
        // A zero duration would make the fmod below return NaN.
        const float cycle = Mathf::Max(duration, 0.01f);
        float from = cycleTime_, to = cycleTime_ + dt;
        if (loop) {
            for (int i = 0; to >= cycle && i < kMaxCyclesPerStep; ++i) {
                // Each pass finishes one cycle. With a cycle of 5, a time of 4.9 and a step of
                // 0.2, it emits for 4.9..5 and leaves about 0..0.1 for the call after the loop.
                EmitInWindow(from, cycle);
                from = 0.0f;
                to -= cycle;
            }
            // Matters only when the cap ended the loop: whole cycles still left are skipped
            // without emitting.
            to = std::fmod(to, cycle);
            EmitInWindow(from, to);
            cycleTime_ = to;
        } else if (to >= cycle) {
            // The window stops at the cycle's end, so the rest of a long step emits nothing.
            EmitInWindow(from, cycle);
            cycleTime_ = cycle;
            emitting_ = false;
        } else {
            EmitInWindow(from, to);
            cycleTime_ = to;
        }
    }
    // A finished cycle plays on until its last particle is gone.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    const float t = Mathf::Clamp01(p.age / p.lifetime);
    Color c = p.startColor;
    c.a *= Mathf::Lerp(1.0f, endAlphaMultiplier, t);
    return c;
}

float ParticleSystem::SizeOf(const Particle& p) const {
    const float t = Mathf::Clamp01(p.age / p.lifetime);
    return p.startSize * Mathf::Lerp(1.0f, endSizeMultiplier, t);
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == SimulationSpace::World ? p.position : transform().TransformPoint(p.position);
}

}  // namespace engine
