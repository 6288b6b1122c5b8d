/*
 * Joins the scene to a RoomsClient. FrameUpdate services the client, hands its queued events one
 * by one to Deliver, then sends the state of locally owned views. Deliver turns room events into
 * callbacks on scene components, and object events into instantiations, destroys, method calls and
 * state reads, whose target view comes from FindView. A level load sets holdForLevel_, which stops
 * delivery, so later events stay in the client's queue until the load is done. In the other
 * direction, Instantiate, Destroy, Call and LoadLevel check that the request is allowed before
 * passing it to the client.
 */
#include "platform/net/network_session.h"

#include <cmath>

namespace engine {

NetworkSession::NetworkSession() = default;
NetworkSession::~NetworkSession() = default;

NetworkSession& NetworkSession::Get() { return Runtime::Current().GetOrAddSystem<NetworkSession>(); }

NetworkSession* NetworkSession::Find() {
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? rt->GetSystem<NetworkSession>() : nullptr;
}

// The cached views and any level hold belong to the previous client's room, so they go with it; a
// hold left behind would keep the new client's events waiting.
void NetworkSession::SetClient(std::unique_ptr<RoomsClient> client) {
    client_ = std::move(client);
    holdForLevel_.clear();
    levelLoad_.reset();
    views_.clear();
}

// Without a client these shortcuts answer false, 0 or null, so the methods below take their
// outside-a-room path and need no null check of their own once InRoom() holds.
bool NetworkSession::InRoom() const { return client_ && client_->Room(); }
bool NetworkSession::IsMasterClient() const { return client_ && client_->IsMasterClient(); }
int NetworkSession::LocalActor() const { return client_ ? client_->LocalActor() : 0; }
const RoomSnapshot* NetworkSession::Room() const { return client_ ? client_->Room() : nullptr; }
double NetworkSession::ServerTime() const { return client_ ? client_->ServerTime() : 0.0; }
int NetworkSession::RoundTripMs() const { return client_ ? client_->RoundTripMs() : 0; }

// Null outside a room, and also when the room's player list has no entry for the local actor.
const NetPlayer* NetworkSession::LocalPlayer() const {
    const RoomSnapshot* room = Room();
    return room ? room->Find(LocalActor()) : nullptr;
}

// ---- views ----

std::vector<NetworkView*> NetworkSession::AllViews() {
    std::vector<NetworkView*> out;
    if (Runtime* rt = Runtime::CurrentOrNull()) {
        rt->ForEachObject([&](GameObject& o) {
            for (NetworkView* v : o.GetComponents<NetworkView>()) out.push_back(v);
        });
    }
    return out;
}

// Tries the cache first and falls back to a walk over all objects, so a miss costs a full scan. A
// view already queued for destruction counts as absent in both steps.
NetworkView* NetworkSession::FindView(int viewId) {
    // 0 is the id of a view that was never given one, and many views can share it.
    if (viewId <= 0) return nullptr;
    auto it = views_.find(viewId);
    if (it != views_.end()) {
        NetworkView* v = it->second.Get();
        // viewId is a public field that may change after caching, so an entry counts only while
        // the view still carries the id it is filed under.
        if (v && v->viewId == viewId && !v->isDestroyQueued()) return v;
        views_.erase(it);
    }
    // Scene views and views whose id changed since they were cached: look again.
    for (NetworkView* v : AllViews()) {
        if (v->viewId == viewId && !v->isDestroyQueued()) {
            views_[viewId] = Ref<NetworkView>(*v);
            return v;
        }
    }
    return nullptr;
}

// Creates the local copy first and sends the request afterwards, so the caller gets its object
// without waiting for the service.
GameObject* NetworkSession::Instantiate(const std::string& templatePath, const Vector3& position,
                                        const Quaternion& rotation, int group, const NetArgs& data) {
    if (!InRoom()) {
        Log::Warning("Network: cannot instantiate '" + templatePath + "' outside a room");
        return nullptr;
    }
    if (!Resources::HasTemplate(templatePath)) {
        Log::Warning("Network: no object template at '" + templatePath + "'; nothing is instantiated");
        return nullptr;
    }
    NetArray wire;
    std::string why;
    if (!ToNetArray(data, wire, why)) {
        Log::Warning("Network: instantiation data of '" + templatePath + "' cannot travel: " + why);
        return nullptr;
    }
    // Taken only after the checks above, so a request they refuse uses up no id.
    const int viewId = client_->AllocateViewId();
    if (viewId == 0) {
        Log::Warning("Network: no view id left for '" + templatePath + "'; nothing is instantiated");
        return nullptr;
    }
    // While this identity is pending, the first NetworkView constructed takes it, which lets
    // creation hooks on the object read viewId and isMine already.
    NetworkView::BeginInstantiation({viewId, LocalActor(), true});
    GameObject* object = engine::Instantiate(Resources::LoadTemplate(templatePath), position, rotation);
    // Clears an identity that no view took. Left pending, it would go to the next NetworkView
    // built for some unrelated object.
    NetworkView::EndInstantiation();
    if (!object) return nullptr;
    NetworkView* view = object->GetComponent<NetworkView>();
    // A template without a view gets one here, after the bracket has closed, so it starts with
    // default fields and depends on the assignments below.
    if (!view) view = &object->AddComponent<NetworkView>();
    view->viewId = viewId;
    view->ownerActor = LocalActor();
    view->isMine = true;
    views_[viewId] = Ref<NetworkView>(*view);
    // Sent before the local handlers run, so a remote call that a handler makes for this view is
    // handed to the client after the instantiation it refers to.
    client_->Instantiate(viewId, templatePath, position, rotation, group, wire);
    // Converted back from the wire form so that local handlers see the same types as remote ones:
    // a const char* passed in arrives as std::string here too.
    const NetArgs local = ToNetArgs(wire);
    for (auto& handler : GetInterfaces<INetworkInstantiated>(*object))
        if (INetworkInstantiated* h = handler.Get()) h->OnNetworkInstantiate(local);
    return object;
}

void NetworkSession::Destroy(GameObject& object) {
    NetworkView* view = object.GetComponent<NetworkView>();
    if (!view || view->viewId <= 0 || view->isSceneView()) {
        Log::Warning("Network: '" + object.name() + "' has no instantiated network view; destroyed here only");
        engine::Destroy(object);
        return;
    }
    // Outside a room there is nobody to tell, so ownership is not checked either.
    if (!InRoom()) {
        engine::Destroy(object);
        return;
    }
    // The request is dropped whole: the local copy stays as well, so this device keeps showing
    // what the others show.
    if (view->ownerActor != LocalActor() && !IsMasterClient()) {
        Log::Warning("Network: only the owner or the master may destroy view " + std::to_string(view->viewId) +
                     " ('" + object.name() + "'); the request is dropped");
        return;
    }
    client_->Destroy(view->viewId);
    views_.erase(view->viewId);
    engine::Destroy(object);
}

void NetworkSession::DestroyLocal(GameObject& object) { engine::Destroy(object); }

void NetworkSession::Call(const NetworkView& view, const std::string& method, CallTarget target, const NetArgs& args) {
    if (!InRoom()) {
        Log::Warning("Network: call '" + method + "' outside a room is dropped");
        return;
    }
    NetArray wire;
    std::string why;
    // Checked before anything runs, so arguments that cannot travel stop the local call too and
    // the devices do not diverge.
    if (!ToNetArray(args, wire, why)) {
        Log::Warning("Network: arguments of '" + method + "' cannot travel: " + why);
        return;
    }
    if (target == CallTarget::All) {
        // The sender's copy runs at once; the others get it in the service's order.
        view.gameObject().SendMessage(method, std::any(ToNetArgs(wire)));
    }
    client_->Call(view.viewId, method, target, wire);
}

// ---- scenes ----

void NetworkSession::LoadLevel(const std::string& level) {
    if (InRoom() && !IsMasterClient()) {
        // This path loads directly, without StartLevelLoad, so it does not hold back incoming
        // events.
        Log::Warning("Network: only the master loads a level for the room; '" + level + "' is loaded here only");
        SceneManager::LoadScene(level);
        return;
    }
    // Outside a room nothing is announced, and the level still loads here through the same
    // asynchronous path.
    if (InRoom()) client_->LoadLevelForAll(level);
    StartLevelLoad(level);
}

void NetworkSession::StartLevelLoad(const std::string& level) {
    auto op = SceneManager::LoadSceneAsync(level);
    // Returning before the hold is set matters: a hold for a scene that cannot load would have no
    // finished operation to release it.
    if (!op) {
        Log::Warning("Network: the room's level '" + level + "' is not a scene of this build");
        return;
    }
    // A non-empty name is what pauses delivery. The loop in FrameUpdate tests it before each Poll,
    // so the event being delivered now is the last one until the load is done.
    holdForLevel_ = level;
    levelLoad_ = std::move(op);
}

// ---- the frame ----

void NetworkSession::FrameUpdate() {
    if (!client_) return;
    if (!holdForLevel_.empty()) {
        // The level's objects were built at the end of the frame that finished the load and have
        // had their first frame since; what waited can be delivered now.
        if (levelLoad_ && levelLoad_->isDone()) {
            holdForLevel_.clear();
            levelLoad_.reset();
        }
    }
    // Runs during a level load too, so the connection is still serviced while events wait in the
    // client's queue.
    client_->Service();
    // Hold and client are tested again for every event, because a callback may start a level load
    // or replace the client.
    RoomEvent event;
    while (holdForLevel_.empty() && client_ && client_->Poll(event)) Deliver(event);
    if (InRoom()) SendObservedState();
}

void NetworkSession::EndFrame() {
    if (client_) client_->Flush();
}

void NetworkSession::SendObservedState() {
    // Written as a negated comparison so that NaN is refused along with zero and negative rates.
    // Infinity is refused because its period would be 0.
    if (!(sendRate > 0.0f) || !std::isfinite(sendRate)) return;
    const double now = Time::unscaledTime();
    if (now < nextStateSend_) return;
    const double period = 1.0 / sendRate;
    // Steps from the planned time, not from now, so late frames do not lower the rate. At 15 per
    // second, a send planned for 10.000 and made at 10.010 puts the next at about 10.067. After a
    // stall until 10.500 the next is about 10.567, with no burst to catch up.
    nextStateSend_ = (nextStateSend_ + period > now) ? nextStateSend_ + period : now + period;
    for (NetworkView* view : AllViews()) {
        // isMine defaults to true, so scene views would pass that test on every device; the id
        // limit keeps them, and views with no id, from being sent.
        if (!view->isMine || view->viewId < kViewsPerActor || !view->gameObject().activeInHierarchy()) continue;
        auto observed = GetInterfaces<INetworkObserved>(view->gameObject());
        if (observed.empty()) continue;
        // One writer serves all observed components of the object, so their states lie back to
        // back in a single blob, with nothing added here to mark where one ends.
        StateWriter out;
        for (auto& o : observed)
            if (INetworkObserved* w = o.Get()) w->WriteState(out);
        client_->SendState(view->viewId, out.bytes());
    }
}

template <class F>
void NetworkSession::ForEachCallbackTarget(F&& f) {
    // Targets are gathered before any callback runs, because a callback may create or destroy
    // objects, which must not happen in the middle of the walk.
    std::vector<InterfaceRef<IRoomCallbacks>> targets;
    Runtime::Current().ForEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (auto& t : GetInterfaces<IRoomCallbacks>(o)) {
            // Only a Behaviour can be switched off; a component of another kind is called whenever
            // its object is active.
            const auto* b = dynamic_cast<const Behaviour*>(t.component());
            if (!b || b->enabled()) targets.push_back(t);
        }
    });
    for (auto& t : targets) {
        IRoomCallbacks* c = t.Get();
        // An earlier callback in this round may have removed the target, so each reference is
        // resolved just before its use.
        if (!c) continue;
        // Caught per target, so one failing callback does not keep the event from the rest.
        try {
            f(*c);
        } catch (const std::exception& e) {
            Log::Error(std::string("Network: a room callback of ") + t.component()->ClassName() + " failed: " + e.what());
        }
    }
}

