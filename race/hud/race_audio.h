#pragma once
// The race's own music and jingle player on "_RaceManager": a background playlist, short clips
// for the countdown, the start, checkpoints and the race end, volumes and a mute switch. Its two
// sound sources hang under the race camera. The game's menu and race music run through the
// sound manager; this player adds to them.
#include <memory>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "race/race_seams.h"

namespace Velomark {

class Race_Audio : public engine::Behaviour, public IRaceAudio {
public:
    // Parent of the sound sources; "_GameCamera" when empty.
    engine::Ref<engine::GameObject> GameCamera;
    std::shared_ptr<engine::AudioClip> RaceCountDown, RaceCheckpoint, RaceStart, RaceWon, RaceLost;
    std::vector<std::shared_ptr<engine::AudioClip>> BackgroundMusic;
    bool RandomBackground = true;
    // Start the list again after its last clip (in order only).
    bool LoopBackground = true;
    float BackgroundMusicVolume = 0.7f;
    float EffectsSoundVolume = 0.7f;
    bool MuteAllSounds = false;
    engine::Ref<engine::AudioSource> BackgroundMusicPlayer;
    engine::Ref<engine::AudioSource> RaceSoundsPlayer;
    bool IsBackgroundMusicStarted = false;
    int LastPlayedIndex = 0;
    bool IsAudioEnabled = true;

    // The input button that flips MuteAllSounds.
    static constexpr const char* kMuteButton = "Mute";

    void InitAudio() override;
    void PlayCountDownAudio() override { PlayJingle(RaceCountDown); }
    void PlayStartAudio() override { PlayJingle(RaceStart); }
    void PlayCheckPointAudio() override { PlayJingle(RaceCheckpoint); }
    void PlayRaceWon() { PlayJingle(RaceWon); }
    void PlayRaceLost() { PlayJingle(RaceLost); }
    void PlayBackgroundMusic(bool play) { IsBackgroundMusicStarted = play; }
    void SetIsBackgroundMusicStarted(bool value) override { PlayBackgroundMusic(value); }

    // The playlist moves on in the physics step; the mute button and the volumes are handled
    // once per frame, so a press is never seen by several steps of one frame, nor missed while
    // time stands still.
    void FixedUpdate() override;
    void Update() override;

    static void Methods(engine::MethodTable<Race_Audio>& m);

private:
    engine::AudioSource* MakeSource(engine::GameObject& camera, const char* suffix);
    void PlayJingle(const std::shared_ptr<engine::AudioClip>& clip);
    void StartNextBackgroundClip();
    void ApplyVolumes();
    float ClampedVolume(float volume, const char* field);

    engine::LogOnce log_;
};

}  // namespace Velomark
