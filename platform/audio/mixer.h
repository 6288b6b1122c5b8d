#pragma once
// Sound out. At the end of every frame the sources that sound become an immutable snapshot (clip
// samples, gains, pitch, loop, where each one is) handed to SDL's audio thread, which keeps its
// own play position per voice and mixes them to 48 kHz stereo. The audio thread never sees an
// engine object, only snapshots; the samples it reads are shared and never change.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/spatial.h"
#include "platform/core/runtime.h"

namespace engine {

struct MixVoice {
    // Which sounding thing this is, from one snapshot to the next.
    struct Key {
        int64_t source = 0;
        uint64_t kind = 0;  // 0 the source's clip, 1 + n the n-th one-shot started at the same moment
        uint64_t clip = 0;
        uint64_t tag = 0;   // the play count, or the one-shot's start time
        bool operator==(const Key&) const = default;
    };
    Key key;
    std::shared_ptr<const std::vector<float>> samples;
    double start = 0.0;  // where a voice not heard before begins, in samples
    float step = 1.0f;   // samples to advance per output frame: the pitch
    float gainLeft = 1.0f;
    float gainRight = 1.0f;
    bool loop = false;
};

struct MixSnapshot {
    std::vector<MixVoice> voices;
};

// How the current runtime's sources sound now: enabled, unmuted and playing sources and their
// one-shots, as the active listener hears them (Hear: volume, roll-off, side and doppler).
// Empty while AudioListener::pause.
MixSnapshot SnapshotSources();

// The mixing half, free of any device: tests drive Render directly.
class MixEngine {
public:
    static constexpr int kChannels = 2;
    static constexpr int kRate = AudioClip::kSampleRate;
    // Gain changes glide over this many frames, so volume steps and stops do not click.
    static constexpr int kRampFrames = 256;

    MixEngine();
    MixEngine(const MixEngine&) = delete;
    MixEngine& operator=(const MixEngine&) = delete;

    // Main thread: what should sound from now on.
    void Submit(MixSnapshot snapshot);
    // Audio thread: fills frames × 2 interleaved floats, each within -1..1.
    void Render(float* stereo, int frames);

    uint64_t framesRendered() const { return rendered_.load(std::memory_order_relaxed); }

private:
    struct Cursor {
        MixVoice::Key key;
        std::shared_ptr<const std::vector<float>> samples;
        double position = 0.0;
        float step = 1.0f;
        float gainLeft = 0.0f, gainRight = 0.0f;
        float targetLeft = 0.0f, targetRight = 0.0f;
        float slopeLeft = 0.0f, slopeRight = 0.0f;
        int rampLeft = 0;
        bool loop = false;
        bool leaving = false;  // not in the latest snapshot
        bool ended = false;    // played to the end; stays so while the model still lists it
        bool faded = false;    // faded out on leaving; comes back if listed again
        bool active() const { return !ended && !faded; }
    };
    void Reconcile(const MixSnapshot& snapshot);
    static void Aim(Cursor& c, float left, float right);
    static void Mix(Cursor& c, float* out, int frames);

    std::mutex mutex_;
    // Guarded by mutex_: the snapshot handed over (or the one the audio thread let go of, which
    // the main thread frees), and samples of finished voices waiting to be freed there too.
    std::shared_ptr<const MixSnapshot> pending_;
    bool fresh_ = false;
    std::vector<std::shared_ptr<const std::vector<float>>> graveyard_;

    // The audio thread's own.
    std::shared_ptr<const MixSnapshot> current_;
    std::vector<Cursor> cursors_;

    std::atomic<uint64_t> rendered_{0};
};

// The per-runtime system: opens the sound device once on its first frame, and from then on
// hands a snapshot to the mixer at the end of every frame. Without SDL's chosen driver it
// falls back to the fallback driver; with no device at all it logs one line and stays silent.
class AudioMixer : public EngineSystem {
public:
    AudioMixer();
    ~AudioMixer() override;

    // Read when the device opens.
    std::string fallbackDriver = "dummy";
    int bufferFrames = 1024;

    void EndFrame() override;
    bool deviceOpen() const { return device_ != nullptr; }
    // The SDL driver in use; empty without a device.
    std::string driver() const;
    MixEngine& engine() { return *engine_; }

private:
    class Device;
    void Open();

    std::unique_ptr<MixEngine> engine_;
    // After engine_, so it closes first and the audio thread stops before the mixer goes.
    std::unique_ptr<Device> device_;
    bool tried_ = false;
};

}  // namespace engine
