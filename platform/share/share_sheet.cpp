/*
 * Forwards shares to the installed sheet and clipboard texts to an installed setter, each kept in
 * a function-local static. Without a sheet a share is logged by its subject alone, and without a
 * setter the clipboard only remembers the text.
 */
#include "platform/share/share_sheet.h"

#include <utility>

#include "platform/core/log.h"

namespace engine::share {
namespace {

std::shared_ptr<IShareSheet>& Installed() {
    static std::shared_ptr<IShareSheet> sheet;
    return sheet;
}

struct ClipboardState {
    std::string last;
    std::function<bool(const std::string&)> system;
};

ClipboardState& Board() {
    static ClipboardState state;
    return state;
}

}  // namespace

void ShareSheet::share(const std::string& text, const std::string& subject) {
    if (IShareSheet* sheet = Installed().get()) {
        sheet->share(text, subject);
        return;
    }
    Log::Info("ShareSheet: no share sheet on this device; \"" + subject + "\" was not shared");
}

void ShareSheet::Use(std::shared_ptr<IShareSheet> sheet) { Installed() = std::move(sheet); }
IShareSheet* ShareSheet::Current() { return Installed().get(); }
void ShareSheet::ResetForTests() { Installed().reset(); }

bool Clipboard::SetText(const std::string& text) {
    ClipboardState& b = Board();
    // Stored before the system setter runs, so LastText() returns the latest text even when the
    // setter refuses it.
    b.last = text;
    if (!b.system) return true;
    return b.system(text);
}

const std::string& Clipboard::LastText() { return Board().last; }
void Clipboard::UseSystemClipboard(std::function<bool(const std::string&)> setter) { Board().system = std::move(setter); }
// Drops the system setter together with the remembered text.
void Clipboard::ResetForTests() { Board() = ClipboardState{}; }

}  // namespace engine::share
