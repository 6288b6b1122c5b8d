/*
 * Moves the game from scene to scene: a delayed switch, a black fade after a load, and the loaders
 * that choose between offline and multiplayer play from the shared flags. An offline forest race
 * finds its scene through the race catalogue, while the multiplayer path swaps scenes in a
 * coroutine. AudioData::AdvanceTrack stands apart and picks the next music entry.
 */
#include "core/scene_flow.h"

#include <algorithm>

#include "core/race_catalogue.h"
#include "core/reward_properties.h"
#include "core/shared_state.h"
#include "platform/ui/gui.h"

using namespace engine;

void SceneSwitcher::Start() { Invoke("SwitchScene", 1.0f); }
void SceneSwitcher::SwitchScene() { SceneManager::LoadScene(1); }

void ScreenFade::Awake() {
    // The callback holds a Ref and tests it, so a call after the component is gone does nothing. A
    // load while the fade is running starts it again from full black.
    Ref<ScreenFade> self(this);
    listener_ = SceneManager::AddSceneLoaded([self](Scene, LoadSceneMode) {
        if (ScreenFade* f = self.Get()) f->StartTime = Time::time();
    });
}

void ScreenFade::OnDestroy() { SceneManager::RemoveSceneLoaded(listener_); }

void ScreenFade::Update() {
    if (IsFadeDone) return;
    if (Time::time() - StartTime >= FadeTime) {
        theTexture.reset();
        IsFadeDone = true;
    }
}

void ScreenFade::OnGUI() {
    if (IsFadeDone || !theTexture) return;
    // After 0.25 seconds alpha is 0.75, and the clamp holds it at 0 from one second on. FadeTime
    // plays no part here; it sets when Update releases the texture.
    const float alpha = 1.0f - std::clamp(Time::time() - StartTime, 0.0f, 1.0f);
    GUI::SetDepth(-1);
    GUI::SetColor(Color(0.0f, 0.0f, 0.0f, alpha));
    GUI::DrawTexture(Rect(0.0f, 0.0f, float(Screen::width()), float(Screen::height())), theTexture);
}

void TrackSelectionSceneLoader::Start() {
    if (GlobalVariables::FORREST_SCENE_SELECTED && !Constants::isMultiplayerSelected) {
        // Only the day races go through this loader; night tracks and unknown numbers load nothing.
        const int track = RewardProperties::Instance().GetTrackSelected();
        // Both sides count tracks from 1, and the number is the run's choice when there is one.
        const core::CatalogueRace* race = core::RaceCatalogue::Game().Find(core::kForest, track);
        if (!race || !race->day) return;
        m_Scene = race->scene;
        SceneManager::LoadScene(m_Scene);
    } else if (Constants::isMultiplayerSelected) {
        SceneManager::LoadScene(Constants::isPrivateModeSelected ? "PrivateMultiplayerConnectionScene"
                                                                 : "MultiplayerConnectionScene");
    }
}

void LoadMultiplayerScene::Start() {
    if (!Constants::isMultiplayerSelected) {
        if (m_LoadingScreen) m_LoadingScreen->SetActive(false);
        if (Behaviour* race = m_raceManager.Get()) {
            race->CallMethod("StartRace");
        } else {
            Log::Warning("LoadMultiplayerScene: no race manager is set; the race was not started");
        }
        return;
    }
    StartCoroutine(SwapScenes());
}

Routine LoadMultiplayerScene::SwapScenes() {
    // Taken before the load, because this is the scene to unload once the new one is active.
    const Scene previous = SceneManager::GetActiveScene();
    auto op = SceneManager::LoadSceneAsync(m_Scene, LoadSceneMode::Additive);
    if (!op) co_return;
    while (!op->isDone()) co_await wait::NextFrame();
    if (GameObject* carried = m_MyGameObject.Get()) {
        // Detached first because only a root object can move between scenes, and moved before the
        // unload so that it does not go with the old scene.
        carried->transform().SetParent(nullptr);
        SceneManager::MoveGameObjectToScene(*carried, SceneManager::GetSceneByName(m_Scene));
    }
    SceneManager::SetActiveScene(SceneManager::GetSceneByName(m_Scene));
    SceneManager::UnloadSceneAsync(previous);
    if (m_LoadingScreen) m_LoadingScreen->SetActive(false);
}

void AudioData::AdvanceTrack() {
    // An empty list would make the modulo below divide by zero.
    if (music.empty()) return;
    if (musicSelection == MusicSelection::ListOrder) {
        // Wraps at the end: with three entries, 2 goes to 3 % 3, which is 0.
        currentAudioTrack = (currentAudioTrack + 1) % static_cast<int>(music.size());
    } else {
        currentAudioTrack = Random::Range(0, static_cast<int>(music.size()));
    }
}
