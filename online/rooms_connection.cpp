/*
 * Holds the wiring between the lobbies and the rooms network in one process-wide state: a client
 * factory, a service starter and an endpoint. The setters fill it and the two lookups read it on
 * demand, so a setter has to run before the lookup that needs its value. A lookup that lacks its
 * input logs a warning and returns an empty result, which the caller must check.
 */
#include "online/rooms_connection.h"

#include "online/online_links.h"
#include "platform/core/log.h"
#include "platform/net/network_session.h"

namespace Velomark {

namespace {

struct ConnectionState {
    RoomsConnection::ClientFactory factory;
    RoomsConnection::ServiceStarter starter;
    std::optional<engine::RoomsEndpoint> endpoint;
};

ConnectionState& State() {
    static ConnectionState state;
    return state;
}

}  // namespace

void RoomsConnection::SetClientFactory(ClientFactory factory) { State().factory = std::move(factory); }
void RoomsConnection::SetServiceStarter(ServiceStarter starter) { State().starter = std::move(starter); }
void RoomsConnection::SetEndpoint(engine::RoomsEndpoint endpoint) { State().endpoint = std::move(endpoint); }
void RoomsConnection::ResetForTests() { State() = ConnectionState{}; }

engine::RoomsClient* RoomsConnection::EnsureClient() {
    engine::NetworkSession& session = engine::NetworkSession::Get();
    if (!session.client()) {
        if (!State().factory) {
            engine::Log::Warning("Online: this build has no rooms client; online play is not available");
            return nullptr;
        }
        session.SetClient(State().factory());
    }
    // The race scenes reach the room through these links; they do nothing outside a room.
    if (!OnlineRaceLink::Get()) LinkOnlineRace();
    return session.client();
}

std::optional<engine::RoomsEndpoint> RoomsConnection::Endpoint() {
    ConnectionState& s = State();
    if (s.endpoint) return s.endpoint;
    if (!s.starter) {
        engine::Log::Warning("Online: no rooms service address is set and none can be started here");
        return std::nullopt;
    }
    // The answer is stored as the endpoint, so later calls reuse a service that started; after a
    // failed start it stays empty and the next call runs the starter again.
    s.endpoint = s.starter();
    if (!s.endpoint) engine::Log::Warning("Online: the game's own rooms service could not be started");
    return s.endpoint;
}

}  // namespace Velomark
