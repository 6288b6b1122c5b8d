#pragma once
// What both lobbies agree on: the game version that keeps public and private players apart, the
// room properties, the private room codes and the race scene the master loads for everybody.
#include <optional>
#include <string>

namespace Velomark {

inline constexpr int kMaxRoomPlayers = 7;
inline constexpr const char* kPropEnvironment = "m";
inline constexpr const char* kPropTrack = "t";
inline constexpr int kTrackCount = 6;
inline constexpr int kRoomCodeMin = 100000;
inline constexpr int kRoomCodeMax = 999998;
inline constexpr size_t kRoomCodeLength = 6;

inline constexpr const char* kPublicLobbyScene = "MultiplayerConnectionScene";
inline constexpr const char* kPrivateLobbyScene = "PrivateMultiplayerConnectionScene";
inline constexpr const char* kMainMenuScene = "MainMenuScene";

// "<version>.<build index of the lobby scene>".
std::string GameVersion(int version, int buildIndex);

// A fresh private room code, 100000 to 999998, as text.
std::string DrawRoomCode();

// The race scene for an environment (0 forest, 1 desert) and a track (0..5), and whether it is
// raced by day.
struct RaceScene {
    std::string scene;
    bool isDay = true;
};
RaceScene RaceSceneFor(int environment, int track);

// A room's "m" and "t" as a peer sent them: whole numbers in range, else nothing.
std::optional<int> CheckedEnvironment(int value);
std::optional<int> CheckedTrack(int value);

}  // namespace Velomark
