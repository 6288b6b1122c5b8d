/*
 * Holds small scene behaviours that work independently of one another: an avatar that follows a
 * car, a filler for empty avatar images, a timed switch-off, a boundary trigger and a wrong-way
 * sign. CarAvatar and AvatarCheck look at their state every frame, while the others react to being
 * enabled, entered or called. BoundScript looks for its respawn manager once, in Start, and flags
 * a car only when it has one.
 */
#include "race/hud/hud_companions.h"

#include <algorithm>
#include <cmath>

#include "core/shared_state.h"
#include "platform/physics/physics.h"
#include "platform/render/renderers.h"
#include "race/hud/hud_script.h"
#include "race/race_seams.h"
#include "race/racer_register.h"

namespace Velomark {

using engine::GameObject;
using engine::Log;
using engine::Texture;
using engine::Vector3;

// ---- CarAvatar ----

void CarAvatar::Update() {
    if (!cam) {
        if (GameObject* camera = GameObject::Find("_GameCamera")) cam = &camera->transform();
    }
    const engine::Transform* car = target.Get();
    // The avatar ends with its car. The target must therefore be set before the first Update, or
    // the avatar removes itself at once.
    if (!car) {
        engine::Destroy(gameObject());
        return;
    }
    transform().SetPosition(car->position() + Vector3::up() * kHeight);
    if (const engine::Transform* camera = cam.Get()) {
        // The quad's face looks along -z: pointing +z away from the camera shows it the face.
        const Vector3 away = transform().position() - camera->position();
        // Within 0.0001 units of the camera there is no usable direction, so the last rotation is
        // kept.
        if (away.sqrMagnitude() > 1e-8f) transform().SetRotation(engine::Quaternion::LookRotation(away));
    }
}

void CarAvatar::SetTexture(const std::shared_ptr<const engine::Sprite>& sprite) {
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer || !renderer->material()) {
        log_.Warning("no-renderer", "no mesh renderer with a material on " + name() + "; the avatar is not shown");
        return;
    }
    if (!sprite || !sprite->texture) {
        renderer->material()->mainTexture = nullptr;
        return;
    }
    const Texture& atlas = *sprite->texture;
    const int x = std::max(0, static_cast<int>(std::floor(sprite->rect.x)));
    const int y = std::max(0, static_cast<int>(std::floor(sprite->rect.y)));
    // Clipped to what is left of the atlas: at x 200 in a 256-wide texture, a width of 64 becomes
    // 56. A start at or beyond the edge gives zero or less and falls to the whole-texture case.
    const int w = std::min(atlas.width - x, static_cast<int>(std::lround(sprite->rect.width)));
    const int h = std::min(atlas.height - y, static_cast<int>(std::lround(sprite->rect.height)));
    auto picture = std::make_shared<Texture>();
    if (w == atlas.width || w <= 0 || h <= 0) {
        // The sprite is the whole texture (or an area that makes no sense, shown whole).
        *picture = atlas;
    } else {
        picture->name = sprite->name.empty() ? atlas.name : sprite->name;
        picture->width = w;
        picture->height = h;
        const size_t expected = static_cast<size_t>(atlas.width) * static_cast<size_t>(atlas.height) * 4;
        // The row copy relies on four values per pixel and could run past a buffer of another
        // size; in that case the picture keeps its size but gets no pixels.
        if (atlas.pixels.size() == expected) {
            picture->pixels.reserve(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
            for (int row = y; row < y + h; ++row) {
                const auto begin = atlas.pixels.begin() + (static_cast<ptrdiff_t>(row) * atlas.width + x) * 4;
                picture->pixels.insert(picture->pixels.end(), begin, begin + static_cast<ptrdiff_t>(w) * 4);
            }
        }
    }
    renderer->material()->mainTexture = std::move(picture);
}

// ---- AvatarCheck ----

void AvatarCheck::Update() {
    engine::Image* image = img.Get();
    // An image that has a sprite is left alone, so the fill stops once it succeeds and a picture
    // set elsewhere is not replaced.
    if (!image || image->sprite) return;
    const HUD_Script* hud = engine::FindObjectOfType<HUD_Script>();
    const int choices = hud ? std::min<int>(kChoices, static_cast<int>(hud->dummyAvatars.size())) : 0;
    if (choices == 0) {
        log_.Warning("no-avatars", "no HUD with stand-by avatars in the scene; " + name() + " stays empty");
        return;
    }
    image->sprite = hud->dummyAvatars[static_cast<size_t>(engine::Random::Range(0, choices))];
}

// ---- AutoHide ----

void AutoHide::OnEnable() { Invoke("DisableIt", HideTime); }

// OnEnable arms this each time the object is switched on, so showing it again starts a new
// countdown.
void AutoHide::DisableIt() { gameObject().SetActive(false); }

// ---- BoundScript ----

void BoundScript::Start() {
    GameObject* manager = GameObject::Find("_RaceManager");
    if (manager) respawnManager = manager->GetInterface<IPlayerRespawn>();
    if (!respawnManager) {
        log_.Warning("no-respawn", "no PlayerRespawn on _RaceManager; " + name() +
                                       " leaves cars alone, as nothing would bring them back");
    }
}

void BoundScript::OnTriggerEnter(engine::Collider& other) { Entered(other.gameObject()); }

void BoundScript::Entered(const GameObject& other) {
    if (!respawnManager || !other.CompareTag("Player")) return;
    const GameObject* car = LocalPlayerCar::Get();
    // The collider may sit on a child of the car, so the comparison and the fallback use the root.
    const GameObject& root = other.transform().root().gameObject();
    // Offline every "Player" collider is the player's; online only the local car's.
    if (Constants::isMultiplayerSelected && car != &root) return;
    // Only offline play gets here without a named car; online, a null car never equals the root
    // and has already returned.
    if (!car) car = &root;
    auto* reg = car->GetComponent<Racer_Register>();
    if (!reg || !reg->RacerDetail) {
        log_.Warning("no-record", "the player's car " + car->name() + " has no racer record to flag");
        return;
    }
    // Raises the flag and no more; the car is not moved here.
    reg->RacerDetail->SetRacerOutOfBound(true);
}

// ---- ManualWrongWayUI ----

void ManualWrongWayUI::Methods(engine::MethodTable<ManualWrongWayUI>& m) {
    m.Add("ShowWrongWayUI", &ManualWrongWayUI::ShowWrongWayUI);
    m.Add("HideWrongwayUI", &ManualWrongWayUI::HideWrongwayUI);
}

void ManualWrongWayUI::ShowWrongWayUI() {
    if (GameObject* sprite = WrongwaySprite.Get()) sprite->SetActive(true);
}

void ManualWrongWayUI::HideWrongwayUI() {
    if (GameObject* sprite = WrongwaySprite.Get()) sprite->SetActive(false);
}

}  // namespace Velomark
