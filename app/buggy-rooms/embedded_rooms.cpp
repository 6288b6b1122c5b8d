/*
 * Turns a configured address into an endpoint, or falls back to a single service inside this
 * process that later callers share.
 */
#include "app/buggy-rooms/embedded_rooms.h"

#include <cstdio>
#include <memory>
#include <mutex>

#include "app/buggy-rooms/rooms_service.h"

namespace app::rooms {

bool ParseRoomsAddress(const std::string& text, engine::RoomsEndpoint& out, std::string& why) {
    // The last colon splits the text, so the host part may itself contain colons.
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) {
        why = "'" + text + "' is not HOST:PORT";
        return false;
    }
    const std::string port = text.substr(colon + 1);
    // Five digits at most keep stoi from overflowing; 99999 still gets through to the range check
    // below.
    if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) {
        why = "the port of '" + text + "' is not a number";
        return false;
    }
    const int value = std::stoi(port);
    if (value < 1 || value > 65535) {
        why = "the port of '" + text + "' is not 1 to 65535";
        return false;
    }
    // The output is written only after all checks pass, so a failure leaves it untouched.
    out.host = text.substr(0, colon);
    out.port = static_cast<uint16_t>(value);
    return true;
}

std::optional<engine::RoomsEndpoint> RoomsEndpointFor(const std::string& configured) {
    if (!configured.empty()) {
        engine::RoomsEndpoint endpoint;
        std::string why;
        if (!ParseRoomsAddress(configured, endpoint, why)) {
            std::fprintf(stderr, "[rooms] %s\n", why.c_str());
            return std::nullopt;
        }
        return endpoint;
    }
    // The lock keeps two first callers from starting two services. A failed start leaves the
    // pointer null, so the next call tries again.
    static std::mutex mutex;
    static std::unique_ptr<InProcessService> embedded;
    std::lock_guard<std::mutex> lock(mutex);
    if (!embedded) {
        embedded = InProcessService::Start();
        if (!embedded) {
            std::fprintf(stderr, "[rooms] the embedded rooms service could not start\n");
            return std::nullopt;
        }
    }
    return engine::RoomsEndpoint{"127.0.0.1", embedded->port()};
}

}  // namespace app::rooms
