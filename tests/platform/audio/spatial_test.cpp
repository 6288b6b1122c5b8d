/*
 * Checks how a source plays and how a listener hears it: clip position under pitch changes,
 * looping and seeking, then gain, pan and heard pitch for a given placement. The tests advance
 * time through a test world, so the expected clip positions are plain sums of seconds times pitch.
 * Hear turns a source and a listener into one HeardSound, while DopplerFactor is also tested
 * directly on offsets and velocities.
 */
#include <gtest/gtest.h>

#include "platform/audio/spatial.h"
#include "platform/core/testing/world.h"

using namespace engine;

namespace {

// The world is declared first, so it exists before the two objects are created in it. MakeSource
// is static so that the pitch tests can build the same source in a world of their own, with a
// finer 0.01 s step and no listener.
struct Stage {
    engine::testing::World world{0.02f};
    AudioListener& ear = GameObject::Create("ear").AddComponent<AudioListener>();
    AudioSource& source = MakeSource();

    static AudioSource& MakeSource() {
        AudioSource& s = GameObject::Create("engine").AddComponent<AudioSource>();
        s.playOnAwake = false;
        s.clip = AudioClip::Create("loop", 2.0f);
        s.loop = true;
        s.spatialBlend = 1.0f;
        s.minDistance = 5.0f;
        s.maxDistance = 500.0f;
        return s;
    }
};

TEST(AudioPitch, TheClipRunsAtEachPitchForAsLongAsItWasSet) {
    engine::testing::World world(0.01f);
    AudioSource& s = Stage::MakeSource();
    s.clip = AudioClip::Create("loop", 100.0f);
    s.Play();
    world.RunFor(1.0f);  // 1 s at pitch 1
    s.pitch = 3.0f;
    world.RunFor(1.0f);  // 3 s of clip
    EXPECT_NEAR(s.time(), 4.0f, 0.05f);
    // Two seconds at half pitch add 1 s to the 4 s already played. The 100 s clip is far longer
    // than that, so no wrap enters the sum.
    s.pitch = 0.5f;
    world.RunFor(2.0f);
    EXPECT_NEAR(s.time(), 5.0f, 0.05f);
}

TEST(AudioPitch, ALoopStartsWhereItIsToldAndAOneOffEndsAtItsEnd) {
    engine::testing::World world(0.01f);
    AudioSource& s = Stage::MakeSource();
    s.Play();
    s.SetTime(1.5f);
    EXPECT_NEAR(s.time(), 1.5f, 1e-4f);
    world.RunFor(0.7f);
    EXPECT_NEAR(s.time(), 0.2f, 0.02f);  // wrapped round the 2 s loop
    s.loop = false;
    s.SetTime(1.9f);
    // 1.9 + 0.2 passes the 2 s end, and with loop off the source stops instead of wrapping to 0.1.
    world.RunFor(0.2f);
    EXPECT_FALSE(s.isPlaying());
    s.SetTime(99.0f);  // past the end: held at the end
    EXPECT_FLOAT_EQ(s.time(), 2.0f);
}

TEST(AudioSpace, LoudnessFallsWithDistanceFromTheNearToTheFarDistance) {
    Stage st;
    struct Case {
        float distance;
        float gain;
    };
    // Between the two distances the gain is minDistance / distance: 5 / 10 = 0.5 and 5 / 250 =
    // 0.02. Nearer than 5 it stays at 1, and past 500 it stays at 5 / 500 = 0.01 instead of fading
    // to zero.
    for (const Case& c : {Case{0.0f, 1.0f}, Case{5.0f, 1.0f}, Case{10.0f, 0.5f}, Case{250.0f, 0.02f},
                          Case{500.0f, 0.01f}, Case{900.0f, 0.01f}}) {
        st.source.transform().SetPosition(Vector3(0.0f, 0.0f, c.distance));
        const HeardSound h = Hear(st.source, &st.ear);
        EXPECT_NEAR(h.gain, c.gain, 1e-4f) << c.distance;
        EXPECT_NEAR(h.distance, c.distance, 1e-4f);
    }
    st.source.spatialBlend = 0.0f;  // a flat sound is as loud anywhere
    EXPECT_FLOAT_EQ(Hear(st.source, &st.ear).gain, 1.0f);
    // The flat sound was at full gain just above, so the zero can come only from mute.
    st.source.mute = true;
    EXPECT_FLOAT_EQ(Hear(st.source, &st.ear).gain, 0.0f);
}

TEST(AudioSpace, ASourceIsHeardFromItsSideOfTheListener) {
    Stage st;
    st.ear.transform().SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));  // facing +x: +z is on the left
    st.source.transform().SetPosition(Vector3(0.0f, 0.0f, 20.0f));
    EXPECT_NEAR(Hear(st.source, &st.ear).pan, -1.0f, 1e-4f);
    st.source.transform().SetPosition(Vector3(20.0f, 0.0f, 0.0f));
    EXPECT_NEAR(Hear(st.source, &st.ear).pan, 0.0f, 1e-4f);
}

