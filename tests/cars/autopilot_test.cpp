// The autopilot drives a template buggy round the terrain loop through the player's controls.
#include <cstdio>

#include "tests/cars/cars_fixture.h"
#include "tests/fixtures/physics/test_track.h"

namespace carstest {
namespace {

using AutopilotTest = CarsTest;

// Each buggy gets a fresh race, built with the default options of one lap and the autopilot on. A
// failed ASSERT leaves the whole test, so the later buggies would not be tried.
TEST_F(AutopilotTest, AutopilotDrivesEachBuggyRoundALap) {
    for (int b = 0; b < cars::kBuggyCount; ++b) {
        SCOPED_TRACE("buggy " + std::to_string(b));
        TrackRace race({.buggy = b});
        ASSERT_NE(race.car(), nullptr);
        float worstOffset = 0.0f, top = 0.0f;
        int brakeSwitches = 0;
        bool wasBraking = false;
        // The condition doubles as a per-frame probe: it updates the worst offset, top speed and
        // brake switches before it says whether the racer has finished. A car that never finishes
        // ends the run at 90 s with finished false.
        const bool finished = race.world.RunUntil(
            [&] {
                const Vector3 p = race.car()->transform().position();
                worstOffset = std::max(worstOffset, enginetest::NearestOnTrack(p).offset);
                top = std::max(top, race.handling()->_VehicleSpeed());
                // Counts changes in both directions, so one press and release of the brake adds
                // two.
                if (race.autopilot->braking() != wasBraking) ++brakeSwitches;
                wasBraking = race.autopilot->braking();
                return race.reg()->IsRacerFinished;
            },
            90.0f);
        std::printf("buggy %d: finished %d at %.1f s, worst offset %.2f m, top %.1f m/s, brake switches %d\n", b,
                    finished, Time::time(), worstOffset, top, brakeSwitches);
        EXPECT_TRUE(finished);
        // The offset is measured from the car's origin, so a wheel may cross the road's edge
        // before this fails.
        EXPECT_LT(worstOffset, enginetest::kTrackRoadHalfWidth);
    }
}

}  // namespace
}  // namespace carstest
