#pragma once
// Little-endian byte writer and a bounds-checked reader: the wire codec and the state stream of
// observed objects both use them. A reader that runs short stays failed and reads zeros.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/math/math.h"

namespace engine {

class StateWriter {
public:
    void U8(uint8_t v) { bytes_.push_back(v); }
    void U16(uint16_t v) { Raw(&v, 2); }
    void U32(uint32_t v) { Raw(&v, 4); }
    void I32(int32_t v) { Raw(&v, 4); }
    void F32(float v) { Raw(&v, 4); }
    void F64(double v) { Raw(&v, 8); }
    void Bool(bool v) { U8(v ? 1 : 0); }
    void Vec3(const Vector3& v) { F32(v.x); F32(v.y); F32(v.z); }
    void Quat(const Quaternion& q) { F32(q.x); F32(q.y); F32(q.z); F32(q.w); }
    // A length (u16) and the bytes; longer text is cut at 65535 bytes.
    void Str(const std::string& s);
    void Bytes(const uint8_t* data, size_t n) { bytes_.insert(bytes_.end(), data, data + n); }

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<uint8_t> Take() { return std::move(bytes_); }
    size_t size() const { return bytes_.size(); }

private:
    void Raw(const void* p, size_t n) {
        // The engine runs on little-endian machines only; the wire is little-endian.
        const auto* b = static_cast<const uint8_t*>(p);
        bytes_.insert(bytes_.end(), b, b + n);
    }
    std::vector<uint8_t> bytes_;
};

class StateReader {
public:
    StateReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    explicit StateReader(const std::vector<uint8_t>& bytes) : StateReader(bytes.data(), bytes.size()) {}

    uint8_t U8() { uint8_t v = 0; Raw(&v, 1); return v; }
    uint16_t U16() { uint16_t v = 0; Raw(&v, 2); return v; }
    uint32_t U32() { uint32_t v = 0; Raw(&v, 4); return v; }
    int32_t I32() { int32_t v = 0; Raw(&v, 4); return v; }
    float F32() { float v = 0; Raw(&v, 4); return v; }
    double F64() { double v = 0; Raw(&v, 8); return v; }
    bool Bool() { return U8() != 0; }
    Vector3 Vec3() { Vector3 v; v.x = F32(); v.y = F32(); v.z = F32(); return v; }
    Quaternion Quat() { Quaternion q; q.x = F32(); q.y = F32(); q.z = F32(); q.w = F32(); return q; }
    // At most maxLength bytes; a longer string fails the reader.
    std::string Str(size_t maxLength = 65535);

    bool ok() const { return ok_; }
    void Fail() { ok_ = false; pos_ = size_; }
    size_t remaining() const { return size_ - pos_; }
    size_t position() const { return pos_; }
    const uint8_t* cursor() const { return data_ + pos_; }
    void Skip(size_t n) {
        if (n > remaining()) Fail();
        else pos_ += n;
    }

private:
    void Raw(void* out, size_t n) {
        if (!ok_ || n > size_ - pos_) {
            Fail();
            return;
        }
        std::memcpy(out, data_ + pos_, n);
        pos_ += n;
    }
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace engine