// Picks the branch by the event's type at compile time. There is no final else, so an event type
// added without a branch here compiles and is silently ignored.
void NetworkSession::Deliver(const RoomEvent& event) {
    using namespace room_event;
    std::visit(
        [&](const auto& e) {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, Connected>) {
                ForEachCallbackTarget([](IRoomCallbacks& c) { c.OnConnectedToMaster(); });
            } else if constexpr (std::is_same_v<T, Disconnected>) {
                Log::Info(std::string("Network: disconnected (") + ToString(e.cause) + ")");
                // Cleared before the callbacks, so a FindView made from one of them searches the
                // scene afresh.
                views_.clear();
                ForEachCallbackTarget([&](IRoomCallbacks& c) { c.OnDisconnected(e.cause); });
            } else if constexpr (std::is_same_v<T, CreateFailed>) {
                ForEachCallbackTarget([&](IRoomCallbacks& c) { c.OnCreateRoomFailed(e.code, e.message); });
            } else if constexpr (std::is_same_v<T, JoinFailed>) {
                ForEachCallbackTarget([&](IRoomCallbacks& c) { c.OnJoinRoomFailed(e.code, e.message); });
            } else if constexpr (std::is_same_v<T, RandomJoinFailed>) {
                ForEachCallbackTarget([&](IRoomCallbacks& c) { c.OnJoinRandomFailed(e.code, e.message); });
            } else if constexpr (std::is_same_v<T, Joined>) {
                ForEachCallbackTarget([](IRoomCallbacks& c) { c.OnJoinedRoom(); });
                // A late joiner follows the room to its level; what the room sent after the join
                // (its objects) waits for the level.
                const std::string& level = e.room.level;
                // The name test avoids reloading a scene that is already active: with the room on
                // "track2", a joiner in "lobby" starts a load and one already in "track2" does
                // not.
                if (automaticallySyncScene && !level.empty() && SceneManager::GetActiveScene().name() != level)
                    StartLevelLoad(level);
            } else if constexpr (std::is_same_v<T, Left>) {
                views_.clear();
                ForEachCallbackTarget([](IRoomCallbacks& c) { c.OnLeftRoom(); });
            } else if constexpr (std::is_same_v<T, PlayerEntered>) {
                ForEachCallbackTarget([&](IRoomCallbacks& c) { c.OnPlayerEnteredRoom(e.player); });
            } else if constexpr (std::is_same_v<T, PlayerLeft>) {
                ForEachCallbackTarget([&](IRoomCallbacks& c) { c.OnPlayerLeftRoom(e.player); });
            } else if constexpr (std::is_same_v<T, MasterSwitched>) {
                // Starts as a player with only the actor number, so callbacks get a usable id even
                // when the current room snapshot does not list that actor.
                NetPlayer master;
                master.actor = e.newMaster;
                if (const RoomSnapshot* room = Room())
                    if (const NetPlayer* p = room->Find(e.newMaster)) master = *p;
                ForEachCallbackTarget([&](IRoomCallbacks& c) { c.OnMasterClientSwitched(master); });
            } else if constexpr (std::is_same_v<T, RoomPropertiesChanged>) {
                ForEachCallbackTarget([&](IRoomCallbacks& c) { c.OnRoomPropertiesUpdate(e.changed); });
            } else if constexpr (std::is_same_v<T, RoomOpenChanged>) {
                ForEachCallbackTarget([&](IRoomCallbacks& c) { c.OnRoomOpenChanged(e.open); });
            } else if constexpr (std::is_same_v<T, PlayerPropertiesChanged>) {
                NetPlayer player;
                player.actor = e.actor;
                if (const RoomSnapshot* room = Room())
                    if (const NetPlayer* p = room->Find(e.actor)) player = *p;
                ForEachCallbackTarget([&](IRoomCallbacks& c) { c.OnPlayerPropertiesUpdate(player, e.changed); });
            } else if constexpr (std::is_same_v<T, LevelLoaded>) {
                // With syncing off the event is dropped and delivery goes on in the present scene.
                if (automaticallySyncScene) StartLevelLoad(e.level);
            } else if constexpr (std::is_same_v<T, Instantiated>) {
                DeliverInstantiate(e);
            } else if constexpr (std::is_same_v<T, Destroyed>) {
                DeliverDestroy(e.viewId);
            } else if constexpr (std::is_same_v<T, Called>) {
                DeliverCall(e);
            } else if constexpr (std::is_same_v<T, State>) {
                DeliverState(e);
            }
        },
        event);
}

