#pragma once
// A mail-address parser: "local@domain", optionally with a display name ("Ann <ann@example.org>")
// and surrounding blanks. The normalised address is local@domain with nothing around it, so a
// caller that wants a bare address compares it with what was typed.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct MailAddress {
    std::string displayName;
    std::string address;

    // Nothing when the text is not a mail address.
    static std::optional<MailAddress> Parse(std::string_view text);
};

}  // namespace engine
