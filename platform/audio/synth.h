#pragma once
// Sounds made from arithmetic, so the game has a voice with no sound files: each call returns a
// mono clip at AudioClip::kSampleRate with its samples and a length to match. Loops (the hum,
// the music) end where they begin, so they repeat without a click. Bad arguments log a warning
// and give an empty clip.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"

namespace engine::synth {

// An engine's steady tone: harmonics of the base frequency with falling strength and a firing
// throb. The car raises its pitch with speed, so one clip serves the whole rev range.
std::shared_ptr<AudioClip> EngineHum(float baseFrequency = 70.0f, float seconds = 1.0f, int harmonics = 8);

// A short tone with soft edges (countdown, menu focus).
std::shared_ptr<AudioClip> Beep(float frequency = 880.0f, float seconds = 0.12f);

struct Note {
    float frequency;  // Hz; 0 is a rest
    float seconds;
};
// Notes one after another, each a plucked tone that dies away within its own time.
std::shared_ptr<AudioClip> Jingle(const std::vector<Note>& notes, std::string name = "Jingle");
// A rising fanfare (a reward, a finish).
std::shared_ptr<AudioClip> Jingle();

// Bass, arpeggio and a kick over a four-chord progression; `bars` bars of four beats.
std::shared_ptr<AudioClip> MusicLoop(float beatsPerMinute = 120.0f, int bars = 4);
// The same loop, with its name and length at once and its samples made when first mixed.
std::shared_ptr<AudioClip> DeferredMusicLoop(float beatsPerMinute = 120.0f, int bars = 4);

// A button click.
std::shared_ptr<AudioClip> Click();

// Filtered noise that bursts and dies away; brightness 0 is a dull thud, 1 a hiss.
std::shared_ptr<AudioClip> NoiseBurst(float seconds = 0.6f, float brightness = 0.5f, uint32_t seed = 1);
// Water: a long, dark burst.
std::shared_ptr<AudioClip> Splash();

}  // namespace engine::synth
