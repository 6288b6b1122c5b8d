#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace engine::synth {
namespace {

constexpr double kRate = AudioClip::kSampleRate;
constexpr double kTau = 6.283185307179586;
// Longer requests are mistakes; refusing them keeps one bad number from allocating gigabytes.
constexpr float kMaxSeconds = 120.0f;
// Headroom, so a few sounds together stay clear of the mixer's limit.
constexpr float kPeak = 0.8f;

enum class Pitch { Tone, ToneOrRest, None };

// Frequencies must stay below half the sample rate, 24000 Hz, because a sampled tone above that
// folds back to a lower one. Zero passes only where rests are allowed, and Pitch::None ignores the
// frequency. NaN and infinity fail.
bool Valid(const char* what, float frequency, float seconds, Pitch pitch) {
    const bool length = std::isfinite(seconds) && seconds > 0.0f && seconds <= kMaxSeconds;
    const bool tone = pitch == Pitch::None ||
                      (std::isfinite(frequency) && frequency < float(kRate / 2) &&
                       (frequency > 0.0f || (pitch == Pitch::ToneOrRest && frequency == 0.0f)));
    if (length && tone) return true;
    std::string need = "a length above 0 and up to " + std::to_string(int(kMaxSeconds)) + " s";
    if (pitch != Pitch::None) need = "a frequency above 0 and below " + std::to_string(int(kRate / 2)) + " Hz and " + need;
    Log::Warning(std::string("synth: ") + what + " needs " + need);
    return false;
}

std::shared_ptr<AudioClip> Empty(std::string name) { return AudioClip::FromSamples(std::move(name), {}); }

// Scales up as well as down: a peak of 1.6 gives a factor of 0.5, a peak of 0.4 a factor of 2. An
// all-zero buffer, such as a Jingle of rests, is left alone, as the factor would divide by zero.
void Normalize(std::vector<float>& s) {
    float peak = 0.0f;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    if (peak <= 0.0f) return;
    const float k = kPeak / peak;
    for (float& v : s) v *= k;
}

size_t Frames(double seconds) { return size_t(std::llround(seconds * kRate)); }

// Soft start and end, in samples, so a tone never begins or stops on a jump.
float Edge(size_t i, size_t n, size_t attack, size_t release) {
    // With n = 100, attack 10 and release 20, sample 5 gets 0.5, sample 80 gets 19/20 = 0.95, and
    // samples 0 and 99 get 0. Where the two slopes overlap the lower one counts.
    float g = 1.0f;
    if (i < attack) g = float(i) / float(attack);
    if (i + release >= n) g = std::min(g, float(n - 1 - i) / float(release));
    return std::max(g, 0.0f);
}

// A xorshift generator giving values from -1 to 1. The state must not start at 0, because shifting
// and xoring zero yields zero for ever.
struct Noise {
    uint32_t state;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state) / 2147483648.0f - 1.0f;
    }
};

// A plucked tone at `at` for `length` samples, added into out.
void Pluck(std::vector<float>& out, size_t at, size_t length, double frequency, float gain, double decay) {
    // This is how a rest works: nothing is added and its time stays silent.
    if (frequency <= 0.0) return;
    // At 48 kHz these are 5 ms in and 10 ms out, shortened for brief notes: 100 samples get 26 and
    // 34. The + 1 keeps Edge from dividing by zero.
    const size_t attack = std::min<size_t>(240, length / 4 + 1);
    const size_t release = std::min<size_t>(480, length / 3 + 1);
    // The check against out.size() matters because a note's start and length are rounded
    // separately and may together pass the end by a sample.
    for (size_t i = 0; i < length && at + i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double phase = kTau * frequency * t;
        const double tone = std::sin(phase) + 0.3 * std::sin(3.0 * phase) + 0.15 * std::sin(5.0 * phase);
        out[at + i] += float(tone * std::exp(-decay * t)) * gain * Edge(i, length, attack, release);
    }
}

}  // namespace

