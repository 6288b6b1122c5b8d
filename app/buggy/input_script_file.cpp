/*
 * Loads a script file into timed events and hands them to the current input player. RunGame reads
 * the file before it opens the window, so a bad script ends the run early, and plays it once the
 * runtime exists.
 */
#include "app/buggy/input_script_file.h"

#include <cstdio>

#include "platform/core/bounded_file.h"
#include "platform/ui/ui.h"

namespace app {

namespace {
// Far more than any hand-written script; a larger file is not a script.
constexpr std::size_t kMaxScriptBytes = std::size_t{4} << 20;
}  // namespace

std::optional<engine::InputScript> ReadInputScriptFile(const std::string& path) {
    const engine::FileText file = engine::ReadBoundedFile(path, kMaxScriptBytes);
    if (!file.text) {
        // The error text finishes this sentence after the path, so it has to read as a phrase.
        std::fprintf(stderr, "buggy: the input script %s %s\n", path.c_str(), file.error.c_str());
        return std::nullopt;
    }
    std::string error;
    std::optional<engine::InputScript> script = engine::ParseInputScript(*file.text, error);
    if (!script) std::fprintf(stderr, "buggy: input script %s: %s\n", path.c_str(), error.c_str());
    return script;
}

void PlayInputScript(engine::InputScript script) {
    engine::InputScriptPlayer& player = engine::InputScriptPlayer::Current();
    // Both handlers are set before Play, so the first event already has somewhere to go.
    player.onClick = [](const std::string& target) { engine::UI::Click(target); };
    player.onType = [](const std::string& field, const std::string& text) { engine::UI::Type(field, text); };
    player.Play(std::move(script));
}

}  // namespace app
