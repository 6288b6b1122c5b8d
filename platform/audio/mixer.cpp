/*
 * Turns the playing audio sources into stereo sound on an SDL device. Once a frame the main thread
 * lists what should be heard in a snapshot and hands it to the engine under a mutex. The audio
 * thread takes the newest snapshot in Render, matches its voices to its own cursors by key, and
 * mixes from those cursors, so sound goes on between frames. Gains move in short ramps to avoid
 * clicks, and finished sample buffers travel back so that the main thread frees them.
 */
#include "platform/audio/mixer.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace engine {

namespace {
// Infinity and NaN both become 0, so a bad volume is silent rather than loud.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
float NonNegative(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }
// A voice heard again after a jump of more than this (a seek, a long hitch) restarts where the model says.
constexpr double kResyncSeconds = 0.25;
}  // namespace

// ---- snapshots (main thread) ----

MixSnapshot SnapshotSources() {
    MixSnapshot snap;
    // An empty snapshot is still submitted by EndFrame, and that is what makes the voices already
    // sounding fade out.
    if (AudioListener::pause || !Runtime::CurrentOrNull()) return snap;
    const float master = Clamp01(AudioListener::volume);
    if (master <= 0.0f) return snap;

    const AudioListener* ear = ActiveListener();
    const double rate = AudioClip::kSampleRate;
    const double now = double(Time::unscaledTime());  // the clock the audio model runs on

    for (AudioSource* s : FindObjectsOfType<AudioSource>(false)) {
        if (!s->isActiveAndEnabled() || s->mute) continue;
        const HeardSound heard = Hear(*s, ear);
        const float gain = heard.gain, pan = heard.pan;
        if (gain <= 0.0f) continue;
        // Panning only turns down the far side: pan 0 leaves both at full gain, pan 0.5 gives left
        // half the gain and right all of it.
        const float left = gain * std::min(1.0f, 1.0f - pan);
        const float right = gain * std::min(1.0f, 1.0f + pan);
        const int64_t id = s->GetInstanceID();

        // Calling Samples() makes a deferred clip's buffer here on the main thread, which is why
        // the voices below can read the samples field directly.
        auto sound = [](const std::shared_ptr<AudioClip>& c) { return c && c->Samples() && !c->Samples()->empty(); };
        if (s->isPlaying() && sound(s->clip)) {
            MixVoice v;
            // The play count is part of the key, so calling Play again gives a new voice from the
            // start while the old one fades out. Pausing and resuming keeps the key.
            v.key = {id, 0, uint64_t(reinterpret_cast<uintptr_t>(s->clip.get())), uint64_t(s->playCount())};
            v.samples = s->clip->samples;
            v.start = double(s->time()) * rate;
            v.step = NonNegative(heard.pitch);
            v.gainLeft = left;
            v.gainRight = right;
            v.loop = s->loop;
            snap.voices.push_back(std::move(v));
        }
        const auto shots = s->ActiveOneShots();
        for (size_t i = 0; i < shots.size(); ++i) {
            const auto& shot = shots[i];
            if (!sound(shot.clip)) continue;
            const uint64_t clip = uint64_t(reinterpret_cast<uintptr_t>(shot.clip.get()));
            // The start time's exact bits tell apart one-shots of one clip fired at different
            // moments; those fired at the same moment get slots 1, 2 and so on from the twin
            // count. Slot 0 belongs to the source's main clip.
            const uint64_t tag = std::bit_cast<uint64_t>(shot.start);
            uint64_t twins = 0;  // earlier one-shots of the same clip started at the same moment
            for (size_t j = 0; j < i; ++j)
                if (shots[j].clip == shot.clip && shots[j].start == shot.start) ++twins;
            MixVoice v;
            v.key = {id, 1 + twins, clip, tag};
            v.samples = shot.clip->samples;
            const float pitch = NonNegative(std::fabs(shot.pitch));
            // A one-shot keeps the pitch it was fired with: at pitch 2, 0.1 seconds after its
            // start, it stands at 0.1 * 2 * 48000 = 9600 samples.
            v.start = std::max(0.0, (now - shot.start) * pitch * rate);
            v.step = pitch;
            const float scale = NonNegative(shot.volumeScale);
            v.gainLeft = left * scale;
            v.gainRight = right * scale;
            snap.voices.push_back(std::move(v));
        }
    }
    return snap;
}

// ---- mixing ----

MixEngine::MixEngine() {
    // Room enough that the audio thread never allocates in a normal game.
    cursors_.reserve(256);
    graveyard_.reserve(256);
}

// A snapshot the audio thread has not taken yet is simply replaced, since only the newest matters.
// After a swap in Render, pending_ holds the one that thread has finished with, so it too is
// released here.
void MixEngine::Submit(MixSnapshot snapshot) {
    auto next = std::make_shared<const MixSnapshot>(std::move(snapshot));
    std::shared_ptr<const MixSnapshot> retired;
    std::vector<std::shared_ptr<const std::vector<float>>> freed;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        retired = std::move(pending_);
        pending_ = std::move(next);
        fresh_ = true;
        freed.reserve(graveyard_.size());
        for (auto& g : graveyard_) freed.push_back(std::move(g));
        graveyard_.clear();  // keeps its capacity for the audio thread
    }
    // retired and freed go here, on the main thread, outside the lock.
}

