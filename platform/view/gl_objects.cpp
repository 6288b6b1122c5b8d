/*
 * Creates and deletes GL objects on behalf of the context that is current. Each context gets a
 * fresh number, which Make stores in the object and Reset compares, so a handle that outlives its
 * context never deletes an unrelated object with the same GL name in a later one.
 */
#include "platform/view/gl_objects.h"

#include <epoxy/gl.h>

namespace engine::gl {

uint64_t Context::current_ = 0;
uint64_t Context::next_ = 1;

uint64_t Context::Begin() {
    current_ = next_++;
    return current_;
}

void Context::End(uint64_t id) {
    // Ending an older context leaves a newer one current: after ids 1 and 2 have begun, End(1)
    // changes nothing.
    if (current_ == id) current_ = 0;
}

Object Object::Make(Kind kind, unsigned shaderStage) {
    // Zero means no context, so no GL call is made.
    if (Context::current() == 0) return {};
    GLuint id = 0;
    switch (kind) {
        case Kind::Buffer: glGenBuffers(1, &id); break;
        case Kind::VertexArray: glGenVertexArrays(1, &id); break;
        case Kind::Texture: glGenTextures(1, &id); break;
        case Kind::Framebuffer: glGenFramebuffers(1, &id); break;
        case Kind::Renderbuffer: glGenRenderbuffers(1, &id); break;
        case Kind::Sampler: glGenSamplers(1, &id); break;
        case Kind::Shader: id = glCreateShader(shaderStage); break;
        case Kind::Program: id = glCreateProgram(); break;
    }
    return Object(kind, id, Context::current());
}

void Object::Reset() {
    if (id_ == 0) return;
    if (context_ == Context::current()) {
        const GLuint id = id_;
        switch (kind_) {
            case Kind::Buffer: glDeleteBuffers(1, &id); break;
            case Kind::VertexArray: glDeleteVertexArrays(1, &id); break;
            case Kind::Texture: glDeleteTextures(1, &id); break;
            case Kind::Framebuffer: glDeleteFramebuffers(1, &id); break;
            case Kind::Renderbuffer: glDeleteRenderbuffers(1, &id); break;
            case Kind::Sampler: glDeleteSamplers(1, &id); break;
            case Kind::Shader: glDeleteShader(id); break;
            case Kind::Program: glDeleteProgram(id); break;
        }
    }
    // Cleared even when nothing was deleted, so a second Reset does nothing.
    id_ = 0;
}

}  // namespace engine::gl
