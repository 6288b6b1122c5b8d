#pragma once
// The private lobby: the host makes a room named by a fresh six-digit code and shares it; guests
// join by the code. The host starts the race with the start button once a friend is in.
#include <memory>
#include <vector>

#include "online/lobby_base.h"

namespace Velomark {

class ConnectAndJoinPrivateRoom : public LobbyBase {
public:
    // A host whose codes keep clashing stops after this many and says something went wrong.
    static constexpr int kMaxCreateAttempts = 10;

    std::vector<engine::Ref<engine::GameObject>> addPlayerIcons;
    std::vector<engine::Ref<engine::Image>> connectedPlayerIcons;
    std::shared_ptr<const engine::Sprite> connectedImage;
    engine::Ref<engine::GameObject> startRaceButton;
    engine::Ref<engine::Text> shareCodeText;
    engine::Ref<engine::GameObject> connectingText;
    engine::Ref<engine::GameObject> inviteCodeText;
    engine::Ref<engine::GameObject> shareButton;
    engine::Ref<engine::GameObject> invalidCode;
    engine::Ref<engine::GameObject> enterCodePanel;
    engine::Ref<engine::GameObject> enterCodeButton;
    engine::Ref<engine::GameObject> eneterCodeInvalidText;
    engine::Ref<engine::GameObject> spinner;
    engine::Ref<engine::GameObject> InvitePanel;

    // Buttons.
    void StartRace();
    void OnEnterCode();
    // The code panel's join button, with the code's input field or text.
    void OnJoin(engine::Ref<engine::GameObject> codeField);
    void JoinWithCode(const std::string& code);
    void OnInviteFriends(engine::Ref<engine::GameObject> container);

    void OnConnectedToMaster() override;
    void OnCreateRoomFailed(engine::RoomError code, const std::string& message) override;
    void OnJoinRoomFailed(engine::RoomError code, const std::string& message) override;
    void OnJoinedRoom() override;
    void OnPlayerEnteredRoom(const engine::NetPlayer& player) override;
    void OnPlayerLeftRoom(const engine::NetPlayer& player) override;
    void OnMasterClientSwitched(const engine::NetPlayer& newMaster) override;

    bool isConnecting() const { return isConnecting_; }
    const std::string& roomCode() const { return code_; }
    int createAttempts() const { return createAttempts_; }

    static void Methods(engine::MethodTable<ConnectAndJoinPrivateRoom>& m);

protected:
    void ShowPlayerIcon(size_t index, const std::string& nickname) override;
    size_t ResetIconOf(const std::string& nickname) override;
    size_t IconCount() const override { return connectedPlayerIcons.size(); }
    std::string Nickname() const override;

private:
    void CreateWithFreshCode();
    void ShowCode(const std::string& code);

    bool isConnecting_ = false;
    std::string code_;
    int createAttempts_ = 0;
};

}  // namespace Velomark
