#include "platform/prefs/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace engine {
namespace {

struct Held {
    pid_t owner;  // a forked child inherits this list but not the hold
    dev_t device;
    ino_t inode;
    std::weak_ptr<FolderLock> lock;
};

// The locks this process holds, by the lock file's identity (a path could name two folders).
std::vector<Held>& HeldLocks() {
    static std::vector<Held> held;
    return held;
}

}  // namespace

std::shared_ptr<FolderLock> FolderLock::Acquire(const std::filesystem::path& lockFile, Result& result,
                                                std::string& reason) {
    result = Result::Failed;
    int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // flock needs no write access, so a lock file we may only read still serves.
    if (fd < 0 && errno == EACCES) fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = "cannot open '" + lockFile.string() + "': " + std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        reason = "cannot read '" + lockFile.string() + "': " + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }

    auto& held = HeldLocks();
    const pid_t self = ::getpid();
    std::erase_if(held, [&](const Held& h) { return h.lock.expired() || h.owner != self; });
    for (const Held& h : held) {
        if (h.device == st.st_dev && h.inode == st.st_ino) {
            ::close(fd);
            result = Result::Held;
            return h.lock.lock();
        }
    }

    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            result = Result::InUse;
            reason = "held by another running process";
        } else {
            reason = "cannot lock '" + lockFile.string() + "': " + std::strerror(error);
        }
        return nullptr;
    }
    std::shared_ptr<FolderLock> lock(new FolderLock(fd));
    held.push_back({self, st.st_dev, st.st_ino, lock});
    result = Result::Held;
    return lock;
}

FolderLock::~FolderLock() {
    // Closing the only descriptor releases the flock. The file stays: removing it would let a
    // process that opened the old file and one that creates a new one both believe they hold it.
    ::close(fd_);
}

}  // namespace engine
