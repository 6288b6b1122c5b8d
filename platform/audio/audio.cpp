#include "platform/audio/audio.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace engine {

// The source methods here do not consult these two, so isPlaying can be true while the listener is
// paused or at volume 0.
float AudioListener::volume = 1.0f;
bool AudioListener::pause = false;

namespace {
// A clip at pitch p lasts length / |p|; a pitch of 0 holds the sound forever.
double Duration(float length, float pitch) {
    const double p = std::fabs(double(pitch));
    // A 2-second clip at pitch 0.5 lasts 4 seconds, and the sign of the pitch makes no difference.
    // The threshold avoids dividing by almost zero.
    return p < 1e-6 ? INFINITY : double(length) / p;
}
}  // namespace

// Sound runs on the real clock of the frame loop, not the scaled game clock, as a paused
// game's music would.
double AudioSource::Now() const { return double(Time::unscaledTime()); }

void AudioSource::Awake() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    playing_ = false;
    paused_ = false;
    // Disabling silences one-shots too, which Stop leaves sounding.
    oneShots_.clear();
}

Vector3 MotionProbe::Velocity(const Transform& t) const {
    const Vector3 here = t.position();
    const double now = double(Time::time());
    if (!seen_) {
        seen_ = true;
    } else if (now > lastTime_) {
        velocity_ = (here - last_) / float(now - lastTime_);
    } else {
        return velocity_;
    }
    last_ = here;
    lastTime_ = now;
    return velocity_;
}

void AudioSource::Play() {
    if (!clip) return;
    playing_ = true;
    paused_ = false;
    clipAt_ = 0.0;
    anchor_ = Now();
    ++playCount_;
}

void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    ClipSeconds();
    paused_ = true;
    pausedAt_ = Now();
}

void AudioSource::UnPause() {
    if (!paused_) return;
    anchor_ += Now() - pausedAt_;
    paused_ = false;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
}

// The pitch of the moment counts for the time since the position was last taken: read once a
// frame, every frame runs at the pitch it was given.
double AudioSource::ClipSeconds() const {
    const double now = paused_ ? pausedAt_ : Now();
    clipAt_ += (now - anchor_) * std::fabs(double(std::isfinite(pitch) ? pitch : 0.0f));
    anchor_ = now;
    return clipAt_;
}

void AudioSource::Update() {
    if (playing_ && !paused_) ClipSeconds();
}

void AudioSource::SetTime(float seconds) {
    if (!std::isfinite(seconds)) return;
    const double length = clip ? double(clip->length) : 0.0;
    clipAt_ = std::clamp(double(seconds), 0.0, length);
    anchor_ = paused_ ? pausedAt_ : Now();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    const double now = Now();
    // Finished one-shots are dropped when a new one is added, which keeps the list from growing
    // without end.
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [&](const OneShot& s) { return now - s.start >= Duration(s.clip->length, s.pitch); }),
                    oneShots_.end());
    // The pitch is copied, so changing the source's pitch later does not alter how long this sound
    // lasts.
    oneShots_.push_back({oneShot, now, volumeScale, pitch});
}

bool AudioSource::isPlaying() const {
    if (!playing_ || paused_ || !clip) return false;
    return loop || ClipSeconds() < double(clip->length);
}

float AudioSource::time() const {
    if (!playing_ || !clip || clip->length <= 0.0f) return 0.0f;
    const double t = ClipSeconds();
    return float(loop ? std::fmod(t, double(clip->length)) : std::min(t, double(clip->length)));
}

std::vector<AudioSource::OneShot> AudioSource::ActiveOneShots() const {
    std::vector<OneShot> out;
    const double now = Now();
    for (const auto& s : oneShots_)
        if (now - s.start < Duration(s.clip->length, s.pitch)) out.push_back(s);
    return out;
}

}  // namespace engine
