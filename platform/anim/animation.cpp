/*
 * Plays and blends named clips on a tree of transforms. Play, CrossFade and PlayQueued set up
 * states, each with its own time, weight and fade speed; Sample advances them by a time step, and
 * Apply writes the mix to the transforms. Every transform a clip moves gets a Part holding the
 * pose it had when first touched, and clips add their weighted difference from that pose. The
 * target names the clip meant to remain, and the queue moves on when that clip has run out.
 */
#include "platform/anim/animation.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Maps a state's running time into the clip. For a length of 2, time 3 gives 2 with Once, 1 with
// Loop, and 1 with PingPong, on the way back (4 - 3). A clip without a positive length is read at
// 0.
float WrappedTime(const AnimationClip& clip, float time) {
    const float length = clip.length > 0.0f ? clip.length : 0.0f;
    if (length <= 0.0f) return 0.0f;
    switch (clip.wrap) {
        case AnimationClip::Wrap::Once: return std::min(time, length);
        case AnimationClip::Wrap::Loop: return std::fmod(time, length);
        case AnimationClip::Wrap::PingPong: {
            const float t = std::fmod(time, 2.0f * length);
            return t <= length ? t : 2.0f * length - t;
        }
    }
    return 0.0f;
}

// The enumerator is the index into a Part's nine values, so the enum must keep the order position,
// rotation, scale, each as x, y, z.
int Slot(AnimatedProperty p) { return static_cast<int>(p); }

}  // namespace

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip || clip->name.empty()) {
        Log::Warning("Animation on '" + gameObject().name() + "': a clip without a name is not added");
        return;
    }
    for (auto& c : clips_) {
        if (c->name == clip->name) {
            c = clip;
            for (State& s : states_) {
                if (s.clip->name == clip->name) {
                    s.clip = clip;
                    // A running state keeps its time and weight, but the new clip may have other
                    // tracks, so its targets must be looked up again.
                    s.resolved = false;
                }
            }
            return;
        }
    }
    clips_.push_back(std::move(clip));
}

std::vector<std::string> Animation::ClipNames() const {
    std::vector<std::string> names;
    names.reserve(clips_.size());
    for (const auto& c : clips_) names.push_back(c->name);
    return names;
}

const AnimationClip* Animation::Find(std::string_view name) const {
    for (const auto& c : clips_) {
        if (c->name == name) return c.get();
    }
    return nullptr;
}

Animation::State* Animation::StateOf(std::string_view name) {
    for (State& s : states_) {
        if (s.clip->name == name) return &s;
    }
    return nullptr;
}

const Animation::State* Animation::StateOf(std::string_view name) const {
    for (const State& s : states_) {
        if (s.clip->name == name) return &s;
    }
    return nullptr;
}

bool Animation::Known(std::string_view name) {
    if (Find(name)) return true;
    log_.Warning(name, "Animation on '" + gameObject().name() + "': no clip named '" + std::string(name) + "'");
    return false;
}

bool Animation::Play(std::string_view name) {
    if (!Known(name)) return false;
    std::shared_ptr<const AnimationClip> clip;
    for (const auto& c : clips_) {
        if (c->name == name) clip = c;
    }
    states_.clear();
    states_.push_back(State{clip, 0.0f, 1.0f, 0.0f});
    target_ = std::string(name);
    queue_.clear();
    Apply();
    return true;
}

bool Animation::CrossFade(std::string_view name, float fadeLength) {
    if (!Known(name)) return false;
    if (fadeLength <= 0.0f) {
        if (target_ == name && StateOf(name)) {
            // The clip is already the target, so the fade is completed at once without restarting
            // its time. The others drop to 0 and leave at the next Sample.
            for (State& s : states_) s.weight = s.clip->name == name ? 1.0f : 0.0f;
            return true;
        }
        return Play(name);
    }
    // Weight change per second: a fade of 0.5 s gives 2, so a step of 0.1 s moves a weight by 0.2.
    // A new clip starts from 0, while one already playing keeps its time and fades on from its
    // present weight.
    const float speed = 1.0f / fadeLength;
    if (!StateOf(name)) {
        for (const auto& c : clips_) {
            if (c->name == name) states_.push_back(State{c, 0.0f, 0.0f, 0.0f});
        }
    }
    for (State& s : states_) s.fadeSpeed = s.clip->name == name ? speed : -speed;
    target_ = std::string(name);
    queue_.clear();
    return true;
}

// Starts at once when nothing plays. Otherwise the clip waits for a target that plays once to end;
// behind a looping target it waits until Play, CrossFade or Stop empties the queue.
bool Animation::PlayQueued(std::string_view name) {
    if (!Known(name)) return false;
    if (!isPlaying()) return Play(name);
    queue_.emplace_back(name);
    return true;
}

// Leaves the transforms in their last pose: nothing is applied here, and Sample returns early
// without states.
void Animation::Stop() {
    states_.clear();
    queue_.clear();
    target_.clear();
}

