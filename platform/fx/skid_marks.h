#pragma once
// Tyre marks on the ground, kept as a ring of sections: each section is a point on the ground
// with its normal and a strength, joined to the section laid before it on the same trail. Once
// the ring is full the oldest sections are laid over, and a trail whose earlier section was
// laid over simply starts afresh. The marks are one mesh on this object with a quad for every
// slot of the ring (folded flat where a section joins nothing); a section added rewrites only
// its own quad and the one that followed the section it lays over, and the mesh is marked
// changed at the end of that frame, so a race pays almost nothing for its marks when no window
// draws them.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/mesh.h"
#include "platform/math/math.h"

namespace engine {

class MeshFilter;

class SkidMarks final : public Behaviour {
public:
    // Sections kept before the oldest are laid over; read when the object wakes.
    int maxMarks = 1024;
    float markWidth = 0.3f;
    // Marks are lifted this far along the ground's normal so that they never flicker into it.
    float groundOffset = 0.02f;
    // The marks' colour; a section's strength scales its alpha, up to the colour's own at this strength.
    Color color = Color(0.12f, 0.1f, 0.08f, 0.85f);
    float fullMarkStrength = 0.5f;

    struct Section {
        Vector3 position;
        Vector3 normal;
        Vector3 left, right;  // the mark's edges at this section
        float intensity = 0.0f;
        int previous = -1;    // the section before on the same trail, -1 at a trail's start
        uint64_t serial = 0;  // which laying of this slot it is, 0 for a slot never laid
        uint64_t previousSerial = 0;
        int follower = -1;    // the section laid after it on its trail, if any
    };

    // Adds a section at a point of the ground with the ground's normal and a strength (cut to
    // 0..1), continuing the trail whose last section is `previous` (-1 or any index not in the
    // ring: a new trail). Returns the new section's index for the next call, or -1 (with a log
    // line) for a point or normal that is not a finite number, which adds nothing.
    int AddSkidMark(const Vector3& position, const Vector3& normal, float intensity, int previous);

    // Sections laid so far, up to maxMarks.
    int count() const { return count_; }
    int capacity() const { return int(sections_.size()); }
    // The section at an index; null outside the ring or for a slot never laid.
    const Section* section(int index) const;
    // Whether the section at index is drawn joined to its previous one.
    bool Joined(int index) const;
    // The marks' mesh (null before the object woke): four vertices and two triangles per slot.
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }

    void Awake() override;
    void LateUpdate() override;

private:
    void EnsureRing();
    // Writes the quad of one slot: from its previous section to it, or folded flat.
    void WriteQuad(int index);
    std::vector<Section> sections_;
    int next_ = 0;
    int count_ = 0;
    uint64_t serial_ = 0;
    bool dirty_ = false;
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
