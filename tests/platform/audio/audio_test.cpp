/*
 * Checks what an AudioSource reports about its own playback while a World is stepped in 0.01 s
 * frames; no samples are rendered here. Each test constructs its World before it creates an
 * object, then alternates calls on the source with RunFor and reads isPlaying, time or the
 * one-shot list.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/core/testing/world.h"

using namespace engine;

namespace {

AudioSource& MakeSource(float clipLength) {
    AudioSource& s = GameObject::Create("speaker").AddComponent<AudioSource>();
    s.playOnAwake = false;
    s.clip = AudioClip::Create("tone", clipLength);
    return s;
}

TEST(AudioModel, AClipPlaysForItsLengthOverPitch) {
    struct Case {
        float pitch;
        float stillPlayingAt;
        float stoppedAt;
    };
    // Playing time is length over pitch: a 1 s clip at pitch 2 lasts 0.5 s, so it is still heard
    // at 0.4 s and over by 0.6 s.
    for (const Case& c : {Case{1.0f, 0.9f, 1.1f}, Case{2.0f, 0.4f, 0.6f}, Case{0.5f, 1.9f, 2.1f}}) {
        engine::testing::World world(0.01f);
        AudioSource& s = MakeSource(1.0f);
        s.pitch = c.pitch;
        s.Play();
        world.RunFor(c.stillPlayingAt);
        EXPECT_TRUE(s.isPlaying()) << c.pitch;
        world.RunFor(c.stoppedAt - c.stillPlayingAt);
        EXPECT_FALSE(s.isPlaying()) << c.pitch;
    }
}

TEST(AudioModel, LoopsPausesAndStops) {
    engine::testing::World world(0.01f);
    AudioSource& s = MakeSource(0.5f);
    s.loop = true;
    s.Play();
    world.RunFor(1.2f);
    EXPECT_TRUE(s.isPlaying());
    // 1.2 s into a 0.5 s loop is two full passes plus 0.2 s; the tolerance is two frames.
    EXPECT_NEAR(s.time(), 0.2f, 0.02f);
    s.Pause();
    world.RunFor(1.0f);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.2f, 0.02f);
    s.UnPause();
    EXPECT_TRUE(s.isPlaying());
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.time(), 0.0f);
}

TEST(AudioModel, PlaysOnAwakeKeepsTimeWhenTheGameIsPausedAndStopsWhenDisabled) {
    engine::testing::World world(0.01f);
    GameObject& o = GameObject::Create("speaker");
    // The object stays inactive until the clip is set, so that waking up finds something to play.
    o.SetActive(false);
    AudioSource& s = o.AddComponent<AudioSource>();
    s.clip = AudioClip::Create("music", 2.0f);
    o.SetActive(true);
    EXPECT_TRUE(s.isPlaying());
    Time::SetTimeScale(0.0f);  // sound runs on the unscaled clock
    world.RunFor(2.1f);
    EXPECT_FALSE(s.isPlaying());
    s.Play();
    s.SetEnabled(false);
    EXPECT_FALSE(s.isPlaying());
}

TEST(AudioModel, OneShotsOverlapAndExpire) {
    engine::testing::World world(0.01f);
    AudioSource& s = MakeSource(5.0f);
    auto click = AudioClip::Create("click", 0.1f);
    s.PlayOneShot(click);
    world.RunFor(0.05f);
    s.PlayOneShot(click, 0.5f);
    EXPECT_EQ(s.ActiveOneShots().size(), 2u);
    EXPECT_FALSE(s.isPlaying());  // one-shots don't count as the source's clip playing
    // The first click is now 0.12 s old and past its 0.1 s; the second is 0.07 s old.
    world.RunFor(0.07f);
    EXPECT_EQ(s.ActiveOneShots().size(), 1u);
    s.PlayOneShot(nullptr);
    world.RunFor(0.1f);
    EXPECT_TRUE(s.ActiveOneShots().empty());
}

}  // namespace
