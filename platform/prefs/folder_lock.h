#pragma once
// Holds a data folder for one running process: an exclusive flock on a lock file inside it.
//
// The kernel drops a flock when its file is closed, so a crashed game never leaves the folder held.
// Within one process the lock is shared: every store this process opens on the folder holds the same
// lock, because a second flock from the same process on a new descriptor would refuse itself.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class FolderLock {
public:
    enum class Result { Held, InUse, Failed };

    // Takes the lock on `lockFile` (created if missing), or joins the one this process already holds.
    // nullptr with `result` InUse when another process holds it, Failed (with `reason`) otherwise.
    static std::shared_ptr<FolderLock> Acquire(const std::filesystem::path& lockFile, Result& result,
                                               std::string& reason);

    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    explicit FolderLock(int fd) : fd_(fd) {}

    int fd_;
};

}  // namespace engine
