// The social SDK stand-in: initialisation on a later frame, the kept login, the login dialog and
// the scripted outcomes, over a recording transport in place of the stand-in service.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <random>

#include "platform/backend/recording_transport.h"
#include "platform/core/testing/world.h"
#include "platform/social/stand_in_social_sdk.h"
#include "platform/ui/ui.h"

namespace {

using namespace engine;
using nlohmann::json;
namespace fs = std::filesystem;

// Plays the service's side of StandInSocialSdk by hand: the SDK sends requests into a recording
// transport, the test answers them by index through script_, and a world step delivers the outcome
// to the callback. Make builds a fresh SDK and script over the same folder, so a second call acts
// as a restart that shares only the files on disk. Login either follows a preset script or goes
// through the dialog, which tests operate by UI path.
class SocialSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("buggy-social-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::unique_ptr<StandInSocialSdk> Make() {
        auto t = std::make_unique<RecordingAccountsTransport>();
        // The script has to be built before the move below, which leaves t null. Moving the
        // unique_ptr does not relocate the transport itself, so its address stays the same once
        // the SDK owns it.
        script_ = std::make_unique<AccountsScript>(*t);
        return std::make_unique<StandInSocialSdk>(std::move(t), dir_);
    }
    // Each inner list of string pairs turns into a JSON object, giving a "data" array of two users
    // whose ids name the dialog's buttons, such as User_10001.
    static json Users() {
        return {{"data", json::array({json{{"id", "10001"}, {"name", "Alice Dune"}, {"picture_colour", "#E05A2A"}},
                                      json{{"id", "10002"}, {"name", "Bruno Sand"}, {"picture_colour", "#2A7AE0"}}})}};
    }
    fs::path dir_;
    std::unique_ptr<AccountsScript> script_;
    engine::testing::World world_;
};

TEST_F(SocialSdkTest, InitCompletesOnALaterFrameWithNoNetwork) {
    auto sdk = Make();
    int completed = 0;
    sdk->Init([&] { ++completed; });
    // Checked before any step, so a callback run from inside Init itself would fail here.
    EXPECT_FALSE(sdk->IsInitialized());
    EXPECT_EQ(completed, 0);
    world_.Step();
    EXPECT_TRUE(sdk->IsInitialized());
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(sdk->IsLoggedIn());
    EXPECT_EQ(script_->Count(), 0u) << "initialising needs no service";
}

TEST_F(SocialSdkTest, ALoginIsKeptInAnOwnerOnlyFileUntilLogout) {
    // Long and distinctive, so finding it in a log line or result text cannot be a coincidence.
    const std::string token = "abcdef0123456789abcdef0123456789abcdef0123456789";
    // Opened ahead of the first SDK, so the closing loop covers the log of both sessions.
    LogCapture log;
    {
        auto sdk = Make();
        sdk->Init(nullptr);
        world_.Step();
        // A preset success names the user up front, so the first request is /login and no user
        // list is fetched.
        sdk->SetLoginScript(StandInSocialSdk::LoginScript::Success, "10002");
        SocialResult result;
        sdk->LogInWithReadPermissions({"public_profile", "user_friends"}, [&](const SocialResult& r) { result = r; });
        ASSERT_EQ(script_->Count(), 1u);
        EXPECT_EQ(script_->At(0).request.path, "/login");
        EXPECT_EQ(script_->At(0).Body()["user_id"], "10002");
        EXPECT_EQ(script_->At(0).Body()["permissions"], json::array({"public_profile", "user_friends"}));
        // The reply is given for request 0, but the result is read only after the next step.
        script_->Ok(0, {{"access_token", token}, {"user_id", "10002"}, {"permissions", {"public_profile", "user_friends"}}});
        world_.Step();
        EXPECT_TRUE(result.error.empty());
        EXPECT_FALSE(result.raw.empty());
        EXPECT_EQ(result.raw.find(token), std::string::npos) << "the token is in the result's text";
        EXPECT_TRUE(sdk->IsLoggedIn());
        EXPECT_EQ(sdk->UserId(), "10002");

        // Later calls carry it.
        sdk->Graph("/me?fields=id,name", nullptr);
        ASSERT_EQ(script_->Count(), 2u);
        EXPECT_EQ(script_->At(1).request.method, "GET");
        ASSERT_EQ(script_->At(1).request.headers.size(), 1u);
        EXPECT_EQ(script_->At(1).request.headers[0].second, "Bearer " + token);
    }
    // The first SDK is gone by now, so this is the file as it was left for the next start.
    const fs::path file = dir_ / StandInSocialSdk::kTokenFile;
    struct stat st {};
    // Without this stop, a missing file would leave st zeroed and the mode check would report a
    // misleading value.
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The new SDK has its own transport and no answers scripted, so being logged in can come only
    // from the kept file.
    auto next = Make();
    next->Init(nullptr);
    world_.Step();
    EXPECT_TRUE(next->IsLoggedIn()) << "a new start is still logged in";
    next->LogOut();
    EXPECT_FALSE(next->IsLoggedIn());
    EXPECT_FALSE(fs::exists(file));
    for (const auto& e : log.Entries()) EXPECT_EQ(e.text.find(token), std::string::npos) << e.text;
}

