#pragma once
// Reading a whole data file (a layout, a catalogue, tuning, an input script) with a size limit.
// The limit is checked against the file's size before anything is read, and no more than the
// limit and one byte is ever read, so a file that grows while it is read is caught too. Only
// regular files are read: a directory, a device such as /dev/zero or a FIFO is refused by name
// at once (a FIFO is opened without waiting for a writer), never read or waited on.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct FileText {
    std::optional<std::string> text;
    // Why there is no text: "is a directory", "is not a regular file", "is 5000000 bytes, over
    // the limit of 4194304", "cannot be opened: No such file or directory". Empty with a text.
    std::string error;
};

FileText ReadBoundedFile(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace engine
