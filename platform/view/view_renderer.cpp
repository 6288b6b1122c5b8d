/*
 * Draws a frame into an offscreen target and copies it to the window. Render clears the target,
 * runs DrawCamera for the cameras, paints the UI on top and blits the result. DrawCamera collects
 * visible renderers into lists, sorts them, then draws opaque meshes, sky, transparent meshes,
 * ribbons and particles in that order. SetFrameUniforms must run before these passes, as it loads
 * the lights and fog they read. The passes share GL state and scratch vectors held in Impl, and
 * ReadPixels and Screenshot read the offscreen target afterwards.
 */
#include "platform/view/view_renderer.h"

#include <epoxy/gl.h>

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/log_once.h"
#include "platform/core/runtime.h"
#include "platform/core/screen.h"
#include "platform/render/render.h"
#include "platform/ui/gui.h"
#include "platform/ui/ui_draw.h"
#include "platform/view/gl_ui_painter.h"
#include "platform/view/gpu_cache.h"
#include "platform/view/shaders.h"
#include "platform/view/window.h"

#ifndef BUGGY_DEFAULT_FONT
#define BUGGY_DEFAULT_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace engine {
namespace {

// Labels of the immediate GUI carry no size; this one reads well at 720 lines.
constexpr float kGuiFontSize = 14.0f;
// How often caches let go of textures and meshes nobody holds any more.
constexpr long kCollectEveryFrames = 120;
constexpr int kMaxGlErrorsLogged = 5;

// Uniform locations of the mesh program. Init fills this struct by position, so the order of the
// fields here must match the order of the lookups there; the same holds for the two structs below.
struct MeshUniforms {
    int model, viewProjection, normalMatrix, uvTransform, color, emission, texture, lit, additive;
    int ambient, sunDirection, sunColor, lightCount, lightPositionRange, lightColor, lightDirection, lightCone;
    int cameraPosition, fogMode, fogParams, fogColor;
};
struct SkyUniforms {
    int clipToWorld, cameraPosition, top, horizon, ground, sunDirection, sunColor, fog;
};
struct SpriteUniforms {
    int viewProjection, texture, soft, additive, tint, cameraPosition, fogMode, fogParams, fogColor;
};

// One corner as it lies in the vertex buffer: five floats, then four colour bytes, 24 bytes in
// all. Init describes this layout to GL with offsetof, at byte 0 for the position, 12 for the
// texture coordinates and 20 for the colour, so a new or retyped field needs a matching change
// there.
struct SpriteVertex {
    float x, y, z, u, v;
    uint8_t r, g, b, a;
};

// One mesh queued for the camera being drawn. The mesh and material pointers are borrowed:
// DrawCamera clears the lists before filling them, and Render lets the caches collect after the
// cameras are done, so nothing here should be kept for a later frame.
struct MeshDraw {
    const gl::GpuMesh* mesh;
    Matrix4x4 model;
    const Material* material;
    float distance;
    int queue;
};

// The plane a*x + b*y + c*z + d = 0, with the inside where the sum is positive. The normal is not
// scaled to unit length, so the sum gives a side but not a distance.
struct Plane4 {
    float a, b, c, d;
};

void SetVec3(int location, const Vector3& v) { glUniform3f(location, v.x, v.y, v.z); }
void SetRgb(int location, const Color& c) { glUniform3f(location, c.r, c.g, c.b); }

// The six planes of the view volume, pointing inwards.
std::array<Plane4, 6> FrustumPlanes(const Matrix4x4& vp) {
    // A point is inside when its clip coordinates satisfy -w <= x <= w, and likewise for y and z.
    // Since x is row 0 times the point and w is row 3 times the point, x >= -w becomes (r3 + r0)
    // times the point >= 0, which is the first plane; the other five follow the same way.
    auto row = [&](int r) { return Vector4(vp(r, 0), vp(r, 1), vp(r, 2), vp(r, 3)); };
    const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const Vector4 sums[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    std::array<Plane4, 6> planes{};
    for (int i = 0; i < 6; ++i) planes[size_t(i)] = {sums[i].x, sums[i].y, sums[i].z, sums[i].w};
    return planes;
}

// True when the box lies wholly behind one plane. The reach is how far the box extends along the
// plane's normal: for the plane x + 5 >= 0, a box centred at x = -7 with extent 1 gives -7 + 5 + 1
// = -1 and is outside, while extent 3 gives 1 and it stays. A box near a corner of the view can
// pass although it is not visible, which costs a draw but loses nothing.
bool Outside(const std::array<Plane4, 6>& planes, const Bounds& b) {
    for (const Plane4& p : planes) {
        const float reach = Mathf::Abs(p.a) * b.extents.x + Mathf::Abs(p.b) * b.extents.y + Mathf::Abs(p.c) * b.extents.z;
        if (p.a * b.center.x + p.b * b.center.y + p.c * b.center.z + p.d + reach < 0.0f) return true;
    }
    return false;
}

// Writes the upper 3x3 of the inverse transpose, column by column as glUniformMatrix3fv expects.
// This keeps normals at right angles to their surface under uneven scale: a model stretched by 2
// along x has its normals' x multiplied by 0.5. The result is not of unit length.
void NormalMatrix(const Matrix4x4& model, float out[9]) {
    const Matrix4x4 n = model.inverse().transpose();
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) out[c * 3 + r] = n.m[c * 4 + r];
}

}  // namespace

