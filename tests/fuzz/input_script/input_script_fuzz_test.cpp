// The input-script reader under a seeded mutation loop: whatever bytes a script holds, reading it
// gives either events in time order that the player can play, or one error naming a line of the
// text, never a crash, a hang or a sanitizer report. Inputs kept in tests/fuzz/crashes/input_script
// (each one a script that once went wrong) are read first, every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/common_interface_defs.h>)
#include <sanitizer/common_interface_defs.h>
#define BUGGY_FUZZ_DEATH_CALLBACK 1
#endif

#include "platform/core/log.h"
#include "platform/core/testing/world.h"
#include "platform/input/input_script.h"
#include "tests/fuzz/mutator.h"

namespace {

using engine::InputEvent;
using engine::InputScript;

constexpr std::uint64_t kSeed = 20270101;
constexpr int kInputs = 50000;

// Where an input that failed is written, for a person to add to the crash corpus.
std::filesystem::path FailureFile() {
    const char* build = std::getenv("BUGGY_TEST_BINARY_DIR");
    return std::filesystem::path(build && *build ? build : ".") / "fuzz" / "input_script_failure.txt";
}

void WriteFailure(const std::string& input) {
    std::error_code ec;
    std::filesystem::create_directories(FailureFile().parent_path(), ec);
    std::ofstream(FailureFile(), std::ios::binary) << input;
}

// The input being read when a sanitizer stops the process.
const std::string* g_current = nullptr;
#ifdef BUGGY_FUZZ_DEATH_CALLBACK
void OnSanitizerDeath() {
    if (g_current) WriteFailure(*g_current);
}
#endif

const std::vector<std::string> kSeeds = {
    "0.50 key down Left\n1.20 key up Left\n2.00 touch down 640 360\n2.05 touch move 700 360\n2.10 touch up 700 360\n",
    "2.50 touch down 100 80 1     # another finger\n3.00 tilt 0.3 0 -0.95\n3.50 mouse move 640 160\n",
    "3.60 mouse down 0\n3.70 mouse up 0\n3.80 mouse click 1230 560\n",
    "4.00 click RaceScenePart(Clone)/GlobalCarManager/RaceScreens/PauseScreen/SinglePlayerPause/Resume\n",
    "# comment only\n\n\t \r\n0 key down left shift\r\n0 key up left shift\n",
    "1e-3 touch down 0 0 2147483647\n1e-3 touch up -5.5 1e30 2147483647\n",
};

const std::vector<std::string> kTokens = {
    " ",  "\n", "\r", "\t", "#",    "key",  "down",  "up",  "move", "click", "touch", "tilt", "mouse",
    "0",  "-1", "+", "1e400", "nan", "inf", "-0", "9999999999999999999999", "0x10", "1.", ".5", "Left",
    "Space", "left shift", "Return", "2147483648", "3",
};

bool IsMouseButtonEvent(InputEvent::Type t) { return t == InputEvent::Type::MouseDown || t == InputEvent::Type::MouseUp; }
bool IsTouchEvent(InputEvent::Type t) {
    return t == InputEvent::Type::TouchDown || t == InputEvent::Type::TouchMove || t == InputEvent::Type::TouchUp;
}

// What a read must give; empty when it holds.
std::string CheckRead(const std::string& text, const std::optional<InputScript>& script, const std::string& error) {
    if (!script) {
        // "line N: ..." with N a line of the text.
        if (error.rfind("line ", 0) != 0) return "the error does not name a line: " + error;
        const long line = std::strtol(error.c_str() + 5, nullptr, 10);
        const long lines = long(std::count(text.begin(), text.end(), '\n')) + 1;
        if (line < 1 || line > lines) return "the error names line " + std::to_string(line) + " of " + std::to_string(lines);
        if (error.find('\n') != std::string::npos) return "the error is more than one line";
        return {};
    }
    if (!error.empty()) return "a script was read and the error says: " + error;
    double previous = 0.0;
    int previousLine = 0;
    for (const InputEvent& e : script->events) {
        if (!std::isfinite(e.time) || e.time < previous) return "times out of order or not finite";
        if (e.line <= previousLine) return "lines out of order";
        if (!std::isfinite(e.value.x) || !std::isfinite(e.value.y) || !std::isfinite(e.value.z)) return "a value is not finite";
        if (IsMouseButtonEvent(e.type) && (e.index < 0 || e.index >= engine::kMouseButtonCount)) return "a mouse button out of range";
        if (IsTouchEvent(e.type) && e.index < 0) return "a negative finger";
        if ((e.type == InputEvent::Type::KeyDown || e.type == InputEvent::Type::KeyUp) && e.key == engine::KeyCode::None)
            return "a key event without a key";
        if (e.type == InputEvent::Type::Click && e.path.empty()) return "a click without a path";
        previous = e.time;
        previousLine = e.line;
    }
    return {};
}

class InputScriptFuzz : public ::testing::Test {
protected:
    void SetUp() override {
        level_ = engine::Log::ConsoleLevel();
        // Bad lines played are logged as warnings; thousands of them say nothing here.
        engine::Log::SetConsoleLevel(engine::LogLevel::Off);
#ifdef BUGGY_FUZZ_DEATH_CALLBACK
        __sanitizer_set_death_callback(OnSanitizerDeath);
#endif
        // A click by path needs a UI; here it only has to arrive.
        engine::InputScriptPlayer::Current().onClick = [](const std::string&) {};
    }
    void TearDown() override {
        g_current = nullptr;
        engine::Log::SetConsoleLevel(level_);
    }

    // Reads one input, checks the result and plays a script that was read for a few frames.
    void Run(const std::string& input) {
        g_current = &input;
        std::string error = "stale";
        const std::optional<InputScript> script = engine::ParseInputScript(input, error);
        const std::string problem = CheckRead(input, script, error);
        if (!problem.empty()) {
            WriteFailure(input);
            ADD_FAILURE() << problem << " (input written to " << FailureFile() << ")";
        }
        if (script) {
            ++read_;
            engine::InputScriptPlayer::Current().Play(*script);
            world_.Step(3);
        }
        g_current = nullptr;
    }

    engine::testing::World world_{0.5f};
    engine::LogLevel level_ = engine::LogLevel::Info;
    long read_ = 0;
};

TEST_F(InputScriptFuzz, EveryInputIsReadOrRefusedWithALine) {
    const std::vector<std::string> crashes = buggy::fuzz::ReadFolder(FUZZ_CRASH_DIR);
    for (const std::string& input : crashes) Run(input);

    std::vector<std::string> corpus = kSeeds;
    corpus.insert(corpus.end(), crashes.begin(), crashes.end());
    buggy::fuzz::Mutator mutator(kSeed, corpus, kTokens);
    for (int i = 0; i < kInputs && !HasFailure(); ++i) Run(mutator.Next());
    // The loop reaches the player, not only the reader's refusals.
    EXPECT_GT(read_, kInputs / 20);
}

}  // namespace
