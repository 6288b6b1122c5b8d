#pragma once
// Audio as a model: clips with a length, sources that play them in game time. The window
// layer mixes the playing sources to a device; headless, the model alone answers "is it playing".
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/vector3.h"

namespace engine {

struct AudioClip {
    // Every clip with sound in it is mono at this rate, so mixing never converts rates.
    static constexpr int kSampleRate = 48000;

    std::string name;
    float length = 0.0f;  // seconds at pitch 1
    // Optional; a clip without samples still plays in the model, silently. Shared and immutable,
    // because the audio thread reads it while the game goes on.
    std::shared_ptr<const std::vector<float>> samples;

    static std::shared_ptr<AudioClip> Create(std::string name, float length) {
        auto c = std::make_shared<AudioClip>();
        c->name = std::move(name);
        c->length = length < 0.0f ? 0.0f : length;
        return c;
    }
    // A clip as long as its samples.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> pcm) {
        auto c = std::make_shared<AudioClip>();
        c->name = std::move(name);
        c->length = float(double(pcm.size()) / kSampleRate);
        c->samples = std::make_shared<const std::vector<float>>(std::move(pcm));
        return c;
    }
    // A clip of `frames` samples that are made the first time a mixer asks for them: minutes of
    // generated music cost a run without a sound device nothing.
    static std::shared_ptr<AudioClip> Deferred(std::string name, size_t frames, std::function<std::vector<float>()> make) {
        auto c = std::make_shared<AudioClip>();
        c->name = std::move(name);
        c->length = float(double(frames) / kSampleRate);
        c->render_ = std::move(make);
        return c;
    }
    // The samples, made first if they were deferred. On the main thread, like every other change
    // to a clip; the audio thread only ever sees the finished, shared buffer.
    const std::shared_ptr<const std::vector<float>>& Samples() {
        if (render_) {
            const auto make = std::move(render_);
            render_ = nullptr;
            samples = std::make_shared<const std::vector<float>>(make());
        }
        return samples;
    }

private:
    std::function<std::vector<float>()> render_;
};

// The velocity of a moving thing measured from its positions in game time, for the doppler of
// sources on objects with no rigid body. Asked again in the same moment it answers as before.
class MotionProbe {
public:
    Vector3 Velocity(const Transform& t) const;

private:
    mutable Vector3 last_;
    mutable Vector3 velocity_;
    mutable double lastTime_ = 0.0;
    mutable bool seen_ = false;
};

class AudioSource : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    // 0 plays the same everywhere; 1 is heard from where the source is (distance and side).
    float spatialBlend = 0.0f;
    // Full loudness up to the near distance, falling as near / distance out to the far one.
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    // How much the source's and the listener's motion bend the pitch: 0 not at all, 1 as sound does.
    float dopplerLevel = 1.0f;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    // Plays a clip once over whatever the source is playing; one-shots overlap each other.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);

    bool isPlaying() const;
    // Seconds into the clip. The pitch may change while it plays: the position moves on once a
    // frame at that frame's pitch.
    float time() const;
    // Moves the play position this many seconds into the clip (a loop can start anywhere in
    // itself, so that several copies of one loop do not sound in step).
    void SetTime(float seconds);
    // World velocity from the source's motion between the frames it was last asked at.
    Vector3 velocity() const { return motion_.Velocity(transform()); }
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        double start;
        float volumeScale;
        float pitch;
    };
    // One-shots still sounding now.
    std::vector<OneShot> ActiveOneShots() const;
    int playCount() const { return playCount_; }

private:
    double Now() const;
    // Seconds into the clip, not wrapped, moved on to now.
    double ClipSeconds() const;
    bool playing_ = false;
    bool paused_ = false;
    double pausedAt_ = 0.0;
    // The clip position at the anchor time.
    mutable double clipAt_ = 0.0;
    mutable double anchor_ = 0.0;
    int playCount_ = 0;
    std::vector<OneShot> oneShots_;
    MotionProbe motion_;
};

class AudioListener : public Behaviour {
public:
    static float volume;
    static bool pause;
    Vector3 velocity() const { return motion_.Velocity(transform()); }

private:
    MotionProbe motion_;
};

}  // namespace engine
