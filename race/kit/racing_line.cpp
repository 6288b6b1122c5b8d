/*
 * Turns a run of track points into a flat ribbon mesh. Each accepted section goes into a fixed
 * ring and is linked to the one before it, whose position gives the ribbon its direction; the mesh
 * is then built in one pass from linked pairs still held. Sections must therefore arrive in order
 * along the track, before the mesh is built.
 */
#include "race/kit/racing_line.h"

#include <algorithm>
#include <cmath>

namespace Velomark {

using engine::Vector3;

int RacingLineSamples(RacingLineSettings& s) {
    if (s.MeshResolution <= 15) {
        s.MeshResolution = 16;
        return 0;
    }
    // One less than the ring holds: 1024 gives 1023, so at one section per sample the ring never
    // fills and BuildMesh keeps the quad starting at section 0.
    return s.MeshResolution - 2 + 1;
}

RacingLineBuilder::RacingLineBuilder(const RacingLineSettings& settings) : settings_(settings) {
    settings_.MeshResolution = std::max(settings_.MeshResolution, 1);
    settings_.TextureTile = std::max(settings_.TextureTile, 1);
    ring_.resize(static_cast<std::size_t>(settings_.MeshResolution));
}

void RacingLineBuilder::AddSection(const Vector3& p, const Vector3& n, float intensity) {
    // A dropped section leaves last_ alone, so the next one links across the gap.
    if (intensity < 0) return;
    intensity = std::min(intensity, 1.0f);
    const int slot = numMarks_ % settings_.MeshResolution;
    MarkSection& c = ring_[static_cast<std::size_t>(slot)];
    c = MarkSection{};
    c.pos = p + n * settings_.GroundOffset;
    c.normal = n;
    c.intensity = intensity;
    c.lastIndex = last_;
    if (last_ != -1) {
        MarkSection& prev = ring_[static_cast<std::size_t>(last_ % settings_.MeshResolution)];
        const Vector3 d = Vector3::Cross(c.pos - prev.pos, n).normalized();
        const float half = settings_.RacingLineWidth / 2;
        c.posl = c.pos + d * half;
        c.posr = c.pos - d * half;
        c.tangent = engine::Vector4(d.x, d.y, d.z, 1);
        // The first section had no direction when it was added, so it takes its edges from the
        // second.
        if (prev.lastIndex == -1) {
            prev.tangent = c.tangent;
            prev.posl = prev.pos + d * half;
            prev.posr = prev.pos - d * half;
        }
    }
    last_ = numMarks_;
    ++numMarks_;
}

RibbonMesh RacingLineBuilder::BuildMesh() const {
    RibbonMesh m;
    float t = 0;
    const int count = std::min(numMarks_, settings_.MeshResolution);
    for (int i = 0; i < count; ++i) {
        const MarkSection& c = ring_[static_cast<std::size_t>(i)];
        // Links are running numbers, not slots. With 6 sections in a ring of 4, links up to 2 are
        // skipped, so only sections 4 and 5 make quads.
        if (c.lastIndex == -1 || c.lastIndex <= numMarks_ - settings_.MeshResolution) continue;
        const MarkSection& p = ring_[static_cast<std::size_t>(c.lastIndex % settings_.MeshResolution)];
        const int base = static_cast<int>(m.vertices.size());
        m.vertices.insert(m.vertices.end(), {p.posl, p.posr, c.posl, c.posr});
        m.normals.insert(m.normals.end(), {p.normal, p.normal, c.normal, c.normal});
        m.tangents.insert(m.tangents.end(), {p.tangent, p.tangent, c.tangent, c.tangent});
        m.colors.insert(m.colors.end(), {engine::Color(0, 0, 0, p.intensity), engine::Color(0, 0, 0, p.intensity),
                                         engine::Color(0, 0, 0, c.intensity), engine::Color(0, 0, 0, c.intensity)});
        const float step = (c.posr - p.posr).magnitude() / static_cast<float>(settings_.TextureTile);
        m.uv.insert(m.uv.end(), {{0, t}, {1, t}, {0, t + step}, {1, t + step}});
        // Only the fraction is carried: after a step of 2.3 the next quad starts 0.3 further on,
        // which looks the same on a repeating texture.
        t += step - std::floor(step);
        m.triangles.insert(m.triangles.end(), {base, base + 2, base + 1, base + 2, base + 3, base + 1});
    }
    return m;
}

}  // namespace Velomark
