/*
 * Turns UI draw lists into coloured, textured triangles in target pixels and draws them in
 * batches. Init runs once with a context current; each pass is then Begin, any number of Paint
 * calls, and End. Paint scales items from canvas to target, PaintRect and PaintText choose a
 * texture through Use and append corners through Add, and Flush draws what has gathered. Items are
 * drawn in list order, so a batch ends whenever the texture or its alpha mode changes, and End
 * draws the last one.
 */
#include <epoxy/gl.h>

#include <cmath>
#include <cstddef>

#include "platform/core/screen.h"
#include "platform/view/gl_ui_painter.h"
#include "platform/view/shaders.h"

namespace engine::gl {

bool GlUiPainter::Init() {
    program_ = BuildProgram("interface", kUiVertex, kUiFragment);
    // With no program, Begin leaves active_ false, and Paint and End then do nothing.
    if (!program_) return false;
    uTarget_ = glGetUniformLocation(program_.id(), "uTarget");
    uTexture_ = glGetUniformLocation(program_.id(), "uTexture");
    uAlphaOnly_ = glGetUniformLocation(program_.id(), "uAlphaOnly");
    vertexArray_ = Object::Make(Kind::VertexArray);
    buffer_ = Object::Make(Kind::Buffer);
    glBindVertexArray(vertexArray_.id());
    // The attribute pointers below capture this buffer. Flush refills the same buffer object, so
    // they need no setting up again.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);
    // Interface pictures end at their edges; repeating would bleed the far edge into the near one.
    sampler_ = Object::Make(Kind::Sampler);
    // While bound, a sampler overrides the texture's own settings, here the repeat and mipmap
    // filter that the texture cache gives its uploads.
    glSamplerParameteri(sampler_.id(), GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler_.id(), GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler_.id(), GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler_.id(), GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return true;
}

void GlUiPainter::Begin(int targetWidth, int targetHeight) {
    if (!program_) return;
    active_ = true;
    itemsPainted_ = 0;
    // Both the scale in Paint and the division in kUiVertex rely on a size of at least 1.
    targetWidth_ = float(targetWidth > 0 ? targetWidth : 1);
    targetHeight_ = float(targetHeight > 0 ? targetHeight : 1);
    glViewport(0, 0, targetWidth, targetHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage builds up: 0.5 over 0.5 gives 0.75, where the
    // colour factors would give 0.5 and leave the target more transparent.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_.id());
    glUniform2f(uTarget_, targetWidth_, targetHeight_);
    glUniform1i(uTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, sampler_.id());
    glBindVertexArray(vertexArray_.id());
    // No real texture is named 0, so the first Use of a pass does not match a name left from the
    // last one.
    texture_ = 0;
}

void GlUiPainter::End() {
    if (!active_) return;
    Flush();
    glBindVertexArray(0);
    // Without this, textures drawn later on unit 0 would still be clamped and lose their mipmaps.
    glBindSampler(0, 0);
    active_ = false;
}

// Must be called before the Add calls it is meant for: vertices already waiting are drawn with the
// old texture before the new one is noted.
void GlUiPainter::Use(unsigned texture, bool alphaOnly) {
    if (texture == texture_ && alphaOnly == alphaOnly_) return;
    Flush();
    texture_ = texture;
    alphaOnly_ = alphaOnly;
}

void GlUiPainter::Flush() {
    if (vertices_.empty() || !texture_) {
        vertices_.clear();
        return;
    }
    // Bound at draw time rather than in Use, because an upload in the texture cache may have bound
    // another texture since.
    glBindTexture(GL_TEXTURE_2D, texture_);
    glUniform1i(uAlphaOnly_, alphaOnly_ ? 1 : 0);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
    // Allocating fresh storage each time lets the driver keep the old data for draws still in
    // flight instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_.size()));
    vertices_.clear();
}

void GlUiPainter::Add(float x, float y, float u, float v, const Color32& c) {
    if (rotated_) {
        // At 90 degrees, a point 10 pixels right of the pivot lands 10 pixels below it.
        const float dx = x - pivotX_, dy = y - pivotY_;
        // y runs down the screen, so this turns clockwise as seen.
        x = pivotX_ + dx * cos_ - dy * sin_;
        y = pivotY_ + dx * sin_ + dy * cos_;
    }
    vertices_.push_back({x, y, u, v, c.r, c.g, c.b, c.a});
}

Vector2 GlUiPainter::MeasureText(const std::string& text, float fontSize) { return font_.Measure(text, fontSize); }

void GlUiPainter::Paint(const UiDrawList& list) {
    if (!active_) return;
    // Each axis falls back to the screen's size separately.
    const float canvasW = list.canvasSize.x > 0.0f ? list.canvasSize.x : float(Screen::width());
    const float canvasH = list.canvasSize.y > 0.0f ? list.canvasSize.y : float(Screen::height());
    // A canvas 1920 wide on a target 960 wide gives sx = 0.5.
    const float sx = targetWidth_ / Mathf::Max(canvasW, 1.0f), sy = targetHeight_ / Mathf::Max(canvasH, 1.0f);
    for (const UiDrawItem& item : list.items) {
        if (item.color.a <= 0.0f) continue;
        rotated_ = item.rotation != 0.0f;
        if (rotated_) {
            const float a = item.rotation * Mathf::Deg2Rad;
            cos_ = std::cos(a);
            sin_ = std::sin(a);
            // The pivot is scaled like the corners, since Add rotates after scaling.
            pivotX_ = item.pivot.x * sx;
            pivotY_ = item.pivot.y * sy;
        }
        if (item.kind == UiDrawItem::Kind::Text) {
            PaintText(item, sx, sy);
        } else {
            PaintRect(item, sx, sy);
        }
        ++itemsPainted_;
    }
    rotated_ = false;
}

void GlUiPainter::PaintRect(const UiDrawItem& item, float sx, float sy) {
    const float amount = Mathf::Clamp01(item.fillAmount);
    // An amount of 0 hides only items that have a fill mode; UiFill::None ignores the amount.
    if (item.fill != UiFill::None && amount <= 0.0f) return;
    Use(textures_.Get(item.texture), false);
    const Color32 c(item.color);
    float x0 = item.rect.xMin() * sx, x1 = item.rect.xMax() * sx;
    float y0 = item.rect.yMin() * sy, y1 = item.rect.yMax() * sy;
    float u0 = item.uv.xMin(), u1 = item.uv.xMax(), v0 = item.uv.yMin(), v1 = item.uv.yMax();

    // A full circle drops through to the plain quad at the end, which needs 6 vertices rather than
    // a fan.
    if (item.fill == UiFill::Radial360 && amount < 1.0f) {
        // A fan from the centre; each spoke ends where it leaves the rect, so the pie fills the rect.
        const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f, hw = (x1 - x0) * 0.5f, hh = (y1 - y0) * 0.5f;
        const float starts[4] = {90.0f, 0.0f, 270.0f, 180.0f};  // bottom, right, top, left (y down)
        // The double modulo brings any origin into 0 to 3: -1 becomes 3 (left) and 5 becomes 1
        // (right).
        const float start = starts[(item.fillOrigin % 4 + 4) % 4] * Mathf::Deg2Rad;
        const float sweep = amount * 2.0f * Mathf::PI * (item.fillClockwise ? 1.0f : -1.0f);
        // A quarter fill takes 24 steps of 3.75 degrees, and tiny fills still get two.
        const int steps = Mathf::Max(2, int(std::ceil(amount * 96.0f)));
        auto spoke = [&](int i, float& px, float& py) {
            const float a = start + sweep * float(i) / float(steps);
            const float dx = std::cos(a), dy = std::sin(a);
            // The nearer side stops the spoke: in a 100x50 rect at 45 degrees, t = min(70.7,
            // 35.4), ending 25 right and 25 down. The small floor avoids dividing by zero along
            // the axes.
            const float t = Mathf::Min(hw / Mathf::Max(Mathf::Abs(dx), 1e-6f), hh / Mathf::Max(Mathf::Abs(dy), 1e-6f));
            px = cx + dx * t;
            py = cy + dy * t;
        };
        auto uvAt = [&](float px, float py, float& u, float& v) {
            // Works from positions before rotation; Add turns only the position, so the picture
            // turns with the shape.
            u = Mathf::Lerp(u0, u1, (px - x0) / Mathf::Max(x1 - x0, 1e-6f));
            v = Mathf::Lerp(v0, v1, (py - y0) / Mathf::Max(y1 - y0, 1e-6f));
        };
        float cu, cv;
        uvAt(cx, cy, cu, cv);
        for (int i = 0; i < steps; ++i) {
            float ax, ay, bx, by, au, av, bu, bv;
            spoke(i, ax, ay);
            spoke(i + 1, bx, by);
            uvAt(ax, ay, au, av);
            uvAt(bx, by, bu, bv);
            Add(cx, cy, cu, cv, c);
            Add(ax, ay, au, av, c);
            Add(bx, by, bu, bv, c);
        }
        return;
    }
    if (item.fill == UiFill::Horizontal) {
        // Position and uv are cut together, so the picture is uncovered rather than squeezed. For
        // x from 0 to 200 at 0.25, origin 1 keeps 150 to 200 with u from 0.75, and other origins
        // keep 0 to 50 with u up to 0.25.
        if (item.fillOrigin == 1) {
            x0 = x1 - (x1 - x0) * amount;
            u0 = u1 - (u1 - u0) * amount;
        } else {
            x1 = x0 + (x1 - x0) * amount;
            u1 = u0 + (u1 - u0) * amount;
        }
    } else if (item.fill == UiFill::Vertical) {
        // Origin 1 fills down from the top edge, others up from the bottom: 0 to 100 at 0.3 keeps
        // 70 to 100.
        if (item.fillOrigin == 1) {
            y1 = y0 + (y1 - y0) * amount;
            v1 = v0 + (v1 - v0) * amount;
        } else {
            y0 = y1 - (y1 - y0) * amount;
            v0 = v1 - (v1 - v0) * amount;
        }
    }
    // Two triangles sharing a diagonal; their winding is free because Begin turns culling off.
    Add(x0, y0, u0, v0, c);
    Add(x1, y0, u1, v0, c);
    Add(x1, y1, u1, v1, c);
    Add(x0, y0, u0, v0, c);
    Add(x1, y1, u1, v1, c);
    Add(x0, y1, u0, v1, c);
}

void GlUiPainter::PaintText(const UiDrawItem& item, float sx, float sy) {
    if (item.text.empty()) return;
    // A member is reused so its storage carries over from one text to the next.
    glyphs_.clear();
    const Rect target(item.rect.x * sx, item.rect.y * sy, item.rect.width * sx, item.rect.height * sy);
    // Layout works in target pixels, with the font size following the vertical scale, so the quads
    // go to Add unscaled.
    const GlyphAtlas* atlas = font_.Layout(item.text, item.fontSize * sy, target, item.alignment, item.wrap, glyphs_);
    if (!atlas || glyphs_.empty()) return;
    // Asked for after Layout, so a serial that changed during it leads to a new upload here.
    Use(textures_.Atlas(*atlas), true);
    const Color32 c(item.color);
    for (const GlyphQuad& q : glyphs_) {
        Add(q.x0, q.y0, q.u0, q.v0, c);
        Add(q.x1, q.y0, q.u1, q.v0, c);
        Add(q.x1, q.y1, q.u1, q.v1, c);
        Add(q.x0, q.y0, q.u0, q.v0, c);
        Add(q.x1, q.y1, q.u1, q.v1, c);
        Add(q.x0, q.y1, q.u0, q.v1, c);
    }
}

}  // namespace engine::gl
