#pragma once
// The view's GLSL programs and a compile helper that logs what the driver says on failure.
#include <string>

#include "platform/view/gl_objects.h"

namespace engine::gl {

// Compiles and links a program; an empty object (and a log line naming it) when that fails.
Object BuildProgram(const std::string& name, const char* vertexSource, const char* fragmentSource);

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

// The most point and spot lights one draw is lit by.
constexpr int kMaxLights = 8;

}  // namespace engine::gl
