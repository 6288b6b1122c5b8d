/*
 * Writes and reads strings as a 16-bit byte count followed by the bytes.
 */
#include "platform/net/state_codec.h"

namespace engine {

void StateWriter::Str(const std::string& s) {
    // Without the cut, 70000 bytes would be announced as 4464.
    const size_t n = s.size() > 65535 ? 65535 : s.size();
    U16(static_cast<uint16_t>(n));
    Bytes(reinterpret_cast<const uint8_t*>(s.data()), n);
}

std::string StateReader::Str(size_t maxLength) {
    const uint16_t n = U16();
    if (!ok_) return {};
    // Checked before any byte is touched, so a false length cannot read past the buffer.
    if (n > maxLength || n > remaining()) {
        Fail();
        return {};
    }
    std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return s;
}

}  // namespace engine