TEST_F(SocialSdkTest, TheDialogListsTheUsersAndCancel) {
    auto sdk = Make();
    sdk->Init(nullptr);
    world_.Step();
    std::vector<SocialResult> results;
    // Both logins add to one list, so sizes of 1 and then 2 show that each login answers exactly
    // once.
    auto keep = [&](const SocialResult& r) { results.push_back(r); };
    sdk->LogInWithReadPermissions({"public_profile"}, keep);
    ASSERT_EQ(script_->Count(), 1u);
    // With no login script set, the SDK asks for the users first and shows the dialog once they
    // arrive.
    EXPECT_EQ(script_->At(0).request.path, "/users");
    script_->Ok(0, Users());
    world_.Step(2);
    ASSERT_TRUE(UI::Find("SocialLoginDialog/Box/User_10001"));
    EXPECT_EQ(UI::ReadText("SocialLoginDialog/Box/User_10002"), "Bruno Sand");
    ASSERT_TRUE(UI::Click("SocialLoginDialog/Box/Cancel"));
    world_.Step(2);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].cancelled);
    EXPECT_FALSE(UI::Find("SocialLoginDialog"));

    sdk->LogInWithReadPermissions({"public_profile"}, keep);
    // Cancelling sent no request, so the second user list is number 1 and the login after the
    // click is number 2.
    script_->Ok(1, Users());
    world_.Step(2);
    ASSERT_TRUE(UI::Click("SocialLoginDialog/Box/User_10001"));
    ASSERT_EQ(script_->Count(), 3u);
    EXPECT_EQ(script_->At(2).Body()["user_id"], "10001");
    // This reply carries no permissions, and the login still succeeds.
    script_->Ok(2, {{"access_token", "tok"}, {"user_id", "10001"}});
    world_.Step(2);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[1].error.empty());
    EXPECT_TRUE(sdk->IsLoggedIn());
}

TEST_F(SocialSdkTest, ScriptedCancelErrorAndEmptyOutcomes) {
    auto sdk = Make();
    sdk->Init(nullptr);
    world_.Step();
    // Empty is the row with neither flag set: the login ends without being cancelled and without
    // an error.
    struct Case {
        StandInSocialSdk::LoginScript script;
        bool cancelled;
        bool error;
    } cases[] = {{StandInSocialSdk::LoginScript::Cancel, true, false},
                 {StandInSocialSdk::LoginScript::Error, false, true},
                 {StandInSocialSdk::LoginScript::Empty, false, false}};
    for (const Case& c : cases) {
        sdk->SetLoginScript(c.script);
        // Declared anew on each pass, so an unset optional means the callback has not run, which a
        // default-built result could not show.
        std::optional<SocialResult> result;
        sdk->LogInWithReadPermissions({"public_profile"}, [&](const SocialResult& r) { result = r; });
        EXPECT_FALSE(result) << "a result came before the frame start";
        world_.Step();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->cancelled, c.cancelled);
        EXPECT_EQ(!result->error.empty(), c.error);
        // For the empty outcome, the blank raw text is what the caller has to recognise it by.
        if (!c.cancelled && !c.error) {
            EXPECT_TRUE(result->raw.empty());
        }
        EXPECT_FALSE(sdk->IsLoggedIn());
    }
    // All three outcomes are made up locally, with no request sent.
    EXPECT_EQ(script_->Count(), 0u);
}

TEST_F(SocialSdkTest, AUserListThatDoesNotComeIsAnError) {
    auto sdk = Make();
    std::optional<SocialResult> result;
    sdk->LogInWithReadPermissions({"public_profile"}, [&](const SocialResult& r) { result = r; });
    // Answers the user-list request with an error body, so the login must end there, with an error
    // and no dialog left open.
    script_->Answer(0, 0, json{{"error", "Unreachable"}});
    world_.Step();
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->error.empty());
    EXPECT_FALSE(UI::Find("SocialLoginDialog"));
}

}  // namespace
