// The sealed credential file: what it keeps across opens, who may read it, and what a damaged
// or keyless file does.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/core/log.h"
#include "platform/secure/credential_store.h"

namespace {

using engine::SecretboxCredentialStore;
namespace fs = std::filesystem;

// Drives SecretboxCredentialStore through its public calls and through the raw files it leaves on
// disk. The fixture picks a random path without creating it, so the folder comes from Open or from
// the test itself. The first two tests open the same path again, the second after altering the box
// or removing the key, and the last plants a bad key before its only open.
class SecretboxStore : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("buggy-secure-" + std::to_string(std::random_device{}()));
    }
    void TearDown() override {
        // With an error_code, a failed removal is reported there instead of throwing out of the
        // teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    static unsigned Mode(const fs::path& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        // Masks off the file-type bits, so the result can be compared directly with 0600.
        return st.st_mode & 0777;
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir_;
};

TEST_F(SecretboxStore, KeepsEntriesSealedAcrossOpensInOwnerOnlyFiles) {
    {
        // The inner scope destroys this store before the files are read, so later checks see only
        // what reached the disk.
        auto store = SecretboxCredentialStore::Open(dir_);
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->Set("account.password", "hunter2-secret"));
        EXPECT_TRUE(store->Set("other", "x"));
        EXPECT_TRUE(store->Erase("other"));
    }
    const fs::path box = dir_ / SecretboxCredentialStore::kBoxFile;
    const fs::path key = dir_ / SecretboxCredentialStore::kKeyFile;
    EXPECT_EQ(Mode(box), 0600u);
    EXPECT_EQ(Mode(key), 0600u);
    EXPECT_EQ(Read(box).find("hunter2-secret"), std::string::npos) << "the value is stored in the clear";
    EXPECT_EQ(Read(key).size(), 32u);

    auto again = SecretboxCredentialStore::Open(dir_);
    ASSERT_TRUE(again);
    // A missing entry becomes an empty string and fails the comparison, instead of an empty
    // optional being dereferenced.
    EXPECT_EQ(again->Get("account.password").value_or(""), "hunter2-secret");
    EXPECT_FALSE(again->Get("other"));
}

TEST_F(SecretboxStore, ADamagedOrKeylessFileIsMovedAsideAndTheStoreStartsEmpty) {
    {
        auto store = SecretboxCredentialStore::Open(dir_);
        ASSERT_TRUE(store);
        store->Set("a", "1");
    }
    const fs::path box = dir_ / SecretboxCredentialStore::kBoxFile;
    {
        std::string bytes = Read(box);
        // XOR with a non-zero value changes the byte whatever it held, and the length stays the
        // same: the damage is in the content, not the size.
        bytes[bytes.size() / 2] ^= 0x5A;
        std::ofstream(box, std::ios::binary | std::ios::trunc) << bytes;
    }
    engine::LogCapture log;
    auto damaged = SecretboxCredentialStore::Open(dir_);
    ASSERT_TRUE(damaged);
    EXPECT_FALSE(damaged->Get("a"));
    EXPECT_TRUE(fs::exists(box.string() + ".corrupt"));
    EXPECT_TRUE(log.HasContaining(engine::LogLevel::Warning, "moved aside"));
    // Gives the replacement store an entry, so the keyless open below has something to lose.
    damaged->Set("b", "2");

    // The key lost: the sealed entries can never open again, so they go aside before a new key.
    fs::remove(dir_ / SecretboxCredentialStore::kKeyFile);
    auto keyless = SecretboxCredentialStore::Open(dir_);
    ASSERT_TRUE(keyless);
    EXPECT_FALSE(keyless->Get("b"));
    EXPECT_TRUE(fs::exists(box.string() + ".orphan"));
}

TEST_F(SecretboxStore, AKeyFileOfTheWrongSizeIsRefused) {
    // An ofstream does not create parent folders, so the directory has to exist before the key is
    // planted.
    fs::create_directories(dir_);
    std::ofstream(dir_ / SecretboxCredentialStore::kKeyFile) << "short";
    engine::LogCapture log;
    EXPECT_FALSE(SecretboxCredentialStore::Open(dir_));
    EXPECT_TRUE(log.HasContaining(engine::LogLevel::Warning, "not a key"));
}

}  // namespace
