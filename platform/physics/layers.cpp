// Layers, the layer collision matrix and the other settings shared by every physics world.
#include <string>

#include "platform/core/log.h"
#include "platform/physics/physics_internal.h"

namespace engine {
namespace physics_detail {
namespace {

// Lowest index SetLayerName accepts; the names below it are written by NameEngineLayers alone.
constexpr int kFirstGameLayer = 6;

bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }

// Wipes all names before setting the engine's, so a reset also drops the names a game gave.
void NameEngineLayers(Settings& s) {
    s.names.fill(std::string());
    s.names[kLayerDefault] = "Default";
    s.names[kLayerTransparentFX] = "TransparentFX";
    s.names[kLayerIgnoreRaycast] = "Ignore Raycast";
    s.names[kLayerWater] = "Water";
    s.names[kLayerUI] = "UI";
}

}  // namespace

// Built on the first call, so the engine names are in place whoever asks first.
Settings& GlobalSettings() {
    static Settings settings = [] {
        Settings s;
        NameEngineLayers(s);
        return s;
    }();
    return settings;
}

// Reads only a's row, which is enough because IgnoreLayerCollision writes both rows. A layer
// outside 0-31 collides with everything.
bool LayersCollide(int a, int b) {
    if (!ValidLayer(a) || !ValidLayer(b)) return true;
    return (GlobalSettings().ignored[size_t(a)] & (1u << unsigned(b))) == 0;
}

// A set bit in the stored row means "ignored", so the row is inverted: with only layer 3 ignored,
// 0x00000008 becomes 0xFFFFFFF7. An invalid layer gets all bits, in line with LayersCollide.
uint32_t CollidingLayers(int layer) { return ValidLayer(layer) ? ~GlobalSettings().ignored[size_t(layer)] : ~0u; }

// Unlike in LayersCollide, an invalid layer matches nothing here, not even a mask of -1.
bool LayerInMask(int layer, int mask) {
    return ValidLayer(layer) && (static_cast<uint32_t>(mask) & (1u << unsigned(layer))) != 0;
}

bool QueryHitsTrigger(QueryTriggerInteraction policy) {
    switch (policy) {
        case QueryTriggerInteraction::Ignore: return false;
        case QueryTriggerInteraction::Collide: return true;
        case QueryTriggerInteraction::UseGlobal: break;
    }
    return Physics::queriesHitTriggers;
}

bool DestroyQueued(const Component& c) {
    // Only a Behaviour is asked for a flag of its own; other components are judged by their game
    // objects alone.
    if (auto* b = dynamic_cast<const Behaviour*>(&c); b && b->isDestroyQueued()) return true;
    // Destroy on an ancestor takes the whole subtree at the end of the frame.
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        if (t->gameObject().isDestroyQueued()) return true;
    }
    return false;
}

bool Live(const Behaviour& b) {
    // Being disabled or inactive is enough to fail here, whereas DestroyQueued looks only at
    // queued destruction.
    if (!b.isActiveAndEnabled() || b.isDestroyQueued()) return false;
    for (const Transform* t = &b.transform(); t; t = t->parent()) {
        if (t->gameObject().isDestroyQueued()) return false;
    }
    return true;
}

}  // namespace physics_detail

using physics_detail::GlobalSettings;

bool Physics::queriesHitTriggers = true;

int LayerMask::NameToLayer(const std::string& name) {
    // Unnamed slots hold empty strings, so without this check the search would return the first
    // unnamed layer.
    if (name.empty()) return -1;
    const auto& names = GlobalSettings().names;
    for (size_t i = 0; i < names.size(); ++i) {
        // Names may repeat, and the lowest index wins: if layers 8 and 12 share a name, the answer
        // is 8.
        if (names[i] == name) return static_cast<int>(i);
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return std::string();
    return GlobalSettings().names[size_t(layer)];
}

void LayerMask::SetLayerName(int layer, const std::string& name) {
    if (layer < physics_detail::kFirstGameLayer || layer > 31) {
        Log::Warning("LayerMask.SetLayerName: layer " + std::to_string(layer) +
                     " cannot be named; games name layers 6-31");
        return;
    }
    GlobalSettings().names[size_t(layer)] = name;
}

int LayerMask::GetMask(std::initializer_list<const char*> names) {
    uint32_t mask = 0;
    for (const char* name : names) {
        const int layer = name ? NameToLayer(name) : -1;
        // An unknown or null name adds no bit, and the remaining names still count; if none is
        // known the mask is 0.
        if (layer < 0) {
            Log::Warning(std::string("LayerMask.GetMask: no layer is named '") + (name ? name : "(null)") + "'");
            continue;
        }
        mask |= 1u << unsigned(layer);
    }
    // Layer 31 makes this int negative; LayerInMask casts back to unsigned before testing bits.
    return static_cast<int>(mask);
}

Vector3 Physics::gravity() { return GlobalSettings().gravity; }

void Physics::SetGravity(const Vector3& g) {
    if (!physics_detail::Finite(g)) {
        Log::Warning("Physics.SetGravity: ignoring a gravity that is not finite " + g.ToString());
        return;
    }
    GlobalSettings().gravity = g;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        Log::Warning("Physics.IgnoreLayerCollision: layers " + std::to_string(layer1) + " and " +
                     std::to_string(layer2) + " must both be 0-31");
        return;
    }
    auto& s = GlobalSettings();
    // Both rows are kept as they were so that the revision below rises only on a real change, not
    // when a call repeats the current setting.
    const uint32_t before1 = s.ignored[size_t(layer1)], before2 = s.ignored[size_t(layer2)];
    const uint32_t bit1 = 1u << unsigned(layer1), bit2 = 1u << unsigned(layer2);
    if (ignore) {
        // Each layer's bit goes into the other's row to keep the matrix symmetric; for layer1 ==
        // layer2 both writes set the same bit.
        s.ignored[size_t(layer1)] |= bit2;
        s.ignored[size_t(layer2)] |= bit1;
    } else {
        s.ignored[size_t(layer1)] &= ~bit2;
        s.ignored[size_t(layer2)] &= ~bit1;
    }
    if (before1 != s.ignored[size_t(layer1)] || before2 != s.ignored[size_t(layer2)]) ++s.matrixRevision;
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    // False agrees with LayersCollide, which lets invalid layers collide.
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    return !physics_detail::LayersCollide(layer1, layer2);
}

void Physics::ResetForTests() {
    auto& s = GlobalSettings();
    s.gravity = Vector3(0.0f, -9.81f, 0.0f);
    s.ignored.fill(0);
    // Advanced rather than zeroed, so a revision number noted before the reset does not match
    // afterwards.
    ++s.matrixRevision;
    physics_detail::NameEngineLayers(s);
    queriesHitTriggers = true;
}

}  // namespace engine
