/*
 * Loads a timed input script from disk and hands the parsed events to the input player, as two
 * separate calls so that the caller can turn down a bad file before it starts anything else.
 */
#include "app/buggy/input_script_file.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/ui/ui.h"

namespace app {

namespace {
// Far more than any hand-written script; a larger file is not a script.
constexpr std::streamoff kMaxScriptBytes = 4 << 20;
}  // namespace

std::optional<engine::InputScript> ReadInputScriptFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "buggy: cannot read the input script %s\n", path.c_str());
        return std::nullopt;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0);
    // The size is checked before the text is read, so an oversized file is never pulled into
    // memory; exactly 4 MB still passes.
    if (size > kMaxScriptBytes) {
        std::fprintf(stderr, "buggy: the input script %s is over 4 MB\n", path.c_str());
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    std::optional<engine::InputScript> script = engine::ParseInputScript(text.str(), error);
    if (!script) std::fprintf(stderr, "buggy: input script %s: %s\n", path.c_str(), error.c_str());
    return script;
}

void PlayInputScript(engine::InputScript script) {
    engine::InputScriptPlayer& player = engine::InputScriptPlayer::Current();
    // The click handler is set before Play, so no event of the script can come up while there is
    // none.
    player.onClick = [](const std::string& target) { engine::UI::Click(target); };
    player.Play(std::move(script));
}

}  // namespace app
