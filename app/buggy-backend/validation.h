#pragma once
// Checks of the texts the services accept: UTF-8, display names, e-mail addresses, passwords.
#include <cstddef>
#include <string>

namespace Velomark::backend {

// True for well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool IsUtf8(const std::string& text);
// Code points of well-formed UTF-8 text.
std::size_t CodePoints(const std::string& text);
// True when the text holds a C0 or C1 control character or DEL.
bool HasControl(const std::string& text);

bool ValidDisplayName(const std::string& name);  // 3 to 30 characters, no control characters
// An address of the form local@domain: 3 to 254 bytes, one '@', no spaces or control characters,
// a domain with a dot that neither starts nor ends it.
bool ValidEmail(const std::string& email);
// The key under which an address is unique: its ASCII letters in lower case.
std::string EmailKey(const std::string& email);
bool ValidPassword(const std::string& password);  // 8 to 100 bytes
bool ValidStatisticName(const std::string& name);  // 1 to 32 of [A-Za-z0-9_]

}  // namespace Velomark::backend
