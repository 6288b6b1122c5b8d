/*
 * Compiles and links GLSL programs and holds the sources for meshes, sky, sprites and interface.
 * BuildProgram sends both stages through Compile, links them, and returns an empty object after
 * logging any compile or link failure. Each vertex source is written to pair with the fragment
 * source of the same prefix: the out and in names must agree, and attribute locations must match
 * the vertex layouts set up in C++. Uniforms are looked up by name, so renaming one here means
 * changing its lookup too.
 */
#include "platform/view/shaders.h"

#include <epoxy/gl.h>

#include <vector>

#include "platform/core/log.h"

namespace engine::gl {
namespace {

std::string InfoLog(GLuint id, bool program) {
    GLint length = 0;
    if (program) {
        glGetProgramiv(id, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(id, GL_INFO_LOG_LENGTH, &length);
    }
    // The length GL reports includes the closing zero, and is 0 when there is no log. At least one
    // zeroed char keeps the result a valid string either way.
    std::vector<char> text(size_t(length > 1 ? length : 1), '\0');
    if (program) {
        glGetProgramInfoLog(id, GLsizei(text.size()), nullptr, text.data());
    } else {
        glGetShaderInfoLog(id, GLsizei(text.size()), nullptr, text.data());
    }
    return text.data();
}

Object Compile(const std::string& name, GLenum stage, const char* source) {
    Object shader = Object::Make(Kind::Shader, stage);
    if (!shader) return shader;
    glShaderSource(shader.id(), 1, &source, nullptr);
    glCompileShader(shader.id());
    GLint ok = 0;
    glGetShaderiv(shader.id(), GL_COMPILE_STATUS, &ok);
    if (!ok) {
        Log::Error("View: the " + name + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                   " shader does not compile: " + InfoLog(shader.id(), false));
        // The log has been read by now; leaving the function deletes the failed shader through its
        // handle.
        return {};
    }
    return shader;
}

}  // namespace

Object BuildProgram(const std::string& name, const char* vertexSource, const char* fragmentSource) {
    Object vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    Object fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages are compiled before this test, so faults in both are logged in one run.
    if (!vs || !fs) return {};
    Object program = Object::Make(Kind::Program);
    glAttachShader(program.id(), vs.id());
    glAttachShader(program.id(), fs.id());
    glLinkProgram(program.id());
    GLint ok = 0;
    glGetProgramiv(program.id(), GL_LINK_STATUS, &ok);
    // A shader still attached to a program is only marked for deletion. Detaching lets vs and fs
    // really go when they leave scope, and the linked program no longer needs them.
    glDetachShader(program.id(), vs.id());
    glDetachShader(program.id(), fs.id());
    if (!ok) {
        Log::Error("View: the " + name + " program does not link: " + InfoLog(program.id(), true));
        return {};
    }
    return program;
}

// Shared by every shader that fogs: the share of fog colour at a distance, as
// RenderSettings::FogAmount computes it.
#define BUGGY_FOG_GLSL                                                        \
    "uniform int uFogMode;\n"                                                 \
    "uniform vec3 uFogParams;\n"                                              \
    "uniform vec3 uFogColor;\n"                                               \
    "float FogAmount(float d) {\n"                                            \
    "  if (uFogMode == 0 || d <= 0.0) return 0.0;\n"                          \
    "  if (uFogMode == 1) {\n"                                                \
    "    float span = uFogParams.z - uFogParams.y;\n"                         \
    "    if (span <= 0.0) return d >= uFogParams.z ? 1.0 : 0.0;\n"           \
    "    return clamp((d - uFogParams.y) / span, 0.0, 1.0);\n"                \
    "  }\n"                                                                   \
    "  float x = uFogParams.x * d;\n"                                         \
    "  return clamp(1.0 - exp(uFogMode == 2 ? -x : -x * x), 0.0, 1.0);\n"     \
    "}\n"

// Tiling and offset apply before v is flipped: with scale 1 and offset 0, v = 0.25 samples at
// 0.75. The normal may leave here at any non-zero length, as the fragment stage normalizes it.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  // Texture rows are stored top first, so v runs down the picture.
  vec2 uv = aUv * uUvTransform.xy + uUvTransform.zw;
  vUv = vec2(uv.x, 1.0 - uv.y);
  vColor = aColor;
  gl_Position = uViewProjection * world;
}
)";

