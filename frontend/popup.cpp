#include "frontend/popup.h"

namespace Velomark {

void Popup::ShowPopup(const std::string& message, Callback callback) {
    if (engine::GameObject* cancel = cancelbtn.Get()) cancel->SetActive(callback.IsSet());
    caller = std::move(callback);
    if (engine::Text* text = msgText.Get()) text->text = message;
    gameObject().SetActive(true);
}

void Popup::Answer(bool status) {
    // A caller whose screen is gone by now is not called.
    if (caller.IsSet() && !caller(status)) engine::Log::Info("Popup: the screen that asked is gone; the answer goes nowhere");
    gameObject().SetActive(false);
}

void Popup::Ok() { Answer(true); }
void Popup::Cancel() { Answer(false); }

}  // namespace Velomark
