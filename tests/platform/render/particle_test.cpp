/*
 * Runs particle systems on a simulated clock and checks how many particles live, where they are
 * and which play state the system reports. A test creates a world, makes a quiet system in it,
 * switches on the one or two features it is about, and advances time by steps or seconds. Counts
 * follow from rate, lifetime and elapsed time, so changing the order of those calls changes the
 * expected numbers. The last tests cover randomness: how seeds decide a run, and how little
 * emission takes from the game's own generator.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/testing/world.h"
#include "platform/render/particle_system.h"

using namespace engine;

namespace {

// A system that emits nothing by itself until a test asks it to.
ParticleSystem& MakeSystem(const std::string& name = "fx") {
    ParticleSystem& ps = GameObject::Create(name).AddComponent<ParticleSystem>();
    // With no rate, particles come just from what a test sets up or emits. With no speed, they
    // stay where they were born unless gravity or the emitter moves them. The system needs no Play
    // call to begin, as tests that set a rate and run straight away show.
    ps.rateOverTime = 0;
    ps.startLifetime = 1.0f;
    ps.startSpeed = 0.0f;
    return ps;
}

TEST(ParticleSystemModel, SteadyEmissionHoldsRateTimesLifetimeParticles) {
    struct Case {
        float rate, lifetime, after;
        int expected;
    };
    // The expected count is the rate times the shorter of run time and lifetime: 10 * 0.5 = 5, 10
    // * 1 = 10, 40 * 0.25 = 10 and 2.5 * 4 = 10. The tolerance of 1 allows for a particle born or
    // retired on the edge of a frame.
    for (const Case& c : {Case{10, 1.0f, 0.5f, 5}, Case{10, 1.0f, 3.0f, 10}, Case{40, 0.25f, 2.0f, 10},
                          Case{2.5f, 10.0f, 4.0f, 10}}) {
        engine::testing::World world(0.01f);
        ParticleSystem& ps = MakeSystem();
        ps.rateOverTime = c.rate;
        ps.startLifetime = c.lifetime;
        world.RunFor(c.after);
        EXPECT_NEAR(ps.particleCount(), c.expected, 1) << c.rate << "/s living " << c.lifetime << " s after " << c.after;
    }
}

TEST(ParticleSystemModel, ParticlesRetireAtTheEndOfTheirLifetime) {
    engine::testing::World world(0.01f);
    ParticleSystem& ps = MakeSystem();
    ps.startLifetime = MinMax(0.5f, 1.0f);
    ps.Emit(200);
    EXPECT_EQ(ps.particleCount(), 200);
    // At 0.45 s even the shortest lifetime, 0.5 s, has not run out.
    world.RunFor(0.45f);
    EXPECT_EQ(ps.particleCount(), 200);
    // At 0.75 s about half of the 200 should be gone. The bounds of 50 and 150 are wide because
    // the lifetimes are random.
    world.RunFor(0.3f);
    EXPECT_GT(ps.particleCount(), 50);
    EXPECT_LT(ps.particleCount(), 150) << "lifetimes spread over 0.5..1 s";
    for (const Particle& p : ps.particles()) {
        EXPECT_GE(p.lifetime, 0.5f);
        EXPECT_LE(p.lifetime, 1.0f);
        EXPECT_LT(p.age, p.lifetime);
    }
    // At 1.05 s the longest lifetime has passed as well.
    world.RunFor(0.3f);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST(ParticleSystemModel, ANonLoopingSystemPlaysOneCycleThenStopsOnceItsParticlesAreGone) {
    engine::testing::World world(0.01f);
    ParticleSystem& ps = MakeSystem();
    ps.playOnAwake = false;
    ps.loop = false;
    ps.duration = 1.0f;
    ps.rateOverTime = 20;
    ps.startLifetime = 0.5f;
    // The system may already be playing from its creation, so it is stopped first; the Play below
    // then starts the cycle at time zero.
    ps.Stop();
    EXPECT_TRUE(ps.isStopped());
    ps.Play();
    world.RunFor(0.9f);
    EXPECT_TRUE(ps.isEmitting());
    // At 1.1 s the 1 s cycle is over, but particles born near its end live until about 1.5 s.
    // Emitting and playing are therefore separate states, and playing ends once the last particle
    // is gone, before the check at 1.6 s.
    world.RunFor(0.2f);
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isPlaying()) << "its last particles still live";
    EXPECT_GT(ps.particleCount(), 0);
    world.RunFor(0.5f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.isStopped());
    ps.Play();
    EXPECT_TRUE(ps.isEmitting()) << "a finished system plays again";
}

TEST(ParticleSystemModel, BurstsFireOncePerCycle) {
    engine::testing::World world(0.01f);
    ParticleSystem& ps = MakeSystem();
    ps.duration = 1.0f;
    // Longer than the whole run, so nothing retires and the count is a running total of all
    // bursts.
    ps.startLifetime = 10.0f;
    ps.bursts = {{0.0f, 3}, {0.5f, 2}};
    // Restarting puts the cycle back at zero after the bursts are set, so the one at 0.0 fires on
    // the first step.
    ps.Stop();
    ps.Play();
    world.Step();
    EXPECT_EQ(ps.particleCount(), 3);
    world.RunFor(0.5f);
    EXPECT_EQ(ps.particleCount(), 5);
    world.RunFor(0.5f);
    EXPECT_EQ(ps.particleCount(), 8) << "the next cycle starts with its burst";
    world.RunFor(3.0f);
    // Three more cycles add 3 + 2 each: 8 + 15 = 23.
    EXPECT_EQ(ps.particleCount(), 8 + 3 * 5);
}

TEST(ParticleSystemModel, StopPauseClearAndTheParticleCap) {
    engine::testing::World world(0.01f);
    ParticleSystem& ps = MakeSystem();
    ps.rateOverTime = 100;
    ps.startLifetime = 10.0f;
    ps.startSpeed = 1.0f;
    world.RunFor(0.5f);
    const int emitted = ps.particleCount();
    EXPECT_NEAR(emitted, 50, 1);

    ps.Pause();
    // The first particle can be compared over time because the 10 s lifetime keeps it alive
    // through the test.
    const Vector3 frozen = ps.particles().front().position;
    world.RunFor(0.5f);
    EXPECT_EQ(ps.particleCount(), emitted);
    EXPECT_EQ(ps.particles().front().position, frozen);
    ps.Play();
    EXPECT_TRUE(ps.isEmitting()) << "Play resumes a paused system";

    ps.Stop();
    // An explicit Stop ends the playing state at once even with particles alive, unlike a cycle
    // that runs out by itself.
    EXPECT_FALSE(ps.isPlaying());
    const int atStop = ps.particleCount();
    world.RunFor(0.5f);
    EXPECT_EQ(ps.particleCount(), atStop) << "stopping ends emission, not the particles";
    EXPECT_NE(ps.particles().front().position, frozen) << "they keep moving";
    // The second argument removes the living particles too.
    ps.Stop(true, true);
    EXPECT_EQ(ps.particleCount(), 0);

    ps.maxParticles = 30;
    // Emit is cut off at the cap. Afterwards 0.5 s at 100 a second would add 50, but no particle
    // retires to make room.
    ps.Emit(100);
    EXPECT_EQ(ps.particleCount(), 30);
    ps.Play();
    world.RunFor(0.5f);
    EXPECT_EQ(ps.particleCount(), 30);
}

TEST(ParticleSystemModel, PlayAndStopReachChildSystems) {
    engine::testing::World world(0.01f);
    ParticleSystem& parent = MakeSystem("explosion");
    ParticleSystem& child = MakeSystem("sparks");
    child.transform().SetParent(&parent.transform());
    parent.Stop();
    EXPECT_FALSE(child.isPlaying());
    // Passing false leaves the children out. The plain Play below must then start the child even
    // though the parent is already playing.
    parent.Play(false);
    EXPECT_FALSE(child.isPlaying());
    parent.Play();
    EXPECT_TRUE(child.isPlaying());
}

TEST(ParticleSystemModel, DisablingClearsAndReenablingPlaysAgain) {
    engine::testing::World world(0.01f);
    ParticleSystem& ps = MakeSystem();
    ps.rateOverTime = 50;
    world.RunFor(0.2f);
    EXPECT_GT(ps.particleCount(), 0);
    // Deactivating the object removes the particles at once, without a step, and activating it
    // starts play without a Play call.
    ps.gameObject().SetActive(false);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
    ps.gameObject().SetActive(true);
    EXPECT_TRUE(ps.isPlaying());
}

TEST(ParticleSystemModel, GravityAndTimeScale) {
    engine::testing::World world(0.01f);
    ParticleSystem& ps = MakeSystem();
    ps.simulationSpace = SimulationSpace::World;
    ps.gravityModifier = 1.0f;
    // With no radius and no start speed the particle begins exactly at the emitter, at rest, so
    // its motion is due to gravity alone.
    ps.shapeRadius = 0.0f;
    ps.transform().SetPosition(Vector3(0, 100, 0));
    ps.Emit(1);
    world.RunFor(1.0f);
    const Particle& p = ps.particles().front();
    EXPECT_NEAR(p.velocity.y, -9.81f, 0.01f);
    // A fall of 1 s covers 0.5 * 9.81 = 4.905, ending near y 95.1. Moving in steps of 0.01 s can
    // miss that by about 0.05, which the tolerance covers.
    EXPECT_NEAR(p.position.y, 100.0f - 0.5f * 9.81f, 0.1f);

    Time::SetTimeScale(0.0f);
    const Vector3 before = p.position;
    world.RunFor(0.5f);
    EXPECT_EQ(ps.particles().front().position, before) << "a stopped clock stops the particles";
    // The scale is set through a static call, so it is put back before the test ends.
    Time::SetTimeScale(1.0f);
}

TEST(ParticleSystemModel, WorldSpaceParticlesStayBehindAndLocalOnesFollowTheEmitter) {
    for (SimulationSpace space : {SimulationSpace::World, SimulationSpace::Local}) {
        engine::testing::World world(0.01f);
        ParticleSystem& ps = MakeSystem();
        ps.simulationSpace = space;
        ps.shapeRadius = 0.0f;
        ps.Emit(1);
        ps.transform().SetPosition(Vector3(5, 0, 0));
        world.Step();
        // WorldPosition hides the difference in storage: a local particle is carried along to x 5
        // by its emitter, while a world one stays at x 0 where it was born.
        const Vector3 at = ps.WorldPosition(ps.particles().front());
        if (space == SimulationSpace::World) {
            EXPECT_NEAR(at.x, 0.0f, 1e-4f);
        } else {
            EXPECT_NEAR(at.x, 5.0f, 1e-4f);
        }
    }
}

TEST(ParticleSystemModel, EmissionFollowsTheConeAndFadesOverTheLifetime) {
    engine::testing::World world(0.01f);
    ParticleSystem& ps = MakeSystem();
    ps.simulationSpace = SimulationSpace::World;
    // Turning -90 degrees about x swings the forward axis, along which the cone opens, to +y.
    ps.transform().SetEulerAngles(Vector3(-90, 0, 0));  // pointing up
    ps.shapeAngle = 20;
    ps.shapeRadius = 0.5f;
    ps.startSpeed = 4.0f;
    ps.endSizeMultiplier = 0.0f;
    ps.endAlphaMultiplier = 0.0f;
    ps.Emit(100);
    for (const Particle& p : ps.particles()) {
        EXPECT_LE(Vector3::Angle(p.velocity, Vector3::up()), 20.01f);
        EXPECT_NEAR(p.velocity.magnitude(), 4.0f, 1e-3f);
        // The emitter sits at the origin, so the distance from the y axis is the offset within the
        // 0.5 radius.
        EXPECT_LE(Vector3(p.position.x, 0, p.position.z).magnitude(), 0.5f + 1e-4f);
    }
    world.RunFor(0.5f);
    const Particle& p = ps.particles().front();
    // Halfway through the 1 s lifetime, a fade from 1 to 0 stands at 0.5 for size and alpha alike.
    EXPECT_NEAR(ps.SizeOf(p), 0.5f, 0.02f);
    EXPECT_NEAR(ps.ColorOf(p).a, 0.5f, 0.02f);
}

// Records the particle positions, in list order, after one second in a world of its own, so two
// runs share nothing but the seeds passed in. Random speeds and a sphere shape make the positions
// depend on those seeds. A system seed of 0 leaves the choice to the engine's seed; with 99 the
// engine's seed no longer matters.
std::vector<Vector3> RunAndRecord(uint64_t engineSeed, uint32_t systemSeed) {
    engine::testing::World world(0.02f, engineSeed);
    ParticleSystem& ps = MakeSystem();
    ps.randomSeed = systemSeed;
    ps.rateOverTime = 30;
    ps.startSpeed = MinMax(1.0f, 5.0f);
    ps.shape = EmitterShape::Sphere;
    world.RunFor(1.0f);
    std::vector<Vector3> out;
    for (const Particle& p : ps.particles()) out.push_back(p.position);
    return out;
}

TEST(ParticleSystemModel, TheSameSeedReplaysTheSameParticles) {
    const auto a = RunAndRecord(7, 0);
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, RunAndRecord(7, 0));
    EXPECT_NE(a, RunAndRecord(8, 0));
    EXPECT_EQ(RunAndRecord(7, 99), RunAndRecord(8, 99)) << "a system's own seed wins";
}

TEST(ParticleSystemModel, ParticlesTakeOneNumberFromTheGameGenerator) {
    uint32_t expected = 0;
    {
        engine::testing::World world(0.01f, 5);
        // Draws and drops one number, standing for the one a system takes, then keeps the second.
        // A new world with the same seed must reach that second number after a system has emitted
        // hundreds of particles.
        Random::NextUInt();
        expected = Random::NextUInt();
    }
    engine::testing::World world(0.01f, 5);
    ParticleSystem& ps = MakeSystem();
    ps.rateOverTime = 500;
    ps.Emit(100);
    world.RunFor(0.5f);
    EXPECT_EQ(Random::NextUInt(), expected) << "emitting must not shift the game's random numbers";
}

}  // namespace