std::shared_ptr<AudioClip> EngineHum(float baseFrequency, float seconds, int harmonics) {
    if (!Valid("EngineHum", baseFrequency, seconds, Pitch::Tone)) return Empty("EngineHum");
    harmonics = std::clamp(harmonics, 1, 32);
    // Whole cycles of the base over the clip: every harmonic then ends in the phase it began in.
    const double cycles = std::max(1.0, std::round(double(seconds) * baseFrequency));
    // The length follows the cycles, not the request: 70 Hz for 1.01 s rounds 70.7 to 71 cycles,
    // which is 48686 samples. At least one cycle is made, so a very low base can give a longer
    // clip than asked for.
    const size_t n = std::max<size_t>(1, Frames(cycles / baseFrequency));
    std::vector<float> s(n);
    // Rounded to whole cycles too, or the throb would jump where the loop repeats.
    const double throbCycles = std::max(1.0, std::round(cycles / 2.0));  // a firing pulse every other turn
    for (size_t i = 0; i < n; ++i) {
        const double x = double(i) / double(n);
        double v = 0.0;
        for (int h = 1; h <= harmonics; ++h) {
            // Odd harmonics a little stronger, for the rasp of an exhaust.
            const double a = (h % 2 ? 1.0 : 0.6) / h;
            // The constant 0.7 * h shifts each harmonic without changing its period, so the loop
            // still closes.
            v += a * std::sin(kTau * h * cycles * x + 0.7 * h);
        }
        v *= 0.8 + 0.2 * std::sin(kTau * throbCycles * x);
        s[i] = float(v);
    }
    // No Edge is applied here, since fading the ends would put a dip in every repeat.
    Normalize(s);
    return AudioClip::FromSamples("EngineHum", std::move(s));
}

std::shared_ptr<AudioClip> Beep(float frequency, float seconds) {
    if (!Valid("Beep", frequency, seconds, Pitch::Tone)) return Empty("Beep");
    const size_t n = std::max<size_t>(1, Frames(seconds));
    std::vector<float> s(n);
    // At most 10 ms of release and about half that of attack; a beep of 0.12 s, 5760 samples, gets
    // 480 and 241.
    const size_t edge = std::min<size_t>(480, n / 4 + 1);
    for (size_t i = 0; i < n; ++i) {
        const double phase = kTau * frequency * double(i) / kRate;
        s[i] = float(std::sin(phase) + 0.2 * std::sin(2.0 * phase)) * Edge(i, n, edge / 2 + 1, edge);
    }
    Normalize(s);
    return AudioClip::FromSamples("Beep", std::move(s));
}

std::shared_ptr<AudioClip> Jingle(const std::vector<Note>& notes, std::string name) {
    double total = 0.0;
    for (const Note& note : notes) {
        // One bad note rejects the whole tune before any buffer is allocated.
        if (!Valid("Jingle", note.frequency, note.seconds, Pitch::ToneOrRest)) return Empty(std::move(name));
        total += note.seconds;
    }
    // Each note may be within the limit while their sum is not, so the total needs its own check.
    if (notes.empty() || total > kMaxSeconds) {
        Log::Warning("synth: Jingle needs from one note up to " + std::to_string(int(kMaxSeconds)) + " s of notes");
        return Empty(std::move(name));
    }
    std::vector<float> s(std::max<size_t>(1, Frames(total)));
    double at = 0.0;
    for (const Note& note : notes) {
        // Each start is rounded from the running time in seconds, so rounding errors do not pile
        // up from note to note.
        Pluck(s, Frames(at), Frames(note.seconds), note.frequency, 1.0f, 3.0);
        at += note.seconds;
    }
    Normalize(s);
    return AudioClip::FromSamples(std::move(name), std::move(s));
}

std::shared_ptr<AudioClip> Jingle() {
    return Jingle({{523.25f, 0.12f}, {659.25f, 0.12f}, {783.99f, 0.12f}, {1046.5f, 0.4f}}, "Jingle");
}

namespace {

bool ValidLoop(float beatsPerMinute, int bars) {
    if (std::isfinite(beatsPerMinute) && beatsPerMinute >= 30.0f && beatsPerMinute <= 300.0f && bars >= 1 && bars <= 64) {
        return true;
    }
    Log::Warning("synth: MusicLoop needs 30 to 300 beats per minute and 1 to 64 bars");
    return false;
}

size_t BeatFrames(float beatsPerMinute) { return Frames(60.0 / beatsPerMinute); }

}  // namespace

