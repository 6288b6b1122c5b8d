/*
 * Reads a regular file into a string under a byte limit, or says why it could not. The file is
 * opened once, and both the checks and the reading use that descriptor, so a path that is replaced
 * meanwhile cannot swap the file between them. The reported size sets the first buffer, and the
 * read loop finds the real end.
 */
#include "platform/core/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace engine {
namespace {

// Owns the descriptor, so every return path closes it. Copying is deleted because two owners would
// close the same number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

FileText Fail(std::string why) { return FileText{std::nullopt, std::move(why)}; }

std::string OverLimit(std::size_t size, std::size_t maxBytes) {
    return "is " + std::to_string(size) + " bytes, over the limit of " + std::to_string(maxBytes);
}

}  // namespace

FileText ReadBoundedFile(const std::filesystem::path& path, std::size_t maxBytes) {
    // Non-blocking, so opening a FIFO with no writer returns at once and is refused below.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        if (errno == EISDIR) return Fail("is a directory");
        return Fail(std::string("cannot be opened: ") + std::strerror(errno));
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return Fail(std::string("cannot be read: ") + std::strerror(errno));
    // Opening a directory read-only can succeed, so the EISDIR test above does not cover this
    // case.
    if (S_ISDIR(st.st_mode)) return Fail("is a directory");
    if (!S_ISREG(st.st_mode)) return Fail("is not a regular file");
    if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        return Fail(OverLimit(static_cast<std::size_t>(st.st_size), maxBytes));
    }

    std::string text;
    text.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    // One byte past the limit tells a file that grew over it from one that stopped at it.
    const std::size_t most = maxBytes + 1;
    for (;;) {
        // A full buffer must grow before the end can be seen. With 10 bytes and a limit of 100 it
        // grows to 101, the next read returns 0, and the text is cut back to 10. A reported size
        // of 0 grows it at once.
        if (got == text.size()) {
            if (text.size() >= most) break;
            text.resize(std::min(most, std::max<std::size_t>(text.size() * 2, 4096)));
        }
        const ssize_t n = ::read(fd.get(), text.data() + got, text.size() - got);
        if (n < 0) {
            // A signal interrupted the read before it delivered anything, so it is tried again at
            // the same place.
            if (errno == EINTR) continue;
            return Fail(std::string("cannot be read: ") + std::strerror(errno));
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes) return Fail("grew past the limit of " + std::to_string(maxBytes) + " bytes while it was read");
    // Drops the unused tail, which is also there when the file shrank after fstat.
    text.resize(got);
    return FileText{std::move(text), {}};
}

}  // namespace engine
