#include "platform/prefs/prefs.h"

namespace engine {
namespace {

// Plain globals rather than function-local statics: they are constant-initialised, and a store
// destroyed during exit (g_owned's destructor saves the file) can still clear g_current safely.
PrefsStore* g_current = nullptr;       // where calls go; null means the in-memory store
std::unique_ptr<PrefsStore> g_memory;  // made on first use
std::unique_ptr<PrefsStore> g_owned;   // the store Prefs::Open made, if any
PrefsStore::OpenError g_lastOpenError = PrefsStore::OpenError::None;

}  // namespace

PrefsStore& Prefs::Current() {
    if (g_current != nullptr) return *g_current;
    if (!g_memory) g_memory = PrefsStore::InMemory();
    return *g_memory;
}

bool Prefs::Open(const std::filesystem::path& dataDir) {
    // Close the old store first: if it is the same file, its last changes must be on disk before
    // the new store reads it.
    Shutdown();
    std::unique_ptr<PrefsStore> store = PrefsStore::Open(dataDir, &g_lastOpenError);
    if (!store) return false;
    g_owned = std::move(store);
    g_current = g_owned.get();
    return true;
}

PrefsStore::OpenError Prefs::LastOpenError() { return g_lastOpenError; }

void Prefs::Use(PrefsStore* store) { g_current = store; }

void Prefs::Shutdown() {
    if (g_current == g_owned.get()) g_current = nullptr;
    g_owned.reset();
}

void Prefs::ResetForTests() {
    Shutdown();
    g_current = nullptr;
    g_memory.reset();
}

void Prefs::Forget(const PrefsStore* store) {
    if (g_current == store) g_current = nullptr;
}

}  // namespace engine
