#pragma once
// The menu's one modal message box: a text with an OK button, and a Cancel button when the
// caller wants an answer, which comes back through the caller's result call.
#include <string>

#include "frontend/weak_callback.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace Velomark {

class Popup : public engine::Behaviour {
public:
    // true for OK, false for Cancel.
    using Callback = WeakCallback<bool>;

    engine::Ref<engine::Text> msgText;
    engine::Ref<engine::GameObject> cancelbtn;
    // Kept after the answer until the next ShowPopup replaces it.
    Callback caller;

    void ShowPopup(const std::string& message, Callback callback = {});
    void Ok();
    void Cancel();

    static void Methods(engine::MethodTable<Popup>& m) {
        m.Add("Ok", &Popup::Ok);
        m.Add("Cancel", &Popup::Cancel);
    }

private:
    void Answer(bool status);
};

}  // namespace Velomark
