#pragma once
// The identity of a networked object: the rooms service's integer view id, carried in remote
// calls, state updates and instantiation data to find the same object on every device.
#include <any>
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/net/state_codec.h"

namespace engine {

class NetworkView : public Behaviour {
public:
    // A view made while the session instantiates an object over the network takes that object's
    // identity, so the object's own creation hooks already see whose it is.
    NetworkView();

    int viewId = 0;
    // True on the device that created (and so controls) the object.
    bool isMine = true;
    // The actor number of the owner; 0 for scene views, which belong to the room.
    int ownerActor = 0;

    // Scene views carry fixed ids below the instantiated range, the same on every device.
    bool isSceneView() const;

    struct Identity {
        int viewId = 0;
        int ownerActor = 0;
        bool isMine = true;
    };
    // The session brackets a network instantiation with these; the first view constructed in
    // between takes the identity.
    static void BeginInstantiation(const Identity& identity);
    static void EndInstantiation();
};

// On a networked object's root components: the instantiation data it was created with, delivered
// right after creation (after its creation hooks, before its first frame) on every device.
class INetworkInstantiated {
public:
    virtual ~INetworkInstantiated() = default;
    virtual void OnNetworkInstantiate(const std::vector<std::any>& data) = 0;
};

// On a networked object's components: a small state the owner sends at the session's send rate
// (the remote cars' pose and velocity). The owner's copy writes, the others read, in component
// order, so writer and reader must agree on the layout.
class INetworkObserved {
public:
    virtual ~INetworkObserved() = default;
    virtual void WriteState(StateWriter& out) = 0;
    // serverTime: when the owner sent it, on the shared clock. A blob from a peer can be short:
    // use what was read only when in.ok() holds afterwards.
    virtual void ReadState(StateReader& in, double serverTime) = 0;
};

}  // namespace engine
