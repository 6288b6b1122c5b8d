#pragma once
// Small components that move the game from scene to scene.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/ui/texture.h"

// Boot scene: hands over to the menu once the splash has been on screen for a second.
class SceneSwitcher : public engine::Behaviour {
public:
    void Start() override;
    void SwitchScene();
    static void Methods(engine::MethodTable<SceneSwitcher>& m) { m.Add("SwitchScene", &SceneSwitcher::SwitchScene); }
};

// Fades in from black over the first second after each scene load, once per component.
class ScreenFade : public engine::Behaviour {
public:
    std::shared_ptr<engine::Texture> theTexture;
    float FadeTime = 3.0f;
    float StartTime = 0.0f;
    bool IsFadeDone = false;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnGUI() override;

private:
    int listener_ = 0;
};

// The forest loader scene: picks the day scene of the chosen forest track, or the online lobby.
class TrackSelectionSceneLoader : public engine::Behaviour {
public:
    std::string m_Scene;
    void Start() override;
};

// Race-scene start gate: offline it starts the race at once; online it swaps the online race
// scene in additively and carries one object over.
class LoadMultiplayerScene : public engine::Behaviour {
public:
    std::string m_Scene;
    engine::Ref<engine::GameObject> m_MyGameObject;
    engine::Ref<engine::GameObject> m_LoadingScreen;
    // The race manager; reached by its "StartRace" method, so this layer needs no race code.
    engine::Ref<engine::Behaviour> m_raceManager;

    void Start() override;
    engine::Routine SwapScenes();
};

// The kit's music list for its template scenes.
struct AudioData {
    enum class MusicSelection { ListOrder = 0, Random = 1 };
    MusicSelection musicSelection = MusicSelection::ListOrder;
    std::vector<std::shared_ptr<engine::AudioClip>> music;
    std::shared_ptr<engine::AudioClip> menuSelect;
    std::shared_ptr<engine::AudioClip> menuBack;
    int currentAudioTrack = 0;
    // Moves to the next track at the end of one: in order with wrap-around, or at random.
    void AdvanceTrack();
};

struct PlayerPrefsData {};

class LoadingBarAsync : public engine::Behaviour {};
