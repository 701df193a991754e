// Camera configuration files: the golden file of a fresh applet, a round
// trip, a mirrored window that loads mirrored, the shared trigger I/O block
// across both sections, and a refused value that keeps the previous one.
#include "DuoLineRgbFixture.h"

#include <ConfigurationText.h>

namespace kelo::duolinergb::test {
namespace {

using DuoLineRgbConfiguration = DuoLineRgbTest;
using namespace kelo::features::test;

TEST_F(DuoLineRgbConfiguration, AFreshAppletSavesTheGoldenFile) {
    start(0);
    const std::string file = save();
    expectGolden("Fresh.mcf", file);
    const size_t portB = file.find("[Port B]");
    ASSERT_NE(portB, std::string::npos);
    EXPECT_EQ(keysIn(file.substr(file.find("[Port A]"), portB - file.find("[Port A]"))), 108);
    EXPECT_EQ(keysIn(file.substr(portB)), 108);
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), std::count(file.begin(), file.end(), '\r'));
}

TEST_F(DuoLineRgbConfiguration, ASavedConfigurationLoadsIntoAFreshAppletAndSavesAlike) {
    start(0);
    ASSERT_EQ(setInt(Param::FG_LINETRIGGERMODE, 2, 0), 0);
    ASSERT_EQ(setDouble(Param::FG_LINEPERIODE, 500.0, 1), 0);
    ASSERT_EQ(setDouble(Param::FG_LINEEXPOSURE, 400.0, 1), 0);
    ASSERT_EQ(setInt(Param::FG_IMGTRIGGERMODE, 8, 1), 0);
    ASSERT_EQ(setInt(Param::FG_IMGTRIGGER_ASYNC_HEIGHT, 4096, 1), 0);
    ASSERT_EQ(setInt(Param::FG_SHAFTENCODERON, 1, 0), 0);
    ASSERT_EQ(setInt(Param::FG_TRIGGEROUT_GPO_2_SOURCE, 1051, 1), 0);
    ASSERT_EQ(setInt(Param::FG_SIGNAL_ANALYZER_0_POLARITY, 0, 0), 0);
    ASSERT_EQ(setInt(Param::FG_SENSORWIDTH, 2048, 0), 0);
    ASSERT_EQ(setInt(Param::FG_VANTAGEPOINT, 1, 0), 0);
    const std::string saved = save();

    started.reset();
    kelo::sim::reset();
    start(0);
    ASSERT_EQ(load(saved), 0);
    EXPECT_EQ(save(), saved);
    EXPECT_EQ(getInt(Param::FG_TRIGGEROUT_GPO_2_SOURCE, 0), 1051);
    EXPECT_EQ(getDouble(Param::FG_LINEEXPOSURE, 1), 400.0);
}

// The window setters hand the cached vantage point to the image buffer, so a
// Top-Right file ends mirrored however the keys after it rewrite the buffer.
TEST_F(DuoLineRgbConfiguration, ATopRightFileLoadsMirrored) {
    start(0);
    std::string file = save();
    file = withValue(file, "[Port A]", "FG_VANTAGEPOINT", "1");
    file = withValue(file, "[Port A]", "FG_SENSORWIDTH", "4096");
    file = withValue(file, "[Port A]", "FG_XOFFSET", "16");
    kelo::sim::clearJournal();
    ASSERT_EQ(load(file), 0);
    const std::vector<std::string> lines = writes();
    EXPECT_EQ(lastWrite(lines, "Device1_Process0_Buffer_0_XMirror"), "1@0");
    EXPECT_EQ(lastWrite(lines, "Device1_Process0_Buffer_0_SensorWidth"), "4096@0");
    EXPECT_EQ(lastWrite(lines, "Device1_Process1_Buffer_0_XMirror"), "0@1");
    EXPECT_EQ(getInt(Param::FG_VANTAGEPOINT, 0), 1);
}

