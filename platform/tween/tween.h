#pragma once
// Tweens: an object's position, rotation or scale, or a plain number, carried from one value to
// another over a time along a named easing curve, with a delay, loops and a call by method name
// at the end. Each tween belongs to its target object: it waits while the object is switched
// off and ends quietly when the object is destroyed.
//
//   engine::TweenOptions o;
//   o.time = 0.7f;
//   o.ease = engine::Ease::OutBounce;
//   o.onComplete = "StopGamePlay";
//   o.onCompleteTarget = handler.gameObject();
//   engine::Tween::ScaleTo(panel, engine::Vector3::one(), o);
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/tween/easing.h"

namespace engine {

enum class TweenLoop { None, Loop, PingPong };
// What a transform tween changes. Values are their own kind and never replace one another.
enum class TweenKind { Move, Rotate, Scale, Value };
// How the given amount is read: the value to reach, the value to start from (ending where the
// object is), an amount to add, or `By`: added for moves, full turns for rotations, a factor for
// scales. `Update` takes a single damped step towards the value, as a per-frame call would.
enum class TweenMethod { To, From, Add, By, Update };

// The names scene data uses: "none", "loop", "pingPong"; "move", "rotate", "scale";
// "to", "from", "add", "by", "update".
std::optional<TweenLoop> TweenLoopFromName(std::string_view name);
std::optional<TweenKind> TweenKindFromName(std::string_view name);
std::optional<TweenMethod> TweenMethodFromName(std::string_view name);

struct TweenOptions {
    float time = 1.0f;  // seconds for one run
    // When above 0 it sets the time instead: the distance between the start and end values
    // (as 3-vectors) over this speed, measured when the tween begins.
    float speed = 0.0f;
    // Seconds before the tween begins, waited again before each further loop.
    float delay = 0.0f;
    Ease ease = Ease::OutExpo;
    TweenLoop loop = TweenLoop::None;
    // Runs on real time, so it moves while the game is paused.
    bool ignoreTimeScale = false;
    // Moves and rotations act on the local values instead of the world ones; scales are local.
    bool local = false;
    // Called by name on every behaviour of `onCompleteTarget` (the tweened object when empty) at
    // the end of each run: once, or at the end of every loop.
    std::string onComplete;
    Ref<GameObject> onCompleteTarget;
};

// Names one tween; 0 is none.
using TweenId = uint64_t;

class Tween {
public:
    static TweenId MoveTo(GameObject& target, const Vector3& position, const TweenOptions& options = {});
    static TweenId MoveFrom(GameObject& target, const Vector3& position, const TweenOptions& options = {});
    static TweenId MoveBy(GameObject& target, const Vector3& amount, const TweenOptions& options = {});
    static TweenId RotateTo(GameObject& target, const Vector3& euler, const TweenOptions& options = {});
    static TweenId RotateFrom(GameObject& target, const Vector3& euler, const TweenOptions& options = {});
    static TweenId RotateBy(GameObject& target, const Vector3& turns, const TweenOptions& options = {});
    static TweenId ScaleTo(GameObject& target, const Vector3& scale, const TweenOptions& options = {});
    static TweenId ScaleTo(GameObject& target, float uniform, const TweenOptions& options = {}) {
        return ScaleTo(target, Vector3{uniform, uniform, uniform}, options);
    }
    static TweenId ScaleFrom(GameObject& target, const Vector3& scale, const TweenOptions& options = {});
    static TweenId ScaleBy(GameObject& target, const Vector3& factor, const TweenOptions& options = {});
    // Any kind and method, for tweens that scene data describes.
    static TweenId Launch(GameObject& target, TweenKind kind, TweenMethod method, const Vector3& amount,
                          const TweenOptions& options = {});

    // A number from `from` to `to`, handed to `onUpdate` every frame it runs and once at the end
    // of each run; the tween lives as long as `owner` does.
    static TweenId ValueTo(GameObject& owner, float from, float to, const TweenOptions& options,
                           std::function<void(float)> onUpdate);
    // The same, calling the one-argument method `onUpdateMethod` (a float) by name on `owner`.
    static TweenId ValueTo(GameObject& owner, float from, float to, const TweenOptions& options,
                           const std::string& onUpdateMethod);

    // Ends every tween of that object (or one tween) where it stands, without its completion call.
    static void Stop(const GameObject& target);
    static void Stop(TweenId id);
    // Holds every tween of that object where it stands, and lets them run on from there.
    static void Pause(const GameObject& target);
    static void Resume(const GameObject& target);
    static bool IsTweening(const GameObject& target);
    static bool IsRunning(TweenId id);
};

}  // namespace engine
