#pragma once
// The public lobby: joins a random room of the same environment and track (or makes one), shows
// the others as they come and go, and after the master's 30 s the master loads the race for
// everybody in the room.
#include <memory>
#include <vector>

#include "online/lobby_base.h"

namespace Velomark {

class ConnectAndJoinRandom : public LobbyBase {
public:
    static constexpr float kTimerSeconds = 30.0f;
    static constexpr float kErrorSeconds = 5.0f;

    engine::Ref<engine::GameObject> enemyCar;
    engine::Ref<engine::Text> timerText;
    std::vector<engine::Ref<engine::GameObject>> searchingIcons;
    std::vector<engine::Ref<engine::Image>> dps;
    engine::Ref<engine::GameObject> errorDailogue;
    engine::Ref<engine::GameObject> errorDailogue2;
    std::shared_ptr<const engine::Sprite> defaultImage;

    void Update() override;

    void OnTryAgain();

    void OnConnectedToMaster() override;
    void OnJoinRandomFailed(engine::RoomError code, const std::string& message) override;
    void OnCreateRoomFailed(engine::RoomError code, const std::string& message) override;
    void OnJoinedRoom() override;
    void OnPlayerEnteredRoom(const engine::NetPlayer& player) override;
    void OnPlayerLeftRoom(const engine::NetPlayer& player) override;
    void OnMasterClientSwitched(const engine::NetPlayer& newMaster) override;

    float timer() const { return timer_; }
    bool timerRunning() const { return startTimer_; }

    static void Methods(engine::MethodTable<ConnectAndJoinRandom>& m);

protected:
    void ShowPlayerIcon(size_t index, const std::string& nickname) override;
    size_t ResetIconOf(const std::string& nickname) override;
    size_t IconCount() const override { return dps.size(); }
    std::string Nickname() const override;

private:
    void TimerRanOut();

    bool startTimer_ = false;
    float timer_ = kTimerSeconds;
    float errorTimer_ = kErrorSeconds;
    bool startErrorTimer_ = false;
    bool timerDone_ = false;
};

}  // namespace Velomark
