#pragma once
// --input-script: timed input read from a file and played into the run from its first frame.
#include <optional>
#include <string>

#include "platform/input/input_script.h"

namespace app {

// The file's events; nullopt, with one line on stderr naming the file and the bad line, when it
// cannot be read or parsed.
std::optional<engine::InputScript> ReadInputScriptFile(const std::string& path);

// Plays the script into the current runtime; its clicks press UI elements by path.
void PlayInputScript(engine::InputScript script);

}  // namespace app
