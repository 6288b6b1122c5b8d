/*
 * Disconnects the online client when a race is left, doing nothing without a session, a client or
 * a connection, and puts these exits into RaceExitsLink only while it is empty, so an earlier link
 * stays in place.
 */
#include "online/online_race_exits.h"

#include <memory>

#include "platform/core/log.h"
#include "platform/net/network_session.h"

namespace Velomark {

void OnlineRaceExits::DisconnectOnline() {
    engine::NetworkSession* session = engine::NetworkSession::Find();
    engine::RoomsClient* client = session ? session->client() : nullptr;
    if (!client || !client->IsConnected()) return;
    engine::Log::Info("Online: leaving the race's room");
    client->Disconnect();
}

void OnlineRaceExits::QuitApplication() {
    engine::Log::Warning("DesertUIManager: no application linked; quitting is not possible here");
}

void LinkOnlineRaceExits() {
    if (!RaceExitsLink::Get()) RaceExitsLink::Set(std::make_shared<OnlineRaceExits>());
}

}  // namespace Velomark
