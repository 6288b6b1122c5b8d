#pragma once
// The room callbacks a component can take: implement the ones it needs. Every active, enabled
// component of the loaded scenes that implements this hears each event, on the main thread, in the
// service's order.
#include <string>

#include "platform/net/rooms_types.h"

namespace engine {

class IRoomCallbacks {
public:
    virtual ~IRoomCallbacks() = default;
    virtual void OnConnectedToMaster() {}
    virtual void OnDisconnected(DisconnectCause /*cause*/) {}
    virtual void OnCreateRoomFailed(RoomError /*code*/, const std::string& /*message*/) {}
    virtual void OnJoinRoomFailed(RoomError /*code*/, const std::string& /*message*/) {}
    virtual void OnJoinRandomFailed(RoomError /*code*/, const std::string& /*message*/) {}
    virtual void OnJoinedRoom() {}
    virtual void OnLeftRoom() {}
    virtual void OnPlayerEnteredRoom(const NetPlayer& /*player*/) {}
    // The leaver as last seen, nickname and last properties included.
    virtual void OnPlayerLeftRoom(const NetPlayer& /*player*/) {}
    virtual void OnMasterClientSwitched(const NetPlayer& /*newMaster*/) {}
    virtual void OnRoomPropertiesUpdate(const NetMap& /*changed*/) {}
    virtual void OnRoomOpenChanged(bool /*open*/) {}
    virtual void OnPlayerPropertiesUpdate(const NetPlayer& /*player*/, const NetMap& /*changed*/) {}
};

}  // namespace engine
