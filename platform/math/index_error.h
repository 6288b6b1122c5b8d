#pragma once
// Component access by index is checked: a bad index from game data must surface as an exception
// that the callback dispatcher logs, never as a read past the end of a struct.

namespace engine::detail {

[[noreturn]] void ThrowIndexOutOfRange(const char* type, int index);

}  // namespace engine::detail
