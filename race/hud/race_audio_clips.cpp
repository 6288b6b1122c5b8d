/*
 * Synthesizes a full set of race sounds in code and hands it to a Race_Audio, so that player needs
 * no clips assigned in the scene. The set is built on the first request and kept for the rest of
 * the run.
 */
#include "race/hud/race_audio_clips.h"

#include "platform/audio/synth.h"
#include "race/hud/race_audio.h"

namespace Velomark {

namespace synth = engine::synth;

const RaceAudioClips& GeneratedRaceAudioClips() {
    static const RaceAudioClips clips = [] {
        RaceAudioClips c;
        const float tempos[] = {128.0f, 140.0f};
        for (float bpm : tempos) {
            auto loop = synth::DeferredMusicLoop(bpm, 8);
            // The size is read before the push, so the loops are named RaceMusic1 and RaceMusic2.
            loop->name = "RaceMusic" + std::to_string(c.music.size() + 1);
            c.music.push_back(std::move(loop));
        }
        c.countDown = synth::Beep(660.0f, 0.15f);
        c.countDown->name = "RaceCountDown";
        // The start signal: the countdown's tone an octave up, held longer.
        c.start = synth::Beep(1320.0f, 0.45f);
        c.start->name = "RaceStart";
        c.checkpoint = synth::Jingle({{988.0f, 0.09f}, {1319.0f, 0.18f}}, "RaceCheckpoint");
        c.won = synth::Jingle({{523.0f, 0.14f}, {659.0f, 0.14f}, {784.0f, 0.14f}, {1047.0f, 0.4f}}, "RaceWon");
        c.lost = synth::Jingle({{392.0f, 0.2f}, {349.0f, 0.2f}, {311.0f, 0.2f}, {262.0f, 0.5f}}, "RaceLost");
        return c;
    }();
    return clips;
}

// Replaces whatever clips the player held. The list is copied but the clips are shared, so a
// change to one reaches every player given this set.
void UseGeneratedClips(Race_Audio& audio) {
    const RaceAudioClips& clips = GeneratedRaceAudioClips();
    audio.BackgroundMusic = clips.music;
    audio.RaceCountDown = clips.countDown;
    audio.RaceStart = clips.start;
    audio.RaceCheckpoint = clips.checkpoint;
    audio.RaceWon = clips.won;
    audio.RaceLost = clips.lost;
}

}  // namespace Velomark