// Starts a ramp from the present gain, even in the middle of another ramp, so a change of target
// never makes the level jump. Does nothing when the voice already rests at the wanted gains.
void MixEngine::Aim(Cursor& c, float left, float right) {
    if (c.rampLeft == 0 && left == c.gainLeft && right == c.gainRight) return;
    c.targetLeft = left;
    c.targetRight = right;
    c.slopeLeft = (left - c.gainLeft) / float(kRampFrames);
    c.slopeRight = (right - c.gainRight) / float(kRampFrames);
    c.rampLeft = kRampFrames;
}

// Marks every cursor as leaving, clears the mark on those the snapshot still lists, and fades out
// the rest. A voice that comes back during its fade keeps its cursor and ramps up again from the
// level it had reached.
void MixEngine::Reconcile(const MixSnapshot& snapshot) {
    for (Cursor& c : cursors_) c.leaving = true;
    for (const MixVoice& v : snapshot.voices) {
        if (!v.samples || v.samples->empty()) continue;
        const double length = double(v.samples->size());
        const double start = v.loop ? std::fmod(std::max(0.0, v.start), length) : std::max(0.0, v.start);
        auto it = std::find_if(cursors_.begin(), cursors_.end(), [&](const Cursor& c) { return c.key == v.key; });
        if (it == cursors_.end()) {
            if (!v.loop && start >= length) continue;
            Cursor c;
            c.key = v.key;
            c.samples = v.samples;
            c.position = start;
            c.step = v.step;
            c.loop = v.loop;
            // A sound caught at its very beginning starts at full gain, because a ramp would
            // soften its attack.
            if (start < 1.0) {
                c.gainLeft = c.targetLeft = v.gainLeft;
                c.gainRight = c.targetRight = v.gainRight;
            } else {
                Aim(c, v.gainLeft, v.gainRight);  // joining mid-sound: fade in rather than jump
            }
            cursors_.push_back(std::move(c));
            continue;
        }
        Cursor& c = *it;
        c.leaving = false;
        // The audio clock runs a little ahead of the frames: a voice that ended here is not
        // started again while the model catches up.
        if (c.ended) continue;
        c.step = v.step;
        c.loop = v.loop;
        if (c.faded) {
            c.faded = false;
            c.position = start;
        } else {
            double drift = std::fabs(c.position - start);
            // Distance in a loop is measured the short way round: in a loop of 48000, positions
            // 47900 and 100 are 200 apart, not 47800, so crossing the seam does not force a jump.
            if (c.loop) drift = std::min(drift, length - drift);
            if (drift > kResyncSeconds * kRate) c.position = start;
        }
        Aim(c, v.gainLeft, v.gainRight);
    }
    for (Cursor& c : cursors_)
        if (c.leaving && c.active()) Aim(c, 0.0f, 0.0f);
}

// Adds one voice to the buffer without clearing it, since the voices share it. Reading between two
// samples blends them: position 10.25 gives three quarters of sample 10 and one quarter of sample
// 11.
void MixEngine::Mix(Cursor& c, float* out, int frames) {
    const std::vector<float>& data = *c.samples;
    const size_t n = data.size();
    const double length = double(n);
    for (int i = 0; i < frames; ++i) {
        if (c.rampLeft > 0) {
            c.gainLeft += c.slopeLeft;
            c.gainRight += c.slopeRight;
            if (--c.rampLeft == 0) {
                // Landing exactly on the target drops the rounding gathered over the ramp; Aim
                // compares gains for equality and would otherwise ramp again.
                c.gainLeft = c.targetLeft;
                c.gainRight = c.targetRight;
            }
        } else if (c.leaving) {
            c.faded = true;
            return;
        }
        if (c.position >= length) {
            if (!c.loop) {
                c.ended = true;
                return;
            }
            // Keeps the overshoot, so a loop of 1000 samples read at 1000.5 goes on at 0.5 and
            // stays in time.
            c.position = std::fmod(c.position, length);
        }
        const size_t at = size_t(c.position);
        const float frac = float(c.position - double(at));
        const float a = data[at];
        // The last sample blends towards the first in a loop, and towards silence otherwise.
        const float b = at + 1 < n ? data[at + 1] : (c.loop ? data[0] : 0.0f);
        const float s = a + (b - a) * frac;
        out[2 * i] += s * c.gainLeft;
        out[2 * i + 1] += s * c.gainRight;
        c.position += c.step;
    }
    // A ramp that ends with the buffer's last frame has no further pass through the loop to mark
    // it, so it is marked here.
    if (c.leaving && c.rampLeft == 0) c.faded = true;
}

