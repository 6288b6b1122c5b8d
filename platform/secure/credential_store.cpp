/*
 * Keeps named secrets either in a plain map or in a map backed by one sealed file. Open gets the
 * key, reading or making it, and then Load decrypts the file into values_. From then on Get reads
 * just the map, while Set and Erase change the map first and call Write, which seals the whole map
 * again; if that fails they put the map back, so memory and disk agree. One process-wide slot
 * holds the store that Current hands out.
 */
#include "platform/secure/credential_store.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace engine {
namespace {

// A function-local static is built on first call, so code that runs during static initialisation
// can use it too.
std::unique_ptr<CredentialStore>& CurrentSlot() {
    static std::unique_ptr<CredentialStore> store;
    return store;
}

// Writes bytes to path through a temporary file created 0600, then renames it over path.
bool WritePrivateFile(const std::filesystem::path& path, const std::string& bytes) {
    // The temporary sits beside its target (credentials.box.tmp next to credentials.box), which
    // keeps the rename inside one file system, where it replaces the old file in one step.
    const std::filesystem::path temp = path.string() + ".tmp";
    // The mode passed to open counts only when the file is created. The fchmod after it also
    // covers a temporary left over from an earlier run.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::fchmod(fd, 0600);
    size_t done = 0;
    // write may take fewer bytes than offered: with 100 bytes and a first write of 60, the next
    // round offers the 40 from offset 60. Empty input skips the loop and gives an empty file.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on a
    // file whose contents were not yet stored.
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

// Asks for one byte more than the limit so that an oversized file shows itself: with a limit of
// 32, a file of 33 bytes or more yields 33 and is refused. A shorter file is returned at its real
// length, taken from gcount.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& path, size_t limit) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes;
    bytes.resize(limit + 1);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    if (bytes.size() > limit) return std::nullopt;
    return bytes;
}

// The largest sealed file Load accepts, nonce and tag included: 1,048,576 bytes.
constexpr size_t kMaxBoxBytes = 1 << 20;

}  // namespace

// Creates the memory store on the first call that finds the slot empty, so the result is valid
// even before SetCurrent or after SetCurrent(nullptr). SetCurrent destroys the store it replaces,
// so a reference obtained earlier must not be kept across it.
CredentialStore& CredentialStore::Current() {
    auto& slot = CurrentSlot();
    if (!slot) slot = std::make_unique<MemoryCredentialStore>();
    return *slot;
}

void CredentialStore::SetCurrent(std::unique_ptr<CredentialStore> store) { CurrentSlot() = std::move(store); }

std::optional<std::string> MemoryCredentialStore::Get(const std::string& name) const {
    auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}
bool MemoryCredentialStore::Set(const std::string& name, const std::string& value) {
    values_[name] = value;
    return true;
}
// Erasing a name that is not there counts as success, as it does in the sealed store.
bool MemoryCredentialStore::Erase(const std::string& name) {
    values_.erase(name);
    return true;
}

SecretboxCredentialStore::SecretboxCredentialStore(std::filesystem::path folder, std::string key)
    : folder_(std::move(folder)), key_(std::move(key)) {}

// sodium_memzero is used because a plain memset on memory about to be freed may be optimised away.
SecretboxCredentialStore::~SecretboxCredentialStore() { sodium_memzero(key_.data(), key_.size()); }

std::unique_ptr<SecretboxCredentialStore> SecretboxCredentialStore::Open(const std::filesystem::path& folder) {
    // sodium_init returns 1 when the library was already started, so only a negative result is a
    // failure.
    if (sodium_init() < 0) {
        Log::Warning("Credential store: the crypto library did not start");
        return nullptr;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The outcome is tested instead of ec, which also catches a path that exists but is a file.
    if (!std::filesystem::is_directory(folder)) {
        Log::Warning("Credential store: cannot use the folder " + folder.string());
        return nullptr;
    }
    const std::filesystem::path keyPath = folder / kKeyFile;
    std::string key;
    if (std::filesystem::exists(keyPath)) {
        auto bytes = ReadSmallFile(keyPath, crypto_secretbox_KEYBYTES);
        // A key file of the wrong length is refused and left in place. Writing a new key over it
        // would make the existing sealed file impossible to open.
        if (!bytes || bytes->size() != crypto_secretbox_KEYBYTES) {
            Log::Warning("Credential store: the key file " + keyPath.string() + " is not a key; the store is not used");
            return nullptr;
        }
        key = std::move(*bytes);
        ::chmod(keyPath.c_str(), 0600);
    } else {
        key.resize(crypto_secretbox_KEYBYTES);
        crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(key.data()));
        // A sealed file without its key can never open again: put it aside before a new key.
        const std::filesystem::path box = folder / kBoxFile;
        if (std::filesystem::exists(box)) {
            std::filesystem::rename(box, box.string() + ".orphan", ec);
            Log::Warning("Credential store: found sealed entries without their key; moved them aside");
        }
        // The key goes to disk before the store exists, so no entry can be sealed with a key that
        // was not saved.
        if (!WritePrivateFile(keyPath, key)) {
            Log::Warning("Credential store: cannot write the key file " + keyPath.string());
            return nullptr;
        }
    }
    // make_unique cannot reach the private constructor.
    std::unique_ptr<SecretboxCredentialStore> store(new SecretboxCredentialStore(folder, std::move(key)));
    // The result can be ignored: when Load fails, values_ is still empty and the store is usable.
    store->Load();
    return store;
}

