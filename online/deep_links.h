#pragma once
// The older social login component and its deep links: an app link carrying app-request ids is
// read once per ten seconds, the last id is asked of the social network, and its data (inviter,
// payout, room, mode) is kept in the shared deep-link fields while a login or menu scene of that
// older flow is active. Handled ids are remembered so each is handled once.
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/social/social_sdk.h"

namespace Velomark {

// Where a valid invitation's room goes: the private-room code path of the online lobby.
class IPrivateRoomInvitation {
public:
    virtual ~IPrivateRoomInvitation() = default;
    virtual void JoinInvitedRoom(const std::string& roomId, const std::string& modeType) = 0;

    static void Register(IPrivateRoomInvitation* sink) { current_ = sink; }
    static void Unregister(IPrivateRoomInvitation* sink) {
        if (current_ == sink) current_ = nullptr;
    }
    static IPrivateRoomInvitation* Current() { return current_; }

private:
    static inline IPrivateRoomInvitation* current_ = nullptr;
};

class FacebookManager : public engine::Behaviour {
public:
    static engine::Ref<FacebookManager> instance;
    bool LoggedIn = false;
    bool callDeepLinkOnce = true;
    engine::Ref<engine::GameObject> splashCanvas, loginCanvas;

    static constexpr const char* kLoggedTypeKey = "LoggedType";
    static constexpr const char* kAutoLoginKey = "autoLogin";

    // The query of a link split into keys and values; a repeated key keeps its first value.
    static std::vector<std::pair<std::string, std::string>> ParseQuery(const std::string& url);
    // The last app-request id of a link's "request_ids", or empty.
    static std::string LastRequestId(const std::string& url);

    void Awake() override;
    void Update() override;
    void initSession();
    void InitCallback();
    void FBLogin();
    void FBLoginWithoutLink();
    void CallDeepLinkOnceReset();
    void DeepLinkCallback(const engine::SocialResult& result);
    void JoinRoomAndUpdateUI(const engine::SocialResult& result);
    void OnApplicationResume();
    void AuthCallback(const engine::SocialResult& result);
    void APICallbackName(const engine::SocialResult& result);
    void showLoadingCanvas();
    void hideLoadingCanvas();

    static void Methods(engine::MethodTable<FacebookManager>& m);
    static void ResetForTests() { instance.Reset(); }

private:
    bool waitingForInit_ = false;
};

}  // namespace Velomark