struct ViewRenderer::Impl {
    // The painter keeps references to textures and font, so both must be declared before ui:
    // members are built in declaration order and destroyed in reverse.
    explicit Impl(Window& w) : window(w), ui(textures, font) {}

    Window& window;
    gl::TextureCache textures;
    gl::MeshCache meshes;
    Font font;
    gl::GlUiPainter ui;
    gl::Object meshProgram, skyProgram, spriteProgram;
    MeshUniforms mu{};
    SkyUniforms su{};
    SpriteUniforms pu{};
    gl::Object emptyVertexArray, spriteVertexArray, spriteBuffer;
    gl::Object framebuffer, colorTexture, depthBuffer;
    int targetWidth = 0, targetHeight = 0;
    bool ok = false;
    // Set at the end of Render; until then ReadPixels returns nothing, even if a target already
    // exists.
    bool drewAFrame = false;
    FrameStats stats;
    UiSource uiSource;
    long frames = 0;
    int glErrorsLogged = 0;
    LogOnce log;
    // Scratch vectors reused between draws to keep their capacity. FlushSprites leaves sprites
    // empty, and PushQuad relies on that, because it appends to whatever is there.
    std::vector<SpriteVertex> sprites;
    std::vector<MeshDraw> opaque, transparent;
    std::vector<Renderer*> ribbons;
    // Stands in for renderers without a material. It lives in Impl so that the pointer stored in a
    // MeshDraw stays valid while the lists are drawn.
    Material defaultMaterial;

    bool Init();
    bool EnsureTarget(int w, int h);
    void DrawCamera(Camera& camera);
    void DrawSky(const Matrix4x4& viewProjection, const Vector3& eye);
    void SetFrameUniforms(const Vector3& eye, const Matrix4x4& viewProjection);
    void DrawMeshes(const std::vector<MeshDraw>& draws, bool blended, const Matrix4x4& viewProjection);
    void DrawRibbons(const Matrix4x4& viewProjection, const Vector3& eye);
    void DrawParticles(Camera& camera, const Matrix4x4& viewProjection, const Matrix4x4& cameraToWorld, const Vector3& eye);
    void FlushSprites(const Material* material, bool soft);
    void PaintUi();
    void CheckErrors();
};

// Builds the programs, looks up their uniforms and prepares the sprite vertex array. Returns false
// as soon as a program or the UI painter is unusable; ok then stays false and Render goes on to
// show black frames.
bool ViewRenderer::Impl::Init() {
    defaultMaterial.name = "default";
    defaultMaterial.color = Color(0.8f, 0.8f, 0.8f, 1.0f);
    meshProgram = gl::BuildProgram("mesh", gl::kMeshVertex, gl::kMeshFragment);
    skyProgram = gl::BuildProgram("sky", gl::kSkyVertex, gl::kSkyFragment);
    spriteProgram = gl::BuildProgram("sprite", gl::kSpriteVertex, gl::kSpriteFragment);
    const bool uiOk = ui.Init();
    if (!meshProgram || !skyProgram || !spriteProgram || !uiOk) return false;

    const GLuint m = meshProgram.id();
    auto at = [](GLuint p, const char* name) { return glGetUniformLocation(p, name); };
    // The names follow the field order of MeshUniforms. A uniform the driver has dropped or does
    // not know yields -1, and glUniform calls ignore that location, so a misspelt name shows up as
    // a value with no effect rather than as an error.
    mu = {at(m, "uModel"), at(m, "uViewProjection"), at(m, "uNormalMatrix"), at(m, "uUvTransform"), at(m, "uColor"),
          at(m, "uEmission"), at(m, "uTexture"), at(m, "uLit"), at(m, "uAdditive"), at(m, "uAmbient"),
          at(m, "uSunDirection"), at(m, "uSunColor"), at(m, "uLightCount"), at(m, "uLightPositionRange"),
          at(m, "uLightColor"), at(m, "uLightDirection"), at(m, "uLightCone"), at(m, "uCameraPosition"),
          at(m, "uFogMode"), at(m, "uFogParams"), at(m, "uFogColor")};
    const GLuint s = skyProgram.id();
    su = {at(s, "uClipToWorld"), at(s, "uCameraPosition"), at(s, "uTop"), at(s, "uHorizon"),
          at(s, "uGround"), at(s, "uSunDirection"), at(s, "uSunColor"), at(s, "uFog")};
    const GLuint p = spriteProgram.id();
    pu = {at(p, "uViewProjection"), at(p, "uTexture"), at(p, "uSoft"), at(p, "uAdditive"), at(p, "uTint"),
          at(p, "uCameraPosition"), at(p, "uFogMode"), at(p, "uFogParams"), at(p, "uFogColor")};

    emptyVertexArray = gl::Object::Make(gl::Kind::VertexArray);
    spriteVertexArray = gl::Object::Make(gl::Kind::VertexArray);
    spriteBuffer = gl::Object::Make(gl::Kind::Buffer);
    // The vertex array records, for each attribute, the buffer bound at the time of
    // glVertexAttribPointer. The buffer must therefore be bound before the pointers are set, and
    // FlushSprites can later refill the same buffer without describing the layout again.
    glBindVertexArray(spriteVertexArray.id());
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer.id());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, u)));
    glEnableVertexAttribArray(2);
    // GL_TRUE maps the colour bytes 0..255 to 0..1 in the shader, so 255 arrives as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(offsetof(SpriteVertex, r)));
    glBindVertexArray(0);
    return true;
}

