#include "online/lobby_rules.h"

#include "core/race_catalogue.h"
#include "platform/core/random.h"

namespace Velomark {

std::string GameVersion(int version, int buildIndex) { return std::to_string(version) + "." + std::to_string(buildIndex); }

std::string DrawRoomCode() { return std::to_string(engine::Random::Range(kRoomCodeMin, kRoomCodeMax + 1)); }

RaceScene RaceSceneFor(int environment, int track) {
    const bool day = track < 3;
    if (environment == 1) return {day ? "desert_01" : "desert_02night", day};
    if (!day) return {"ForestBeachEnvNightNew", false};
    // The forest's day races sit behind the forest loader, which sends an online player back to
    // the lobby; the lobby loads the track's own scene instead.
    const core::CatalogueRace* race = core::RaceCatalogue::Game().Find(core::kForest, track + 1);
    return {race ? race->scene : std::string("ForestBeachEnv"), true};
}

std::optional<int> CheckedEnvironment(int value) {
    if (value == 0 || value == 1) return value;
    return std::nullopt;
}

std::optional<int> CheckedTrack(int value) {
    if (value >= 0 && value < kTrackCount) return value;
    return std::nullopt;
}

}  // namespace Velomark
