// The account screens played in the window by input scripts against the accounts service and
// social stand-in (started in this test): register, verify through the mailed link, log in and
// open the leaderboard. The screenshots are kept as artefacts.
#include <gtest/gtest.h>
#include <httplib.h>
#include <stb_image.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "app/buggy-backend/service.h"
#include "platform/prefs/prefs.h"
#include "run_buggy.h"

namespace {

using buggytest::RunBuggy;
using buggytest::RunResult;
using nlohmann::json;
namespace fs = std::filesystem;

class AccountsWindow : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("buggy-accounts-window-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
        Velomark::backend::ServiceOptions o;
        o.db = (dir_ / "service.sqlite").string();
        o.social_port = 0;
        o.threads = 4;
        o.accounts.test_admin = true;
        o.log_sink = [](const std::string&) {};
        std::string error;
        service_ = Velomark::backend::Service::Start(o, &error);
        ASSERT_TRUE(service_) << error;
        fs::create_directories(kArtefacts);
    }
    void TearDown() override {
        if (service_) service_->Stop();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    json Admin(const std::string& path, const json& body) {
        httplib::Client c("127.0.0.1", service_->port());
        auto r = c.Post(path.c_str(), httplib::Headers{{"X-Title-Id", "7E2A1"}}, body.dump(), "application/json");
        return r ? json::parse(r->body, nullptr, false) : json();
    }
    json Outbox(const std::string& to) {
        httplib::Client c("127.0.0.1", service_->port());
        auto r = c.Get(("/admin/outbox?to=" + to).c_str(), httplib::Headers{{"X-Title-Id", "7E2A1"}});
        return r ? json::parse(r->body, nullptr, false) : json();
    }
    RunResult Play(const std::string& name, const std::string& script, double shotAt) {
        const fs::path file = dir_ / (name + ".txt");
        std::ofstream(file) << script;
        const fs::path shot = kArtefacts / (name + ".png");
        fs::remove(shot);
        return RunBuggy("--data-dir " + (dir_ / "data").string() + " --input-script " + file.string() + " --screenshot " +
                            shot.string() + " --screenshot-at " + std::to_string(shotAt) + " --accounts 127.0.0.1:" +
                            std::to_string(service_->port()) + " --social 127.0.0.1:" + std::to_string(service_->social_port()),
                        "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
    }
    // The share of the picture's pixels near the colour.
    static double Share(const fs::path& png, int r, int g, int b) {
        int w = 0, h = 0, n = 0;
        unsigned char* p = stbi_load(png.c_str(), &w, &h, &n, 3);
        if (!p) return -1.0;
        long hits = 0;
        for (long i = 0; i < long(w) * h; ++i)
            hits += std::abs(p[i * 3] - r) < 24 && std::abs(p[i * 3 + 1] - g) < 24 && std::abs(p[i * 3 + 2] - b) < 24;
        stbi_image_free(p);
        return double(hits) / double(long(w) * h);
    }

    const fs::path kArtefacts = fs::path(BUGGY_ARTEFACT_DIR) / "accounts";
    fs::path dir_;
    std::unique_ptr<Velomark::backend::Service> service_;
};

constexpr const char* kRegister =
    "3.0 click MenuCanvas/Main_Login_Panel/Register_Icon\n"
    "4.5 type MenuCanvas/Register_Panel/Body/Form/Name Dune Racer\n"
    "4.6 type MenuCanvas/Register_Panel/Body/Form/Email racer@example.org\n"
    "4.7 type MenuCanvas/Register_Panel/Body/Form/Password password123\n"
    "4.8 type MenuCanvas/Register_Panel/Body/Form/Confirm password123\n"
    "4.9 click MenuCanvas/Register_Panel/Body/Form/Proceed\n";

constexpr const char* kLogin =
    "3.0 click MenuCanvas/Main_Login_Panel/Login_Icon\n"
    "4.5 type MenuCanvas/Login_Panel/Body/Form/Email racer@example.org\n"
    "4.6 type MenuCanvas/Login_Panel/Body/Form/Password password123\n"
    "4.7 click MenuCanvas/Login_Panel/Body/Form/Proceed\n";

TEST_F(AccountsWindow, APlayerRegistersVerifiesLogsInAndSeesTheLeaderboard) {
    Admin("/admin/seed", {{"accounts", json::array({json{{"display_name", "Sand Queen"}, {"email", "q@example.org"},
                                                         {"password", "password123"}, {"confirmed", true}, {"score", 900}},
                                                    json{{"display_name", "Mud Baron"}, {"email", "m@example.org"},
                                                         {"password", "password123"}, {"confirmed", true}, {"score", 450}}})}});

    RunResult reg = Play("register", kRegister, 8.0);
    ASSERT_EQ(reg.exitCode, 0) << reg.output;
    const json mails = Outbox("racer@example.org");
    ASSERT_TRUE(mails.is_object() && !mails["mails"].empty()) << reg.output;
    EXPECT_EQ(mails["mails"][0]["kind"], "verify");

    // The player follows the mailed link.
    const std::string link = mails["mails"][0]["link"].get<std::string>();
    httplib::Client c("127.0.0.1", service_->port());
    auto page = c.Get(link.substr(link.find("/verify")).c_str());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);

    RunResult login = Play("login", std::string(kLogin) + "8.0 click MenuCanvas/Main_Menu/LeaderboardIcon\n"
                                                          "9.0 click MenuCanvas/LeaderBoard/WorldTab/Normal\n",
                           10.5);
    ASSERT_EQ(login.exitCode, 0) << login.output;
    EXPECT_NE(login.output.find("Friends Leaderboard: "), std::string::npos) << login.output;
    EXPECT_EQ(login.output.find("password123"), std::string::npos) << "a password reached the log";
    {
        auto store = engine::PrefsStore::Open(dir_ / "data");
        ASSERT_TRUE(store);
        EXPECT_EQ(store->GetInt("logintype"), 1);
        EXPECT_EQ(store->GetString("email"), "racer@example.org");
        EXPECT_FALSE(store->HasKey("pwd"));
    }
    // The world board's medal rows: the gold and silver badges are on the picture.
    const fs::path board = kArtefacts / "login.png";
    ASSERT_TRUE(fs::exists(board));
    EXPECT_GT(Share(board, 255, 209, 26), 0.0003) << "no gold medal on the leaderboard";
    EXPECT_GT(Share(board, 199, 204, 214), 0.0003) << "no silver medal on the leaderboard";

    // The next start logs in again without a screen and opens the main menu.
    RunResult again = Play("again", "# the start-up logs in by itself\n", 5.0);
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_NE(again.output.find("Got user data: "), std::string::npos) << again.output;
}

TEST_F(AccountsWindow, ASocialLoginThroughTheDialogShowsThePlayerOnTheAccountStrip) {
    RunResult dialog = Play("social-dialog", "3.0 click MenuCanvas/Main_Login_Panel/Social_Icon\n", 5.0);
    ASSERT_EQ(dialog.exitCode, 0) << dialog.output;
    EXPECT_GT(Share(kArtefacts / "social-dialog.png", 224, 90, 42), 0.002) << "Alice's button is not on the dialog";

    RunResult login = Play("social-login",
                           "3.0 click MenuCanvas/Main_Login_Panel/Social_Icon\n"
                           "5.0 click SocialLoginDialog/Box/User_10001\n",
                           9.0);
    ASSERT_EQ(login.exitCode, 0) << login.output;
    EXPECT_NE(login.output.find("PlayFab Login Successful!"), std::string::npos) << login.output;
    {
        auto store = engine::PrefsStore::Open(dir_ / "data");
        ASSERT_TRUE(store);
        EXPECT_EQ(store->GetInt("logintype"), 2);
    }
    EXPECT_TRUE(fs::exists(dir_ / "data" / "social_login.json"));
}

}  // namespace