// Makes the offscreen target fit the window, and returns true at once when the size is unchanged.
// On a new size the framebuffer and both attachments are made afresh; assigning the new handles
// releases the old objects. A zero or negative size, as a window may report, returns false and
// leaves the present target alone.
bool ViewRenderer::Impl::EnsureTarget(int w, int h) {
    if (w <= 0 || h <= 0) return false;
    if (framebuffer && w == targetWidth && h == targetHeight) return true;
    framebuffer = gl::Object::Make(gl::Kind::Framebuffer);
    colorTexture = gl::Object::Make(gl::Kind::Texture);
    depthBuffer = gl::Object::Make(gl::Kind::Renderbuffer);
    glBindTexture(GL_TEXTURE_2D, colorTexture.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer.id());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture.id(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer.id());
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("View: cannot make a " + std::to_string(w) + "x" + std::to_string(h) + " frame target (status " +
                   std::to_string(status) + ")");
        // Emptying the handle defeats the early return above, so the next frame tries again
        // instead of drawing into an incomplete framebuffer.
        framebuffer = gl::Object();
        return false;
    }
    targetWidth = w;
    targetHeight = h;
    return true;
}

// Loads what stays the same for one camera: its matrix and position, the sun, the nearest lamps
// and the fog. It must run before DrawMeshes, DrawRibbons and DrawParticles, which set only their
// own remaining uniforms.
void ViewRenderer::Impl::SetFrameUniforms(const Vector3& eye, const Matrix4x4& viewProjection) {
    glUseProgram(meshProgram.id());
    glUniformMatrix4fv(mu.viewProjection, 1, GL_FALSE, viewProjection.m);
    glUniform1i(mu.texture, 0);
    SetRgb(mu.ambient, RenderSettings::ambientLight);
    SetVec3(mu.cameraPosition, eye);
    if (Light* sun = RenderSettings::ActiveSun()) {
        SetVec3(mu.sunDirection, sun->transform().forward());
        SetRgb(mu.sunColor, sun->color * sun->intensity);
    } else {
        // Without a sun the black colour removes its light; the direction is merely a valid vector
        // to put in the uniform.
        SetVec3(mu.sunDirection, Vector3::down());
        SetRgb(mu.sunColor, Color::black());
    }
    // The lamps nearest the camera light the frame; far ones matter least on screen.
    std::vector<Light*> lamps;
    for (Light* l : Light::activeLights()) {
        if (l->type != LightType::Directional && l->range > 0.0f && l->intensity > 0.0f) lamps.push_back(l);
    }
    // Distance to the edge of the lamp's range, negative when the camera is inside it. A lamp 30
    // away with range 25 scores 5 and goes before one 10 away with range 2, which scores 8. The
    // stable sort keeps equal lamps in the same order, so the choice of eight does not flicker
    // between them.
    auto reach = [&](const Light* l) { return Vector3::Distance(l->transform().position(), eye) - l->range; };
    std::stable_sort(lamps.begin(), lamps.end(), [&](const Light* a, const Light* b) { return reach(a) < reach(b); });
    if (lamps.size() > size_t(gl::kMaxLights)) lamps.resize(size_t(gl::kMaxLights));
    // The arrays have room for kMaxLights entries and start at zero. They are uploaded whole, and
    // lightCount tells how many entries are filled.
    float positionRange[gl::kMaxLights * 4] = {}, color[gl::kMaxLights * 3] = {}, direction[gl::kMaxLights * 4] = {},
          cone[gl::kMaxLights * 2] = {};
    for (size_t i = 0; i < lamps.size(); ++i) {
        const Light& l = *lamps[i];
        const Vector3 p = l.transform().position(), f = l.transform().forward();
        const Color c = l.color * l.intensity;
        positionRange[i * 4 + 0] = p.x;
        positionRange[i * 4 + 1] = p.y;
        positionRange[i * 4 + 2] = p.z;
        positionRange[i * 4 + 3] = l.range;
        color[i * 3 + 0] = c.r;
        color[i * 3 + 1] = c.g;
        color[i * 3 + 2] = c.b;
        direction[i * 4 + 0] = f.x;
        direction[i * 4 + 1] = f.y;
        direction[i * 4 + 2] = f.z;
        // The fourth component marks a spot: 1 for spots, 0 for point lights, for which the
        // direction and cone below are filled in but carry no meaning.
        direction[i * 4 + 3] = l.type == LightType::Spot ? 1.0f : 0.0f;
        // Cosines of the cone's outer and inner half angles: a spotAngle of 60 gives cos 30° =
        // 0.866 and cos 24° = 0.914, and the gap between them is the soft edge. The clamp at 179
        // keeps the outer half angle below 90°, so its cosine stays above zero.
        const float angle = Mathf::Clamp(l.spotAngle, 0.0f, 179.0f) * Mathf::Deg2Rad;
        cone[i * 2 + 0] = std::cos(angle * 0.5f);
        cone[i * 2 + 1] = std::cos(angle * 0.4f);
    }
    glUniform1i(mu.lightCount, int(lamps.size()));
    glUniform4fv(mu.lightPositionRange, gl::kMaxLights, positionRange);
    glUniform3fv(mu.lightColor, gl::kMaxLights, color);
    glUniform4fv(mu.lightDirection, gl::kMaxLights, direction);
    glUniform2fv(mu.lightCone, gl::kMaxLights, cone);

    const int fogMode = !RenderSettings::fog ? 0
                        : RenderSettings::fogMode == FogMode::Linear      ? 1
                        : RenderSettings::fogMode == FogMode::Exponential ? 2
                                                                          : 3;
    // Uniform values belong to a program and glUniform writes to the one in use, so the fog is set
    // twice: for meshes, and for the sprite program that ribbons and particles share.
    for (GLuint program : {meshProgram.id(), spriteProgram.id()}) {
        glUseProgram(program);
        glUniform1i(program == meshProgram.id() ? mu.fogMode : pu.fogMode, fogMode);
        glUniform3f(program == meshProgram.id() ? mu.fogParams : pu.fogParams, RenderSettings::fogDensity,
                    RenderSettings::fogStartDistance, RenderSettings::fogEndDistance);
        SetRgb(program == meshProgram.id() ? mu.fogColor : pu.fogColor, RenderSettings::fogColor);
    }
}

