#pragma once
// Clips by name on one figure, played and cross-faded: each clip is a set of curves that move,
// turn or scale parts of the figure (found by path below the animation's object), sampled every
// frame in game time. While clips fade, each part takes the weighted blend of what the playing
// clips say, over the pose it had before any clip touched it.
//
//   auto& anim = crowd.AddComponent<engine::Animation>();
//   anim.AddClip(cheer);                  // shared: a crowd of figures can play one clip
//   anim.CrossFade("cheer", 0.5f);
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/math/curve.h"
#include "platform/math/math.h"

namespace engine {

enum class AnimatedProperty {
    PositionX, PositionY, PositionZ,
    // Local Euler angles in degrees.
    RotationX, RotationY, RotationZ,
    ScaleX, ScaleY, ScaleZ,
};

struct AnimationClip {
    enum class Wrap { Once, Loop, PingPong };

    struct Track {
        std::string path;  // below the animated object ("" is the object itself), as Transform::Find reads it
        AnimatedProperty property = AnimatedProperty::PositionY;
        AnimationCurve curve;
    };

    std::string name;
    float length = 1.0f;  // seconds
    Wrap wrap = Wrap::Loop;
    std::vector<Track> tracks;
};

class Animation final : public Behaviour {
public:
    // Adds or replaces (by name) a clip; a clip without a name is refused with a warning.
    void AddClip(std::shared_ptr<const AnimationClip> clip);
    int GetClipCount() const { return static_cast<int>(clips_.size()); }
    std::vector<std::string> ClipNames() const;
    bool HasClip(std::string_view name) const { return Find(name) != nullptr; }

    // Starts the clip at full weight from its beginning and stops every other. False (and a
    // warning, once per name) for a clip it does not have.
    bool Play(std::string_view name);
    // Fades the clip in over `fadeLength` seconds and every other one out. A clip already playing
    // keeps its time, so calling this every frame holds the clip instead of restarting it.
    bool CrossFade(std::string_view name, float fadeLength = 0.3f);
    // Plays the clip once the current one ends (at once when nothing plays).
    bool PlayQueued(std::string_view name);
    void Stop();

    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;
    // The clip fading in or at full weight, empty when none.
    const std::string& currentClip() const { return target_; }
    // 0 for a clip that is not playing.
    float Weight(std::string_view name) const;
    float TimeOf(std::string_view name) const;

    // Advances by dt seconds and poses the figure (what each frame does with the frame time).
    void Sample(float dt);

    void Update() override { Sample(Time::deltaTime()); }

private:
    struct State {
        std::shared_ptr<const AnimationClip> clip;
        float time = 0.0f;
        float weight = 0.0f;
        float fadeSpeed = 0.0f;  // weight per second, signed
        // The part each track moves, found once (null for a part the figure does not have).
        std::vector<Ref<Transform>> targets;
        bool resolved = false;
    };
    // A part's pose before any clip moved it, and the blend being built for it this frame.
    struct Part {
        Ref<Transform> transform;
        float rest[9] = {};
        float blend[9] = {};
        bool animated[9] = {};
    };

    const AnimationClip* Find(std::string_view name) const;
    State* StateOf(std::string_view name);
    const State* StateOf(std::string_view name) const;
    bool Known(std::string_view name);
    void Apply();
    void Resolve(State& s);
    Part* PartFor(Transform& t);

    std::vector<std::shared_ptr<const AnimationClip>> clips_;
    std::vector<State> states_;
    std::vector<std::string> queue_;
    std::vector<Part> parts_;
    std::string target_;
    LogOnce log_;
};

}  // namespace engine
