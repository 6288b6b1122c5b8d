// One data folder, one running game: a second game started on the folder of a running one stops
// at once and says why, and the running one's race is paid and stored as if it were alone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/json/tree.h"
#include "platform/prefs/prefs.h"
#include "run_buggy.h"

extern char** environ;

namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game started in the background, its output going to a file we can watch while it runs.
class BackgroundGame {
public:
    BackgroundGame(const std::vector<std::string>& args, const std::filesystem::path& output) : output_(output) {
        std::vector<char*> argv;
        std::string binary = BUGGY_BINARY;
        argv.push_back(binary.data());
        std::vector<std::string> copies = args;
        for (std::string& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~BackgroundGame() {
        if (pid_ > 0 && Running()) ::kill(pid_, SIGKILL);
        Wait();
    }
    bool Started() const { return pid_ > 0; }
    bool Running() {
        if (pid_ <= 0 || exited_) return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) != pid_) return true;
        Finish(status);
        return false;
    }
    // Waits for a line containing `text`; false when the game ended or a minute passed first.
    bool WaitForOutput(const std::string& text) {
        for (int i = 0; i < 6000; ++i) {
            if (Output().find(text) != std::string::npos) return true;
            if (!Running()) return Output().find(text) != std::string::npos;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    int Wait() {
        if (pid_ > 0 && !exited_) {
            int status = 0;
            if (::waitpid(pid_, &status, 0) == pid_) Finish(status);
        }
        return exitCode_;
    }
    std::string Output() const { return ReadAll(output_); }

private:
    void Finish(int status) {
        exited_ = true;
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::filesystem::path output_;
    pid_t pid_ = -1;
    bool exited_ = false;
    int exitCode_ = -1;
};

class DataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() / ("buggy-folder-" + std::to_string(rd()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path dir_;
};

TEST_F(DataFolder, ASecondGameOnTheFolderStopsAndTheFirstKeepsItsPayout) {
    const auto data = dir_ / "data";
    {
        // A record from earlier play, one member of it damaged.
        auto store = engine::PrefsStore::Open(data);
        ASSERT_TRUE(store);
        store->SetString("data", "{\"score\":777,\"coins\":5000,\"trapOil\":\"x\"}");
        ASSERT_TRUE(store->Save());
    }
    BackgroundGame first({"--headless", "--race", "forest:2", "--laps", "1", "--autopilot", "--seed", "2",
                          "--data-dir", data.string()},
                         dir_ / "first.txt");
    ASSERT_TRUE(first.Started());
    // The record is read once the folder is held.
    ASSERT_TRUE(first.WaitForOutput("Save record: score 777, coins 5000")) << first.Output();

    const buggytest::RunResult second =
        buggytest::RunBuggy("--headless --race forest:2 --laps 1 --autopilot --seed 2 --data-dir " + data.string());
    ASSERT_TRUE(first.Running()) << "the first game ended before the second started: " << first.Output();
    EXPECT_EQ(second.exitCode, 1) << second.output;
    // The store's own error, then the game's line, and nothing run after them.
    const std::string line = "buggy: the data folder " + data.string() + " is in use by another running game\n";
    EXPECT_TRUE(second.output.ends_with(line)) << second.output;
    EXPECT_LE(std::count(second.output.begin(), second.output.end(), '\n'), 2) << second.output;

    ASSERT_EQ(first.Wait(), 0) << first.Output();
    const std::string out = first.Output();
    const std::string summary = out.substr(out.rfind("{\"finished\":"));
    const auto paid = engine::json::Tree::Parse(summary);
    ASSERT_TRUE(paid) << summary;
    auto store = engine::PrefsStore::Open(data);
    ASSERT_TRUE(store);
    const auto stored = engine::json::Tree::Parse(store->GetString("data"));
    ASSERT_TRUE(stored);
    // The kept coins plus the winnings, and the score the race added, are what the store holds.
    EXPECT_GE((*paid)["coins"].AsInt(), 5000);
    EXPECT_GT((*paid)["score"].AsInt(), 777);
    EXPECT_EQ((*stored)["coins"].AsInt(), (*paid)["coins"].AsInt());
    EXPECT_EQ((*stored)["score"].AsInt(), (*paid)["score"].AsInt());
    EXPECT_EQ((*stored)["trapOil"].AsInt(-1), 0);
    EXPECT_EQ(ReadAll(data / "prefs.db.data-rejected-1"), "{\"score\":777,\"coins\":5000,\"trapOil\":\"x\"}");
}

TEST_F(DataFolder, AFolderThatCannotBeUsedIsRefusedInput) {
    std::ofstream(dir_ / "plainfile") << "x";
    for (const auto& folder : {dir_ / "plainfile", dir_ / "plainfile" / "below"}) {
        const buggytest::RunResult r = buggytest::RunBuggy("--headless --frames 5 --data-dir " + folder.string());
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find("buggy: cannot use the data folder " + folder.string()), std::string::npos) << r.output;
    }
}

}  // namespace
