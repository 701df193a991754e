// Configuration files of the area family: values the setters take must
// come back from the file the applet saves, on the last camera of each
// layout.
#include "ModuleTest.h"

#include <kelo/testing/GoldenFile.h>

namespace kelo::features::test {
namespace {

class ConfigurationTest : public ModuleTest {
  protected:
    void restart(int32_t flags) {
        started.reset();
        kelo::sim::reset();
        start(flags);
    }
};

// A file keeps a rate with 12 significant digits: a simulator frame rate at
// its computed maximum is written rounded up past it, and must still load.
TEST_P(ConfigurationTest, ARateAtItsComputedMaximumLoadsBack) {
    restart(0);
    ASSERT_EQ(setDouble(FG_CAMERASIMULATOR_PIXEL_FREQUENCY, 1500.0, last()), 0);
    ASSERT_EQ(setInt(FG_CAMERASIMULATOR_WIDTH, 4404, last()), 0);
    ASSERT_EQ(setDouble(FG_CAMERASIMULATOR_FRAMERATE, 1.0, last()), 0);
    ASSERT_EQ(setInt(FG_CAMERASIMULATOR_HEIGHT, 15701, last()), 0);
    // The largest rate the simulator runs at; its 12 digits round up.
    const double maximum = 1.5e9 / (15701.0 * 4416.0);
    ASSERT_EQ(setDouble(FG_CAMERASIMULATOR_FRAMERATE, maximum, last()), 0);
    const std::string saved = save("at-maximum.mcf");
    ASSERT_NE(saved.find("FG_CAMERASIMULATOR_FRAMERATE=21.63390313;"), std::string::npos);

    restart(1);
    EXPECT_EQ(load("at-maximum.mcf", saved), 0);
    EXPECT_EQ(save("again.mcf"), saved);
    // Past that rounding the rate is refused as before.
    EXPECT_EQ(setDouble(FG_CAMERASIMULATOR_FRAMERATE, maximum * (1 + 1e-9), last()), FG_ERROR_VALUE_RANGE);
}

// A custom shift set under a wide format outside the custom mode does not
// fit a narrower format chosen later: it is brought inside, and the file the
// applet saves loads back.
TEST_P(ConfigurationTest, ACustomShiftFollowsANarrowerFormat) {
    restart(0);
    ASSERT_EQ(setInt(FG_FORMAT, 6, last()), 0); // FG_COL48
    ASSERT_EQ(setInt(FG_CUSTOM_BIT_SHIFT_RIGHT, 13, last()), 0);
    ASSERT_EQ(setInt(FG_FORMAT, 2, last()), 0); // FG_COL24
    int32_t shift = -1;
    ASSERT_EQ(started->get(FG_CUSTOM_BIT_SHIFT_RIGHT, &shift, last(), FG_TYPE_INT32), 0);
    EXPECT_EQ(shift, 7);
    const std::string saved = save("narrowed.mcf");

    restart(1);
    EXPECT_EQ(load("narrowed.mcf", saved), 0);
    EXPECT_EQ(save("again.mcf"), saved);
    // In the custom mode a format the shift does not fit is refused, as before.
    ASSERT_EQ(setInt(FG_FORMAT, 6, last()), 0);
    ASSERT_EQ(setInt(FG_BITALIGNMENT, 2, last()), 0);
    ASSERT_EQ(setInt(FG_CUSTOM_BIT_SHIFT_RIGHT, 13, last()), 0);
    EXPECT_EQ(setInt(FG_FORMAT, 2, last()), FG_ERROR_VALUE_RANGE);
}

// A mirrored window must lie inside the sensor, or a file holding it would
// not load back: no geometry setter leaves it outside.
TEST_P(ConfigurationTest, AMirroredWindowStaysInsideTheSensor) {
    restart(0);
    ASSERT_EQ(setInt(FG_VANTAGEPOINT, 1, last()), 0);
    EXPECT_EQ(setInt(FG_SENSORWIDTH, 384, last()), FG_ERROR_VALUE_RANGE);
    ASSERT_EQ(setInt(FG_WIDTH, 256, last()), 0);
    ASSERT_EQ(setInt(FG_SENSORWIDTH, 384, last()), 0);
    EXPECT_EQ(setInt(FG_WIDTH, 512, last()), FG_ERROR_VALUE_RANGE);
    int32_t width = 0;
    ASSERT_EQ(started->get(FG_WIDTH, &width, last(), FG_TYPE_INT32), 0);
    EXPECT_EQ(width, 256);
    const std::string saved = save("mirrored.mcf");

    restart(1);
    EXPECT_EQ(load("mirrored.mcf", saved), 0);
    EXPECT_EQ(save("again.mcf"), saved);
}

KELO_ON_EVERY_LAYOUT(ConfigurationTest);

} // namespace
} // namespace kelo::features::test
