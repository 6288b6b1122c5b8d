// The one reader of data files: a size limit checked before reading, special files refused by
// name without reading or waiting, and never more than the limit and a byte read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/core/bounded_file.h"

namespace {

using engine::ReadBoundedFile;

class BoundedFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() / ("buggy-bounded-" + std::to_string(rd()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        const std::filesystem::path file = dir_ / name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    std::filesystem::path dir_;
};

TEST_F(BoundedFile, ReadsARegularFileUpToItsLimitExactly) {
    const std::string text = std::string("a\0b\n", 4) + std::string(5000, 'x');
    const auto file = Write("f.txt", text);
    const engine::FileText read = ReadBoundedFile(file, text.size());
    ASSERT_TRUE(read.text) << read.error;
    EXPECT_EQ(*read.text, text);
    EXPECT_EQ(read.error, "");

    const engine::FileText empty = ReadBoundedFile(Write("empty.txt", ""), 10);
    ASSERT_TRUE(empty.text) << empty.error;
    EXPECT_EQ(*empty.text, "");
}

TEST_F(BoundedFile, AFileOverTheLimitIsRefusedWithItsSize) {
    const engine::FileText read = ReadBoundedFile(Write("big.txt", std::string(101, 'x')), 100);
    EXPECT_FALSE(read.text);
    EXPECT_EQ(read.error, "is 101 bytes, over the limit of 100");
}

// Each refused by name at once: a device that never ends, a FIFO nobody writes to (which would
// block a plain open for ever), a directory, and a link to the device.
TEST_F(BoundedFile, SpecialFilesAreRefusedByName) {
    const std::filesystem::path fifo = dir_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path link = dir_ / "zero.json";
    std::filesystem::create_symlink("/dev/zero", link);
    std::filesystem::create_directories(dir_ / "folder.json");
    struct Case {
        std::filesystem::path path;
        const char* error;
    };
    for (const Case& c : {Case{"/dev/zero", "is not a regular file"}, Case{link, "is not a regular file"},
                          Case{fifo, "is not a regular file"}, Case{dir_ / "folder.json", "is a directory"},
                          Case{dir_ / "missing.json", "cannot be opened: No such file or directory"}}) {
        SCOPED_TRACE(c.path.string());
        const engine::FileText read = ReadBoundedFile(c.path, 1 << 20);
        EXPECT_FALSE(read.text);
        EXPECT_EQ(read.error, c.error);
    }
}

// /proc files report a size of 0 and have text: the limit still holds as they are read.
TEST_F(BoundedFile, AFileLargerThanItsReportedSizeStopsAtTheLimit) {
    const engine::FileText whole = ReadBoundedFile("/proc/self/maps", 1 << 24);
    ASSERT_TRUE(whole.text) << whole.error;
    ASSERT_GT(whole.text->size(), 16u);
    const engine::FileText capped = ReadBoundedFile("/proc/self/maps", 16);
    EXPECT_FALSE(capped.text);
    EXPECT_EQ(capped.error, "grew past the limit of 16 bytes while it was read");
}

}  // namespace
