/*
 * Checks the generated sound clips by measuring their samples instead of comparing them with
 * stored audio. Rms tells sound from silence and Strength compares single frequencies, so the
 * tests can judge loudness, pitch and brightness. The rest covers clip lengths, loop seams,
 * repeatable noise, samples made on demand, and the empty clip that refused arguments give.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/audio/synth.h"
#include "platform/core/log.h"

using namespace engine;

namespace {

constexpr double kTau = 6.283185307179586;

// Root mean square: a full-scale sine gives about 0.707. An empty clip counts as silence, which
// avoids dividing 0 by 0.
double Rms(const std::vector<float>& s) {
    double sum = 0.0;
    for (float v : s) sum += double(v) * v;
    return s.empty() ? 0.0 : std::sqrt(sum / double(s.size()));
}

// Strength of one frequency in the clip (a single bin of a Fourier transform).
double Strength(const std::vector<float>& s, double hz) {
    double re = 0.0, im = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double a = kTau * hz * double(i) / 48000.0;
        re += s[i] * std::cos(a);
        im += s[i] * std::sin(a);
    }
    return std::hypot(re, im) / double(s.size());
}

TEST(Synth, ClipsHaveTheirLengthSoundAndStayInRange) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<AudioClip>()> make;
        float seconds;
        float tolerance;
    };
    // The hum may miss the asked length by up to one period, 1/70 s or about 14 ms; the others get
    // 0.1 ms. In the notes row the entry with frequency 0 still takes its time: 0.1 + 0.2 + 0.1 =
    // 0.4 s.
    const Case cases[] = {
        {"hum", [] { return synth::EngineHum(70.0f, 1.0f); }, 1.0f, 1.0f / 70.0f},
        {"beep", [] { return synth::Beep(880.0f, 0.12f); }, 0.12f, 1e-4f},
        {"jingle", [] { return synth::Jingle(); }, 0.76f, 1e-4f},
        {"notes", [] { return synth::Jingle({{440, 0.1f}, {0, 0.2f}, {660, 0.1f}}); }, 0.4f, 1e-4f},
        {"music", [] { return synth::MusicLoop(120.0f, 4); }, 8.0f, 1e-4f},
        {"click", [] { return synth::Click(); }, 0.012f, 1e-4f},
        {"burst", [] { return synth::NoiseBurst(0.6f, 0.5f); }, 0.6f, 1e-4f},
        {"splash", [] { return synth::Splash(); }, 0.9f, 1e-4f},
    };
    for (const Case& c : cases) {
        const auto clip = c.make();
        ASSERT_TRUE(clip && clip->samples) << c.name;
        const auto& s = *clip->samples;
        EXPECT_NEAR(clip->length, c.seconds, c.tolerance) << c.name;
        EXPECT_FLOAT_EQ(clip->length, float(double(s.size()) / AudioClip::kSampleRate)) << c.name;
        EXPECT_GT(Rms(s), 0.02) << c.name;
        // ASSERT stops at the first bad sample; EXPECT could report tens of thousands of them.
        for (float v : s) ASSERT_TRUE(std::isfinite(v) && std::fabs(v) <= 1.0f) << c.name;
    }
}

TEST(Synth, LoopsJoinWithoutAClick) {
    for (const auto& clip : {synth::EngineHum(83.0f, 0.7f), synth::MusicLoop(100.0f, 1)}) {
        const auto& s = *clip->samples;
        float steepest = 0.0f;
        for (size_t i = 1; i < s.size(); ++i) steepest = std::max(steepest, std::fabs(s[i] - s[i - 1]));
        // When the loop repeats, the last sample is followed by the first. That jump may be no
        // larger than the steepest step inside the clip, with 1% to spare, so the limit adapts to
        // the loudness and pitch of each clip.
        EXPECT_LE(std::fabs(s.front() - s.back()), steepest * 1.01f) << clip->name;
    }
}

TEST(Synth, TonesSitAtTheirFrequency) {
    const auto hum = synth::EngineHum(100.0f, 1.0f);
    // 150 Hz is not a multiple of 100, so overtones of the hum do not land on the frequency it is
    // compared with.
    EXPECT_GT(Strength(*hum->samples, 100.0), 10.0 * Strength(*hum->samples, 150.0));
    const auto beep = synth::Beep(880.0f, 0.2f);
    EXPECT_GT(Strength(*beep->samples, 880.0), 10.0 * Strength(*beep->samples, 660.0));
}

TEST(Synth, NoiseFollowsItsSeedAndBrightness) {
    // The pointers are dereferenced so that the sample values are compared; two separately made
    // clips could differ as pointers and still be equal.
    EXPECT_EQ(*synth::NoiseBurst(0.2f, 0.5f, 3)->samples, *synth::NoiseBurst(0.2f, 0.5f, 3)->samples);
    EXPECT_NE(*synth::NoiseBurst(0.2f, 0.5f, 3)->samples, *synth::NoiseBurst(0.2f, 0.5f, 4)->samples);
    // A dull burst has less of its strength up high than a bright one.
    const auto dull = synth::NoiseBurst(0.5f, 0.0f), bright = synth::NoiseBurst(0.5f, 1.0f);
    EXPECT_LT(Strength(*dull->samples, 8000.0), Strength(*bright->samples, 8000.0));
}

TEST(Synth, ADeferredLoopIsTheLoopMadeWhenFirstAskedFor) {
    const auto now = synth::MusicLoop(140.0f, 3);
    const auto later = synth::DeferredMusicLoop(140.0f, 3);
    EXPECT_EQ(later->name, now->name);
    EXPECT_EQ(later->length, now->length) << "the length is known before the samples";
    // Reads the field, not Samples(), because that call is what makes the samples. This check
    // therefore has to come before it.
    EXPECT_FALSE(later->samples);
    ASSERT_TRUE(later->Samples());
    EXPECT_EQ(*later->samples, *now->samples);
    EXPECT_EQ(later->Samples().get(), later->samples.get()) << "made once";
}

TEST(Synth, BadArgumentsGiveAnEmptyClipAndAWarning) {
    // Kept as functions so that each clip is made inside its own LogCapture and its single warning
    // can be counted. A refused deferred loop differs from a good one: its samples are present at
    // once, but empty.
    const std::function<std::shared_ptr<AudioClip>()> bad[] = {
        [] { return synth::EngineHum(0.0f); },
        [] { return synth::EngineHum(NAN); },
        [] { return synth::Beep(-5.0f); },
        [] { return synth::Beep(30000.0f); },
        [] { return synth::Beep(440.0f, 0.0f); },
        [] { return synth::Beep(440.0f, 1e9f); },
        [] { return synth::Jingle({}); },
        [] { return synth::Jingle({{440.0f, -1.0f}}); },
        [] { return synth::MusicLoop(0.0f); },
        [] { return synth::MusicLoop(120.0f, 0); },
        [] { return synth::DeferredMusicLoop(400.0f); },
        [] { return synth::NoiseBurst(INFINITY); },
    };
    for (size_t i = 0; i < std::size(bad); ++i) {
        LogCapture log;
        const auto clip = bad[i]();
        ASSERT_TRUE(clip) << i;
        EXPECT_FLOAT_EQ(clip->length, 0.0f) << i;
        EXPECT_TRUE(clip->samples && clip->samples->empty()) << i;
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << i;
    }
}

}  // namespace
