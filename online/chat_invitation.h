#pragma once
// The dialog for an invitation to a friend's private race: who invites, and on acceptance the
// private online mode with the inviter's room code and the way to the race. No chat connection
// delivers invitations in this game; the dialog is what one would call.
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace Velomark {

class PhotonChatListner : public engine::Behaviour {
public:
    engine::Ref<engine::Text> text;
    engine::Ref<engine::GameObject> LoadingPanel;
    engine::Ref<engine::Image> LoadingBar;
    std::string senderID;
    std::string roomName;

    static inline engine::Ref<PhotonChatListner> instance;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // name is "<inviter>;<six-digit code>"; one without the code is ignored.
    void showInvitationDialog(const std::string& name, const std::string& id, const std::string& room);
    void OnAccept();
    void DestroyThis();
    engine::Routine Loading(int environment);

    static void Methods(engine::MethodTable<PhotonChatListner>& m) {
        m.Add("OnAccept", &PhotonChatListner::OnAccept);
        m.Add("DestroyThis", &PhotonChatListner::DestroyThis);
    }

private:
    std::shared_ptr<engine::AsyncOperation> async_;
};

}  // namespace Velomark