// Fills the pixels nothing has covered. The depth test lets fragments at the cleared depth of 1
// pass because it accepts equality, and depth writes are off so that transparent things drawn
// later still pass their own test. Depth writes are switched back on at the end, since glClear
// obeys the same mask.
void ViewRenderer::Impl::DrawSky(const Matrix4x4& viewProjection, const Vector3& eye) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(skyProgram.id());
    const Matrix4x4 clipToWorld = viewProjection.inverse();
    glUniformMatrix4fv(su.clipToWorld, 1, GL_FALSE, clipToWorld.m);
    SetVec3(su.cameraPosition, eye);
    SetRgb(su.top, RenderSettings::EffectiveSkyTop());
    SetRgb(su.horizon, RenderSettings::EffectiveSkyHorizon());
    SetRgb(su.ground, RenderSettings::skyGroundColor);
    if (Light* sun = RenderSettings::ActiveSun()) {
        SetVec3(su.sunDirection, sun->transform().forward());
        // The sun's strength is capped at 1.5 for the sky alone: an intensity of 3 counts as 1.5
        // here, while SetFrameUniforms gives meshes the full 3.
        SetRgb(su.sunColor, sun->color * Mathf::Min(sun->intensity, 1.5f));
    } else {
        SetVec3(su.sunDirection, Vector3::down());
        SetRgb(su.sunColor, Color::black());
    }
    const Color fog = RenderSettings::fogColor;
    // The last component is the share of fog in the sky: 0.6 with fog on, 0 with it off.
    glUniform4f(su.fog, fog.r, fog.g, fog.b, RenderSettings::fog ? 0.6f : 0.0f);
    // The three vertices take no data from buffers, but a core profile context refuses to draw
    // without a vertex array bound, hence the empty one.
    glBindVertexArray(emptyVertexArray.id());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

