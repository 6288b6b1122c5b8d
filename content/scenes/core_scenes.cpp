/*
 * Fills the splash and loader scenes and creates the manager objects for game state, rewards and
 * sound. Both scenes get a component that drives them plus a screen fade. PlaceManagersWith holds
 * the single recipe for the managers and leaves the creation of objects to a callback, so
 * PlaceManagers can put them in a scene while PlaceSurvivingManagers makes them outside one.
 */
#include "content/scenes/core_scenes.h"

#include "core/reward_properties.h"
#include "core/scene_flow.h"
#include "core/sound.h"
#include "frontend/settings_menu.h"
#include "platform/core/engine.h"

#include <functional>

using namespace engine;

namespace content {
namespace {

void AddFade(Scene& scene) {
    GameObject& fade = scene.Create("ScreenFade");
    fade.AddComponent<ScreenFade>().theTexture = Texture::Solid("fade");
}

}  // namespace

void BuildSplash(Scene& scene) {
    scene.Create("SceneSwitcher").AddComponent<SceneSwitcher>();
    AddFade(scene);
}

void BuildForestLoader(Scene& scene) {
    scene.Create("TrackSelectionSceneLoader").AddComponent<TrackSelectionSceneLoader>();
    AddFade(scene);
}

namespace {

// Where the managers' objects go: a scene being built, or (before any scene) the run itself.
using MakeObject = std::function<GameObject&(const char* name)>;

// Calls make once for each object, and the callback must return a reference that outlives the
// call, because components are added to it afterwards.
void PlaceManagersWith(const MakeObject& make) {
    make("GameManager").AddComponent<GameManager>();
    make("RewardProperties").AddComponent<RewardProperties>();

    GameObject& sound = make("SoundManager");
    AudioSource& music = sound.AddComponent<AudioSource>();
    music.loop = true;
    music.playOnAwake = false;
    sound.AddComponent<Velomark::Music>();  // silent while the player's music switch is off
    SoundManager& manager = sound.AddComponent<SoundManager>();
    GameObject& effects = make("SoundEffects");
    // The effects get a child object with an AudioSource of their own, so one-shot sounds do not
    // share the looping music source, and they stay attached to the sound manager's object.
    effects.transform().SetParent(&sound.transform());
    AudioSource& oneShots = effects.AddComponent<AudioSource>();
    oneShots.playOnAwake = false;
    effects.AddComponent<SFX>();
    manager.gamePlayEffectsSource = oneShots;
    // Clip lengths in seconds; the sound itself is made by the window layer's mixer.
    manager.MainMenuBGSound = AudioClip::Create("MainMenuBG", 32.0f);
    manager.GameBGSound = AudioClip::Create("GameBG", 40.0f);
    manager.ClickSound = AudioClip::Create("Click", 0.08f);
    manager.BackSound = AudioClip::Create("Back", 0.1f);
    manager.ObstacleCollideSound = AudioClip::Create("ObstacleCollide", 0.4f);
    manager.PowerUpsCollectSound = AudioClip::Create("PowerUpsCollect", 0.5f);
    manager.CarCollideSound = AudioClip::Create("CarCollide", 0.45f);
    manager.WaterSplashSound = AudioClip::Create("WaterSplash", 0.9f);
    manager.OceanSound = AudioClip::Create("Ocean", 12.0f);
    manager.BirdsSound = AudioClip::Create("Birds", 10.0f);
    manager.WindSound = AudioClip::Create("Wind", 10.0f);
}

}  // namespace

void PlaceManagers(Scene& scene) {
    PlaceManagersWith([&scene](const char* name) -> GameObject& { return scene.Create(name); });
}

void PlaceSurvivingManagers() {
    // Finding any one of the three skips the whole set, so managers are not duplicated when only
    // some of them exist.
    if (GameManager::Exists() || SoundManager::Exists() || RewardProperties::Exists()) return;
    PlaceManagersWith([](const char* name) -> GameObject& { return GameObject::Create(name); });
}

}  // namespace content