// Section B is applied last: its routes are the ones in force, on both ports,
// while each port keeps what its own section gave it.
TEST_F(DuoLineRgbConfiguration, TheSharedRoutesOfTheLastSectionHold) {
    start(0);
    std::string file = save();
    file = withValue(file, "[Port A]", "FG_TRIGGEROUT_GPO_0_SOURCE", "2002");
    file = withValue(file, "[Port B]", "FG_TRIGGEROUT_GPO_0_SOURCE", "2012");
    ASSERT_EQ(load(file), 0);
    EXPECT_EQ(getInt(Param::FG_TRIGGEROUT_GPO_0_SOURCE, 0), 2012);
    EXPECT_EQ(getInt(Param::FG_TRIGGEROUT_GPO_0_SOURCE, 1), 2012);
    EXPECT_EQ(wrapper().cameras[0].cache.lineScan().triggerIoRoutes[0].source, 2002);
    EXPECT_EQ(kelo::sim::readValue(started->board(),
                                   "Device1_Process2_Trigger_OutputMapping_SelectGPO_Select0_SelectSignal_Select", 1),
              kelo::sim::Value(uint32_t{8}));
}

// A value the apply pass refuses leaves the previous value in the cache; the
// load goes on with the other keys and reports the refusal at the end.
TEST_F(DuoLineRgbConfiguration, ARefusedValueKeepsThePreviousOne) {
    start(0);
    std::string file = save();
    file = withValue(file, "[Port A]", "FG_LINEPERIODE", "5000");
    file = withValue(file, "[Port B]", "FG_LINEPERIODE", "300");
    kelo::sim::clearJournal();
    EXPECT_EQ(load(file), FG_ERROR_CONFIG_REJECTED);
    EXPECT_EQ(getDouble(Param::FG_LINEPERIODE, 0), 200.0);
    EXPECT_EQ(getDouble(Param::FG_LINEPERIODE, 1), 300.0);
    const std::vector<std::string> lines = writes();
    EXPECT_EQ(lastWrite(lines, "Device1_Process0_Trigger_Trigger_ExsyncPeriod"), "");
    EXPECT_EQ(lastWrite(lines, "Device1_Process1_Trigger_Trigger_ExsyncPeriod"), "300@1");
}

// Whatever sets brought the line timing of either camera to its state (a
// period below the exposure or the delay lowers them), the file of that state
// loads into a fresh applet, one started without its defaults, and an applet
// in any other of these states, each of which then saves the same file.
TEST_F(DuoLineRgbConfiguration, EveryLineTimingStateLoadsIntoEveryOther) {
    struct Set {
        Param parameter;
        double value; // the mode is set as a 32-bit integer
        uint32_t dma;
    };
    struct Sequence {
        const char* name;
        std::vector<Set> sets;
    };
    constexpr Param kMode = Param::FG_LINETRIGGERMODE, kPeriod = Param::FG_LINEPERIODE,
                    kExposure = Param::FG_LINEEXPOSURE, kDelay = Param::FG_LINETRIGGERDELAY;
    const Sequence sequences[] = {
        {"the defaults", {}},
        {"a period below the exposure", {{kExposure, 150.0, 0}, {kPeriod, 100.0, 0}}},
        {"a period below the delay", {{kDelay, 180.0, 1}, {kPeriod, 50.0, 1}}},
        {"the shortest period below both", {{kExposure, 150.0, 0}, {kDelay, 190.0, 0}, {kPeriod, 0.512, 0}}},
        {"external modes with long exposures",
         {{kMode, 2, 0},
          {kExposure, 1000.0, 0},
          {kPeriod, 10.0, 0},
          {kMode, 5, 1},
          {kExposure, 1048.568, 1},
          {kDelay, 150.0, 1},
          {kPeriod, 0.512, 1}}},
        {"grabber controlled after an external mode",
         {{kMode, 2, 0}, {kExposure, 1000.0, 0}, {kPeriod, 10.0, 0}, {kMode, 1, 0}}},
        {"gated modes", {{kMode, 5, 1}, {kExposure, 500.0, 1}, {kPeriod, 300.0, 1}, {kMode, 6, 1}}},
        {"long periods and times",
         {{kPeriod, 2097.144, 0},
          {kExposure, 1048.568, 0},
          {kDelay, 2097.144, 0},
          {kPeriod, 1500.0, 0},
          {kPeriod, 1000.0, 1},
          {kExposure, 999.992, 1},
          {kDelay, 1000.0, 1}}},
    };
    const auto reach = [&](const Sequence& sequence) {
        for (const Set& set : sequence.sets) {
            const int32_t result = set.parameter == kMode
                                       ? setInt(set.parameter, static_cast<int32_t>(set.value), set.dma)
                                       : setDouble(set.parameter, set.value, set.dma);
            ASSERT_EQ(result, 0) << sequence.name << ": " << id(set.parameter) << " " << set.value;
        }
    };
    const auto fresh = [&](int32_t flags) {
        started.reset();
        kelo::sim::reset();
        start(flags);
    };
    std::vector<std::string> files;
    for (const Sequence& sequence : sequences) {
        fresh(0);
        ASSERT_NO_FATAL_FAILURE(reach(sequence));
        files.push_back(save());
    }
    for (size_t i = 0; i < files.size(); ++i) {
        fresh(1);
        EXPECT_EQ(load(files[i]), 0) << sequences[i].name << " into an applet without its defaults";
        EXPECT_EQ(save(), files[i]) << sequences[i].name << " into an applet without its defaults";
        for (size_t j = 0; j < files.size(); ++j) {
            fresh(0);
            ASSERT_NO_FATAL_FAILURE(reach(sequences[j]));
            EXPECT_EQ(load(files[i]), 0) << sequences[i].name << " into " << sequences[j].name;
            EXPECT_EQ(save(), files[i]) << sequences[i].name << " into " << sequences[j].name;
        }
    }
}