TEST(AudioSpace, ACarComingTowardsTheListenerSoundsHigherAndDriftingAwayLower) {
    // 34.3 m/s is a tenth of the speed of sound.
    EXPECT_NEAR(DopplerFactor(Vector3(0, 0, 100), Vector3(0, 0, -34.3f), Vector3::zero(), 1.0f), 1.0f / 0.9f, 1e-4f);
    EXPECT_NEAR(DopplerFactor(Vector3(0, 0, 100), Vector3(0, 0, 34.3f), Vector3::zero(), 1.0f), 1.0f / 1.1f, 1e-4f);
    // A moving listener scales the pitch by 1 + 0.1 = 1.1, whereas a source approaching at the
    // same speed gives 1 / (1 - 0.1), about 1.111.
    EXPECT_NEAR(DopplerFactor(Vector3(0, 0, 100), Vector3::zero(), Vector3(0, 0, 34.3f), 1.0f), 1.1f, 1e-4f);
    EXPECT_FLOAT_EQ(DopplerFactor(Vector3(0, 0, 100), Vector3(0, 0, -34.3f), Vector3::zero(), 0.0f), 1.0f);
    // Motion at right angles to the line between the two has no closing speed, so the pitch is
    // unchanged.
    EXPECT_FLOAT_EQ(DopplerFactor(Vector3(100, 0, 0), Vector3(0, 0, -34.3f), Vector3::zero(), 1.0f), 1.0f);
    // Faster than sound is held below it: still a finite, positive factor.
    const float f = DopplerFactor(Vector3(0, 0, 1), Vector3(0, 0, -1e9f), Vector3::zero(), 1.0f);
    EXPECT_TRUE(std::isfinite(f));
    EXPECT_GT(f, 1.0f);

    // Measured from the source's own motion between frames.
    Stage st;
    st.source.pitch = 2.0f;
    st.source.transform().SetPosition(Vector3(0.0f, 0.0f, 200.0f));
    Hear(st.source, &st.ear);
    // Each 0.02 s step brings the source 0.686 m nearer, which is 34.3 m/s, so its own pitch of 2
    // is heard as 2 / 0.9, about 2.222. The 0.02 here must match the step Stage gives its world.
    for (int i = 0; i < 10; ++i) {
        st.world.Step();
        st.source.transform().SetPosition(st.source.transform().position() + Vector3(0.0f, 0.0f, -34.3f * 0.02f));
    }
    EXPECT_NEAR(Hear(st.source, &st.ear).pitch, 2.0f / 0.9f, 0.01f);
    st.source.dopplerLevel = 0.0f;
    EXPECT_FLOAT_EQ(Hear(st.source, &st.ear).pitch, 2.0f);
    st.source.pitch = -3.0f;  // a negative pitch is heard as its size, never backwards
    EXPECT_FLOAT_EQ(Hear(st.source, &st.ear).pitch, 3.0f);
}

}  // namespace
