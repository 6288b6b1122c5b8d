#pragma once
// Menu clicks and background music: GameManager records the sound state and relays it to
// SoundManager, which owns the clips and plays them. SFX mutes an effect source while the
// player's sound switch is off.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/singleton_base.h"
#include "platform/audio/audio.h"

class GameManager : public SingeltonBase<GameManager> {
public:
    enum class SoundState { CLICK = 0, BACK = 1, OBSTACLE_COLLIDE = 2, CAR_COLLIDE = 3, POWERUPS_COLLECT = 4, WATER_SPLASH = 5 };
    enum class GameState { SPLASH, HOME };
    static constexpr int MAIN_MENU_BG = 1;
    static constexpr int GAMEPLAY_BG = 2;

    SoundState currentSoundState = SoundState::CLICK;
    GameState currentGameState = GameState::SPLASH;
    GameState previousGameState = GameState::SPLASH;

    // Social fields the online parts share; the game's own flow leaves most of them empty.
    bool logged = false;
    std::string facebookIDMy;
    std::string nameMy;
    bool LinkFbAccount = false;
    engine::Ref<engine::GameObject> invitationDialog;
    std::vector<engine::Ref<engine::GameObject>> friendsObjects;
    std::string invitationID;

    void ChangeSoundState(SoundState state);
    // Only records the state; the delay and callback are not used.
    void ChangeSoundState(SoundState state, float delay, const std::function<void()>& callback);
    SoundState GetSoundState() const { return currentSoundState; }
    void SetSoundState(SoundState state) { currentSoundState = state; }
    void playBgMusic(bool pPlay, bool pPause, int pMusicType);
};

class SoundManager : public SingeltonBase<SoundManager> {
public:
    engine::Ref<engine::AudioSource> gamePlayEffectsSource;
    std::shared_ptr<engine::AudioClip> MainMenuBGSound, GameBGSound, ClickSound, BackSound, ObstacleCollideSound,
        PowerUpsCollectSound, CarCollideSound, WaterSplashSound, OceanSound, BirdsSound, WindSound;

    void PlaySound();
    void PlayBgMusic(bool pPlay, bool isPause, int pMusicType);
};

class SFX : public engine::Behaviour {
public:
    void Start() override;
    void UpdateState();
    static void Methods(engine::MethodTable<SFX>& m) { m.Add("UpdateState", &SFX::UpdateState); }
};
