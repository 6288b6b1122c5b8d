#pragma once
// The four buggies as object templates, for the player ("Cars/Buggy0".."Cars/Buggy3") and for the
// computer-driven racers ("Cars/AIBuggy0".."Cars/AIBuggy3"): the body, four wheel colliders with
// their visible wheels, lights, the nitro flame, the ice block, the driver figure, the race
// markers, and the car components (Racer_Register, vehicleHandling, VehicleUpdate). Each buggy
// differs only in physical values, kept in its tuning file (buggy_tuning.h): mass, drive torque
// and how it falls with speed, resistance, tyre grip, brakes and steering.
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "cars/templates/buggy_tuning.h"
#include "platform/core/engine.h"

class vehicleHandling;

namespace cars {

inline constexpr int kBuggyCount = 4;

// The four buggies' tuning (0 balanced, 1 light and lively, 2 heavy and fast, 3 grippy), read from
// BuggyDataDir() on first use. A file that is refused is logged as an error naming the file and
// the field, and that buggy takes the tuning of the first buggy whose file was good; when no
// file is good every entry is empty and no buggy template is registered.
const std::array<std::optional<BuggyTuning>, kBuggyCount>& BuggyTunings();
// The same read from a folder, without keeping the result.
std::array<std::optional<BuggyTuning>, kBuggyCount> LoadBuggyTunings(const std::filesystem::path& dir);
std::filesystem::path BuggyTuningFile(const std::filesystem::path& dir, int index);
// content/cars unless set; set it before the first race.
const std::filesystem::path& BuggyDataDir();
void SetBuggyDataDir(std::filesystem::path dir);

enum class BuggyRole { Player, AI };

// Tags of a race's cars: trap, box, coin and AI code branch on them. The player's body shell is
// "PlayerCar" (what the AI drivers and the camera look for) and its colliders "Player"; its
// root is "Player" too, because the race engine's register knows the player's car by its own
// object's tag.
inline constexpr const char* kPlayerRootTag = "Player";
inline constexpr const char* kPlayerBodyTag = "PlayerCar";
inline constexpr const char* kPlayerColliderTag = "Player";
inline constexpr const char* kAiTag = "AI";

// Adds what drives an AI buggy (the AI drivers' components); called on the root after the car
// components exist. Supplied by whoever links the AI drivers.
using DriverInstaller = std::function<void(engine::GameObject& root, vehicleHandling& car)>;

std::string PlayerBuggyPath(int index);
std::string AIBuggyPath(int index);

// Fills root with buggy `index` (0..3; other numbers are refused with a warning and build buggy
// 0; with no tuning at all it leaves root empty, with an error). The root's origin is the point under the car on the ground when it has settled, so a car
// placed at a spawn point on the ground settles where it was put.
void BuildBuggy(engine::GameObject& root, int index, BuggyRole role, const DriverInstaller& aiDriver = {});

// Registers the eight templates with the runtime. Without an installer the AI templates are
// registered all the same, with a warning: their cars would not be driven. Without any good
// tuning file nothing is registered, with an error.
void RegisterBuggyTemplates(engine::Runtime& runtime, DriverInstaller aiDriver = {});

// Height of the wheel tops above the ground when the buggy has settled on flat ground.
float RideHeight(const BuggyTuning& tuning);

}  // namespace cars