// The version line must come first, so the fog text is joined after it. Linear fog from 10 to 50
// gives 0.5 at distance 30. The arrays of 8 must agree with kMaxLights, and uLightCount must not
// exceed it. Falloff is (1 - x²)²: at half the range, 0.5625. A light of range 0 is skipped before
// the division. A w above 0.5 marks a spot, whose cone holds cosines, outer edge first: 0.8 and
// 0.9 give half strength at 0.85. Additive surfaces fade to black in fog, since adding fog colour
// would brighten what lies behind.
const char* const kMeshFragment = "#version 330 core\n" BUGGY_FOG_GLSL R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTexture;
uniform int uLit;
uniform int uAdditive;
uniform vec3 uAmbient;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform int uLightCount;
uniform vec4 uLightPositionRange[8];
uniform vec3 uLightColor[8];
uniform vec4 uLightDirection[8];
uniform vec2 uLightCone[8];
uniform vec3 uCameraPosition;
out vec4 fragColor;
void main() {
  vec4 albedo = uColor * vColor * texture(uTexture, vUv);
  vec3 rgb = albedo.rgb;
  if (uLit == 1) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    // Ambient brighter from above than below gives shapes some modelling where the sun is not.
    vec3 light = uAmbient * (0.8 + 0.2 * n.y);
    light += uSunColor * max(dot(n, -uSunDirection), 0.0);
    for (int i = 0; i < uLightCount; ++i) {
      vec3 toLight = uLightPositionRange[i].xyz - vWorld;
      float d = length(toLight);
      float range = uLightPositionRange[i].w;
      if (d >= range) continue;
      vec3 l = toLight / max(d, 1e-4);
      float x = d / range;
      float a = clamp(1.0 - x * x, 0.0, 1.0);
      a *= a;
      if (uLightDirection[i].w > 0.5) {
        float c = dot(-l, uLightDirection[i].xyz);
        a *= clamp((c - uLightCone[i].x) / max(uLightCone[i].y - uLightCone[i].x, 1e-4), 0.0, 1.0);
      }
      light += uLightColor[i] * a * max(dot(n, l), 0.0);
    }
    rgb *= light;
  }
  rgb += uEmission;
  float fog = FogAmount(length(vWorld - uCameraPosition));
  if (uAdditive == 1) {
    fragColor = vec4(rgb * albedo.a * (1.0 - fog), 1.0);
  } else {
    fragColor = vec4(mix(rgb, uFogColor, fog), albedo.a);
  }
}
)";

// Vertex ids 0, 1 and 2 give corners (-1, -1), (3, -1) and (-1, 3), so no vertex buffer is needed,
// though a core profile still wants a vertex array bound. Depth comes out as exactly 1.0, which a
// GL_LESS test against a buffer cleared to 1.0 would reject.
const char* const kSkyVertex = R"(#version 330 core
uniform mat4 uClipToWorld;
uniform vec3 uCameraPosition;
out vec3 vDirection;
void main() {
  // One triangle that covers the screen, at the far plane.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  // The view direction is linear across the screen, so it is worked out at the corners only.
  vec4 far = uClipToWorld * vec4(p, 1.0, 1.0);
  vDirection = far.xyz / far.w - uCameraPosition;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The square root climbs quickly from the horizon: at dir.y = 0.25 the sky is already halfway to
// uTop. Below it, uGround is reached at dir.y = -1/6. The disc is full within about 1.4 degrees of
// the sun's centre and gone by 2; the glow is the 12th power of the cosine. Fog fades out by
// |dir.y| = 1/3, and uFog.a is its strength at the horizon.
const char* const kSkyFragment = R"(#version 330 core
in vec3 vDirection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec4 uFog;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(vDirection);
  vec3 sky;
  if (dir.y >= 0.0) {
    sky = mix(uHorizon, uTop, sqrt(dir.y));
  } else {
    sky = mix(uHorizon, uGround, clamp(-dir.y * 6.0, 0.0, 1.0));
  }
  // A sharp disc and a wide glow around the sun; powers by squaring are cheap per pixel.
  float s = max(dot(dir, -uSunDirection), 0.0);
  float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4;
  sky += uSunColor * (smoothstep(0.9994, 0.9997, s) * 2.0 + s8 * s4 * 0.15);
  // Fog thickest at the horizon, where the eye looks through the most air.
  sky = mix(sky, uFog.rgb, uFog.a * (1.0 - clamp(abs(dir.y) * 3.0, 0.0, 1.0)));
  fragColor = vec4(sky, 1.0);
}
)";

// Positions arrive in world space already, so there is no model matrix, and uv passes through
// without the flip that meshes get.
const char* const kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
  vWorld = aPosition;
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The soft dot is full out to 0.55 of the half-width and gone at 1.0, so the corners, at about
// 1.41, vanish. Additive output has alpha multiplied in already, and fog dims it instead of
// tinting it.
const char* const kSpriteFragment = "#version 330 core\n" BUGGY_FOG_GLSL R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uSoft;
uniform int uAdditive;
uniform vec4 uTint;
uniform vec3 uCameraPosition;
out vec4 fragColor;
void main() {
  vec4 c = vColor * uTint * texture(uTexture, vUv);
  // Untextured particles are soft round dots rather than squares.
  if (uSoft == 1) c.a *= 1.0 - smoothstep(0.55, 1.0, length(vUv * 2.0 - 1.0));
  float fog = FogAmount(length(vWorld - uCameraPosition));
  if (uAdditive == 1) {
    fragColor = vec4(c.rgb * c.a * (1.0 - fog), 1.0);
  } else {
    fragColor = vec4(mix(c.rgb, uFogColor, fog), c.a);
  }
}
)";

// On an 800x600 target, pixel (0, 0) goes to (-1, 1), (400, 300) to (0, 0) and (800, 600) to (1,
// -1). uTarget must not be zero; GlUiPainter::Begin keeps it at 1 or more.
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uTarget;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  // Pixels from the top-left corner, y down, to clip space.
  gl_Position = vec4(aPosition.x / uTarget.x * 2.0 - 1.0, 1.0 - aPosition.y / uTarget.y * 2.0, 0.0, 1.0);
}
)";

// A one-channel texture samples as (r, 0, 0, 1), so the plain product would paint glyphs as
// reddish solid boxes; the flag turns red into alpha instead.
const char* const kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uAlphaOnly;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  // Glyph atlases keep coverage in the red channel.
  fragColor = uAlphaOnly == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

}  // namespace engine::gl
