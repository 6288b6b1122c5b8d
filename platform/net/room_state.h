#pragma once
// The client side's copy of the room, kept up to date as events are handed to the engine, so a
// callback always sees the room as of its own event.
#include "platform/net/rooms_client.h"

namespace engine {

class RoomState {
public:
    // Applies the event to the copy; PlayerLeft is filled in from the copy when the event lacks
    // what the copy knows.
    void Apply(RoomEvent& event);
    void Clear() { inRoom_ = false; room_ = {}; localActor_ = 0; nextView_ = 1; }

    const RoomSnapshot* Room() const { return inRoom_ ? &room_ : nullptr; }
    RoomSnapshot* MutableRoom() { return inRoom_ ? &room_ : nullptr; }
    int LocalActor() const { return inRoom_ ? localActor_ : 0; }
    // Hands out actor * kViewsPerActor + n, n from 1 to kViewsPerActor - 1, then 0.
    int AllocateViewId();
    // A null value removes the property.
    static void MergeProperties(NetMap& into, const NetMap& changed);

private:
    bool inRoom_ = false;
    RoomSnapshot room_;
    int localActor_ = 0;
    int nextView_ = 1;
};

}  // namespace engine
