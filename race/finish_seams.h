#pragma once
// Where the finish handlers meet a piece built elsewhere: the online client that tells the other
// players the local player has finished. It is optional; without it the offline race ends as usual.
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/engine.h"

namespace engine {
class NetworkView;
}

namespace Velomark {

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
