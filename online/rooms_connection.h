#pragma once
// Where the lobbies connect: the rooms service address the run was given, else one the game
// starts in its own process, so a fresh install plays online on one machine. The program says
// how to make a client and how to start its own service; tests put a client in the session.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/net/rooms_client.h"

namespace Velomark {

class RoomsConnection {
public:
    static inline const std::string kAppId = "buggy";

    using ClientFactory = std::function<std::unique_ptr<engine::RoomsClient>()>;
    // Starts the game's own service and says where it listens; nothing when it could not.
    using ServiceStarter = std::function<std::optional<engine::RoomsEndpoint>()>;

    static void SetClientFactory(ClientFactory factory);
    static void SetServiceStarter(ServiceStarter starter);
    // A fixed address: the game starts no service of its own.
    static void SetEndpoint(engine::RoomsEndpoint endpoint);

    // The session's client, made by the factory when the session has none; null without either.
    static engine::RoomsClient* EnsureClient();
    // The configured address, else the game's own service (started on first use).
    static std::optional<engine::RoomsEndpoint> Endpoint();

    static void ResetForTests();
};

}  // namespace Velomark