void NetworkSession::DeliverInstantiate(const room_event::Instantiated& e) {
    // Ids below kViewsPerActor belong to scene views. An id already in use is refused as well,
    // since two views sharing it would make calls and state reach whichever is found first.
    if (e.viewId < kViewsPerActor || FindView(e.viewId)) {
        Log::Warning("Network: instantiation of '" + e.path + "' with view id " + std::to_string(e.viewId) +
                     " that is taken or not an instantiated id is dropped");
        return;
    }
    if (!Resources::HasTemplate(e.path)) {
        Log::Warning("Network: no object template at '" + e.path + "' for view " + std::to_string(e.viewId));
        return;
    }
    // Ownership follows from the owner's actor number, so an instantiation that names the local
    // actor yields a view this device controls and sends state for.
    NetworkView::BeginInstantiation({e.viewId, e.owner, e.owner == LocalActor()});
    GameObject* object = engine::Instantiate(Resources::LoadTemplate(e.path), e.position, e.rotation);
    NetworkView::EndInstantiation();
    if (!object) return;
    NetworkView* view = object->GetComponent<NetworkView>();
    if (!view) view = &object->AddComponent<NetworkView>();
    view->viewId = e.viewId;
    view->ownerActor = e.owner;
    view->isMine = e.owner == LocalActor();
    // Registered before the handlers run, so FindView already knows the object when one of them
    // looks it up.
    views_[e.viewId] = Ref<NetworkView>(*view);
    const NetArgs data = ToNetArgs(e.data);
    for (auto& handler : GetInterfaces<INetworkInstantiated>(*object)) {
        INetworkInstantiated* h = handler.Get();
        if (!h) continue;
        // A handler that throws is logged and the next one still runs; the object stays in the
        // scene.
        try {
            h->OnNetworkInstantiate(data);
        } catch (const std::exception& ex) {
            Log::Error("Network: OnNetworkInstantiate of '" + e.path + "' failed: " + ex.what());
        }
    }
}

