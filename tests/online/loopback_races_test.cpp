// Whole online races between separate game processes on loopback: one rooms service, headless
// clients racing with the autopilot. The standings agree on every client; a client killed mid-race
// leaves the others racing, and they are told; public and private players never meet; a private
// code nobody has is refused with the lobby's dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>

#include "tests/online/child_process.h"

namespace onlinetest {
namespace {

using namespace std::chrono_literals;

class Loopback : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("loopback_" + std::to_string(getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        // The service's own heartbeat: a client loading the race scene on a busy machine can be
        // silent for seconds, and a shorter one drops it before the race starts.
        service = std::make_unique<ChildProcess>(std::vector<std::string>{BUGGY_ROOMS_BINARY, "--port", "0", "--heartbeat-ms", "10000"});
        const auto ready = service->WaitForLine("listening on ", 20s);
        ASSERT_TRUE(ready) << service->Output();
        address = *ready;
    }
    void TearDown() override {
        clients.clear();
        service.reset();
        std::filesystem::remove_all(root);
    }
    ChildProcess& Client(const std::string& name, std::vector<std::string> extra, int seed) {
        std::vector<std::string> argv = {BUGGY_BINARY, "--headless", "--autopilot", "--rooms", address,
                                         "--data-dir", (root / name).string(), "--seed", std::to_string(seed)};
        argv.insert(argv.end(), extra.begin(), extra.end());
        clients.push_back(std::make_unique<ChildProcess>(argv));
        return *clients.back();
    }
    // "place. name" of every standings line the job printed.
    static std::vector<std::string> Standings(const std::string& output) {
        std::vector<std::string> rows;
        static const std::regex line(R"(^(\d+)\. (.+?)  time )");
        std::istringstream in(output);
        std::string l;
        while (std::getline(in, l)) {
            std::smatch m;
            if (std::regex_search(l, m, line)) rows.push_back(m[1].str() + ". " + m[2].str());
        }
        return rows;
    }

    // The job's line for another player coming into its room.
    static bool SomeoneJoined(const std::string& output) {
        return std::regex_search(output, std::regex(R"((^|\n)Online: .+ joined the room)"));
    }

    std::filesystem::path root;
    std::unique_ptr<ChildProcess> service;
    std::string address;
    std::vector<std::unique_ptr<ChildProcess>> clients;
};

TEST_F(Loopback, ThreeClientsRaceToTheEndAndTheStandingsAgreeOnEveryClient) {
    ChildProcess& host = Client("host", {"--online", "forest:1", "--host-private", "--players", "3"}, 1);
    const auto code = host.WaitForLine("Room code: ", 60s);
    ASSERT_TRUE(code) << host.Output();
    ChildProcess& second = Client("second", {"--online", "forest:1", "--private", *code}, 2);
    ChildProcess& third = Client("third", {"--online", "forest:1", "--private", *code}, 3);
    for (ChildProcess* c : {&host, &second, &third}) {
        const auto status = c->Wait(400s);
        ASSERT_TRUE(status) << c->Output();
        EXPECT_EQ(*status, 0) << c->Output();
    }
    const std::vector<std::string> hostRows = Standings(host.Output());
    ASSERT_EQ(hostRows.size(), 3u) << host.Output();
    EXPECT_EQ(Standings(second.Output()), hostRows) << second.Output();
    EXPECT_EQ(Standings(third.Output()), hostRows) << third.Output();
    for (ChildProcess* c : {&host, &second, &third}) {
        EXPECT_NE(c->Output().find("\"finished\":true"), std::string::npos) << c->Output();
        EXPECT_NE(c->Output().find("\"racers\":3"), std::string::npos) << c->Output();
    }
}

TEST_F(Loopback, AClientKilledMidRaceLeavesTheOthersRacingAndTheyAreTold) {
    ChildProcess& host = Client("host", {"--online", "forest:1", "--host-private", "--players", "3", "--log-level", "info"}, 4);
    const auto code = host.WaitForLine("Room code: ", 60s);
    ASSERT_TRUE(code) << host.Output();
    ChildProcess& leaver = Client("leaver", {"--online", "forest:1", "--private", *code, "--log-level", "info"}, 5);
    ChildProcess& stayer = Client("stayer", {"--online", "forest:1", "--private", *code}, 6);
    ASSERT_TRUE(leaver.WaitForLine("Race started at", 120s)) << leaver.Output();
    std::this_thread::sleep_for(8s);
    const auto gone = leaver.WaitForLine("Lobby: joined the room in grid slot ", 1s);
    leaver.Kill();
    for (ChildProcess* c : {&host, &stayer}) {
        const auto status = c->Wait(400s);
        ASSERT_TRUE(status) << c->Output();
        EXPECT_EQ(*status, 0) << c->Output();
        EXPECT_NE(c->Output().find("left the room"), std::string::npos) << c->Output();
        EXPECT_NE(c->Output().find("\"finished\":true"), std::string::npos) << c->Output();
        EXPECT_EQ(Standings(c->Output()).size(), 2u) << c->Output();
    }
    EXPECT_EQ(Standings(host.Output()), Standings(stayer.Output()));
    (void)gone;
}

TEST_F(Loopback, APrivateCodeNobodyHasIsRefusedWithTheLobbysDialog) {
    ChildProcess& guest = Client("guest", {"--online", "desert:2", "--private", "123456"}, 7);
    const auto status = guest.Wait(60s);
    ASSERT_TRUE(status) << guest.Output();
    EXPECT_EQ(*status, 1) << guest.Output();
    EXPECT_NE(guest.Output().find("Online: There is no room with that code"), std::string::npos) << guest.Output();
}

TEST_F(Loopback, PublicAndPrivatePlayersNeverMeet) {
    ChildProcess& host = Client("host", {"--online", "forest:1", "--host-private", "--seconds", "45"}, 8);
    ASSERT_TRUE(host.WaitForLine("Room code: ", 60s)) << host.Output();
    ChildProcess& single = Client("public", {"--online", "forest:1"}, 9);
    const auto status = single.Wait(120s);
    ASSERT_TRUE(status) << single.Output();
    // Alone in a public room of its own when the 30 s run out.
    EXPECT_EQ(*status, 1) << single.Output();
    EXPECT_NE(single.Output().find("Online: Nobody joined in time"), std::string::npos) << single.Output();
    EXPECT_FALSE(SomeoneJoined(single.Output())) << single.Output();
    ASSERT_TRUE(host.Wait(120s)) << host.Output();
    EXPECT_FALSE(SomeoneJoined(host.Output())) << host.Output();
}

}  // namespace
}  // namespace onlinetest
