/*
 * Plays a background playlist and short jingles through two sources placed under the race camera.
 * InitAudio makes the sources and has to run before anything can sound; until then the playing
 * methods find no source and return. FixedUpdate starts the next clip when the music source has
 * gone quiet, provided the started flag is set. Update applies the mute switch and the volumes to
 * both sources, so changes to those fields are heard from the next frame.
 */
#include "race/hud/race_audio.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"

namespace Velomark {

using engine::AudioSource;
using engine::GameObject;
using engine::Log;

void Race_Audio::Methods(engine::MethodTable<Race_Audio>& m) {
    m.Add("InitAudio", &Race_Audio::InitAudio);
    m.Add("PlayCountDownAudio", &Race_Audio::PlayCountDownAudio);
    m.Add("PlayStartAudio", &Race_Audio::PlayStartAudio);
    m.Add("PlayCheckPointAudio", &Race_Audio::PlayCheckPointAudio);
    m.Add("PlayRaceWon", &Race_Audio::PlayRaceWon);
    m.Add("PlayRaceLost", &Race_Audio::PlayRaceLost);
    m.Add("PlayBackgroundMusic", &Race_Audio::PlayBackgroundMusic);
}

void Race_Audio::InitAudio() {
    // A second set-up keeps the sources it made the first time.
    if (BackgroundMusicPlayer && RaceSoundsPlayer) return;
    // A camera assigned beforehand wins over the lookup by name.
    if (!GameCamera) GameCamera = GameObject::Find("_GameCamera");
    GameObject* camera = GameCamera.Get();
    if (!camera) {
        Log::Warning(
            "VELOMARK WARNING\r\nGameCamera not attached to Game Audio script. Please be sure _GameCamera object "
            "created or attached. Game Audio Disabled.");
        // Turns off both the jingles and the playlist, which test this flag first.
        IsAudioEnabled = false;
        return;
    }
    BackgroundMusicPlayer = MakeSource(*camera, "background");
    RaceSoundsPlayer = MakeSource(*camera, "effects");
}

AudioSource* Race_Audio::MakeSource(GameObject& camera, const char* suffix) {
    GameObject& holder = GameObject::Create(std::string("audiosource_") + suffix);
    holder.transform().SetParent(&camera.transform(), false);
    holder.transform().SetLocalPosition(engine::Vector3::zero());
    holder.transform().SetLocalRotation(engine::Quaternion::identity());
    auto& source = holder.AddComponent<AudioSource>();
    // A looping source would go on playing, and FixedUpdate would not get to the next clip.
    source.loop = false;
    source.playOnAwake = false;
    source.Play();  // empty: it stays silent until a clip is given
    return &source;
}

// Jingles share one source, so a new one takes the place of one still sounding.
void Race_Audio::PlayJingle(const std::shared_ptr<engine::AudioClip>& clip) {
    AudioSource* jingles = RaceSoundsPlayer.Get();
    if (!IsAudioEnabled || !jingles || !clip) return;
    jingles->clip = clip;
    jingles->Play();
}

void Race_Audio::FixedUpdate() {
    if (!IsAudioEnabled) return;
    const AudioSource* music = BackgroundMusicPlayer.Get();
    // Clearing the started flag does not cut off the clip now playing; it keeps the next one from
    // starting.
    if (!music || music->isPlaying() || !IsBackgroundMusicStarted || BackgroundMusic.empty()) return;
    StartNextBackgroundClip();
}

// The caller has checked that the source exists and the list is not empty. In order, three clips
// give 0, 1, 2; the index then returns to 0 when looping, or stays at 3 and nothing more starts.
void Race_Audio::StartNextBackgroundClip() {
    AudioSource& music = *BackgroundMusicPlayer;
    const int count = static_cast<int>(BackgroundMusic.size());
    int index = 0;
    if (RandomBackground) {
        index = engine::Random::Range(0, count);
    } else {
        // Without looping the index runs past the end once the list has played; it then stays silent.
        if (LastPlayedIndex < 0 || LastPlayedIndex >= count) return;
        index = LastPlayedIndex++;
        if (LastPlayedIndex >= count && LoopBackground) LastPlayedIndex = 0;
    }
    const auto& clip = BackgroundMusic[static_cast<size_t>(index)];
    // In order, the index has already moved on, so an empty entry is passed over and the next
    // physics step tries the one after it.
    if (!clip) return;
    music.clip = clip;
    music.Play();
}

void Race_Audio::Update() {
    if (engine::Input::GetButtonDown(kMuteButton)) MuteAllSounds = !MuteAllSounds;
    ApplyVolumes();
}

void Race_Audio::ApplyVolumes() {
    // The jingles follow the mute switch even in a race without a playlist.
    if (AudioSource* music = BackgroundMusicPlayer.Get(); music && !BackgroundMusic.empty()) {
        music->volume = ClampedVolume(BackgroundMusicVolume, "BackgroundMusicVolume");
        music->mute = MuteAllSounds;
    }
    if (AudioSource* jingles = RaceSoundsPlayer.Get()) {
        jingles->volume = ClampedVolume(EffectsSoundVolume, "EffectsSoundVolume");
        jingles->mute = MuteAllSounds;
    }
}

float Race_Audio::ClampedVolume(float volume, const char* field) {
    // Must come before the clamp, whose comparisons are false for NaN and would let it through.
    // Otherwise 1.4 becomes 1 and -0.2 becomes 0.
    if (std::isnan(volume)) {
        log_.Warning("bad-volume", std::string("Race_Audio: ") + field + " is not a number; it plays silent");
        return 0.0f;
    }
    return std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace Velomark
