/*
 * Runs online code against a scripted service: requests wait in a recording transport until the
 * test answers them through an AccountsScript, and a world step lets the game react. SetUp resets
 * the statics, opens preferences in a fresh folder and installs the clients before it loads an
 * empty scene and initializes the game data; TearDown resets again and deletes the folder. Login,
 * Profile and Data build answer bodies in the shape the service sends. LogInVerified chains them
 * into a complete login, with AnswerRecorder keeping what the manager's callback reported.
 */
#pragma once
// Each test starts with clean statics, its own data folder, the accounts client over a recording
// transport (the test answers each request) and, when asked, the social SDK stand-in over another.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/cloud_save.h"
#include "core/game_data.h"
#include "core/shared_state.h"
#include "core/sound.h"
#include "online/account_screens.h"
#include "online/deep_links.h"
#include "online/fb_manager.h"
#include "online/playfab_manager.h"
#include "platform/backend/recording_transport.h"
#include "platform/backend/service_accounts_client.h"
#include "platform/core/testing/world.h"
#include "platform/prefs/prefs.h"
#include "platform/secure/credential_store.h"
#include "platform/social/stand_in_social_sdk.h"

// Records the answers of the account manager's callbacks.
class AnswerRecorder : public engine::Behaviour {
public:
    // One entry per callback, in order of arrival, so a test can check how often an answer came as
    // well as what it said.
    std::vector<std::pair<bool, std::string>> answers;
    void On(bool status, std::string message) { answers.emplace_back(status, std::move(message)); }
    Velomark::PlayfabManager::Callback Callback() { return {*this, &AnswerRecorder::On}; }
};

class OnlineTest : public ::testing::Test {
protected:
    using json = nlohmann::json;

    void SetUp() override {
        // The random suffix gives each test its own folder, so preferences left by an earlier or
        // parallel run are not read.
        dir_ = std::filesystem::temp_directory_path() / ("buggy-online-" + std::to_string(std::random_device{}()));
        ResetStatics();
        ASSERT_TRUE(engine::Prefs::Open(dir_));
        engine::CredentialStore::SetCurrent(std::make_unique<engine::MemoryCredentialStore>());
        auto t = std::make_unique<engine::RecordingAccountsTransport>();
        // The script is built on the transport while the test still holds it; the next line moves
        // ownership into the client. From then on the script works on an object the client owns,
        // so `accounts` is of use only while that client is installed.
        accounts = std::make_unique<engine::AccountsScript>(*t);
        engine::AccountsClient::SetCurrent(std::make_unique<engine::ServiceAccountsClient>(std::move(t), "7E2A1"));
        world.AddScene("Test", [](engine::Scene&) {});
        world.Load("Test");
        GameData::EnsureInitialized();
    }
    void TearDown() override {
        ResetStatics();
        std::error_code ec;
        // The overload with an error code does not throw, so a file that cannot be removed does
        // not turn a passed test into a failed one.
        std::filesystem::remove_all(dir_, ec);
    }
    // Runs both before and after a test. A new static in the online code needs its reset here, or
    // its value carries over into the next test of the same process.
    void ResetStatics() {
        engine::Prefs::ResetForTests();
        GameData::ResetForTests();
        Constants::ResetForTests();
        GlobalVariables::ResetForTests();
        GameManager::ResetForTests();
        Velomark::PlayfabManager::ResetForTests();
        Velomark::FBManager::ResetForTests();
        Velomark::FacebookManager::ResetForTests();
        Velomark::MenusUI::Intance.Reset();
        engine::AccountsClient::SetCurrent(nullptr);
        engine::SocialSdk::SetCurrent(nullptr);
        engine::CredentialStore::SetCurrent(nullptr);
        engine::Reachability::ResetForTests();
        CloudSave::Register(nullptr);
    }
    // The social SDK stand-in in this run; its requests go to `social`.
    engine::StandInSocialSdk& UseSocialSdk() {
        auto t = std::make_unique<engine::RecordingAccountsTransport>();
        social = std::make_unique<engine::AccountsScript>(*t);
        auto sdk = std::make_unique<engine::StandInSocialSdk>(std::move(t), dir_);
        engine::StandInSocialSdk& ref = *sdk;
        // Ownership moves to the SDK slot here, which is why the reference was taken first. It
        // stays usable until ResetStatics clears the slot.
        engine::SocialSdk::SetCurrent(std::move(sdk));
        return ref;
    }

    Velomark::PlayfabManager& Manager() { return Velomark::PlayfabManager::Instance(); }
    AnswerRecorder& Recorder() {
        // Made on first use, since the component needs a loaded scene to live in. Later calls
        // return the same recorder, so answers add up over several logins in one test.
        if (!recorder_) recorder_ = &engine::GameObject::Create("Recorder").AddComponent<AnswerRecorder>();
        return *recorder_;
    }

    static json Login(const std::string& id) { return {{"account_id", id}, {"ticket", "ticket-" + id}}; }
    static json Profile(const std::string& name, const std::string& status) {
        json emails = json::array();
        // An empty status stands for an account without a contact e-mail: the list stays empty
        // instead of holding an entry with a blank status.
        if (!status.empty()) emails.push_back({{"address", "p@example.org"}, {"status", status}});
        return {{"profile", {{"account_id", "X"}, {"display_name", name}, {"contact_emails", emails}}}};
    }
    static json Data(const std::string& text) {
        return {{"data", {{"data", {{"value", text}, {"last_updated", "2027-01-01T08:00:00Z"}}}}}};
    }
    // An e-mail login answered through to a verified profile; the record request stays open.
    void LogInVerified(const std::string& id, const std::string& name = "Ann", const std::string& password = "password1") {
        // The order follows the manager's own: the profile request appears after the login answer
        // has been handled, hence the step between the two answers. A failed ASSERT in here
        // returns from this helper only, and the calling test carries on.
        Manager().Login("p@example.org", password, Recorder().Callback());
        ASSERT_TRUE(accounts->OkPending("/v1/login/email", Login(id)));
        world.Step();
        ASSERT_TRUE(accounts->OkPending("/v1/profile/get", Profile(name, "Confirmed")));
        world.Step();
    }

    std::filesystem::path dir_;
    engine::testing::World world;
    std::unique_ptr<engine::AccountsScript> accounts;
    std::unique_ptr<engine::AccountsScript> social;

private:
    AnswerRecorder* recorder_ = nullptr;
};
