/*
 * Makes random tokens and ids, and the hashes under which secrets are stored. Tokens get a fast
 * hash without salt: the same token gives the same text, which can serve as a lookup key.
 * Passwords get a slow salted hash, which only VerifyPassword can check, and those hashes share a
 * limited number of slots.
 */
#include "app/buggy-backend/secrets.h"

#include <sched.h>
#include <sodium.h>

#include <algorithm>
#include <semaphore>
#include <thread>
#include <vector>

namespace Velomark::backend {

bool SecretsReady() {
    // A local static is set up once even when threads race to it. sodium_init returns 1 if the
    // library was already started, so only a negative value is a failure.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::string RandomHex(std::size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    randombytes_buf(raw.data(), raw.size());
    // sodium_bin2hex also writes a closing NUL: 2 bytes need room for 5 characters, and pop_back
    // leaves 4.
    std::string hex(bytes * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), raw.data(), raw.size());
    hex.pop_back();
    return hex;
}

std::string NewAccountId() {
    std::string id = RandomHex(8);
    for (char& c : id)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    return id;
}

std::string StoredHash(const std::string& secret) {
    unsigned char out[32];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(secret.data()), secret.size(),
                       nullptr, 0);
    char hex[65];
    sodium_bin2hex(hex, sizeof hex, out, sizeof out);
    return hex;
}

namespace {

// Each hash wants 64 MiB and one core; more at once than there are cores only thrashes the
// caches, so hashes beyond that wait their turn.
int UsableCores() {
    cpu_set_t set;
    // Counts the cores this process may run on, not those of the machine: pinned to 2 of 16, it
    // gets 2 slots.
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    // hardware_concurrency may return 0, and a semaphore with no slots would block the first hash
    // for good.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

std::counting_semaphore<1024>& HashSlots() {
    static std::counting_semaphore<1024> slots(std::min(1024, UsableCores()));
    return slots;
}

class HashSlot {
public:
    HashSlot() { HashSlots().acquire(); }
    ~HashSlot() { HashSlots().release(); }
    HashSlot(const HashSlot&) = delete;
    HashSlot& operator=(const HashSlot&) = delete;
};

}  // namespace

std::string HashPassword(const std::string& password) {
    HashSlot slot;
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return out;
}

bool VerifyPassword(const std::string& stored_hash, const std::string& password) {
    // Decided before a slot is taken, so a stored hash that cannot match costs no waiting.
    if (stored_hash.empty() || stored_hash.size() >= crypto_pwhash_STRBYTES) return false;
    HashSlot slot;
    return crypto_pwhash_str_verify(stored_hash.c_str(), password.data(), password.size()) == 0;
}

bool SameSecret(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    return a.empty() || sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace Velomark::backend