// A clip that has played once to its end keeps its state, so it still counts as playing and holds
// its last pose.
bool Animation::isPlaying() const { return !states_.empty(); }
bool Animation::IsPlaying(std::string_view name) const { return StateOf(name) != nullptr; }

float Animation::Weight(std::string_view name) const {
    const State* s = StateOf(name);
    return s ? s->weight : 0.0f;
}

float Animation::TimeOf(std::string_view name) const {
    const State* s = StateOf(name);
    return s ? s->time : 0.0f;
}

void Animation::Sample(float dt) {
    if (states_.empty()) return;
    for (State& s : states_) {
        s.time += dt;
        s.weight = std::clamp(s.weight + s.fadeSpeed * dt, 0.0f, 1.0f);
        if (s.weight >= 1.0f && s.fadeSpeed > 0.0f) s.fadeSpeed = 0.0f;
    }
    // Both tests are needed: a clip that is just fading in may still have weight 0 and must stay.
    std::erase_if(states_, [](const State& s) { return s.weight <= 0.0f && s.fadeSpeed <= 0.0f; });
    // A clip that plays once ends at its length, and the queue goes on from there.
    const State* current = StateOf(target_);
    if (current && current->clip->wrap == AnimationClip::Wrap::Once && current->time >= current->clip->length) {
        if (!queue_.empty()) {
            // Copied out with the rest of the queue, because Play clears it; the rest is put back
            // afterwards. Play has already applied the new pose, hence the return.
            const std::string next = queue_.front();
            std::vector<std::string> rest(queue_.begin() + 1, queue_.end());
            Play(next);
            queue_ = std::move(rest);
            return;
        }
    }
    if (states_.empty()) target_.clear();
    Apply();
}

void Animation::Resolve(State& s) {
    s.targets.clear();
    for (const AnimationClip::Track& track : s.clip->tracks) {
        Transform* target = track.path.empty() ? &transform() : transform().Find(track.path);
        if (!target) {
            log_.Warning(s.clip->name + "/" + track.path, "Animation on '" + gameObject().name() + "': clip '" +
                                                              s.clip->name + "' moves '" + track.path +
                                                              "', which the figure does not have");
        }
        // A missing target is stored as well, so that entry k here still belongs to track k in
        // Apply.
        s.targets.emplace_back(target);
    }
    s.resolved = true;
}

Animation::Part* Animation::PartFor(Transform& t) {
    for (Part& p : parts_) {
        if (p.transform.Get() == &t) return &p;
    }
    Part part;
    part.transform = &t;
    const Vector3 pos = t.localPosition(), euler = t.localEulerAngles(), scale = t.localScale();
    const float values[9] = {pos.x, pos.y, pos.z, euler.x, euler.y, euler.z, scale.x, scale.y, scale.z};
    std::copy(std::begin(values), std::end(values), part.rest);
    std::copy(std::begin(values), std::end(values), part.blend);
    parts_.push_back(part);
    return &parts_.back();
}

void Animation::Apply() {
    // Blending starts from the rest pose. As the animated flags stay set, a part that no clip
    // moves any longer is written back to rest.
    for (Part& p : parts_) std::copy(std::begin(p.rest), std::end(p.rest), p.blend);
    for (State& s : states_) {
        if (s.weight <= 0.0f) continue;
        if (!s.resolved) Resolve(s);
        const float t = WrappedTime(*s.clip, s.time);
        for (size_t k = 0; k < s.clip->tracks.size() && k < s.targets.size(); ++k) {
            Transform* target = s.targets[k].Get();
            if (!target) continue;
            const AnimationClip::Track& track = s.clip->tracks[k];
            Part* part = PartFor(*target);
            const int slot = Slot(track.property);
            part->animated[slot] = true;
            // Weighted offsets add up: rest 10, with one clip at 30 (weight 0.25) and another at
            // 14 (weight 0.75), gives 10 + 5 + 3 = 18. If the weights total less than 1, the
            // remainder stays with the rest pose.
            part->blend[slot] += s.weight * (track.curve.Evaluate(t) - part->rest[slot]);
        }
    }
    for (Part& p : parts_) {
        Transform* t = p.transform.Get();
        if (!t) continue;
        const float* b = p.blend;
        const bool* a = p.animated;
        // One animated axis writes the whole vector, so the other two are set to their rest values
        // and outside changes to them are overwritten.
        if (a[0] || a[1] || a[2]) t->SetLocalPosition(Vector3(b[0], b[1], b[2]));
        if (a[3] || a[4] || a[5]) t->SetLocalEulerAngles(Vector3(b[3], b[4], b[5]));
        if (a[6] || a[7] || a[8]) t->SetLocalScale(Vector3(b[6], b[7], b[8]));
    }
    std::erase_if(parts_, [](const Part& p) { return !p.transform; });
}

}  // namespace engine
