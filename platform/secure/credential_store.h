#pragma once
// Secrets the game keeps for the player between runs (the password of the last e-mail login).
// The store's values never reach a log; its entry names may.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    virtual std::optional<std::string> Get(const std::string& name) const = 0;
    // False (with a warning) when the value could not be kept.
    virtual bool Set(const std::string& name, const std::string& value) = 0;
    virtual bool Erase(const std::string& name) = 0;

    // The store the game uses: the one the app opened, else a store in memory that lasts the run.
    static CredentialStore& Current();
    static void SetCurrent(std::unique_ptr<CredentialStore> store);
};

// Kept in memory only: tests, and runs with no usable data folder.
class MemoryCredentialStore : public CredentialStore {
public:
    std::optional<std::string> Get(const std::string& name) const override;
    bool Set(const std::string& name, const std::string& value) override;
    bool Erase(const std::string& name) override;

private:
    std::map<std::string, std::string> values_;
};

// A file of every entry sealed with libsodium's secretbox (credentials.box), its key in a file of
// its own (credentials.key); both readable by the owner only (0600). Every change rewrites the
// sealed file through a temporary and a rename, so a crash leaves the old set or the new one.
class SecretboxCredentialStore : public CredentialStore {
public:
    static constexpr const char* kBoxFile = "credentials.box";
    static constexpr const char* kKeyFile = "credentials.key";

    // Opens the store in folder (created if missing), making a key on first use. A sealed file that
    // does not open with the key (damaged, or its key lost) is moved aside with a warning and the
    // store starts empty. nullptr (with a warning) when the folder or the key cannot be used.
    static std::unique_ptr<SecretboxCredentialStore> Open(const std::filesystem::path& folder);

    std::optional<std::string> Get(const std::string& name) const override;
    bool Set(const std::string& name, const std::string& value) override;
    bool Erase(const std::string& name) override;

    ~SecretboxCredentialStore() override;

private:
    SecretboxCredentialStore(std::filesystem::path folder, std::string key);
    bool Load();
    bool Write() const;

    std::filesystem::path folder_;
    std::string key_;
    std::map<std::string, std::string> values_;
};

}  // namespace engine
