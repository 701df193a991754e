// The rows of the tables of cases the colour area applets' tests share, and
// the check of a pixel-frequency row on one camera.
#pragma once

#include "FamilyIds.h"

#include <kelo/sim/SimControl.h>
#include <kelo/testing/AppletLibrary.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kelo::features::test {

struct IdValue {
    int32_t id;
    int32_t value;
};

// A set made after others (each accepted), its result and the writes of
// the last set, as the applet's test states them (`Writes`: the lines, or a
// function of the camera giving them).
template <class Writes> struct SetAfterCase {
    const char* what;
    std::vector<IdValue> before;
    IdValue set;
    int32_t result;
    Writes writes;
};

// The camera simulator's pixel frequency in MHz, the result, the active
// clocks and the divisor of the repeat pattern it writes, and the frequency
// read back.
struct PixelFrequencyCase {
    double megahertz;
    int32_t result;
    int active, divisor;
    double reported;
};

// The case set on camera `dma`: refused with nothing written, or the three
// writes of the pattern over 2000 clocks and the frequency read back.
// Whether it was taken.
inline bool expectPixelFrequency(kelo::testing::StartedApplet& started, uint32_t dma, const PixelFrequencyCase& c) {
    const auto qv = [dma](const std::string& rest) {
        return "Device1_Process" + std::to_string(dma) + "_CameraSimulator_PixelFrequency_" + rest + "@" +
               std::to_string(dma);
    };
    kelo::sim::clearJournal();
    double value = c.megahertz;
    EXPECT_EQ(started.set(ids::FG_CAMERASIMULATOR_PIXEL_FREQUENCY, &value, dma, FG_TYPE_DOUBLE), c.result)
        << c.megahertz;
    const std::vector<std::string> lines = kelo::sim::journalLines();
    kelo::sim::clearJournal();
    if (c.result != 0) {
        EXPECT_EQ(lines, std::vector<std::string>{}) << c.megahertz;
        return false;
    }
    EXPECT_EQ(lines, (std::vector<std::string>{qv("ActivePixel_Number=" + std::to_string(c.active)),
                                               qv("RepeatPat_Divisor=" + std::to_string(c.divisor)),
                                               qv("SequenceLength_ImageWidth=2000")}))
        << c.megahertz;
    double reported = -1;
    EXPECT_EQ(started.get(ids::FG_CAMERASIMULATOR_PIXEL_FREQUENCY, &reported, dma, FG_TYPE_DOUBLE), 0);
    EXPECT_DOUBLE_EQ(reported, c.reported);
    return true;
}

} // namespace kelo::features::test