// Draws a sorted list in the order given. Blended draws test depth without writing it, so one
// transparent surface does not hide another behind it; the mask is restored at the end for later
// clears and passes.
void ViewRenderer::Impl::DrawMeshes(const std::vector<MeshDraw>& draws, bool blended, const Matrix4x4& viewProjection) {
    if (draws.empty()) return;
    glUseProgram(meshProgram.id());
    glUniformMatrix4fv(mu.viewProjection, 1, GL_FALSE, viewProjection.m);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(blended ? GL_FALSE : GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Triangles are clockwise seen from the front; a mirroring camera asks for the other side.
    glFrontFace(RenderState::invertCulling ? GL_CCW : GL_CW);
    if (blended) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
    glActiveTexture(GL_TEXTURE0);
    // A sampler object bound to the unit would override the filter and wrap settings of the
    // texture itself, so unit 0 is freed of any left from other drawing.
    glBindSampler(0, 0);
    const Material* current = nullptr;
    for (const MeshDraw& d : draws) {
        const Material& mat = *d.material;
        // Material state is sent again only when the material differs from the previous draw's.
        // The lists are sorted by queue and distance, not by material, so A, B, A sets the state
        // three times.
        if (&mat != current) {
            current = &mat;
            const bool additive = mat.shader == ShaderKind::Additive;
            if (blended) {
                if (additive) {
                    glBlendFunc(GL_ONE, GL_ONE);
                } else {
                    // Alpha uses its own factors so that the target's coverage stays right.
                    // Half-transparent paint over an opaque pixel gives 0.5 + 1 × 0.5 = 1; with
                    // the colour factors applied to alpha too it would be 0.25 + 0.5 = 0.75.
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                }
            }
            glUniform4f(mu.color, mat.color.r, mat.color.g, mat.color.b, mat.color.a);
            SetRgb(mu.emission, mat.emissionColor);
            glUniform4f(mu.uvTransform, mat.mainTextureScale.x, mat.mainTextureScale.y, mat.mainTextureOffset.x,
                        mat.mainTextureOffset.y);
            glUniform1i(mu.lit, mat.shader == ShaderKind::Lit || mat.shader == ShaderKind::Transparent ? 1 : 0);
            glUniform1i(mu.additive, additive ? 1 : 0);
            glBindTexture(GL_TEXTURE_2D, textures.Get(mat.mainTexture));
        }
        float normal[9];
        NormalMatrix(d.model, normal);
        glUniformMatrix4fv(mu.model, 1, GL_FALSE, d.model.m);
        glUniformMatrix3fv(mu.normalMatrix, 1, GL_FALSE, normal);
        glBindVertexArray(d.mesh->vertexArray.id());
        glDrawElements(GL_TRIANGLES, d.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.meshes;
        stats.triangles += d.mesh->indexCount / 3;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

// Uploads the gathered corners, draws them with one material and empties the vector. The caller
// must have the sprite program in use, spriteVertexArray bound and blending enabled. An empty
// vector returns early, which is what happens when a system's particles are all beyond the far
// plane.
void ViewRenderer::Impl::FlushSprites(const Material* material, bool soft) {
    if (sprites.empty()) return;
    const bool additive = material && material->shader == ShaderKind::Additive;
    if (additive) {
        glBlendFunc(GL_ONE, GL_ONE);
    } else {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    const Color tint = material ? material->color : Color::white();
    glUniform4f(pu.tint, tint.r, tint.g, tint.b, tint.a);
    glUniform1i(pu.soft, soft ? 1 : 0);
    glUniform1i(pu.additive, additive ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, textures.Get(material ? material->mainTexture : nullptr));
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer.id());
    // New storage per flush lets the driver keep the old contents for draws still in progress
    // instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sprites.size() * sizeof(SpriteVertex)), sprites.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(sprites.size()));
    sprites.clear();
}

namespace {
// Splits a quad into two triangles that share the diagonal from corner 0 to corner 2. The corners
// must be given in order around the edge; a crossed order would leave a bow tie.
void PushQuad(std::vector<SpriteVertex>& out, const Vector3 (&p)[4], const Vector2 (&uv)[4], const Color32 (&c)[4]) {
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order) {
        out.push_back({p[i].x, p[i].y, p[i].z, uv[i].x, uv[i].y, c[i].r, c[i].g, c[i].b, c[i].a});
    }
}
}  // namespace

// Turns lines and trails into strips of quads facing the camera. Each ribbon is flushed by itself
// because it may have its own material, so ribbons blend in list order and are not sorted by
// distance.
void ViewRenderer::Impl::DrawRibbons(const Matrix4x4& viewProjection, const Vector3& eye) {
    if (ribbons.empty()) return;
    glUseProgram(spriteProgram.id());
    glUniformMatrix4fv(pu.viewProjection, 1, GL_FALSE, viewProjection.m);
    glUniform1i(pu.texture, 0);
    SetVec3(pu.cameraPosition, eye);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBindVertexArray(spriteVertexArray.id());
    std::vector<Vector3> points;
    std::vector<float> widths;
    std::vector<Color> colors;
    for (Renderer* r : ribbons) {
        points.clear();
        widths.clear();
        colors.clear();
        if (auto* line = dynamic_cast<LineRenderer*>(r)) {
            points = line->WorldPositions();
            // A closed line repeats its first point, so width and colour run over the closing
            // segment too: four points become five and t steps by 0.25. With two points the
            // closing segment would just retrace the line.
            if (line->loop && points.size() > 2) points.push_back(points.front());
            for (size_t i = 0; i < points.size(); ++i) {
                const float t = points.size() > 1 ? float(i) / float(points.size() - 1) : 0.0f;
                widths.push_back(line->WidthAt(t));
                colors.push_back(line->ColorAt(t));
            }
        } else if (auto* trail = dynamic_cast<TrailRenderer*>(r)) {
            for (const TrailRenderer::Point& p : trail->points()) points.push_back(p.position);
            const Vector3 head = trail->transform().position();
            // The recorded points can lag behind the object, so an emitting trail is extended to
            // where it is now. The distance check avoids a segment of almost no length, whose
            // direction would be meaningless.
            if (trail->emitting && (points.empty() || Vector3::Distance(points.back(), head) > 1e-4f)) points.push_back(head);
            for (size_t i = 0; i < points.size(); ++i) {
                // The newest point is the head (t = 0), the oldest the tail (t = 1).
                const float t = points.size() > 1 ? 1.0f - float(i) / float(points.size() - 1) : 0.0f;
                widths.push_back(trail->WidthAt(t));
                colors.push_back(trail->ColorAt(t));
            }
        }
        if (points.size() < 2) continue;
        // Each point's sideways step faces the camera, so the ribbon is seen flat on.
        std::vector<Vector3> side(points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            // The direction at a point runs from its previous to its next neighbour, so both
            // segments meeting there share one sideways step and the joint has no gap. At the ends
            // the index is clamped and the single adjoining segment decides.
            const Vector3 along = points[std::min(i + 1, points.size() - 1)] - points[i > 0 ? i - 1 : 0];
            Vector3 s = Vector3::Cross(along, eye - points[i]).normalized();
            if (s.sqrMagnitude() < 0.5f) s = i > 0 ? side[i - 1] : Vector3::right();
            side[i] = s * (widths[i] * 0.5f);
        }
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            // The texture's u runs from 0 at the first point to 1 at the last, by index and not by
            // length: with five points each segment covers a quarter of the texture, however long
            // it is.
            const float v0 = float(i) / float(points.size() - 1), v1 = float(i + 1) / float(points.size() - 1);
            const Vector3 p[4] = {points[i] - side[i], points[i] + side[i], points[i + 1] + side[i + 1],
                                  points[i + 1] - side[i + 1]};
            const Vector2 uv[4] = {{v0, 1}, {v0, 0}, {v1, 0}, {v1, 1}};
            const Color32 c[4] = {Color32(colors[i]), Color32(colors[i]), Color32(colors[i + 1]), Color32(colors[i + 1])};
            PushQuad(sprites, p, uv, c);
        }
        FlushSprites(r->sharedMaterial().get(), false);
        r->MarkDrawn();
        ++stats.ribbons;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

// Draws particles as squares parallel to the screen. Sorting is by system, not by particle, so
// particles within one system blend in the order they are stored.
void ViewRenderer::Impl::DrawParticles(Camera& camera, const Matrix4x4& viewProjection, const Matrix4x4& cameraToWorld,
                                       const Vector3& eye) {
    RenderRegistry* registry = RenderRegistry::Current();
    if (!registry) return;
    std::vector<ParticleSystem*> systems;
    registry->particleSystems.ForEach([&](ParticleSystem& ps) {
        if (ps.isActiveAndEnabled() && ps.particleCount() > 0 && camera.DrawsLayer(ps.gameObject().layer())) {
            systems.push_back(&ps);
        }
    });
    if (systems.empty()) return;
    // Far systems first, so nearer smoke blends over farther smoke.
    auto distance = [&](const ParticleSystem* ps) { return Vector3::Distance(ps->transform().position(), eye); };
    std::stable_sort(systems.begin(), systems.end(),
                     [&](const ParticleSystem* a, const ParticleSystem* b) { return distance(a) > distance(b); });
    glUseProgram(spriteProgram.id());
    glUniformMatrix4fv(pu.viewProjection, 1, GL_FALSE, viewProjection.m);
    glUniform1i(pu.texture, 0);
    SetVec3(pu.cameraPosition, eye);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBindVertexArray(spriteVertexArray.id());
    // The camera's own right and up axes in world space span the squares. Normalising removes any
    // scale in the view matrix, so SizeOf alone decides how big a particle is.
    const Vector3 right = cameraToWorld.MultiplyVector(Vector3::right()).normalized();
    const Vector3 up = cameraToWorld.MultiplyVector(Vector3::up()).normalized();
    const float cull = camera.farClipPlane;
    for (ParticleSystem* ps : systems) {
        for (const Particle& particle : ps->particles()) {
            const Vector3 p = ps->WorldPosition(particle);
            if (Vector3::Distance(p, eye) > cull) continue;
            const float h = ps->SizeOf(particle) * 0.5f;
            const Vector3 r = right * h, u = up * h;
            const Vector3 corners[4] = {p - r - u, p - r + u, p + r + u, p + r - u};
            // The corners go bottom left, top left, top right, bottom right. Texture rows are
            // stored top first, so v is 1 at the bottom and 0 at the top.
            const Vector2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
            const Color32 c(ps->ColorOf(particle));
            const Color32 cs[4] = {c, c, c, c};
            PushQuad(sprites, corners, uv, cs);
            ++stats.particles;
        }
        const Material* material = ps->material.get();
        // The soft flag is set when there is no texture to give the particle a shape.
        FlushSprites(material, !material || !material->mainTexture);
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

void ViewRenderer::Impl::DrawCamera(Camera& camera) {
    // The event callbacks run game code that may destroy or switch off this very camera, so the
    // reference is checked before the camera is used again after culling and after drawing. The
    // matrices are read after SendPreCull so that a move made there counts in this frame.
    const Ref<Camera> alive(camera);
    camera.SendPreCull();
    if (!alive || !camera.isActiveAndEnabled()) return;
    const Matrix4x4 view = camera.worldToCameraMatrix();
    const Matrix4x4 projection = camera.projectionMatrix();
    const Matrix4x4 viewProjection = projection * view;
    const Matrix4x4 cameraToWorld = view.inverse();
    const Vector3 eye = cameraToWorld.GetPosition();

    // The camera's rect is in screen units; the target may differ from Screen's size (high DPI).
    const Rect px = camera.pixelRect();
    // Scales screen units to target pixels: with a screen 1280 wide and a target 2560 wide kx is
    // 2, and a rect starting at x = 640 starts at pixel 1280. The Max guards against dividing by a
    // zero size.
    const float kx = float(targetWidth) / float(Mathf::Max(Screen::width(), 1));
    const float ky = float(targetHeight) / float(Mathf::Max(Screen::height(), 1));
    const int vx = int(std::lround(px.x * kx)), vy = int(std::lround(px.y * ky));
    const int vw = int(std::lround(px.width * kx)), vh = int(std::lround(px.height * ky));
    if (vw <= 0 || vh <= 0) return;
    glViewport(vx, vy, vw, vh);
    // The viewport does not limit glClear but the scissor does; without it a camera covering part
    // of the window would wipe what earlier cameras drew.
    glScissor(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);

    camera.SendPreRender();
    ++stats.cameras;
    glDepthMask(GL_TRUE);
    switch (camera.clearFlags) {
        // Colour is left as it is here because the sky pass later paints the pixels no opaque mesh
        // covers. The depth must be cleared for that pass to find them.
        case CameraClearFlags::Skybox: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::SolidColor: {
            const Color c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }

    opaque.clear();
    transparent.clear();
    ribbons.clear();
    const auto planes = FrustumPlanes(viewProjection);
    if (RenderRegistry* registry = RenderRegistry::Current()) {
        registry->renderers.ForEach([&](Renderer& r) {
            if (!r.isActiveAndEnabled()) return;
            const int layer = r.gameObject().layer();
            if (!camera.DrawsLayer(layer)) return;
            auto* meshRenderer = dynamic_cast<MeshRenderer*>(&r);
            if (!meshRenderer) {
                // Renderers other than meshes skip the distance and frustum tests below and go
                // straight to the ribbon pass.
                ribbons.push_back(&r);
                return;
            }
            const MeshFilter* filter = meshRenderer->filter();
            if (!filter || !filter->mesh) return;
            const gl::GpuMesh* gpu = meshes.Get(filter->mesh, filter->revision());
            if (!gpu) return;
            const Matrix4x4 model = r.transform().localToWorldMatrix();
            const Bounds bounds = TransformBounds(model, gpu->localBounds);
            // Culling measures from the eye to the box, while sorting uses its centre. A large
            // mesh with a distant centre thus stays visible as long as its near side is within the
            // layer's cull distance.
            const float distance = std::sqrt(bounds.SqrDistance(eye));
            if (distance > camera.CullDistance(layer) || Outside(planes, bounds)) return;
            const Material* material = r.sharedMaterial() ? r.sharedMaterial().get() : &defaultMaterial;
            if (material->shader == ShaderKind::Sky) return;
            const MeshDraw draw{gpu, model, material, Vector3::Distance(bounds.center, eye), material->effectiveRenderQueue()};
            (material->isTransparent() ? transparent : opaque).push_back(draw);
            r.MarkDrawn();
        });
    }
    // Opaque: by queue, then near to far so that hidden pixels fail the depth test before they
    // are shaded. Transparent: by queue, then far to near so that blending composes.
    std::stable_sort(opaque.begin(), opaque.end(), [](const MeshDraw& a, const MeshDraw& b) {
        return a.queue != b.queue ? a.queue < b.queue : a.distance < b.distance;
    });
    std::stable_sort(transparent.begin(), transparent.end(), [](const MeshDraw& a, const MeshDraw& b) {
        return a.queue != b.queue ? a.queue < b.queue : a.distance > b.distance;
    });
    SetFrameUniforms(eye, viewProjection);
    DrawMeshes(opaque, false, viewProjection);
    // The sky goes in after the opaque meshes, at the far plane: it is only shaded where nothing
    // covers it, which on a software rasteriser is most of the time saved.
    if (camera.clearFlags == CameraClearFlags::Skybox) DrawSky(viewProjection, eye);
    // Transparent meshes, ribbons and particles are drawn as three groups and none of them writes
    // depth. Between groups this order decides what covers what, not distance: particles blend
    // over a transparent mesh even if it is nearer.
    DrawMeshes(transparent, true, viewProjection);
    DrawRibbons(viewProjection, eye);
    DrawParticles(camera, viewProjection, cameraToWorld, eye);
    glDisable(GL_SCISSOR_TEST);
    if (alive) camera.SendPostRender();
}

// Paints canvases, then the source's lists, then the immediate GUI between one Begin and End. The
// count for stats is read after End, when the pass is complete.
void ViewRenderer::Impl::PaintUi() {
    ui.Begin(targetWidth, targetHeight);
    if (Runtime::CurrentOrNull()) {
        UiDrawList canvases;
        canvases.items = CollectUiDrawItems();
        ui.Paint(canvases);
    }
    if (uiSource) {
        std::vector<UiDrawList> lists;
        uiSource(lists);
        for (const UiDrawList& l : lists) ui.Paint(l);
    }
    if (Runtime::CurrentOrNull()) {
        UiDrawList gui;
        for (const GuiDrawCommand& c : GUI::LastFrame()) {
            // One GUI command may add a background and a text. Remembering where its items begin
            // lets the loop at the end give both the same rotation and pivot, so they turn as one.
            const std::size_t first = gui.items.size();
            const GuiStyle& st = c.style;
            const TextAnchor anchor = st.centred ? TextAnchor::UpperCenter : TextAnchor::UpperLeft;
            switch (c.kind) {
                case GuiDrawCommand::Kind::Texture: gui.items.push_back(UiDrawItem::Box(c.rect, c.color, c.texture)); break;
                case GuiDrawCommand::Kind::Label:
                    if (st.background.a > 0.0f || st.backgroundTexture) {
                        gui.items.push_back(UiDrawItem::Box(c.rect, st.background * c.color, st.backgroundTexture));
                    }
                    gui.items.push_back(UiDrawItem::Label(c.rect, c.text, st.fontSize, st.textColor * c.color, anchor));
                    break;
                case GuiDrawCommand::Kind::Box:
                    gui.items.push_back(UiDrawItem::Box(c.rect, st.background * c.color, st.backgroundTexture));
                    if (!c.text.empty()) {
                        gui.items.push_back(UiDrawItem::Label(c.rect, c.text, st.fontSize, st.textColor * c.color, anchor));
                    }
                    break;
            }
            for (std::size_t i = first; i < gui.items.size(); ++i) {
                gui.items[i].rotation = c.rotation;
                gui.items[i].pivot = c.pivot;
            }
        }
        ui.Paint(gui);
    }
    ui.End();
    stats.uiItems = ui.itemsPainted();
}

// Empties GL's error queue, which can hold several flags, so an error is not blamed on a later
// frame. The fifth message announces the silence that follows; after that the queue is still
// drained.
void ViewRenderer::Impl::CheckErrors() {
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        if (glErrorsLogged < kMaxGlErrorsLogged) {
            Log::Error("View: GL error " + std::to_string(e) + " during a frame" +
                       (++glErrorsLogged == kMaxGlErrorsLogged ? " (further errors are not logged)" : ""));
        }
    }
}

// With a closed window there is no context to build in, so the constructor stops with ok false,
// and Render then returns before touching GL.
ViewRenderer::ViewRenderer(Window& window, const std::string& fontPath) : impl_(std::make_unique<Impl>(window)) {
    if (!window.isOpen()) {
        Log::Error("View: the window is not open; nothing will be drawn");
        return;
    }
    impl_->font.Load(fontPath.empty() ? std::string(BUGGY_DEFAULT_FONT) : fontPath);
    impl_->ok = impl_->Init();
    if (!impl_->ok) Log::Error("View: drawing is not available; frames stay black");
    impl_->CheckErrors();
}

ViewRenderer::~ViewRenderer() = default;

bool ViewRenderer::ok() const { return impl_->ok; }

// Runs one frame. A closed window or a failed target skips it entirely, leaving the previous stats
// in place. If Init failed, the target is still cleared and copied, so the window shows black
// instead of stale content.
void ViewRenderer::Render() {
    Impl& d = *impl_;
    if (!d.window.isOpen() || !d.EnsureTarget(d.window.width(), d.window.height())) return;
    d.stats = FrameStats();
    glBindFramebuffer(GL_FRAMEBUFFER, d.framebuffer.id());
    glViewport(0, 0, d.targetWidth, d.targetHeight);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (d.ok && Runtime::CurrentOrNull()) {
        const std::vector<Camera*> cameras = Camera::allCameras();
        if (cameras.empty()) {
            d.log.Warning("no-camera", "View: no camera is on; the picture is black");
        } else {
            d.log.Forget("no-camera");
        }
        // Cameras are held by reference and not by pointer, because a callback during one camera's
        // drawing may destroy another later in the list; Get then gives null and it is passed
        // over.
        std::vector<Ref<Camera>> refs(cameras.begin(), cameras.end());
        for (const Ref<Camera>& c : refs) {
            if (Camera* camera = c.Get()) d.DrawCamera(*camera);
        }
    }
    if (d.ok) d.PaintUi();
    // Copies the target to the window pixel for pixel, as both rectangles have the same size. The
    // scissor must be off by now, since it also clips blits; DrawCamera disables it when it
    // finishes.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.framebuffer.id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, d.targetWidth, d.targetHeight, 0, 0, d.targetWidth, d.targetHeight, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    d.drewAFrame = true;
    d.CheckErrors();
    // The counter is raised first, so the caches are collected after frames 120, 240 and so on,
    // once this frame's draws no longer need the entries.
    if (++d.frames % kCollectEveryFrames == 0) {
        d.textures.Collect();
        d.meshes.Collect();
    }
}

// Blocks until the GPU has carried out the commands issued so far.
void ViewRenderer::Finish() {
    if (impl_->window.isOpen()) glFinish();
}

// Returns the last frame as RGBA with the top row first, or an empty vector with both sizes zero
// when there is none. It reads the offscreen target, so the result does not depend on what the
// window's own buffers hold after a swap.
std::vector<uint8_t> ViewRenderer::ReadPixels(int& width, int& height) const {
    const Impl& d = *impl_;
    width = height = 0;
    if (!d.window.isOpen() || !d.drewAFrame || !d.framebuffer) return {};
    width = d.targetWidth;
    height = d.targetHeight;
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.framebuffer.id());
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL reads bottom row first; pictures are stored top row first.
    const size_t row = size_t(width) * 4;
    // Swaps rows from both ends towards the middle: with height 5, rows 0 and 4 then 1 and 3
    // change places, and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        std::swap_ranges(pixels.begin() + std::ptrdiff_t(size_t(y) * row), pixels.begin() + std::ptrdiff_t(size_t(y + 1) * row),
                         pixels.begin() + std::ptrdiff_t(size_t(height - 1 - y) * row));
    }
    // Blending also changes the target's alpha, which means nothing in a finished picture, so it
    // is set to opaque.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return pixels;
}

bool ViewRenderer::Screenshot(const std::string& path) const {
    int w = 0, h = 0;
    const std::vector<uint8_t> rgba = ReadPixels(w, h);
    if (rgba.empty()) {
        Log::Error("View: no frame to save as " + path);
        return false;
    }
    std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3);
    for (size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) {
        rgb[j] = rgba[i];
        rgb[j + 1] = rgba[i + 1];
        rgb[j + 2] = rgba[i + 2];
    }
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // An error in making the folder is not reported here; the write below then fails and logs the
    // path.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3)) {
        Log::Error("View: cannot write the screenshot " + path);
        return false;
    }
    return true;
}

// An empty function turns the extra lists off, as PaintUi tests the source before calling it.
void ViewRenderer::SetUiSource(UiSource source) { impl_->uiSource = std::move(source); }
Vector2 ViewRenderer::MeasureText(const std::string& text, float fontSize) { return impl_->font.Measure(text, fontSize); }
// The counts are reset at the start of Render and summed over the cameras, so a mesh seen by two
// cameras counts twice.
const FrameStats& ViewRenderer::stats() const { return impl_->stats; }

}  // namespace engine
