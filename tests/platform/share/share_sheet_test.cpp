// The desktop share sheet: the text on a modal with Copy and Close, one line per share in the
// data folder's file, line breaks kept readable on that line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/testing/world.h"
#include "platform/share/desktop_share_sheet.h"
#include "platform/share/share_sheet.h"
#include "platform/ui/ui.h"

namespace {

using namespace engine;
using namespace engine::share;

// Runs the desktop share sheet through the static ShareSheet entry point and checks it from three
// sides: the texts on the panel, the clipboard, and the lines in its file. SetUp installs a sheet
// on an empty path and TearDown clears the static sheet and clipboard again, because both outlive
// a single test. The last test uses no fixture and does its own resetting.
class DesktopShareSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The seed and test name can repeat from one run to the next, so the path may already hold
        // old shares; clearing it first keeps the exact file comparison valid.
        dir = std::filesystem::temp_directory_path() /
              ("share_sheet_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        sheet = std::make_shared<DesktopShareSheet>(dir);
        ShareSheet::Use(sheet);
        Clipboard::ResetForTests();
    }
    void TearDown() override {
        ShareSheet::ResetForTests();
        Clipboard::ResetForTests();
        sheet.reset();
        std::filesystem::remove_all(dir);
    }
    std::string FileText() const {
        std::ifstream in(sheet->FilePath());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The marker keeps an absent element apart from one with empty text, which matters where
    // Status is expected to be empty.
    std::string Shown(const std::string& path) {
        const GameObject* o = UI::Find("ShareSheet/Screen/Box/" + path);
        const Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text : "<missing>";
    }

    engine::testing::World world;
    std::filesystem::path dir;
    std::shared_ptr<DesktopShareSheet> sheet;
};

TEST_F(DesktopShareSheetTest, ShowsTheTextCopiesItAndClosesAndKeepsEachShareAsOneLine) {
    ShareSheet::share("Join me\n\nRoom 123456", "Share via");
    world.Step();
    EXPECT_TRUE(sheet->IsShowing());
    EXPECT_EQ(Shown("Subject"), "Share via");
    EXPECT_EQ(Shown("Text"), "Join me\n\nRoom 123456");

    ASSERT_TRUE(UI::Click("ShareSheet/Screen/Box/CopyButton"));
    // The clipboard gets the real line breaks; escaping belongs to the file only.
    EXPECT_EQ(Clipboard::LastText(), "Join me\n\nRoom 123456");
    EXPECT_EQ(Shown("Status"), "Copied");
    ASSERT_TRUE(UI::Click("ShareSheet/Screen/Box/CloseButton"));
    EXPECT_FALSE(sheet->IsShowing());

    ShareSheet::share("second\tone \\ done", "Share via");
    EXPECT_TRUE(sheet->IsShowing());
    // The panel is reused, so the "Copied" left by the first share has to be cleared by the
    // second.
    EXPECT_EQ(Shown("Status"), "");
    // A raw tab separates subject from text and a raw newline ends the record, so those characters
    // inside the text are written as backslash sequences. The backslash itself is doubled, which
    // keeps a typed backslash followed by n distinct from a line break.
    EXPECT_EQ(FileText(), "Share via\tJoin me\\n\\nRoom 123456\nShare via\tsecond\\tone \\\\ done\n");
}

TEST_F(DesktopShareSheetTest, ASystemClipboardThatRefusesIsSaidOnThePanel) {
    std::string given;
    // The hook notes what it was offered and returns false, so the test can tell a refused copy
    // from one never attempted.
    Clipboard::UseSystemClipboard([&](const std::string& t) {
        given = t;
        return false;
    });
    ShareSheet::share("code", "Share via");
    ASSERT_TRUE(UI::Click("ShareSheet/Screen/Box/CopyButton"));
    EXPECT_EQ(given, "code");
    EXPECT_EQ(Shown("Status"), "Could not copy");
}

TEST_F(DesktopShareSheetTest, AFolderThatCannotBeWrittenStillShowsTheShare) {
    // A file where the folder should be: the line cannot be added.
    std::filesystem::create_directories(dir.parent_path());
    { std::ofstream(dir) << "not a folder"; }
    // Built on the path that is now a plain file, so writing fails while the panel must still
    // open.
    auto blocked = std::make_shared<DesktopShareSheet>(dir);
    ShareSheet::Use(blocked);
    ShareSheet::share("code", "Share via");
    EXPECT_TRUE(blocked->IsShowing());
    std::filesystem::remove(dir);
}

TEST(ShareSheet, WithoutASheetAShareIsOnlyLoggedAndTheRecordingSheetKeepsOrder) {
    ShareSheet::ResetForTests();
    ShareSheet::share("lost", "Share via");  // no crash, nothing to record
    auto recording = std::make_shared<RecordingShareSheet>();
    ShareSheet::Use(recording);
    ShareSheet::share("a", "s1");
    ShareSheet::share("b", "s2");
    // Stops the test here if a share was dropped, before the indexing below reads past the end.
    ASSERT_EQ(recording->shares.size(), 2u);
    EXPECT_EQ(recording->shares[1].text, "b");
    EXPECT_EQ(recording->shares[1].subject, "s2");
    ShareSheet::ResetForTests();
}

}  // namespace
