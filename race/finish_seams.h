#pragma once
// Where the finish handlers meet pieces built elsewhere: the tween engine that brings the end
// panel in, and the online client that tells the other players the local player has finished.
// Each is optional; without one the handlers log the skip and the offline race ends as usual.
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/engine.h"

namespace engine {
class NetworkView;
}

namespace Velomark {

enum class PanelEase { OutBounce };

// Scales an object to a local scale over a time; on completion calls `onComplete` by name on
// every behaviour of `notify` (the handler's own object), as a tween's completion call would.
class IEndPanelTween {
public:
    virtual ~IEndPanelTween() = default;
    virtual void ScaleTo(engine::GameObject& target, const engine::Vector3& scale, float seconds, PanelEase ease,
                         engine::GameObject& notify, const std::string& onComplete) = 0;
};

class EndPanelTweenLink {
public:
    static void Set(std::shared_ptr<IEndPanelTween> tween) { tween_ = std::move(tween); }
    static IEndPanelTween* Get() { return tween_.get(); }
    static void ResetForTests() { tween_.reset(); }

private:
    static inline std::shared_ptr<IEndPanelTween> tween_;
};

// Arguments of a remote call, as the rooms service carries them.
using RemoteArgument = std::variant<int, float, bool, std::string>;

// The remote call the main handler sends when the local player finishes online, with the
// arguments [standing int, total time float, racer name string].
inline constexpr const char* kRaceEnd = "RaceEnd";

// Calls a method by name on the copies of a networked object on the other players' devices.
class IRemoteCallSender {
public:
    virtual ~IRemoteCallSender() = default;
    virtual void CallOthers(const engine::NetworkView& view, const std::string& method,
                            const std::vector<RemoteArgument>& arguments) = 0;
};

class RemoteCallLink {
public:
    static void Set(std::shared_ptr<IRemoteCallSender> sender) { sender_ = std::move(sender); }
    static IRemoteCallSender* Get() { return sender_.get(); }
    static void ResetForTests() { sender_.reset(); }

private:
    static inline std::shared_ptr<IRemoteCallSender> sender_;
};

}  // namespace Velomark
