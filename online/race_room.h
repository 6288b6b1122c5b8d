#pragma once
// The room as the race scene's own components need it: who is master, how many are in, the
// round trip, and the start message that goes through the server to everybody. The online
// session links one while a room is joined.
#include <memory>
#include <string>

#include "cars/car_seams.h"

namespace engine {
class NetworkView;
}

namespace Velomark {

class IRaceRoom {
public:
    virtual ~IRaceRoom() = default;
    virtual bool IsMasterClient() const = 0;
    virtual int PlayerCount() const = 0;
    virtual int RoundTripMs() const = 0;
    // Everybody runs it, the sender included, in the server's order.
    virtual void CallAllViaServer(const engine::NetworkView& view, const std::string& method,
                                  const cars::RemoteArgs& args) = 0;
};

class RaceRoomLink {
public:
    static void Set(std::shared_ptr<IRaceRoom> room) { room_ = std::move(room); }
    static IRaceRoom* Get() { return room_.get(); }
    static void ResetForTests() { room_.reset(); }

private:
    static inline std::shared_ptr<IRaceRoom> room_;
};

}  // namespace Velomark
