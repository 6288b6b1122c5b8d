#pragma once
// Where the game's rooms client connects: the address it was given, or else a rooms service that
// this process starts on loopback, so online play works on one machine with nothing else running.
#include <optional>
#include <string>

#include "platform/net/rooms_client.h"

namespace app::rooms {

// "HOST:PORT", the host an IPv4 address or a name, the port 1 to 65535; false with the reason.
bool ParseRoomsAddress(const std::string& text, engine::RoomsEndpoint& out, std::string& why);

// The configured address when there is one (empty text: none), else the in-process service's,
// started on the first call and kept for the rest of the run. Null, with a line on stderr, when
// the address does not read or the service cannot start.
std::optional<engine::RoomsEndpoint> RoomsEndpointFor(const std::string& configured);

}  // namespace app::rooms
