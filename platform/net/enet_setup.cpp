/*
 * Starts ENet on the first call, remembers the result, and registers the matching shutdown for
 * process exit.
 */
#include "platform/net/enet_setup.h"

#include <enet/enet.h>

#include <cstdlib>
#include <mutex>

namespace engine {

bool EnsureEnet() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        ok = enet_initialize() == 0;
        if (ok) std::atexit(enet_deinitialize);
    });
    return ok;
}

}  // namespace engine