// Returns true when there is no sealed file yet, which is the normal first run.
bool SecretboxCredentialStore::Load() {
    const std::filesystem::path box = folder_ / kBoxFile;
    if (!std::filesystem::exists(box)) return true;
    auto sealed = ReadSmallFile(box, kMaxBoxBytes);
    bool opened = false;
    // The file is a 24-byte nonce followed by a 16-byte tag and the ciphertext. Requiring at least
    // 40 bytes keeps the subtractions below from wrapping; a 100-byte file gives a cipherLen of 76
    // and 60 bytes of plain text.
    if (sealed && sealed->size() >= crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
        const auto* nonce = reinterpret_cast<const unsigned char*>(sealed->data());
        const auto* cipher = nonce + crypto_secretbox_NONCEBYTES;
        const size_t cipherLen = sealed->size() - crypto_secretbox_NONCEBYTES;
        std::string plain(cipherLen - crypto_secretbox_MACBYTES, '\0');
        // Zero means that the tag matched, so a wrong key or a changed byte ends up in the
        // moved-aside branch.
        if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), cipher, cipherLen, nonce,
                                       reinterpret_cast<const unsigned char*>(key_.data())) == 0) {
            // With exceptions off, bad JSON gives a discarded value, which is not an object and so
            // counts as not opened.
            auto tree = nlohmann::json::parse(plain, nullptr, false);
            if (tree.is_object()) {
                for (auto& [name, value] : tree.items())
                    if (value.is_string()) values_[name] = value.get<std::string>();
                opened = true;
            }
        }
        sodium_memzero(plain.data(), plain.size());
    }
    if (!opened) {
        std::error_code ec;
        std::filesystem::rename(box, box.string() + ".corrupt", ec);
        Log::Warning("Credential store: " + box.string() + " does not open with its key; moved aside, starting empty");
    } else {
        ::chmod(box.c_str(), 0600);
    }
    return opened;
}

bool SecretboxCredentialStore::Write() const {
    // Starting from an object makes an empty map dump as {}; a default json would dump as null,
    // which Load rejects.
    nlohmann::json tree = nlohmann::json::object();
    for (const auto& [name, value] : values_) tree[name] = value;
    std::string plain = tree.dump();
    std::string sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    // Secretbox needs a different nonce for each message under one key, so every write draws a new
    // random one and stores it at the front of the file.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.data()),
                          plain.size(), nonce, reinterpret_cast<const unsigned char*>(key_.data()));
    sodium_memzero(plain.data(), plain.size());
    if (!WritePrivateFile(folder_ / kBoxFile, sealed)) {
        Log::Warning("Credential store: cannot write " + (folder_ / kBoxFile).string());
        return false;
    }
    return true;
}

std::optional<std::string> SecretboxCredentialStore::Get(const std::string& name) const {
    auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool SecretboxCredentialStore::Set(const std::string& name, const std::string& value) {
    // The earlier value, or its absence, is remembered so that a failed write can be undone
    // exactly.
    std::optional<std::string> before = Get(name);
    values_[name] = value;
    if (Write()) return true;
    if (before) values_[name] = *before; else values_.erase(name);
    return false;
}

bool SecretboxCredentialStore::Erase(const std::string& name) {
    auto it = values_.find(name);
    // Nothing changes for an unknown name, so the file is not rewritten.
    if (it == values_.end()) return true;
    // Copied before the erase, which destroys the entry that the iterator points to.
    std::string before = it->second;
    values_.erase(it);
    if (Write()) return true;
    values_[name] = before;
    return false;
}

}  // namespace engine
