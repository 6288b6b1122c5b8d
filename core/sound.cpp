/*
 * Turns sound requests into playback. A caller sets a state on GameManager, which stores it and
 * calls SoundManager; SoundManager reads the state back to pick a clip. Effects go through
 * gamePlayEffectsSource as one-shots, while music uses the audio source on SoundManager's own
 * object, so effects do not cut the music off.
 */
#include "core/sound.h"

#include "core/game_data.h"
#include "core/shared_state.h"

void GameManager::ChangeSoundState(SoundState state) {
    // Stored before the call, because PlaySound takes no argument and reads this field.
    currentSoundState = state;
    SoundManager::Instance().PlaySound();
}

void GameManager::ChangeSoundState(SoundState state, float, const std::function<void()>&) { currentSoundState = state; }

void GameManager::playBgMusic(bool pPlay, bool pPause, int pMusicType) {
    SoundManager::Instance().PlayBgMusic(pPlay, pPause, pMusicType);
}

void SoundManager::PlaySound() {
    if (!CentralVariables::isSound || !gamePlayEffectsSource) return;
    // Stays null when the clip is not assigned or a new state has no case below, and the request
    // is then silent.
    std::shared_ptr<engine::AudioClip> clip;
    switch (GameManager::Instance().currentSoundState) {
        case GameManager::SoundState::CLICK: clip = ClickSound; break;
        case GameManager::SoundState::BACK: clip = BackSound; break;
        case GameManager::SoundState::OBSTACLE_COLLIDE: clip = ObstacleCollideSound; break;
        case GameManager::SoundState::CAR_COLLIDE: clip = CarCollideSound; break;
        case GameManager::SoundState::POWERUPS_COLLECT: clip = PowerUpsCollectSound; break;
        case GameManager::SoundState::WATER_SPLASH: clip = WaterSplashSound; break;
    }
    if (clip) gamePlayEffectsSource->PlayOneShot(clip);
}

void SoundManager::PlayBgMusic(bool pPlay, bool isPause, int pMusicType) {
    auto* source = GetComponent<engine::AudioSource>();
    if (!CentralVariables::isSound) {
        // With sound off, a request of any kind stops the music, even one that asks for a pause.
        if (source) source->Stop();
        return;
    }
    if (!source) return;
    // pPlay wins over isPause: true with true plays, false with true pauses, and false with false
    // stops.
    if (pPlay) {
        // A type that matches neither constant keeps the clip and volume the source already has.
        if (pMusicType == GameManager::GAMEPLAY_BG) {
            source->clip = GameBGSound;
            source->volume = 0.3f;
        } else if (pMusicType == GameManager::MAIN_MENU_BG) {
            source->clip = MainMenuBGSound;
            source->volume = 0.3f;
        }
        source->Play();
    } else if (isPause) {
        source->Pause();
    } else {
        source->Stop();
    }
}

void SFX::Start() {
    // Applied at once and again after 0.2, 0.4 and 1 second, so a source or switch that changes
    // early on is still picked up. Later changes need another call to UpdateState.
    UpdateState();
    Invoke("UpdateState", 0.2f);
    Invoke("UpdateState", 0.4f);
    Invoke("UpdateState", 1.0f);
}

void SFX::UpdateState() {
    if (auto* source = GetComponent<engine::AudioSource>()) source->mute = !GameData::isSound;
}