void MixEngine::Render(float* stereo, int frames) {
    if (!stereo || frames <= 0) return;
    std::fill(stereo, stereo + size_t(frames) * kChannels, 0.0f);

    bool took = false;
    {
        // The audio thread must not wait, or the device would run out of sound; it only tries the
        // lock.
        std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
        // Busy main thread: mix what we have and take the new snapshot next time.
        if (lock.owns_lock()) {
            if (fresh_) {
                std::swap(current_, pending_);
                fresh_ = false;
                took = true;
            }
            // Silent and no longer listed: the main thread frees the samples.
            for (Cursor& c : cursors_)
                if (!c.active() && c.leaving && c.samples) graveyard_.push_back(std::move(c.samples));
            // Moving the samples out left those pointers null, which marks the cursors to drop. A
            // voice that ended but is still listed keeps its cursor, so that Reconcile can
            // recognise it and not start it again.
            cursors_.erase(std::remove_if(cursors_.begin(), cursors_.end(), [](const Cursor& c) { return !c.samples; }),
                           cursors_.end());
        }
    }
    if (took && current_) Reconcile(*current_);

    for (Cursor& c : cursors_)
        if (c.active()) Mix(c, stereo, frames);

    // Voices are summed without a limit, so the total is clipped only here, after the last one.
    for (size_t i = 0; i < size_t(frames) * kChannels; ++i) {
        const float v = stereo[i];
        stereo[i] = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
    }
    rendered_.fetch_add(uint64_t(frames), std::memory_order_relaxed);
}

// ---- the device ----

class AudioMixer::Device {
public:
    Device(SDL_AudioDeviceID id, std::string driver) : id_(id), driver_(std::move(driver)) {}
    ~Device() {
        SDL_CloseAudioDevice(id_);  // returns once the audio thread is out of the callback
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    const std::string& driver() const { return driver_; }

    // Tries SDL's own choice of driver, then the fallback; the one log line says how it went.
    static std::unique_ptr<Device> Open(MixEngine& engine, const std::string& fallback, int bufferFrames) {
        std::string why;
        if (auto d = Try(engine, nullptr, bufferFrames, why)) {
            Log::Info("Sound: playing through the '" + d->driver() + "' audio driver");
            return d;
        }
        if (!fallback.empty()) {
            std::string ignored;
            if (auto d = Try(engine, fallback.c_str(), bufferFrames, ignored)) {
                Log::Warning("Sound: no audio device (" + why + "); playing silently to the '" + d->driver() +
                             "' driver");
                return d;
            }
        }
        Log::Warning("Sound: no audio device (" + why + "); sound is off");
        return nullptr;
    }

private:
    static void SDLCALL Callback(void* user, Uint8* stream, int bytes) {
        // SDL counts bytes and Render counts frames of two floats: 4096 bytes are 512 frames.
        static_cast<MixEngine*>(user)->Render(reinterpret_cast<float*>(stream),
                                              bytes / int(sizeof(float) * MixEngine::kChannels));
    }

    static std::unique_ptr<Device> Try(MixEngine& engine, const char* driver, int bufferFrames, std::string& why) {
        if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
        const bool initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        // The hint is needed only during the init above; resetting it on success and failure alike
        // keeps it from steering later ones.
        if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!initialised) {
            why = SDL_GetError();
            return nullptr;
        }
        SDL_AudioSpec want{};
        want.freq = MixEngine::kRate;
        want.format = AUDIO_F32SYS;
        want.channels = MixEngine::kChannels;
        want.samples = Uint16(std::clamp(bufferFrames, 64, 16384));
        want.callback = &Callback;
        // SDL holds this raw pointer until the device is closed, so the engine must outlive the
        // Device.
        want.userdata = &engine;
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts to whatever the hardware wants, so Render always sees 48 kHz stereo float.
        const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (id == 0) {
            // The error text is copied before the subsystem is shut down, as SDL calls may replace
            // it.
            why = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
        const char* name = SDL_GetCurrentAudioDriver();
        auto d = std::make_unique<Device>(id, name ? name : "");
        // SDL opens devices paused; from here on the callback can run on the audio thread.
        SDL_PauseAudioDevice(id, 0);
        return d;
    }

    SDL_AudioDeviceID id_;
    std::string driver_;
};

AudioMixer::AudioMixer() : engine_(std::make_unique<MixEngine>()) {}
// Defined here because destroying device_ needs the full Device type, which only this file has.
AudioMixer::~AudioMixer() = default;

std::string AudioMixer::driver() const { return device_ ? device_->driver() : std::string(); }

void AudioMixer::Open() {
    // Set before the attempt, so after a failure EndFrame does not try again each frame.
    tried_ = true;
    device_ = Device::Open(*engine_, fallbackDriver, bufferFrames);
}

void AudioMixer::EndFrame() {
    if (!tried_) Open();
    // Without a device no snapshot is built, so deferred clips are not rendered for nothing.
    if (!device_) return;
    engine_->Submit(SnapshotSources());
}

}  // namespace engine
