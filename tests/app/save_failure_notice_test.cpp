// The window's notice of a failed save: shown once a run, the first time the store's count of
// failed saves grows, over everything else the frame draws, for a few real seconds; and, in the
// game's window, over the race when the store is locked by another program.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stb_image.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/buggy/save_failure_notice.h"
#include "platform/core/testing/world.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/gui.h"
#include "run_buggy.h"

namespace {

using app::SaveFailureNotice;
using engine::GUI;
using engine::GuiDrawCommand;
using engine::Prefs;
using engine::PrefsStore;

std::filesystem::path FreshDir(const char* what) {
    std::random_device rd;
    const auto dir = std::filesystem::temp_directory_path() / (std::string(what) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir;
}

// A scene object that covers the screen from its own OnGUI, as a fade does.
class Cover : public engine::Behaviour {
public:
    void OnGUI() override {
        GUI::SetDepth(-1);
        GUI::Box(engine::Rect(0.0f, 0.0f, 1280.0f, 720.0f), "cover");
    }
};

class SaveFailureNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = FreshDir("buggy-notice");
        store_ = PrefsStore::Open(dir_);
        ASSERT_TRUE(store_);
        Prefs::Use(store_.get());
        SaveFailureNotice::Install(world_.runtime());
        world_.AddScene("Scene", [](engine::Scene&) { engine::GameObject::Create("Cover").AddComponent<Cover>(); });
        world_.Load("Scene");
    }
    void TearDown() override {
        Prefs::Use(nullptr);
        store_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // A save that cannot reach the file: the store has let it go.
    void FailASave() {
        store_->Close();
        store_->SetInt("coins", static_cast<int>(store_->FailedSaves()));
        ASSERT_FALSE(store_->Save());
    }
    static bool NoticeShown() {
        for (const GuiDrawCommand& c : GUI::LastFrame()) {
            if (c.text == SaveFailureNotice::kText) return true;
        }
        return false;
    }
    static bool NoticeOnTop() {
        const auto& frame = GUI::LastFrame();
        return !frame.empty() && frame.back().text == SaveFailureNotice::kText;
    }

    std::filesystem::path dir_;
    std::unique_ptr<PrefsStore> store_;
    engine::testing::World world_{0.02f};
};

TEST_F(SaveFailureNoticeTest, AFailedSaveIsToldOnceOverTheSceneForFourRealSeconds) {
    store_->SetInt("coins", 5);
    ASSERT_TRUE(store_->Save());
    world_.RunFor(1.0f);
    EXPECT_FALSE(NoticeShown()) << "saves that work say nothing";

    FailASave();
    world_.Step();
    ASSERT_TRUE(NoticeShown());
    EXPECT_TRUE(NoticeOnTop()) << "painted after the scene's own cover";
    const engine::Rect area = SaveFailureNotice::Area(engine::Screen::width(), engine::Screen::height());
    EXPECT_EQ(GUI::LastFrame().back().rect, area);

    // The finish that saves also stops game time: the notice counts real seconds.
    engine::Time::SetTimeScale(0.0f);
    world_.RunFor(SaveFailureNotice::kSeconds - 0.1f);
    EXPECT_TRUE(NoticeShown());
    world_.RunFor(0.2f);
    EXPECT_FALSE(NoticeShown());
    EXPECT_TRUE(GUI::LastFrame().size() == 1 && GUI::LastFrame()[0].text == "cover") << "the scene draws on as before";

    // Once a run: later failures are not told again.
    FailASave();
    world_.RunFor(1.0f);
    EXPECT_FALSE(NoticeShown());
}

TEST_F(SaveFailureNoticeTest, ASaveThatFailedBeforeTheFirstFrameIsToldAtOnce) {
    FailASave();
    world_.Step();
    EXPECT_TRUE(NoticeOnTop());
}

// ---- in the game's window ----

struct Shot {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // Mean brightness (0-255) of a box, x and y from the top-left.
    double Brightness(int x0, int y0, int x1, int y1) const {
        double sum = 0.0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 3;
                sum += (rgb[at] + rgb[at + 1] + rgb[at + 2]) / 3.0;
            }
        }
        return sum / std::max(1, (x1 - x0) * (y1 - y0));
    }
    int BrightPixels(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 3;
                n += (rgb[at] > 200 && rgb[at + 1] > 200 && rgb[at + 2] > 200) ? 1 : 0;
            }
        }
        return n;
    }
};

Shot LoadShot(const std::string& path) {
    Shot s;
    int channels = 0;
    if (unsigned char* data = stbi_load(path.c_str(), &s.width, &s.height, &channels, 3)) {
        s.rgb.assign(data, data + size_t(s.width) * size_t(s.height) * 3);
        stbi_image_free(data);
    }
    return s;
}

// A data folder with settings but no save record, so the game stores its first-run record as
// soon as it starts.
std::filesystem::path DataFolderWithoutRecord(const std::filesystem::path& root) {
    const auto data = root / "data";
    auto store = PrefsStore::Open(data);
    EXPECT_TRUE(store);
    if (store) {
        store->SetInt("controls", 2);
        EXPECT_TRUE(store->Save());
    }
    return data;
}

TEST(SaveFailureNoticeWindow, ARaceWhoseStoreIsLockedShowsTheNoticeOverTheRace) {
    const auto root = FreshDir("buggy-notice-window");
    const std::string shotArgs = "--race forest:1 --seed 1 --autopilot --screenshot-at 3 --screenshot ";
    const std::string offscreen = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy";

    const auto freeData = DataFolderWithoutRecord(root / "free");
    const std::string freeShot = (root / "free.png").string();
    const buggytest::RunResult free = buggytest::RunBuggy(shotArgs + freeShot + " --data-dir " + freeData.string(), offscreen);
    ASSERT_EQ(free.exitCode, 0) << free.output;

    // Another program holds the store's write lock for the whole run: every save fails.
    const auto lockedData = DataFolderWithoutRecord(root / "locked");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((lockedData / "prefs.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const std::string lockedShot = (root / "locked.png").string();
    const buggytest::RunResult locked =
        buggytest::RunBuggy(shotArgs + lockedShot + " --data-dir " + lockedData.string(), offscreen);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // What the run's exit status says of the lost save is the job of the command line; the
    // picture is what matters here.
    ASSERT_TRUE(std::filesystem::exists(lockedShot)) << locked.output;

    const Shot a = LoadShot(freeShot), b = LoadShot(lockedShot);
    ASSERT_EQ(a.width, 1280);
    ASSERT_EQ(b.width, 1280);
    const engine::Rect r = SaveFailureNotice::Area(a.width, a.height);
    const int x0 = int(r.x), y0 = int(r.y), x1 = int(r.x + r.width), y1 = int(r.y + r.height);
    // The locked run's box is dark with light letters; the free run shows the race there.
    EXPECT_LT(b.Brightness(x0, y0, x1, y1), a.Brightness(x0, y0, x1, y1) - 40.0);
    EXPECT_GT(b.BrightPixels(x0, y0, x1, y1), 150);
    // Away from the box the two frames are the same race.
    EXPECT_NEAR(b.Brightness(0, 400, 1280, 720), a.Brightness(0, 400, 1280, 720), 1.0);

    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

}  // namespace
