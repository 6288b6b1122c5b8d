/*
 * Turns an invitation into a room code and leads the player to the private lobby.
 * showInvitationDialog stores the code in Constants::joinCode, OnAccept sets the mode flags and
 * starts Loading, and the lobby later joins by that code. A single dialog is kept in instance, and
 * it removes itself once the lobby has loaded.
 */
#include "online/chat_invitation.h"

#include "core/game_data.h"
#include "core/shared_state.h"
#include "core/sound.h"

namespace Velomark {

using engine::Log;

namespace {
constexpr const char* kPrivateLobby = "PrivateMultiplayerConnectionScene";
}

void PhotonChatListner::Awake() {
    if (instance && instance.Get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
}

void PhotonChatListner::Start() { GameManager::Instance().invitationDialog = &gameObject(); }

// A duplicate destroyed by Awake also comes through here; the check keeps it from clearing the
// first dialog's entry.
void PhotonChatListner::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void PhotonChatListner::showInvitationDialog(const std::string& name, const std::string& id, const std::string& room) {
    Log::Info("Chat: dialogue shown");
    // "Sam;123456;x" gives the inviter "Sam" and the code "123456". Without a semicolon the method
    // returns before it changes joinCode or the dialog's fields.
    const size_t split = name.find(';');
    if (split == std::string::npos) {
        Log::Warning("Chat: the invitation \"" + name + "\" carries no room code; it is ignored");
        return;
    }
    const std::string inviter = name.substr(0, split);
    std::string code = name.substr(split + 1);
    if (const size_t more = code.find(';'); more != std::string::npos) code.resize(more);
    Constants::joinCode = code;
    senderID = id;
    roomName = room;
    if (engine::Text* t = text.Get()) t->text = inviter + " invited you to play Private Match.";
}

void PhotonChatListner::OnAccept() {
    Constants::isMultiplayerSelected = true;
    Constants::isPrivateModeSelected = true;
    if (engine::GameObject* panel = LoadingPanel.Get()) panel->SetActive(true);
    StartCoroutine(Loading(GameData::selectedEnvironment));
}

// Clears instance before the object goes, so a dialog that wakes in the meantime is not taken for
// a duplicate.
void PhotonChatListner::DestroyThis() {
    if (instance.Get() == this) instance.Reset();
    engine::Destroy(gameObject());
}

engine::Routine PhotonChatListner::Loading(int environment) {
    Log::Info("Private loading");
    co_await engine::wait::Seconds(0.5f);
    GameData::isDay = GameData::trackNo < 3;
    // Every way into a private race goes through the private lobby, which joins the code: the
    // race scenes alone have no room to race in.
    async_ = engine::SceneManager::LoadSceneAsync(kPrivateLobby);
    // On failure the dialog and its instance stay.
    if (!async_) {
        Log::Warning("Chat: the private lobby could not be loaded (environment " + std::to_string(environment) + ")");
        co_return;
    }
    while (!async_->isDone()) {
        if (engine::Image* bar = LoadingBar.Get()) bar->SetFillAmount(async_->progress());
        co_await engine::wait::NextFrame();
    }
    DestroyThis();
}

}  // namespace Velomark
