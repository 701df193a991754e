// The debug points of a design with one "Inject" point (CameraInput) and one
// "InjectMonitor" point (OutputMonitor) per camera.
#include "ModuleTest.h"

namespace kelo::features::test {
namespace {

// The helpers wrap started->set for text and 64-bit values. presetMode seeds a named point's
// operation mode on the simulated board, so later reads return it.
class DebugPointTest : public ModuleTest {
  protected:
    int32_t setText(int32_t id, const char* text, uint32_t dma = 0) {
        return started->set(id, text, dma, FG_TYPE_CHAR_BUFFER);
    }
    int32_t setPixel(uint64_t value, uint32_t dma = 0) {
        return started->set(FG_DEBUGWRITEPIXEL, &value, dma, FG_TYPE_UINT64);
    }
    void presetMode(const std::string& point, uint32_t mode, uint32_t dma = 0) {
        // The name matches what pointId builds: this camera's process prefix, then the point's
        // path, then the suffix.
        kelo::sim::presetValue(started->board(),
                               "Device1_Process" + std::to_string(dma) + "_Debug_" + point + "_OperationMode", dma,
                               mode);
    }
};

TEST_P(DebugPointTest, TheSelectedPointDecidesWhatIsWritten) {
    // Runs for every camera end, each with its own selection and cache.
    for (uint32_t dma : ends()) {
        // Inject point: the output side does not exist.
        EXPECT_EQ(set(FG_DEBUGSOURCE, 0, dma), 0);
        // Selecting inject point 0 makes output enable read-only.
        EXPECT_EQ(node(dma, FG_DEBUGOUTENABLE)->access, PI_ACCESS_RO);
        // The set still returns 0 and is cached, but it writes nothing to the design.
        EXPECT_EQ(set(FG_DEBUGOUTENABLE, 1, dma), 0);
        EXPECT_TRUE(writes().empty());
        EXPECT_EQ(set(FG_DEBUGINENABLE, 1, dma), 0);
        EXPECT_EQ(writes(), std::vector<std::string>{camera(dma, "Debug_CameraInput_OperationMode=1")});

        // InjectMonitor point: each enable keeps the other bit the design holds.
        EXPECT_EQ(set(FG_DEBUGSOURCE, 1, dma), 0);
        EXPECT_EQ(node(dma, FG_DEBUGOUTENABLE)->access, PI_ACCESS_RW);
        // Preset mode 2 means the output bit is set, so enabling input writes 3.
        presetMode("OutputMonitor", 2, dma);
        EXPECT_EQ(set(FG_DEBUGINENABLE, 1, dma), 0);
        EXPECT_EQ(writes(), std::vector<std::string>{camera(dma, "Debug_OutputMonitor_OperationMode=3")});
        // Preset mode 1 means the input bit is set, so enabling output writes 3 and disabling it
        // writes 1.
        presetMode("OutputMonitor", 1, dma);
        EXPECT_EQ(set(FG_DEBUGOUTENABLE, 1, dma), 0);
        EXPECT_EQ(writes(), std::vector<std::string>{camera(dma, "Debug_OutputMonitor_OperationMode=3")});
        EXPECT_EQ(set(FG_DEBUGOUTENABLE, 0, dma), 0);
        EXPECT_EQ(writes(), std::vector<std::string>{camera(dma, "Debug_OutputMonitor_OperationMode=1")});

        EXPECT_EQ(set(FG_DEBUGINSERT, 1, dma), 0);
        EXPECT_EQ(set(FG_DEBUGWRITEFLAG, 1, dma), 0);
        // The largest 57-bit value; 144115188075855871 is its decimal form.
        EXPECT_EQ(setPixel(0x1FFFFFFFFFFFFFF, dma), 0);
        EXPECT_EQ(setText(FG_DEBUGFILE, "frame.raw", dma), 0);
        EXPECT_EQ(writes(),
                  (std::vector<std::string>{camera(dma, "Debug_OutputMonitor_Insert=1"),
                                            camera(dma, "Debug_OutputMonitor_Inject_WriteFlag=1"),
                                            camera(dma, "Debug_OutputMonitor_Inject_WritePixel=144115188075855871"),
                                            camera(dma, "Debug_OutputMonitor_DebugFile=frame.raw")}));
        EXPECT_EQ(cache(dma).debug().FG_DEBUGFILE, "frame.raw");
    }
}

TEST_P(DebugPointTest, RefusedValuesChangeNothing) {
    // Index 2 is past the two points, and -1 becomes a large unsigned index.
    EXPECT_EQ(set(FG_DEBUGSOURCE, 2, 0), -6000); // the design described two points
    EXPECT_EQ(set(FG_DEBUGSOURCE, -1, last()), -6000);
    EXPECT_EQ(setPixel(0x200000000000000), -6000);
    EXPECT_EQ(set(FG_DEBUGINSERT, 0, 0), -6000);
    EXPECT_EQ(set(FG_DEBUGWRITEFLAG, 2, 0), -6000);
    EXPECT_EQ(set(FG_DEBUGINENABLE, 2, 0), -6000);
    // 201 characters exceed the 200-character limit.
    EXPECT_EQ(setText(FG_DEBUGFILE, std::string(201, 'x').c_str()), -6000);
    // None of the refused calls wrote to the design or changed the cached source.
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(cache().debug().FG_DEBUGSOURCE, 0);

    // A design point whose parameter fails reports the debug points' code.
    kelo::sim::failWrites("Device1_Process0_Debug_CameraInput_DebugFile", -4);
    EXPECT_EQ(setText(FG_DEBUGFILE, "other.raw"), -2031);
    // The failed write rolled back, so the cached file name stays empty.
    EXPECT_EQ(cache().debug().FG_DEBUGFILE, "");
}

TEST_P(DebugPointTest, SavingTheDesignConfigurationReportsTheSdksFailure) {
    EXPECT_EQ(setText(FG_DEBUGSAVECONFIG, "design.cfg"), 0);
    EXPECT_EQ(kelo::sim::lastSavedConfig(), "design.cfg");
    EXPECT_EQ(cache().debug().FG_DEBUGSAVECONFIG, "design.cfg");
    // Forcing the entry's result makes the save fail, and the cache keeps "design.cfg".
    kelo::sim::setEntryResult("Fg_saveConfig", kelo::sim::kErrorFile);
    EXPECT_EQ(setText(FG_DEBUGSAVECONFIG, "other.cfg"), -2031);
    EXPECT_EQ(cache().debug().FG_DEBUGSAVECONFIG, "design.cfg");
    // A null name yields -2070, not the -6000 of the value checks above.
    EXPECT_EQ(setText(FG_DEBUGSAVECONFIG, nullptr), -2070);
}

// Runs the suite on every layout.
KELO_ON_EVERY_LAYOUT(DebugPointTest);

} // namespace
} // namespace kelo::features::test
