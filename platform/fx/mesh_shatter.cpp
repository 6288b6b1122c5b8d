/*
 * Shatter gathers the triangles of an object's enabled mesh renderers in world space, Cut splits
 * them into pieces by triangle count, and each piece becomes a new object with mesh, collider,
 * body and FadingDebris. The source object is removed or switched off only after its pieces exist.
 * From then on each FadingDebris works alone: Start records the starting alphas and schedules the
 * destruction, and Update scales those alphas as the piece ages.
 */
#include "platform/fx/mesh_shatter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"
#include "platform/render/renderers.h"

namespace engine {

namespace {

constexpr int kMostPieces = 64;
// Least side, in world units, used for volumes and box colliders. A flat piece would otherwise
// have no volume, so no share of the mass, and a box without thickness.
constexpr float kThinnest = 0.05f;

// One triangle in world space, with its colours and the material it was drawn with.
struct Shard {
    Vector3 p[3];
    Vector3 n[3];
    Color c[3];
    int material = 0;
    Vector3 centre() const { return (p[0] + p[1] + p[2]) / 3.0f; }
};

// Must hold at least one shard, since bounds() reads the first. Shatter returns early on an empty
// list, and Cut splits only pieces of two or more.
struct Piece {
    std::vector<Shard> shards;
    Bounds bounds() const {
        // Starts from a real vertex rather than a default box, so that the world origin is not
        // drawn into the bounds.
        Bounds b(shards.front().p[0], Vector3::zero());
        for (const Shard& s : shards)
            for (const Vector3& v : s.p) b.Encapsulate(v);
        return b;
    }
};

// Cuts the largest piece across its longest side at the middle of its triangles' centres, until
// there are enough pieces or nothing is left to cut.
std::vector<Piece> Cut(std::vector<Shard> all, int wanted) {
    std::vector<Piece> pieces;
    pieces.push_back({std::move(all)});
    while (int(pieces.size()) < wanted) {
        auto largest = std::max_element(pieces.begin(), pieces.end(),
                                        [](const Piece& a, const Piece& b) { return a.shards.size() < b.shards.size(); });
        // The largest piece has a single triangle, so no other piece can be cut either.
        if (largest->shards.size() < 2) break;
        const Vector3 size = largest->bounds().size();
        // Ties go to x, then y: a size of (2, 2, 1) is cut across x.
        const int axis = size.x >= size.y && size.x >= size.z ? 0 : (size.y >= size.z ? 1 : 2);
        std::vector<Shard>& shards = largest->shards;
        const size_t half = shards.size() / 2;
        // Only a partition is needed, not a full sort: the centres before half are no greater than
        // those after it. Five triangles give pieces of two and three.
        std::nth_element(shards.begin(), shards.begin() + std::ptrdiff_t(half), shards.end(),
                         [axis](const Shard& a, const Shard& b) { return a.centre()[axis] < b.centre()[axis]; });
        Piece other{std::vector<Shard>(shards.begin() + std::ptrdiff_t(half), shards.end())};
        shards.resize(half);
        // This may move the vector's storage, so largest and shards must not be used after it; the
        // next pass looks the largest up again.
        pieces.push_back(std::move(other));
    }
    return pieces;
}

}  // namespace

float FadingDebris::alpha() const {
    // Without a fade time the piece stays opaque until its lifetime ends, and the division below
    // is avoided.
    if (!(fadeTime > 0.0f)) return age_ < lifetime ? 1.0f : 0.0f;
    // With lifetime 3 and fadeTime 1, age 1 gives 2, cut to 1, and age 2.5 gives 0.5.
    return std::clamp((lifetime - age_) / fadeTime, 0.0f, 1.0f);
}

void FadingDebris::Start() {
    for (Renderer* r : gameObject().GetComponentsInChildren<Renderer>(true)) {
        const auto m = r->material();
        // A renderer without a material still takes an entry, because Update matches entries to
        // renderers by position.
        startAlpha_.push_back(m ? m->color.a : 1.0f);
    }
    Destroy(gameObject(), std::max(lifetime, 0.0f));
}

void FadingDebris::Update() {
    age_ += Time::deltaTime();
    const float a = alpha();
    size_t i = 0;
    for (Renderer* r : gameObject().GetComponentsInChildren<Renderer>(true)) {
        if (i >= startAlpha_.size()) break;
        // Scales the recorded alpha, not the current one, which would compound the fade from frame
        // to frame.
        if (const auto m = r->material()) m->color.a = startAlpha_[i] * a;
        ++i;
    }
}

std::vector<GameObject*> Shatter(GameObject& object, const ShatterSettings& settings) {
    std::vector<Shard> shards;
    std::vector<std::shared_ptr<Material>> materials;
    for (MeshRenderer* r : object.GetComponentsInChildren<MeshRenderer>(false)) {
        const MeshFilter* filter = r->filter();
        if (!r->enabled() || !filter || !filter->mesh || !filter->mesh->IsValid()) continue;
        const Mesh& mesh = *filter->mesh;
        const Matrix4x4 toWorld = r->transform().localToWorldMatrix();
        const int material = int(materials.size());
        // Pushed even when null, so that a shard's material index stays valid; the null is dealt
        // with when the piece gets its material.
        materials.push_back(r->sharedMaterial());
        for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
            Shard s;
            s.material = material;
            for (int k = 0; k < 3; ++k) {
                const size_t v = size_t(mesh.triangles[t + size_t(k)]);
                s.p[k] = toWorld.MultiplyPoint3x4(mesh.vertices[v]);
                // Normals and colours are optional in the mesh: a vertex beyond their end gets an
                // upward normal or white.
                s.n[k] = v < mesh.normals.size() ? toWorld.MultiplyVector(mesh.normals[v]).normalized() : Vector3::up();
                s.c[k] = v < mesh.colors.size() ? mesh.colors[v] : Color::white();
            }
            shards.push_back(s);
        }
    }
    if (shards.empty()) {
        Log::Warning("Shatter: '" + object.name() + "' draws no mesh; nothing to break");
        return {};
    }
    const Vector3 centre = [&] {
        Bounds b(shards.front().p[0], Vector3::zero());
        for (const Shard& s : shards)
            for (const Vector3& v : s.p) b.Encapsulate(v);
        return b.center;
    }();

