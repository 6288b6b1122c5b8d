/*
 * Turns a buggy's JSON tuning file into a BuggyTuning and copies its handling values onto a car.
 * Loading reads the text, parsing hands it to the checked reader, and Read takes it apart section
 * by section, holding numbers to ranges and objects to their known keys. One table of handling
 * fields serves reading, lookup by name and applying to the car; a value's index in the tuning's
 * array is its row in that table.
 */
#include "cars/templates/buggy_tuning.h"

#include <stdexcept>

#include "cars/vehicle_handling.h"

using engine::json::CheckedReader;
using engine::json::Range;
using engine::json::Tree;

namespace cars {

namespace {

// Limits shared by many fields, so widening one reaches further than its name says: kForce also
// bounds standardSteeringFactor, kShare the colour channels, and kStiffness the values of the
// friction curves.
constexpr Range kForce{0.0, 100000.0};
constexpr Range kShare{0.0, 1.0};
constexpr Range kStiffness{0.0, 10.0};

// Each row ties a JSON key to a member of vehicleHandling and its allowed range. A new row is
// read, accepted as a key and applied without other code here, but kHandlingFieldCount must grow
// with it. Renaming a key makes existing tuning files fail.
const std::array<HandlingField, kHandlingFieldCount> kHandlingFields = {{
    {"maximumAcceleration", &vehicleHandling::maximumAcceleration, kForce},
    {"accelerationDropOff", &vehicleHandling::accelerationDropOff, kShare},
    {"reverseAcceleration", &vehicleHandling::reverseAcceleration, kForce},
    {"brakingForce", &vehicleHandling::brakingForce, kForce},
    {"frontBrakeBias", &vehicleHandling::frontBrakeBias, kShare},
    {"rearAccelerationBias", &vehicleHandling::rearAccelerationBias, kShare},
    {"maxSteeringAngle", &vehicleHandling::maxSteeringAngle, {0.0, 80.0}},
    {"steeringDropOff", &vehicleHandling::steeringDropOff, kShare},
    {"standardSteeringFactor", &vehicleHandling::standardSteeringFactor, kForce},
    {"frontDriftStiffness", &vehicleHandling::frontDriftStiffness, kStiffness},
    {"rearDriftStiffness", &vehicleHandling::rearDriftStiffness, kStiffness},
    // A push down while all four wheels are off the ground, so jumps land nose-level sooner.
    {"airborneDownforce", &vehicleHandling::airborneDownforce, kForce},
    // The speed the AI drivers keep to (m/s): a little under the buggy's flat-ground top speed.
    {"MAXvehicleSpeed", &vehicleHandling::MAXvehicleSpeed, {0.0, 200.0, true}},
}};

engine::Vector3 ReadVector(const CheckedReader& r, const Tree& parent, const std::string& prefix, std::string_view key,
                           Range range) {
    const Tree v = r.Object(parent, prefix, key);
    // The full path goes into errors, so a bad number is reported by its place in the file and not
    // just as "x".
    const std::string at = CheckedReader::Join(prefix, key);
    r.OnlyKnown(v, at, {"x", "y", "z"});
    // One range serves all three axes. Braces evaluate from left to right, so x is checked before
    // y and z.
    return {r.Float(v, at, "x", range), r.Float(v, at, "y", range), r.Float(v, at, "z", range)};
}

engine::Color ReadColor(const CheckedReader& r, const Tree& parent, const std::string& prefix, std::string_view key) {
    const Tree c = r.Object(parent, prefix, key);
    const std::string at = CheckedReader::Join(prefix, key);
    // Alpha is not accepted as a key; the colour is built from three channels only.
    r.OnlyKnown(c, at, {"r", "g", "b"});
    return engine::Color(r.Float(c, at, "r", kShare), r.Float(c, at, "g", kShare), r.Float(c, at, "b", kShare));
}

engine::WheelFrictionCurve ReadFriction(const CheckedReader& r, const Tree& parent, const std::string& prefix,
                                        std::string_view key) {
    const Tree f = r.Object(parent, prefix, key);
    const std::string at = CheckedReader::Join(prefix, key);
    r.OnlyKnown(f, at, {"extremumSlip", "extremumValue", "asymptoteSlip", "asymptoteValue", "stiffness"});
    engine::WheelFrictionCurve curve;
    curve.extremumSlip = r.Float(f, at, "extremumSlip", {0.0001, 10.0});
    curve.extremumValue = r.Float(f, at, "extremumValue", kStiffness);
    // This range alone does not order the two slips, so they are compared below: an extremum at
    // 0.4 with an asymptote at 0.3 is refused, while equal slips pass.
    curve.asymptoteSlip = r.Float(f, at, "asymptoteSlip", {0.0001, 10.0});
    curve.asymptoteValue = r.Float(f, at, "asymptoteValue", kStiffness);
    curve.stiffness = r.Float(f, at, "stiffness", kStiffness);
    // The curve rises to its extremum, then eases to the asymptote further out.
    if (curve.asymptoteSlip < curve.extremumSlip) r.Fail(at + ".asymptoteSlip", "must be at least extremumSlip");
    return curve;
}

BuggyTuning Read(const CheckedReader& r, const Tree& root) {
    // Unknown keys are refused so that a misspelt name is reported and not quietly ignored.
    r.OnlyKnown(root, "", {"character", "body", "handling", "wheels"});
    BuggyTuning t;
    t.character = r.String(root, "", "character");

    const Tree body = r.Object(root, "", "body");
    r.OnlyKnown(body, "body", {"mass", "drag", "centerOfMass", "color"});
    t.mass = r.Float(body, "body", "mass", {0.0, 100000.0, true});
    t.drag = r.Float(body, "body", "drag", {0.0, 10.0});
    t.centerOfMass = ReadVector(r, body, "body", "centerOfMass", {-5.0, 5.0});
    t.bodyColor = ReadColor(r, body, "body", "color");

    const Tree handling = r.Object(root, "", "handling");
    // The allowed keys come from the table plus fourWheelDrive, which is a bool and so has no row
    // among the float members. A fixed list would have to be kept in step by hand.
    for (const std::string& key : handling.Keys()) {
        bool known = key == "fourWheelDrive";
        for (const HandlingField& f : kHandlingFields) known = known || key == f.name;
        if (!known) r.Fail("handling." + key, "is not a known field");
    }
    for (std::size_t i = 0; i < kHandlingFields.size(); ++i) {
        // Stored by row number, which Handling and ApplyHandling count on when they read the array
        // back.
        t.handling[i] = r.Float(handling, "handling", kHandlingFields[i].name, kHandlingFields[i].range);
    }
    t.fourWheelDrive = r.Bool(handling, "handling", "fourWheelDrive");

    const Tree wheels = r.Object(root, "", "wheels");
    r.OnlyKnown(wheels, "wheels",
                {"radius", "suspensionDistance", "mass", "dampingRate", "spring", "forwardFriction", "sidewaysFriction"});
    // The lower ends are the wheel collider's own smallest values.
    t.wheelRadius = r.Float(wheels, "wheels", "radius", {0.01, 5.0});
    t.suspensionDistance = r.Float(wheels, "wheels", "suspensionDistance", {0.001, 5.0});
    t.wheelMass = r.Float(wheels, "wheels", "mass", {0.1, 1000.0});
    t.wheelDampingRate = r.Float(wheels, "wheels", "dampingRate", {0.0, 100.0});
    const Tree spring = r.Object(wheels, "wheels", "spring");
    r.OnlyKnown(spring, "wheels.spring", {"spring", "damper", "targetPosition"});
    // RideHeight divides by this stiffness, so a zero would leave the buggy without a finite
    // height to build at.
    t.spring.spring = r.Float(spring, "wheels.spring", "spring", {0.0, 10000000.0, true});
    t.spring.damper = r.Float(spring, "wheels.spring", "damper", {0.0, 1000000.0});
    t.spring.targetPosition = r.Float(spring, "wheels.spring", "targetPosition", kShare);
    t.forwardFriction = ReadFriction(r, wheels, "wheels", "forwardFriction");
    t.sidewaysFriction = ReadFriction(r, wheels, "wheels", "sidewaysFriction");
    return t;
}

}  // namespace

// The table lives as long as the program, so the view stays valid wherever it is kept.
std::span<const HandlingField, kHandlingFieldCount> HandlingFields() { return kHandlingFields; }

float BuggyTuning::Handling(std::string_view name) const {
    for (std::size_t i = 0; i < kHandlingFields.size(); ++i) {
        if (name == kHandlingFields[i].name) return handling[i];
    }
    // Reached for a misspelt name and for "fourWheelDrive" too, which is a member of its own and
    // not in the table.
    throw std::out_of_range("no handling field " + std::string(name));
}

void BuggyTuning::ApplyHandling(vehicleHandling& car) const {
    // Writes through the member pointers and touches only the fields in the table; mass, wheels
    // and springs are set by BuildBuggy on their own components.
    for (std::size_t i = 0; i < kHandlingFields.size(); ++i) car.*kHandlingFields[i].member = handling[i];
    car.fourWheelDrive = fourWheelDrive;
}

std::optional<BuggyTuning> ParseBuggyTuning(std::string_view text, const std::string& file,
                                            engine::json::FieldError* error) {
    return engine::json::ReadChecked<BuggyTuning>(text, file, error, Read);
}

std::optional<BuggyTuning> LoadBuggyTuningFile(const std::filesystem::path& path, engine::json::FieldError* error) {
    const std::optional<std::string> text = engine::json::ReadTextFile(path, error);
    // The same error object is passed to reading and to parsing, so the caller looks in one place
    // whichever step failed.
    if (!text) return std::nullopt;
    return ParseBuggyTuning(*text, path.string(), error);
}

}  // namespace cars
