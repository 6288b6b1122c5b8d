/*
 * Turns disconnect causes into text and looks players up by actor number with a linear scan.
 */
#include "platform/net/rooms_types.h"

namespace engine {

const char* ToString(DisconnectCause cause) {
    switch (cause) {
        case DisconnectCause::ClientDisconnect: return "client disconnect";
        case DisconnectCause::ServerClosed: return "server closed";
        case DisconnectCause::TimedOut: return "timed out";
        case DisconnectCause::Refused: return "refused";
    }
    // Reached by a number cast to the enum that matches no cause, such as 9.
    return "unknown";
}

const NetPlayer* RoomSnapshot::Find(int actor) const {
    for (const NetPlayer& p : players)
        if (p.actor == actor) return &p;
    return nullptr;
}

// The pointer leads into players, so adding or erasing a player can invalidate it.
NetPlayer* RoomSnapshot::Find(int actor) {
    for (NetPlayer& p : players)
        if (p.actor == actor) return &p;
    return nullptr;
}

}  // namespace engine
