#pragma once
// The two connection scenes of online play: the public lobby ("MultiplayerConnectionScene") and
// the private one with its room code ("PrivateMultiplayerConnectionScene").
namespace engine {
class Scene;
}

namespace content {

// The lobby's own network view: a scene view, the same id on every device.
inline constexpr int kLobbyViewId = 1;

void BuildPublicLobby(engine::Scene& scene);
void BuildPrivateLobby(engine::Scene& scene);

}  // namespace content
