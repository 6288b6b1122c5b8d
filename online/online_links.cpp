/*
 * Passes the game's online calls on to the network session and the player identity. Neither class
 * keeps state of its own: a call that needs the session looks it up again, so it works with
 * whichever session exists at that moment. Without one, creation returns null, questions get a
 * neutral answer such as 0 or false, and sends are dropped. LinkOnlineRace puts one
 * OnlineRaceSession behind three separate links.
 */
#include "online/online_links.h"

#include "online/player_identity.h"
#include "platform/net/network_session.h"

namespace Velomark {

using engine::Log;
using engine::NetworkSession;

namespace {

// Each entry is built from the value a variant holds, not from the variant itself, so the
// receiving side can read it by its plain type. The order of the arguments is kept.
engine::NetArgs ToArgs(const std::vector<RemoteArgument>& arguments) {
    engine::NetArgs out;
    out.reserve(arguments.size());
    for (const RemoteArgument& a : arguments) std::visit([&](const auto& v) { out.emplace_back(v); }, a);
    return out;
}

NetworkSession* Session() { return NetworkSession::Find(); }

}  // namespace

engine::GameObject* OnlineRaceSession::InstantiateCar(const std::string& templatePath, const engine::Vector3& position,
                                                      const engine::Quaternion& rotation, int group,
                                                      const CarInstantiationData& data) {
    NetworkSession* session = Session();
    if (!session) {
        Log::Warning("Online: no network session; the car '" + templatePath + "' was not created");
        return nullptr;
    }
    // The list carries no names, so whatever reads the data on the created car must use this
    // order: upgrade level, racer name, player id.
    return session->Instantiate(templatePath, position, rotation, group,
                                {data.upgradeLevel, data.racerName, data.playerId});
}

double OnlineRaceSession::SharedTime() const {
    const NetworkSession* session = Session();
    return session ? session->ServerTime() : 0.0;
}

std::string OnlineRaceSession::PlayerGameName() const { return PlayerIdentityLink::Get().PlayerGameName(); }
std::string OnlineRaceSession::PlayerID() const { return PlayerIdentityLink::Get().PlayerID(); }

void OnlineRaceSession::CallOthers(const engine::NetworkView& view, const std::string& method,
                                   const std::vector<RemoteArgument>& arguments) {
    if (NetworkSession* session = Session()) session->Call(view, method, engine::CallTarget::Others, ToArgs(arguments));
}

// False without a session, so work reserved for the master is not taken on by a device that has
// none.
bool OnlineRaceSession::IsMasterClient() const {
    const NetworkSession* session = Session();
    return session && session->IsMasterClient();
}

int OnlineRaceSession::PlayerCount() const {
    const NetworkSession* session = Session();
    const engine::RoomSnapshot* room = session ? session->Room() : nullptr;
    return room ? room->playerCount() : 0;
}

int OnlineRaceSession::RoundTripMs() const {
    const NetworkSession* session = Session();
    return session ? session->RoundTripMs() : 0;
}

// Unlike CallOthers, the target includes this player, whose own call also goes by way of the
// server.
void OnlineRaceSession::CallAllViaServer(const engine::NetworkView& view, const std::string& method,
                                         const cars::RemoteArgs& args) {
    if (NetworkSession* session = Session()) session->Call(view, method, engine::CallTarget::AllViaServer, args);
}

// The three links share one object, which is enough because it holds no data. A link added here
// also has to be reset in UnlinkOnlineRace.
void LinkOnlineRace() {
    auto session = std::make_shared<OnlineRaceSession>();
    OnlineRaceLink::Set(session);
    RemoteCallLink::Set(session);
    RaceRoomLink::Set(session);
}

void UnlinkOnlineRace() {
    OnlineRaceLink::ResetForTests();
    RemoteCallLink::ResetForTests();
    RaceRoomLink::ResetForTests();
}

// ---- NetworkRoomLink ----

bool NetworkRoomLink::IsMasterClient() const {
    const NetworkSession* session = Session();
    return session && session->IsMasterClient();
}

// The view is looked up on viewObject itself, so an object without its own NetworkView sends
// nothing and leaves a warning.
void NetworkRoomLink::CallAll(engine::GameObject& viewObject, const std::string& method, const cars::RemoteArgs& args) {
    const engine::NetworkView* view = viewObject.GetComponent<engine::NetworkView>();
    NetworkSession* session = Session();
    if (!view || !session) {
        Log::Warning("Online: \"" + method + "\" of '" + viewObject.name() + "' has no network view or session; not sent");
        return;
    }
    session->Call(*view, method, engine::CallTarget::All, args);
}

void NetworkRoomLink::NetworkDestroy(engine::GameObject& object) {
    if (NetworkSession* session = Session()) {
        session->Destroy(object);
    } else {
        // With no session the object is destroyed locally, so it still goes away.
        engine::Destroy(object);
    }
}

std::string NetworkRoomLink::LocalPlayerId() const { return PlayerIdentityLink::Get().PlayerID(); }

engine::GameObject* NetworkRoomLink::NetworkInstantiate(const std::string& path, const engine::Vector3& position,
                                                        const engine::Quaternion& rotation, int group,
                                                        const std::vector<std::any>& data) {
    NetworkSession* session = Session();
    if (!session) {
        Log::Warning("Online: no network session; '" + path + "' was not created");
        return nullptr;
    }
    return session->Instantiate(path, position, rotation, group, data);
}

int NetworkRoomLink::ViewIdOf(const engine::GameObject& object) const {
    const auto* view = object.GetComponent<engine::NetworkView>();
    // -1 stands for an object without a network view.
    return view ? view->viewId : -1;
}

}  // namespace Velomark
