#pragma once
// The rooms client inside the engine: an engine system that services the client once per frame
// on the main thread, hands its events to the scene (room callbacks, instantiations, destroys,
// remote calls by method name, state) and sends the owned views' state at the send rate.
//
//   auto& net = engine::NetworkSession::Get();
//   net.SetClient(std::make_unique<engine::EnetRoomsClient>());
//   net.client()->Connect(endpoint, "buggy", "1.3");
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/net/network_view.h"
#include "platform/net/room_callbacks.h"
#include "platform/net/rooms_client.h"

namespace engine {

class NetworkSession : public EngineSystem {
public:
    NetworkSession();
    ~NetworkSession() override;

    // The current runtime's session (made on first use).
    static NetworkSession& Get();
    // The current runtime's session when one was made, else null.
    static NetworkSession* Find();

    void SetClient(std::unique_ptr<RoomsClient> client);
    RoomsClient* client() const { return client_.get(); }

    // With this on, the master's level loads are followed by every client of the room, and a
    // late joiner loads the room's level when it joins.
    bool automaticallySyncScene = false;
    // Observed views' state updates per second (unscaled time).
    float sendRate = 15.0f;

    // ---- shortcuts over the client ----
    bool InRoom() const;
    bool IsMasterClient() const;
    int LocalActor() const;
    const RoomSnapshot* Room() const;
    const NetPlayer* LocalPlayer() const;
    double ServerTime() const;
    int RoundTripMs() const;

    // ---- objects ----
    // Creates the template here at once and on every other device of the room; the local copy,
    // or null (logged) when not in a room, the template is missing or the data can't travel.
    GameObject* Instantiate(const std::string& templatePath, const Vector3& position, const Quaternion& rotation,
                            int group, const NetArgs& data);
    // Destroys a networked object everywhere; only its owner or the master may (others are
    // refused with a log line, and the service drops them too).
    void Destroy(GameObject& object);
    // Destroys only this device's copy.
    static void DestroyLocal(GameObject& object);

    // A remote call by method name to every component of the view's object: each gets one
    // NetArgs argument (ints, floats, bools, strings).
    void Call(const NetworkView& view, const std::string& method, CallTarget target, const NetArgs& args);

    // The network view of that id among the loaded scenes, else null.
    NetworkView* FindView(int viewId);
    // Every network view of the loaded scenes, in the engine's order.
    static std::vector<NetworkView*> AllViews();

    // ---- scenes ----
    // Master: loads the level here and has every client of the room load it.
    void LoadLevel(const std::string& level);
    // False while a level is loading: incoming events wait and are delivered after it.
    bool isMessageQueueRunning() const { return holdForLevel_.empty(); }

    // ---- engine hooks ----
    void FrameUpdate() override;
    void EndFrame() override;

private:
    void Deliver(const RoomEvent& event);
    void DeliverInstantiate(const room_event::Instantiated& e);
    void DeliverDestroy(int viewId);
    void DeliverCall(const room_event::Called& e);
    void DeliverState(const room_event::State& e);
    void StartLevelLoad(const std::string& level);
    void SendObservedState();
    template <class F>
    void ForEachCallbackTarget(F&& f);

    std::unique_ptr<RoomsClient> client_;
    std::string holdForLevel_;
    std::shared_ptr<AsyncOperation> levelLoad_;
    double nextStateSend_ = 0;
    std::unordered_map<int, Ref<NetworkView>> views_;
    LogOnce log_{"Network"};
};

}  // namespace engine
