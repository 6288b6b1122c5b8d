#pragma once
// Each test starts with clean statics, its own data folder and a fresh runtime; adverts come
// from a scripted network unless a test installs another.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/game_data.h"
#include "core/reward_properties.h"
#include "core/shared_state.h"
#include "core/sound.h"
#include "frontend/ads_manager.h"
#include "platform/ads/ads.h"
#include "platform/core/testing/world.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"

// An advert network whose answers the test gives.
class ScriptedAds final : public engine::ads::IAdsProvider {
public:
    std::vector<engine::InterfaceRef<engine::ads::IAdsListener>> listeners;
    std::set<std::string> ready;
    std::string initializedWith;
    bool initialized = false;
    int loads = 0;
    int shows = 0;

    void AddListener(engine::InterfaceRef<engine::ads::IAdsListener> l) override { listeners.push_back(l); }
    void Initialize(const std::string& gameId, bool) override {
        initialized = true;
        initializedWith = gameId;
    }
    bool IsInitialized() const override { return initialized; }
    bool IsReady(const std::string& p) const override { return ready.count(p) > 0; }
    void Load(const std::string&) override { ++loads; }
    void Show(const std::string& p) override {
        ++shows;
        ready.erase(p);
    }
    void Finish(engine::ads::ShowResult result) {
        for (auto& l : listeners)
            if (auto* live = l.Get()) live->OnAdsFinish(Velomark::AdsManager::kPlacementId, result);
    }
};

class FrontendTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() / ("buggy-frontend-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        ResetStatics();
        ASSERT_TRUE(engine::Prefs::Open(dir_));
        ads_ = std::make_shared<ScriptedAds>();
        engine::ads::Ads::Use(ads_);
    }
    void TearDown() override {
        world_.reset();
        ResetStatics();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // The program ends cleanly and starts again on the same data folder. `keepScene` leaves the
    // loaded scene in place, for tests that look at the restarted record through the same screen.
    void Restart(bool keepScene = false) {
        if (!keepScene) world_.reset();
        engine::Prefs::Shutdown();
        GameData::ResetForTests();
        RewardProperties::ResetForTests();
        ASSERT_TRUE(engine::Prefs::Open(dir_));
        if (!keepScene) FreshWorld();
    }
    void ResetStatics() {
        engine::Prefs::ResetForTests();
        GameData::ResetForTests();
        Constants::ResetForTests();
        GlobalVariables::ResetForTests();
        RewardProperties::ResetForTests();
        CentralVariables::ResetForTests();
        GameManager::ResetForTests();
        SoundManager::ResetForTests();
        Velomark::AdsManager::ResetForTests();
        engine::ads::Ads::ResetForTests();
    }
    engine::testing::World& world() { return *world_; }
    // A new runtime in place of the old one (which goes first: one runtime runs at a time).
    void FreshWorld() {
        world_.reset();
        world_ = std::make_unique<engine::testing::World>();
    }

    std::filesystem::path dir_;
    std::shared_ptr<ScriptedAds> ads_;
    std::unique_ptr<engine::testing::World> world_ = std::make_unique<engine::testing::World>();
};

inline bool Active(const std::string& path) {
    engine::GameObject* o = engine::UI::Find(path);
    return o && o->activeInHierarchy();
}