// A file whose own times exceed its period (edited by hand) has those keys
// refused, and the previous times may exceed the file's period too: the load
// lowers them to it, with their writes, so that the state saves a file that
// loads.
TEST_F(DuoLineRgbConfiguration, TimesARefusedKeyLeavesAboveThePeriodAreLowered) {
    start(0);
    ASSERT_EQ(setDouble(Param::FG_LINEEXPOSURE, 150.0, 0), 0);
    ASSERT_EQ(setDouble(Param::FG_LINETRIGGERDELAY, 180.0, 0), 0);
    ASSERT_EQ(setInt(Param::FG_TIMEOUT, 77, 0), 0);
    const std::string file = withValue(save(), "[Port A]", "FG_LINEPERIODE", "100");
    kelo::sim::clearJournal();
    EXPECT_EQ(load(file), FG_ERROR_CONFIG_REJECTED);
    EXPECT_EQ(getDouble(Param::FG_LINEPERIODE, 0), 100.0);
    EXPECT_EQ(getDouble(Param::FG_LINEEXPOSURE, 0), 100.0);
    EXPECT_EQ(getDouble(Param::FG_LINETRIGGERDELAY, 0), 100.0);
    EXPECT_EQ(node(Param::FG_LINEEXPOSURE, 0)->v.dbl.max, 100.0);
    EXPECT_EQ(node(Param::FG_LINETRIGGERDELAY, 0)->v.dbl.max, 100.0);
    const std::vector<std::string> lines = writes();
    EXPECT_EQ(lastWrite(lines, "Device1_Process0_Trigger_Trigger_ExsyncExposure"), "100@0");
    EXPECT_EQ(lastWrite(lines, "Device1_Process0_Trigger_Trigger_Exsync2Delay"), "100@0");
    const std::string saved = save();

    started.reset();
    kelo::sim::reset();
    start(0);
    EXPECT_EQ(load(saved), 0);
    EXPECT_EQ(getInt(Param::FG_TIMEOUT, 0), 77);
    EXPECT_EQ(save(), saved);
}

TEST_F(DuoLineRgbConfiguration, AMissingKeyRejectsTheFileBeforeAnythingIsApplied) {
    start(0);
    std::string file = save();
    const size_t at = file.find("FG_CUSTOM_SIGNAL_EVENT_1_POLARITY=", file.find("[Port B]"));
    file.erase(at, file.find("\r\n", at) + 2 - at);
    kelo::sim::clearJournal();
    EXPECT_EQ(load(file), FG_ERROR_CONFIG_REJECTED);
    EXPECT_EQ(writes(), std::vector<std::string>{});
}

} // namespace
} // namespace kelo::duolinergb::test
