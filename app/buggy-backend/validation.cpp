/*
 * Decides whether texts are acceptable by scanning their bytes, without locale or state.
 * SequenceAt decodes one UTF-8 sequence and IsUtf8 walks a text with it. The name and address
 * checks run IsUtf8 before anything that relies on well-formed text, such as CodePoints. EmailKey
 * does no checking, so it accepts whatever it is given.
 */
#include "app/buggy-backend/validation.h"

#include <cstdint>

namespace Velomark::backend {
namespace {

// Length of the UTF-8 sequence starting at i, or 0 when it is not well formed.
std::size_t SequenceAt(const std::string& s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    std::size_t n;
    std::uint32_t cp;
    // C0 and C1 could start only overlong forms, and F5 upward would pass U+10FFFF, so neither
    // range is a valid lead byte.
    if (c >= 0xC2 && c <= 0xDF) { n = 2; cp = c & 0x1F; }
    else if (c >= 0xE0 && c <= 0xEF) { n = 3; cp = c & 0x0F; }
    else if (c >= 0xF0 && c <= 0xF4) { n = 4; cp = c & 0x07; }
    else return 0;
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Lead bytes alone don't rule out every bad value: E0 80 80 decodes to 0, an overlong form,
    // and ED A0 80 to D800, a surrogate.
    if ((n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

}  // namespace

bool IsUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = SequenceAt(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::size_t CodePoints(const std::string& text) {
    std::size_t count = 0;
    // Counts the bytes that are not continuations (10xxxxxx): C3 A9 has one lead byte and counts
    // as 1.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

bool HasControl(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) return true;
        // C1 controls are U+0080..U+009F: C2 80 .. C2 9F.
        if (c == 0xC2 && i + 1 < text.size()) {
            const unsigned char d = static_cast<unsigned char>(text[i + 1]);
            if (d >= 0x80 && d <= 0x9F) return true;
        }
    }
    return false;
}

bool ValidDisplayName(const std::string& name) {
    if (!IsUtf8(name) || HasControl(name)) return false;
    // Length is in code points, so three two-byte letters pass although they take 6 bytes.
    const std::size_t n = CodePoints(name);
    return n >= 3 && n <= 30;
}

bool ValidEmail(const std::string& email) {
    if (email.size() < 3 || email.size() > 254 || !IsUtf8(email) || HasControl(email)) return false;
    const std::size_t at = email.find('@');
    if (at == std::string::npos || at == 0 || email.find('@', at + 1) != std::string::npos) return false;
    if (email.find(' ') != std::string::npos) return false;
    const std::string domain = email.substr(at + 1);
    const std::size_t dot = domain.find('.');
    return !domain.empty() && dot != std::string::npos && domain.front() != '.' && domain.back() != '.';
}

std::string EmailKey(const std::string& email) {
    std::string key = email;
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
}

bool ValidPassword(const std::string& password) { return password.size() >= 8 && password.size() <= 100; }

bool ValidStatisticName(const std::string& name) {
    if (name.empty() || name.size() > 32) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

}  // namespace Velomark::backend
