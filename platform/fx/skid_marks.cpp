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
        Vector3 side = Vector3::Cross(up, along);
        if (side.sqrMagnitude() < 1e-12f) side = Vector3::Cross(up, Vector3::forward());
        side = side.normalized() * (markWidth * 0.5f);
        made.left = lifted - side;
        made.right = lifted + side;
        // A trail's first section learns its edges from the second.
        Section& first = sections_[size_t(previous)];
        if (!Joined(previous)) {
            first.left = first.position - side;
            first.right = first.position + side;
        }
    } else {
        const Vector3 side = Vector3::Cross(up, Vector3::forward()).normalized() * (markWidth * 0.5f);
        made.left = lifted - side;
        made.right = lifted + side;
    }
    sections_[size_t(index)] = made;
    dirty_ = true;
    return index;
}

void SkidMarks::LateUpdate() { RebuildIfMarked(); }

void SkidMarks::RebuildIfMarked() {
    if (!dirty_ || !mesh_) return;
    dirty_ = false;
    Mesh& m = *mesh_;
    m.vertices.clear();
    m.normals.clear();
    m.uv.clear();
    m.colors.clear();
    m.triangles.clear();
    // The mesh lives in this object's space; the manager normally sits at the origin.
    const Transform& t = transform();
    auto vertex = [&](const Vector3& p, const Vector3& n, float strength, float v, float u) {
        m.vertices.push_back(t.InverseTransformPoint(p));
        m.normals.push_back(t.InverseTransformDirection(n));
        m.uv.emplace_back(u, v);
        m.colors.emplace_back(color.r, color.g, color.b, color.a * strength);
    };
    for (int i = 0; i < int(sections_.size()); ++i) {
        if (!Joined(i)) continue;
        const Section& s = sections_[size_t(i)];
        const Section& p = sections_[size_t(s.previous)];
        const int base = int(m.vertices.size());
        vertex(p.left, p.normal, p.intensity, 0.0f, 0.0f);
        vertex(p.right, p.normal, p.intensity, 0.0f, 1.0f);
        vertex(s.left, s.normal, s.intensity, 1.0f, 0.0f);
        vertex(s.right, s.normal, s.intensity, 1.0f, 1.0f);
        // Clockwise seen from above the ground.
        for (int k : {0, 2, 3, 0, 3, 1}) m.triangles.push_back(base + k);
    }
    if (auto* filter = GetComponent<MeshFilter>()) filter->MarkMeshChanged();
}

}  // namespace engine
