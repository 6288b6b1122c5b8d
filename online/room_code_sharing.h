#pragma once
// The private lobby's share button: the room code and where to get the game, through the
// device's share sheet.
#include <string>

#include "platform/core/engine.h"

namespace Velomark {

// The text a friend receives for a room code.
std::string PrivateRoomShareText(const std::string& code);
// The store pages the text names (deployment settings fill in the ids).
std::string AndroidStorePage();
std::string IosStorePage();

class ShareCodeController : public engine::Behaviour {
public:
    static inline const std::string kSubject = "Share via";
    // The object whose text shows the room code.
    engine::Ref<engine::GameObject> RoomIDText;

    void ShareCode();
    static void Methods(engine::MethodTable<ShareCodeController>& m) { m.Add("ShareCode", &ShareCodeController::ShareCode); }
};

}  // namespace Velomark
