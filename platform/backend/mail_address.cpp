/*
 * Turns text into a mail address with an optional display name, or into nothing. Parse refuses
 * control characters, trims the ends and chooses between the angle-bracket and the plain form.
 * Bare then splits the address and checks both halves character by character. The helpers work on
 * views into the caller's text, and the result holds copies.
 */
#include "platform/backend/mail_address.h"

#include <cstring>

namespace engine {
namespace {

bool AtomChar(unsigned char c) {
    if (c >= 0x80) return true;  // internationalised addresses: UTF-8 letters are atom text
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    // strchr also matches the list's terminating zero, so a zero byte needs its own test.
    return std::strchr("!#$%&'*+-/=?^_`{|}~", c) != nullptr && c != 0;
}

// Atoms separated by single dots, none empty.
bool DotAtom(std::string_view s) {
    if (s.empty() || s.front() == '.' || s.back() == '.') return false;
    char previous = 0;
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '.') {
            if (previous == '.') return false;
        } else if (!AtomChar(c)) {
            return false;
        }
        previous = ch;
    }
    return true;
}

bool QuotedString(std::string_view s) {
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return false;
    for (size_t i = 1; i + 1 < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == '\\') {
            // A backslash takes the next character with it, and that one must lie before the
            // closing quote: in "a\" the step lands on the last of 4 characters, so the text is
            // refused.
            if (++i + 1 >= s.size()) return false;
            continue;
        }
        if (c == '"' || c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

bool DomainLiteral(std::string_view s) {
    if (s.size() < 3 || s.front() != '[' || s.back() != ']') return false;
    for (size_t i = 1; i + 1 < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == '[' || c == ']' || c == '\\' || c <= 0x20 || c == 0x7F) return false;
    }
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::optional<std::string> Bare(std::string_view s) {
    // The last @ separates the halves, so a quoted local part may hold one: "a@b"@c splits into
    // "a@b" and c, while a@b@c fails in DotAtom.
    const size_t at = s.rfind('@');
    if (at == std::string_view::npos) return std::nullopt;
    const std::string_view local = s.substr(0, at);
    const std::string_view domain = s.substr(at + 1);
    if (!(DotAtom(local) || QuotedString(local))) return std::nullopt;
    if (!(DotAtom(domain) || DomainLiteral(domain))) return std::nullopt;
    return std::string(s);
}

}  // namespace

std::optional<MailAddress> MailAddress::Parse(std::string_view text) {
    // Line breaks are refused everywhere, in the display name too; a tab passes here and is
    // trimmed at the ends.
    for (unsigned char c : text)
        if (c < 0x20 && c != '\t') return std::nullopt;
    std::string_view s = Trim(text);
    if (s.empty()) return std::nullopt;
    MailAddress out;
    if (s.back() == '>') {
        const size_t open = s.rfind('<');
        if (open == std::string_view::npos) return std::nullopt;
        std::string_view name = Trim(s.substr(0, open));
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
        // Takes what lies between the brackets: A <b@c> has 7 characters with < at 2, so 3 are
        // taken from index 3. Blanks next to the brackets are not trimmed and make Bare fail.
        auto bare = Bare(s.substr(open + 1, s.size() - open - 2));
        if (!bare) return std::nullopt;
        out.displayName = std::string(name);
        out.address = *bare;
        return out;
    }
    auto bare = Bare(s);
    if (!bare) return std::nullopt;
    out.address = *bare;
    return out;
}

}  // namespace engine
