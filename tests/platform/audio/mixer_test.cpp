/*
 * Checks sound from the scene's sources to the rendered samples and the output device. The first
 * tests hand voices straight to a MixEngine: Submit gives it the current set of voices and Render
 * moves them on, so the order of these calls decides what is heard. The snapshot tests place
 * sources around a listener and read the gains, positions and keys that SnapshotSources derives
 * from them. The device tests run the whole AudioMixer with driver names that do not exist, to see
 * what it falls back to and what it logs.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "platform/audio/mixer.h"
#include "platform/core/testing/world.h"

using namespace engine;

namespace {

constexpr double kTau = 6.283185307179586;
using Pcm = std::shared_ptr<const std::vector<float>>;

// Sampled at 48000 per second, so two seconds give 96000 samples.
Pcm Sine(double hz, double seconds) {
    std::vector<float> s(size_t(seconds * 48000));
    for (size_t i = 0; i < s.size(); ++i) s[i] = float(std::sin(kTau * hz * double(i) / 48000.0));
    return std::make_shared<const std::vector<float>>(std::move(s));
}
Pcm Constant(float v, size_t n = 4800) { return std::make_shared<const std::vector<float>>(n, v); }
// Each sample's value is its own position divided by n, so a rendered value tells which sample the
// mixer was reading.
Pcm Ramp(size_t n) {
    std::vector<float> s(n);
    for (size_t i = 0; i < n; ++i) s[i] = float(i) / float(n);
    return std::make_shared<const std::vector<float>>(std::move(s));
}

// The id goes into the key, by which the engine recognises a voice from one snapshot to the next.
// `step` is how many samples the voice moves per output frame, and `start` is its first position,
// in samples.
MixVoice Voice(Pcm pcm, int64_t id, float gain = 1.0f, float step = 1.0f, bool loop = false, double start = 0.0) {
    MixVoice v;
    v.key.source = id;
    v.samples = std::move(pcm);
    v.step = step;
    v.gainLeft = v.gainRight = gain;
    v.loop = loop;
    v.start = start;
    return v;
}

// Render writes left and right samples in turn, so the left ones sit at the even indices. Each
// call also moves the engine on: a second call continues where the first stopped.
std::vector<float> Left(MixEngine& m, int frames) {
    std::vector<float> stereo(size_t(frames) * 2);
    m.Render(stereo.data(), frames);
    std::vector<float> left(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) left[size_t(i)] = stereo[size_t(i) * 2];
    return left;
}

// A sine changes sign twice per cycle, so over half a second the count equals the frequency: 440
// Hz gives 220 cycles and 440 crossings.
int ZeroCrossings(const std::vector<float>& s) {
    int n = 0;
    for (size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
    return n;
}

TEST(Mixer, PitchScalesFrequency) {
    for (float pitch : {0.5f, 1.0f, 2.0f, 1.5f}) {
        MixEngine m;
        // At pitch 2 the half second rendered uses 48000 of the 96000 samples, so the sound does
        // not run out while it is being counted.
        m.Submit({{Voice(Sine(440, 2.0), 1, 1.0f, pitch)}});
        const int crossings = ZeroCrossings(Left(m, 24000));  // half a second
        EXPECT_NEAR(crossings, 440.0 * pitch, 3.0) << "pitch " << pitch;
    }
}

TEST(Mixer, LoopsWrapAndOneShotsEnd) {
    const size_t n = 480;
    MixEngine looped, once;
    looped.Submit({{Voice(Ramp(n), 1, 1.0f, 1.0f, true)}});
    once.Submit({{Voice(Ramp(n), 1, 1.0f, 1.0f, false)}});
    // Two buffers, so the position carries over from one to the next.
    auto a = Left(looped, 300), b = Left(looped, 300);
    a.insert(a.end(), b.begin(), b.end());
    auto c = Left(once, 300), d = Left(once, 300);
    c.insert(c.end(), d.begin(), d.end());
    // The 600 frames pass the end of the 480 samples. Index 479 is still the last sample, and
    // index 500 is sample 20 of the second round.
    EXPECT_FLOAT_EQ(a[n - 1], float(n - 1) / float(n));
    EXPECT_FLOAT_EQ(a[n + 20], 20.0f / float(n)) << "the loop starts over";
    EXPECT_FLOAT_EQ(c[n - 2], float(n - 2) / float(n));
    EXPECT_FLOAT_EQ(c[n + 20], 0.0f) << "a clip that does not loop falls silent";
}

TEST(Mixer, VolumesSumAndTheResultIsClippedSafely) {
    // Each gain becomes one voice that plays the constant `dc`, and `expected` is the clipped sum.
    struct Case {
        std::vector<float> gains;
        float dc;
        float expected;
    };
    // In order: 0.3 + 0.4 stays 0.7, a sum of 1.2 is cut to 1, -3 is cut to -1, no voices give
    // silence, and a sample that is not a number comes out as 0 and does not reach the output.
    const Case cases[] = {
        {{0.3f, 0.4f}, 1.0f, 0.7f},
        {{0.5f, 0.5f, 0.2f}, 1.0f, 1.0f},
        {{3.0f}, -1.0f, -1.0f},
        {{}, 1.0f, 0.0f},
        {{1.0f}, NAN, 0.0f},
    };
    for (const Case& c : cases) {
        MixEngine m;
        MixSnapshot snap;
        // The index serves as the id, so the voices of one case have different keys and are
        // summed.
        for (size_t i = 0; i < c.gains.size(); ++i) snap.voices.push_back(Voice(Constant(c.dc), int64_t(i), c.gains[i]));
        m.Submit(std::move(snap));
        const auto out = Left(m, 64);
        // A voice that starts at sample 0 has its full gain by frame 10, unlike one that joins in
        // the middle of its sound.
        EXPECT_FLOAT_EQ(out[10], c.expected) << "dc " << c.dc << ", " << c.gains.size() << " voices";
    }
}

TEST(Mixer, AVoiceKeepsItsPlaceAcrossSnapshotsAndFadesOutWhenItLeaves) {
    MixEngine m;
    const MixVoice v = Voice(Ramp(48000), 9, 1.0f);
    m.Submit({{v}});
    Left(m, 1000);
    m.Submit({{v}});  // the model's position lags the audio clock a little: no jump back
    // The snapshot still says start 0, but the engine has played 1000 frames and goes on from its
    // own position.
    EXPECT_FLOAT_EQ(Left(m, 10)[0], 1000.0f / 48000.0f);

    // The voice is missing from this snapshot, so it fades over kRampFrames and is silent after
    // that. The ramp's samples keep rising meanwhile, so the falling output can come only from the
    // gain.
    m.Submit({});
    const auto fading = Left(m, 2 * MixEngine::kRampFrames);
    EXPECT_GT(fading[10], 0.0f);
    EXPECT_LT(fading[MixEngine::kRampFrames - 10], fading[10]);
    EXPECT_FLOAT_EQ(fading[MixEngine::kRampFrames + 10], 0.0f);
}

TEST(Mixer, AVoiceThatEndedIsNotStartedAgainWhileTheModelStillListsIt) {
    MixEngine m;
    const MixVoice v = Voice(Constant(0.5f, 480), 4);
    m.Submit({{v}});
    // 600 frames run past the 480 samples, so the engine has finished this voice before the model
    // notices.
    Left(m, 600);
    MixVoice late = v;
    late.start = 470;  // the frame loop still thinks 10 samples are left
    m.Submit({{late}});
    // If the engine forgot the finished key, the last 10 samples would sound a second time.
    EXPECT_FLOAT_EQ(Left(m, 64)[0], 0.0f);
}

TEST(Mixer, AVoiceJoiningMidSoundStartsAtItsOffset) {
    MixEngine m;
    m.Submit({{Voice(Ramp(48000), 2, 1.0f, 1.0f, false, 12000.0)}});
    const auto out = Left(m, 400);
    EXPECT_LT(std::fabs(out[0]), 0.01f) << "fades in rather than jumping";
    // 300 frames after the offset of 12000, the voice reads sample 12300 at full gain. The fade-in
    // must be over by then.
    EXPECT_FLOAT_EQ(out[300], 12300.0f / 48000.0f);
}

TEST(Mixer, DistanceGainNeverRisesWithDistance) {
    const float ds[] = {0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 10.0f, 100.0f, 499.0f, 500.0f, 501.0f, 1e6f, INFINITY};
    // Higher than the gain at distance 0, so the first comparison passes.
    float previous = 2.0f;
    for (float d : ds) {
        const float g = DistanceGain(d, 1.0f, 500.0f);
        EXPECT_LE(g, previous) << d;
        EXPECT_GT(g, 0.0f) << d;
        previous = g;
    }
    EXPECT_FLOAT_EQ(DistanceGain(0.5f, 1.0f, 500.0f), 1.0f);
    // Between the limits the gain is the minimum distance over the distance: 1 / 2 = 0.5. Nearer
    // than the minimum it stays 1, and beyond the maximum it stays at 1 / 500, so a far source
    // never falls quite silent.
    EXPECT_FLOAT_EQ(DistanceGain(2.0f, 1.0f, 500.0f), 0.5f);
    EXPECT_FLOAT_EQ(DistanceGain(1e6f, 1.0f, 500.0f), 1.0f / 500.0f);
    EXPECT_FLOAT_EQ(DistanceGain(5.0f, 10.0f, 2.0f), 1.0f) << "a max below the min is the min";
    EXPECT_TRUE(std::isfinite(DistanceGain(NAN, 0.0f, NAN)));
}

// A scene with a listener at the origin facing +z and sources at given places.
class MixerSnapshot : public ::testing::Test {
protected:
    // Volume and pause are static and would carry over into the next test.
    void TearDown() override {
        AudioListener::volume = 1.0f;
        AudioListener::pause = false;
    }
    // Makes a looping source that plays a constant 0.5, so it does not end during a test. A blend
    // of 0 ignores the position and 1 follows it fully.
    AudioSource& Source(Vector3 at, float blend = 1.0f, float volume = 1.0f) {
        GameObject& o = GameObject::Create("speaker");
        o.transform().SetPosition(at);
        AudioSource& s = o.AddComponent<AudioSource>();
        s.clip = AudioClip::FromSamples("tone", std::vector<float>(48000, 0.5f));
        s.loop = true;
        s.spatialBlend = blend;
        s.volume = volume;
        s.Play();
        return s;
    }
    engine::testing::World world{0.01f};
    // Declared after `world`, as creating the object needs a running world and members are
    // initialised in order.
    GameObject& ear = [] () -> GameObject& {
        GameObject& o = GameObject::Create("camera");
        o.AddComponent<AudioListener>();
        return o;
    }();
};

TEST_F(MixerSnapshot, FartherSourcesAreQuieterAndSideSourcesPan) {
    std::vector<float> gains;
    for (float d : {0.5f, 2.0f, 8.0f, 40.0f, 900.0f}) {
        AudioSource& s = Source({0, 0, d});
        const MixSnapshot snap = SnapshotSources();
        ASSERT_EQ(snap.voices.size(), 1u);
        EXPECT_FLOAT_EQ(snap.voices[0].gainLeft, snap.voices[0].gainRight) << "straight ahead is centred";
        gains.push_back(snap.voices[0].gainLeft);
        // The earlier sources stay in the scene. Muting each one keeps the next snapshot down to a
        // single voice.
        s.mute = true;  // out of the next snapshot
    }
    EXPECT_FLOAT_EQ(gains.front(), 1.0f);
    // Read backwards, the gains must not fall, so read forwards they never rise with distance. The
    // source at 900 is held at the 500 limit, hence 1 / 500.
    EXPECT_TRUE(std::is_sorted(gains.rbegin(), gains.rend()));
    EXPECT_FLOAT_EQ(gains.back(), 1.0f / 500.0f);

    AudioSource& right = Source({10, 0, 0}, 1.0f);
    MixSnapshot snap = SnapshotSources();
    ASSERT_EQ(snap.voices.size(), 1u);
    EXPECT_GT(snap.voices[0].gainRight, 0.0f);
    EXPECT_FLOAT_EQ(snap.voices[0].gainLeft, 0.0f);
    ear.transform().SetRotation(Quaternion::Euler(0, 180, 0));  // turned round, the source is on the left
    snap = SnapshotSources();
    EXPECT_GT(snap.voices[0].gainLeft, 0.0f);
    // Compared with a tolerance because the turned direction carries rounding errors.
    EXPECT_NEAR(snap.voices[0].gainRight, 0.0f, 1e-5f);

    right.spatialBlend = 0.0f;  // a 2D source ignores where it is
    snap = SnapshotSources();
    EXPECT_FLOAT_EQ(snap.voices[0].gainLeft, 1.0f);
    EXPECT_FLOAT_EQ(snap.voices[0].gainRight, 1.0f);
    right.spatialBlend = 0.5f;
    snap = SnapshotSources();
    // Half of the sound is 2D at gain 1, and the other half is 3D at distance 10 with gain 1 / 10.
    // The left side gets 0.5 + 0.05 = 0.55, while the right keeps little more than the 2D half.
    EXPECT_NEAR(snap.voices[0].gainLeft, 0.5f + 0.5f * 0.1f, 1e-5f);
    EXPECT_LT(snap.voices[0].gainRight, snap.voices[0].gainLeft);
}

TEST_F(MixerSnapshot, MutedPausedAndDisabledSourcesContributeNothing) {
    AudioSource& heard = Source({0, 0, 0}, 0.0f, 0.8f);
    AudioSource& muted = Source({0, 0, 0}, 0.0f);
    muted.mute = true;
    // Muting covers one-shots too: without that, this blip would be a second voice in the
    // snapshot.
    muted.PlayOneShot(AudioClip::FromSamples("blip", std::vector<float>(4800, 1.0f)));
    Source({0, 0, 0}, 0.0f).Pause();
    Source({0, 0, 0}, 0.0f).SetEnabled(false);
    // The clip is replaced after Play by one that has a length but no samples, so there is nothing
    // to mix.
    Source({0, 0, 0}, 0.0f).clip = AudioClip::Create("no samples", 1.0f);

    MixSnapshot snap = SnapshotSources();
    ASSERT_EQ(snap.voices.size(), 1u);
    EXPECT_EQ(snap.voices[0].key.source, heard.GetInstanceID());
    MixEngine m;
    m.Submit(std::move(snap));
    EXPECT_FLOAT_EQ(Left(m, 16)[8], 0.5f * 0.8f) << "only the one unmuted source";

    AudioListener::volume = 0.5f;
    // The listener's volume multiplies the source's: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(SnapshotSources().voices[0].gainLeft, 0.4f);
    AudioListener::pause = true;
    EXPECT_TRUE(SnapshotSources().voices.empty());
}

TEST_F(MixerSnapshot, ADeferredClipGetsItsSamplesWhenFirstMixed) {
    int made = 0;
    Source({0, 0, 0}, 0.0f).clip = AudioClip::Deferred("later", 480, [&made] {
        ++made;
        return std::vector<float>(480, 0.25f);
    });
    // Assigning the clip does not run the function. The first snapshot does, and the second one
    // uses the samples already made.
    EXPECT_EQ(made, 0);
    for (int i = 0; i < 2; ++i) {
        const MixSnapshot snap = SnapshotSources();
        ASSERT_EQ(snap.voices.size(), 1u);
        ASSERT_TRUE(snap.voices[0].samples);
        EXPECT_EQ(snap.voices[0].samples->size(), 480u);
    }
    EXPECT_EQ(made, 1);
}

TEST_F(MixerSnapshot, VoicesStartWhereTheModelIsAndOneShotsAreVoicesOfTheirOwn) {
    AudioSource& s = Source({0, 0, 0}, 0.0f);
    s.pitch = 2.0f;
    world.RunFor(0.1f);
    auto blip = AudioClip::FromSamples("blip", std::vector<float>(48000, 1.0f));
    s.PlayOneShot(blip, 0.5f);
    s.PlayOneShot(blip, 0.25f);  // the same clip at the same moment is a second voice
    world.RunFor(0.05f);
    const MixSnapshot snap = SnapshotSources();
    ASSERT_EQ(snap.voices.size(), 3u);
    // The source has run for 0.1 + 0.05 s at pitch 2, which is 14400 samples. The one-shots began
    // 0.05 s ago and follow the source's pitch, so they stand at 4800.
    EXPECT_NEAR(snap.voices[0].start, 0.15 * 2.0 * 48000, 100.0);
    EXPECT_FLOAT_EQ(snap.voices[0].step, 2.0f);
    EXPECT_NEAR(snap.voices[1].start, 0.05 * 2.0 * 48000, 100.0);
    EXPECT_FLOAT_EQ(snap.voices[1].gainLeft, 0.5f);
    EXPECT_FLOAT_EQ(snap.voices[2].gainLeft, 0.25f);
    // With equal keys, the engine could not tell the two one-shots apart.
    EXPECT_FALSE(snap.voices[1].key == snap.voices[2].key);
}

// Puts an environment variable back as it was.
class EnvVar {
public:
    // Remembers the old value before overwriting it. The name is kept as a pointer, so it must
    // outlive this object, as the string literals used here do.
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~EnvVar() { old_.empty() ? unsetenv(name_) : setenv(name_, old_.c_str(), 1); }

private:
    const char* name_;
    std::string old_;
};

TEST(AudioDevice, WithoutTheChosenDriverFallsBackToTheDummyDriverAndSaysSoOnce) {
    // Set before the world and the mixer are created, so the name is in place when the device is
    // opened.
    EnvVar driver("SDL_AUDIODRIVER", "no-such-driver");
    LogCapture log;
    engine::testing::World world;
    AudioMixer& mixer = world.runtime().GetOrAddSystem<AudioMixer>();
    GameObject::Create("music").AddComponent<AudioSource>().clip = AudioClip::FromSamples("x", std::vector<float>(4800, 0.1f));
    world.Step(3);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "no audio device"));
    ASSERT_TRUE(mixer.deviceOpen());
    EXPECT_EQ(mixer.driver(), "dummy");
    // The dummy driver pulls audio in real time; wait for it to have asked at least once.
    for (int i = 0; i < 200 && mixer.engine().framesRendered() == 0; ++i) {
        // Waits up to about two seconds in real time and stops as soon as frames have been
        // rendered.
        world.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GT(mixer.engine().framesRendered(), 0u);
    // Still the one warning, after all the steps of the wait.
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST(AudioDevice, WithNoDeviceAtAllLogsOneLineAndStaysSilent) {
    EnvVar driver("SDL_AUDIODRIVER", "no-such-driver");
    LogCapture log;
    engine::testing::World world;
    AudioMixer& mixer = world.runtime().GetOrAddSystem<AudioMixer>();
    // Has to be set before the first step. With the usual fallback, the dummy driver would open
    // and the silent case would not be reached.
    mixer.fallbackDriver = "no-such-fallback-either";
    AudioSource& s = GameObject::Create("music").AddComponent<AudioSource>();
    s.clip = AudioClip::FromSamples("x", std::vector<float>(4800, 0.1f));
    s.loop = true;
    s.Play();
    // Twenty frames without a device must not add a log line per frame.
    world.Step(20);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "sound is off"));
    EXPECT_FALSE(mixer.deviceOpen());
    EXPECT_EQ(mixer.driver(), "");
    // Nothing pulls audio without a device, so the engine has not rendered a single frame.
    EXPECT_EQ(mixer.engine().framesRendered(), 0u);
    EXPECT_TRUE(s.isPlaying()) << "the model plays on without a device";
}

}  // namespace
