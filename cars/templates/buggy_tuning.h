#pragma once
// A buggy's physical values, read from its file content/cars/buggy_<n>.json (the format is in
// content/cars/README.md): the body, the drive, brakes and steering of vehicleHandling, and the
// wheels. Every field is required and checked against its range; an error names the file and
// the field.
#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/json/checked_reader.h"
#include "platform/math/color.h"
#include "platform/physics/wheel_collider.h"

class vehicleHandling;

namespace cars {

// A number of vehicleHandling that a buggy file sets, by the field's own name.
struct HandlingField {
    const char* name;
    float vehicleHandling::*member;
    engine::json::Range range;
};
inline constexpr std::size_t kHandlingFieldCount = 13;
std::span<const HandlingField, kHandlingFieldCount> HandlingFields();

struct BuggyTuning {
    std::string character;  // what the buggy is like, for logs and the garage's texts

    // Body.
    float mass = 0.0f;
    // Air and ground resistance together: a force of drag x mass x speed against the motion.
    float drag = 0.0f;
    engine::Vector3 centerOfMass;
    engine::Color bodyColor;

    // Drive, brakes and steering: the values of HandlingFields(), in its order.
    std::array<float, kHandlingFieldCount> handling{};
    bool fourWheelDrive = false;

    // Wheels.
    float wheelRadius = 0.0f;
    float suspensionDistance = 0.0f;
    float wheelMass = 0.0f;
    float wheelDampingRate = 0.0f;
    engine::JointSpring spring;
    engine::WheelFrictionCurve forwardFriction;
    engine::WheelFrictionCurve sidewaysFriction;

    // A handling value by its field name ("MAXvehicleSpeed"); throws std::out_of_range for a
    // name that is not one of HandlingFields().
    float Handling(std::string_view name) const;
    // Sets the handling values on a car.
    void ApplyHandling(vehicleHandling& car) const;
};

// Reads one buggy file's text; `file` names it in errors. Nothing (and *error filled) on failure.
std::optional<BuggyTuning> ParseBuggyTuning(std::string_view text, const std::string& file, engine::json::FieldError* error);
std::optional<BuggyTuning> LoadBuggyTuningFile(const std::filesystem::path& path, engine::json::FieldError* error);

}  // namespace cars