    // A request for 0 gives one piece, and one for 200 gives 64.
    const int wanted = std::clamp(settings.pieces, 1, kMostPieces);
    std::vector<Piece> pieces = Cut(std::move(shards), wanted);
    float volumeSum = 0.0f;
    std::vector<float> volumes;
    for (const Piece& p : pieces) {
        const Vector3 s = p.bounds().size();
        volumes.push_back(std::max(s.x, kThinnest) * std::max(s.y, kThinnest) * std::max(s.z, kThinnest));
        volumeSum += volumes.back();
    }

    std::vector<GameObject*> made;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& piece = pieces[i];
        const Bounds b = piece.bounds();
        GameObject& debris = GameObject::Create(object.name() + " piece " + std::to_string(i));
        debris.SetLayer(settings.layer);
        debris.transform().SetPosition(b.center);

        // The piece's triangles around its own centre, drawn with the first of its materials.
        auto mesh = std::make_shared<Mesh>();
        mesh->name = "Debris";
        for (const Shard& s : piece.shards) {
            for (int k = 0; k < 3; ++k) {
                // Corners are not shared between triangles, so each index is simply the vertex
                // count before the push.
                mesh->triangles.push_back(int(mesh->vertices.size()));
                mesh->vertices.push_back(s.p[k] - b.center);
                mesh->normals.push_back(s.n[k]);
                mesh->colors.push_back(s.c[k]);
            }
        }
        debris.AddComponent<MeshFilter>().mesh = mesh;
        auto& renderer = debris.AddComponent<MeshRenderer>();
        const std::shared_ptr<Material>& source = materials[size_t(piece.shards.front().material)];
        // A copy, so that neither the shader change nor the fade reaches the material other
        // objects may share.
        auto material = source ? source->Clone() : Material::Create("Debris");
        if (material->shader == ShaderKind::Lit) material->shader = ShaderKind::Transparent;
        renderer.SetSharedMaterial(std::move(material));

        auto& box = debris.AddComponent<BoxCollider>();
        box.size = Vector3(std::max(b.size().x, kThinnest), std::max(b.size().y, kThinnest), std::max(b.size().z, kThinnest));
        auto& body = debris.AddComponent<Rigidbody>();
        // With totalMass 20 and volumes of 0.1 and 0.3, the pieces weigh 5 and 15 kg. The floor
        // below can lift the sum slightly above totalMass.
        const float share = volumeSum > 0.0f ? volumes[i] / volumeSum : 1.0f / float(pieces.size());
        body.SetMass(std::max(settings.totalMass * share, 0.01f));
        Vector3 out = b.center - centre;
        // A piece centred on the whole, as when there is only one, has no outward direction and
        // goes straight up.
        out = out.sqrMagnitude() > 1e-8f ? out.normalized() : Vector3::up();
        // The upward half tilts the burst: a piece due +x at speed 4 leaves at about (3.58, 1.79,
        // 0). The sum cannot vanish, because out has length 1 and the addition only 0.5.
        body.SetVelocity(settings.extraVelocity + (out + Vector3::up() * 0.5f).normalized() * settings.burstSpeed);

        auto& fade = debris.AddComponent<FadingDebris>();
        fade.lifetime = settings.lifetime;
        fade.fadeTime = settings.fadeTime;
        made.push_back(&debris);
    }
    if (settings.destroyOriginal) {
        Destroy(object);
    } else {
        object.SetActive(false);
    }
    return made;
}

}  // namespace engine
