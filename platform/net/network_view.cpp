#include "platform/net/network_view.h"

#include <optional>

#include "platform/net/rooms_types.h"

namespace engine {

namespace {
// Set only on the main thread, for the length of one network instantiation.
std::optional<NetworkView::Identity> g_pending;
}  // namespace

NetworkView::NetworkView() {
    if (g_pending) {
        viewId = g_pending->viewId;
        ownerActor = g_pending->ownerActor;
        isMine = g_pending->isMine;
        g_pending.reset();
    }
}

bool NetworkView::isSceneView() const { return viewId > 0 && viewId < kViewsPerActor; }

void NetworkView::BeginInstantiation(const Identity& identity) { g_pending = identity; }
void NetworkView::EndInstantiation() { g_pending.reset(); }

}  // namespace engine
