/*
 * AddSkidMark stores each mark in the next slot of a ring and rewrites the mesh quads this
 * affects, while LateUpdate announces the mesh change at most once a frame. Slots are reused, so a
 * link between sections holds both a slot index and the serial that slot had; Joined compares them
 * to tell a live link from one whose target was laid over. Sections are kept in world space, and
 * WriteQuad converts them to the object's space.
 */
#include "platform/fx/skid_marks.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log_once.h"
#include "platform/core/transform.h"
#include "platform/render/material.h"
#include "platform/render/renderers.h"

namespace engine {

namespace {
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
constexpr int kLargestRing = 1 << 16;
}  // namespace

void SkidMarks::EnsureRing() {
    // Awake and AddSkidMark both call this, so the ring exists whichever runs first. Once it does,
    // a change of maxMarks has no effect, and indices held by callers keep their range.
    if (!sections_.empty()) return;
    const int size = std::clamp(maxMarks, 1, kLargestRing);
    if (size != maxMarks) LogOnce::ForRun().Warning("SkidMarks: a ring of " + std::to_string(maxMarks) +
                                                    " marks is out of range; keeping " + std::to_string(size));
    sections_.assign(size_t(size), Section{});
}

void SkidMarks::Awake() {
    EnsureRing();
    mesh_ = std::make_shared<Mesh>();
    mesh_->name = "SkidMarks";
    const size_t slots = sections_.size();
    mesh_->vertices.assign(slots * 4, Vector3::zero());
    mesh_->normals.assign(slots * 4, Vector3::up());
    mesh_->colors.assign(slots * 4, Color(color.r, color.g, color.b, 0.0f));
    mesh_->uv.resize(slots * 4);
    // The triangle list is complete from here on; later marks change only vertices, normals and
    // colours. Unused slots have coinciding vertices and alpha 0.
    mesh_->triangles.reserve(slots * 6);
    for (size_t i = 0; i < slots; ++i) {
        const int base = int(i * 4);
        mesh_->uv[i * 4 + 0] = Vector2(0.0f, 0.0f);
        mesh_->uv[i * 4 + 1] = Vector2(1.0f, 0.0f);
        mesh_->uv[i * 4 + 2] = Vector2(0.0f, 1.0f);
        mesh_->uv[i * 4 + 3] = Vector2(1.0f, 1.0f);
        // Previous left, previous right, this left, this right: clockwise seen from above.
        for (int k : {0, 2, 3, 0, 3, 1}) mesh_->triangles.push_back(base + k);
    }
    auto* filter = GetComponent<MeshFilter>();
    if (!filter) filter = &gameObject().AddComponent<MeshFilter>();
    filter->mesh = mesh_;
    auto* renderer = GetComponent<MeshRenderer>();
    if (!renderer) renderer = &gameObject().AddComponent<MeshRenderer>();
    if (!renderer->sharedMaterial()) {
        auto material = Material::Create("SkidMarks", ShaderKind::Transparent, Color::white());
        renderer->SetSharedMaterial(std::move(material));
    }
    renderer->castShadows = false;
}

const SkidMarks::Section* SkidMarks::section(int index) const {
    if (index < 0 || size_t(index) >= sections_.size()) return nullptr;
    const Section& s = sections_[size_t(index)];
    return s.serial == 0 ? nullptr : &s;
}

// In a ring of 1024, slot 4 first gets serial 5 and, one lap later, 1029. A section that recorded
// previousSerial 5 then no longer matches and reads as a trail's start.
bool SkidMarks::Joined(int index) const {
    const Section* s = section(index);
    if (!s) return false;
    const Section* p = section(s->previous);
    return p && p->serial == s->previousSerial;
}

int SkidMarks::AddSkidMark(const Vector3& position, const Vector3& normal, float intensity, int previous) {
    if (!Finite(position) || !Finite(normal)) {
        LogOnce::ForRun().Warning("SkidMarks: a mark at a point or with a normal that is not a number is not laid");
        return -1;
    }
    EnsureRing();
    const Vector3 up = normal.sqrMagnitude() > 1e-12f ? normal.normalized() : Vector3::up();
    const Vector3 lifted = position + up * groundOffset;
    // A strength that is not finite still lays the section, with strength 0, so the trail is not
    // broken.
    const float strength = std::isfinite(intensity) ? std::clamp(intensity, 0.0f, 1.0f) : 0.0f;

    const int index = next_;
    next_ = (next_ + 1) % int(sections_.size());
    count_ = std::min(count_ + 1, int(sections_.size()));

    // The previous section as it is now, before this one can lay over it (a ring of one).
    const Section* before = previous != index ? section(previous) : nullptr;
    Section made;
    made.position = lifted;
    made.normal = up;
    made.intensity = strength;
    made.serial = ++serial_;
    if (before) {
        made.previous = previous;
        made.previousSerial = before->serial;
        Vector3 along = lifted - before->position;
        // With up (0, 1, 0) and travel along +z this points to +x, the right-hand side. At
        // markWidth 0.3 the edges lie 0.15 to either side.
        Vector3 side = Vector3::Cross(up, along);
        // The cross product vanishes when the mark has not moved or has moved only along the
        // normal; the world's forward axis then stands in for the direction of travel.
        if (side.sqrMagnitude() < 1e-12f) side = Vector3::Cross(up, Vector3::forward());
        side = side.normalized() * (markWidth * 0.5f);
        // A trail that turns back on itself (a car spinning) keeps its edges on their sides,
        // so the strip never crosses over itself.
        if (Joined(previous) && Vector3::Dot(side, before->right - before->left) < 0.0f) side = -side;
        made.left = lifted - side;
        made.right = lifted + side;
        // A trail's first section learns its edges from the second.
        Section& first = sections_[size_t(previous)];
        // The first section's edges were set without a direction of travel. Its own quad needs no
        // rewrite, being folded onto a position that does not change.
        if (!Joined(previous)) {
            first.left = first.position - side;
            first.right = first.position + side;
        }
    } else {
        const Vector3 side = Vector3::Cross(up, Vector3::forward()).normalized() * (markWidth * 0.5f);
        made.left = lifted - side;
        made.right = lifted + side;
    }
    // The section that followed the one laid over now starts its trail.
    const int orphan = sections_[size_t(index)].follower;
    const uint64_t overwritten = sections_[size_t(index)].serial;
    sections_[size_t(index)] = made;
    // The follower's slot may itself have been relaid, so both index and serial must match. With
    // the new serial in place, Joined is false for it and WriteQuad folds its quad.
    if (const Section* f = section(orphan); f && f->previous == index && f->previousSerial == overwritten) WriteQuad(orphan);
    if (before) sections_[size_t(previous)].follower = index;
    WriteQuad(index);
    dirty_ = true;
    return index;
}

void SkidMarks::WriteQuad(int index) {
    // Before Awake there is no mesh, and the section is kept in the ring alone.
    if (!mesh_) return;
    const size_t base = size_t(index) * 4;
    if (base + 3 >= mesh_->vertices.size()) return;
    const Section& s = sections_[size_t(index)];
    const Transform& t = transform();
    const bool joined = Joined(index);
    const Section& p = joined ? sections_[size_t(s.previous)] : s;
    const Vector3 points[4] = {p.left, p.right, s.left, s.right};
    const Vector3 normals[4] = {p.normal, p.normal, s.normal, s.normal};
    const float strength[4] = {p.intensity, p.intensity, s.intensity, s.intensity};
    for (size_t k = 0; k < 4; ++k) {
        // A quad that joins nothing is folded onto its section's centre, with no alpha.
        mesh_->vertices[base + k] = t.InverseTransformPoint(joined ? points[k] : s.position);
        mesh_->normals[base + k] = t.InverseTransformDirection(normals[k]);
        // With fullMarkStrength 0.5, an intensity of 0.25 gives 0.5, so a colour alpha of 0.85 is
        // drawn at 0.425. A fullMarkStrength of zero or less draws every joined mark at full
        // alpha.
        const float alpha = fullMarkStrength > 0.0f ? std::min(strength[k] / fullMarkStrength, 1.0f) : 1.0f;
        mesh_->colors[base + k] = Color(color.r, color.g, color.b, joined ? color.a * alpha : 0.0f);
    }
}

void SkidMarks::LateUpdate() {
    if (!dirty_) return;
    dirty_ = false;
    // However many marks were laid since the last call, the filter is told once.
    if (auto* filter = GetComponent<MeshFilter>()) filter->MarkMeshChanged();
}

}  // namespace engine
