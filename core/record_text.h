#pragma once
// Reads the stored save record as far as it can be read, so one damaged member costs only itself.
//
// The text is scanned once; only the named top-level members are built into the tree, each to a
// small size, so a padded or hostile record costs time in proportion to its length but next to no
// memory. A value that is not valid JSON (NaN, 1e400, a bare word) becomes a string holding its
// text, which the record's field reader then refuses by name. A syntax error ends the scan: the
// members completed before it are kept and the one in progress is dropped.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/json/tree.h"

namespace core {

struct RecordText {
    std::optional<engine::json::Tree> object;  // nullopt when the text does not start with an object
    std::string error;                         // what stopped the scan early; empty when it did not
    std::size_t trailingBytes = 0;             // non-blank bytes after the leading object
};

RecordText ReadRecordText(std::string_view text, std::span<const std::string_view> members);

}  // namespace core