std::shared_ptr<AudioClip> MusicLoop(float beatsPerMinute, int bars) {
    if (!ValidLoop(beatsPerMinute, bars)) return Empty("MusicLoop");
    const size_t beatFrames = BeatFrames(beatsPerMinute);
    const size_t n = beatFrames * size_t(bars) * 4;
    std::vector<float> s(n);
    // I - V - vi - IV, as roots in Hz and the chord's steps above the root in semitones.
    const double roots[4] = {130.81, 196.00, 220.00, 174.61};
    const int chord[4][3] = {{0, 4, 7}, {0, 4, 7}, {0, 3, 7}, {0, 4, 7}};
    for (int bar = 0; bar < bars; ++bar) {
        const int c = bar % 4;
        for (int b = 0; b < 4; ++b) {
            const size_t at = (size_t(bar) * 4 + size_t(b)) * beatFrames;
            // Kick: a falling sine that is over well inside its beat.
            const size_t kick = std::min(beatFrames, Frames(0.15));
            for (size_t i = 0; i < kick; ++i) {
                const double t = double(i) / kRate;
                const double f = 50.0 + 70.0 * std::exp(-t * 30.0);
                s[at + i] += float(0.9 * std::sin(kTau * f * t) * std::exp(-t * 20.0)) * Edge(i, kick, 24, 240);
            }
            Pluck(s, at, beatFrames, roots[c] / 2.0, 0.6f, 4.0);
            // Two arpeggio notes per beat, each ending within its half beat.
            for (int h = 0; h < 2; ++h) {
                const int step = chord[c][(b * 2 + h) % 3];
                const double f = roots[c] * 2.0 * std::pow(2.0, step / 12.0);
                Pluck(s, at + size_t(h) * (beatFrames / 2), beatFrames / 2, f, 0.35f, 8.0);
            }
        }
    }
    Normalize(s);
    return AudioClip::FromSamples("MusicLoop", std::move(s));
}

std::shared_ptr<AudioClip> DeferredMusicLoop(float beatsPerMinute, int bars) {
    if (!ValidLoop(beatsPerMinute, bars)) return Empty("MusicLoop");
    return AudioClip::Deferred("MusicLoop", BeatFrames(beatsPerMinute) * size_t(bars) * 4,
                               [beatsPerMinute, bars] { return *MusicLoop(beatsPerMinute, bars)->samples; });
}

std::shared_ptr<AudioClip> Click() {
    const size_t n = Frames(0.012);
    std::vector<float> s(n);
    Noise noise{0x9e3779b9u};
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        const double v = 0.6 * std::sin(kTau * 2200.0 * t) + 0.4 * noise.Next();
        s[i] = float(v * std::exp(-t * 400.0)) * Edge(i, n, 8, 64);
    }
    Normalize(s);
    return AudioClip::FromSamples("Click", std::move(s));
}

std::shared_ptr<AudioClip> NoiseBurst(float seconds, float brightness, uint32_t seed) {
    if (!Valid("NoiseBurst", 0.0f, seconds, Pitch::None)) return Empty("NoiseBurst");
    if (!std::isfinite(brightness)) brightness = 0.5f;
    brightness = std::clamp(brightness, 0.0f, 1.0f);
    const size_t n = std::max<size_t>(1, Frames(seconds));
    std::vector<float> s(n);
    // Zero would stick in the generator, so seed 0 sounds the same as seed 1.
    Noise noise{seed ? seed : 1u};
    // One-pole low-pass: brighter lets more of each new noise sample through.
    const float keep = 0.02f + 0.95f * brightness;
    const size_t attack = std::min<size_t>(480, n / 8 + 1);
    float low = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        low += keep * (noise.Next() - low);
        // Time as a share of the clip, so bursts of any length die away to about e^-4, or 0.018;
        // Pluck and Click decay per second instead.
        const double t = double(i) / double(n);
        s[i] = low * float(std::exp(-4.0 * t)) * Edge(i, n, attack, std::min<size_t>(960, n / 4 + 1));
    }
    Normalize(s);
    return AudioClip::FromSamples("NoiseBurst", std::move(s));
}

std::shared_ptr<AudioClip> Splash() {
    auto c = NoiseBurst(0.9f, 0.25f, 7);
    c->name = "Splash";
    return c;
}

}  // namespace engine::synth
