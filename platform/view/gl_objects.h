#pragma once
// Owning handles for OpenGL objects. Each remembers the context it was made in and deletes its
// object only while that context lives: objects outliving their window are simply dropped (the
// context took them with it) rather than deleted through a dead context.
#include <cstdint>

namespace engine::gl {

enum class Kind : uint8_t { Buffer, VertexArray, Texture, Framebuffer, Renderbuffer, Sampler, Shader, Program };

class Object {
public:
    Object() = default;
    ~Object() { Reset(); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    Object(Object&& o) noexcept : kind_(o.kind_), id_(o.id_), context_(o.context_) { o.id_ = 0; }
    Object& operator=(Object&& o) noexcept {
        if (this != &o) {
            Reset();
            kind_ = o.kind_;
            id_ = o.id_;
            context_ = o.context_;
            o.id_ = 0;
        }
        return *this;
    }

    // Makes a new object of that kind in the current context (shaders need their stage).
    static Object Make(Kind kind, unsigned shaderStage = 0);
    unsigned id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    void Reset();

private:
    Object(Kind kind, unsigned id, uint64_t context) : kind_(kind), id_(id), context_(context) {}
    Kind kind_ = Kind::Buffer;
    unsigned id_ = 0;
    uint64_t context_ = 0;
};

// Which context is current: a number that is never reused, or 0 when none is.
class Context {
public:
    static uint64_t current() { return current_; }
    static uint64_t Begin();
    static void End(uint64_t id);

private:
    static uint64_t current_;
    static uint64_t next_;
};

}  // namespace engine::gl
