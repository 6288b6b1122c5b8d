/*
 * Builds the invitation to a private room from the configured messages, the room code and both
 * store pages, and opens the share sheet with it. The code is read from the text component on
 * RoomIDText, so the one shared is the one on screen.
 */
#include "online/room_code_sharing.h"

#include "core/shared_state.h"
#include "platform/share/share_sheet.h"
#include "platform/ui/ui.h"

namespace Velomark {

std::string AndroidStorePage() { return Constants::AndroidStorePagePrefix + Constants::AndroidPackageName; }
std::string IosStorePage() { return Constants::IosStorePagePrefix + Constants::ITunesAppID; }

std::string PrivateRoomShareText(const std::string& code) {
    return Constants::SharePrivateLinkMessage + " " + code + "\n\n" + Constants::SharePrivateLinkMessage2 + " " +
           "\nAndroid : " + AndroidStorePage() + "\nIOS: " + IosStorePage();
}

void ShareCodeController::ShareCode() {
    // Stays empty when the object or its text component is missing; sharing still goes ahead.
    std::string code;
    if (const engine::GameObject* o = RoomIDText.Get()) {
        if (const auto* text = o->GetComponent<engine::Text>()) code = text->text;
    }
    if (code.empty()) engine::Log::Warning("ShareCodeController: no room code is shown; the text is shared without one");
    engine::share::ShareSheet::share(PrivateRoomShareText(code), kSubject);
}

}  // namespace Velomark
