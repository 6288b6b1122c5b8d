#pragma once
// The race audio's clips, made by the synthesiser since the game ships no recordings: two music
// loops for the playlist, the countdown tick, the start signal, the checkpoint chime and the
// won and lost jingles. Made once per run and shared: clips are immutable.
#include <memory>
#include <vector>

#include "platform/audio/audio.h"

namespace Velomark {

struct RaceAudioClips {
    std::vector<std::shared_ptr<engine::AudioClip>> music;
    std::shared_ptr<engine::AudioClip> countDown;
    std::shared_ptr<engine::AudioClip> start;
    std::shared_ptr<engine::AudioClip> checkpoint;
    std::shared_ptr<engine::AudioClip> won;
    std::shared_ptr<engine::AudioClip> lost;
};

const RaceAudioClips& GeneratedRaceAudioClips();

class Race_Audio;
// Gives the player every generated clip.
void UseGeneratedClips(Race_Audio& audio);

}  // namespace Velomark