void NetworkSession::DeliverDestroy(int viewId) {
    NetworkView* view = FindView(viewId);
    if (!view) {
        Log::Info("Network: destroy of view " + std::to_string(viewId) + ", which is not here");
        return;
    }
    // The id leaves the cache before the object is destroyed, so no entry is left pointing at it.
    views_.erase(viewId);
    engine::Destroy(view->gameObject());
}

void NetworkSession::DeliverCall(const room_event::Called& e) {
    NetworkView* view = FindView(e.viewId);
    if (!view) {
        Log::Warning("Network: call '" + e.method + "' for view " + std::to_string(e.viewId) +
                     ", which is not here (destroyed or never made), is dropped");
        return;
    }
    // The whole argument list travels as one std::any holding a NetArgs, the same shape the
    // sender's own copy gets in Call.
    view->gameObject().SendMessage(e.method, std::any(ToNetArgs(e.args)));
}

void NetworkSession::DeliverState(const room_event::State& e) {
    NetworkView* view = FindView(e.viewId);
    if (!view) {
        // Keyed by view id in log_, because state arrives many times a second and a plain log line
        // would repeat for every update.
        log_.Info("state:" + std::to_string(e.viewId),
                  "state for view " + std::to_string(e.viewId) + ", which is not here, is dropped");
        return;
    }
    // The owner's copy is the source of this state, so an update must not overwrite it.
    if (view->isMine) return;
    // All components read from this one reader in turn, each starting where the one before
    // stopped, which matches the single writer in SendObservedState.
    StateReader in(e.blob);
    for (auto& o : GetInterfaces<INetworkObserved>(view->gameObject())) {
        INetworkObserved* r = o.Get();
        if (!r) continue;
        r->ReadState(in, e.serverTime);
        // Once a read has run past the end, later components have no valid position to start from,
        // so they are skipped. Components read earlier keep what they took.
        if (!in.ok()) {
            log_.Warning("badstate:" + std::to_string(e.viewId),
                         "state for view " + std::to_string(e.viewId) + " is shorter than its readers expect");
            return;
        }
    }
}

}  // namespace engine
