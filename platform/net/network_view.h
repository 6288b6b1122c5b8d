#pragma once
// The identity of a networked object: the multiplayer service's integer view id, carried in
// remote calls and instantiation data to find the same object on every device.
#include "platform/core/component.h"

namespace engine {

class NetworkView : public Behaviour {
public:
    int viewId = 0;
    // True on the device that created (and so controls) the object.
    bool isMine = true;
};

}  // namespace engine
