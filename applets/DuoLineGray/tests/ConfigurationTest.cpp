// DuoLineGray's camera configuration files: the golden file of a fresh
// applet, a round trip into a fresh applet, the shared block applied from
// both sections with port B's values in force, and the faults the family's
// load and setters mend (each with one case here).
#include "DuoLineGrayFixture.h"

#include <ConfigurationText.h>

namespace kelo::duolinegray::test {
namespace {

using DuoLineGrayConfiguration = DuoLineGrayTest;
using namespace kelo::features::test;

TEST_F(DuoLineGrayConfiguration, AFreshAppletSavesTheGoldenFile) {
    start(0);
    const std::string file = save("fresh.mcf");
    expectGolden("Fresh.mcf", file);
    const size_t portA = file.find("[Port A]");
    const size_t portB = file.find("[Port B]");
    ASSERT_NE(portB, std::string::npos);
    for (const std::string& part : {file.substr(portA, portB - portA), file.substr(portB)}) {
        EXPECT_EQ(keysIn(part), 106);
        EXPECT_LT(part.find("FG_IMG_SELECT="), part.find("FG_LUT_ENABLE=0;"));
        EXPECT_LT(part.find("FG_LUT_ENABLE=0;"), part.find("FG_LUT_TYPE=3;"));
        EXPECT_EQ(part.find("FG_SCALINGFACTOR"), std::string::npos);
        EXPECT_NE(part.find("\r\nFG_DIGIO_OUTPUT=3;"), std::string::npos);
    }
    EXPECT_NE(file.find("FG_TRIGGERCAMERA_SOURCE=2010;", portB), std::string::npos);
}

TEST_F(DuoLineGrayConfiguration, ASavedConfigurationLoadsIntoAFreshAppletAndSavesAlike) {
    start(0);
    ASSERT_EQ(setInt(FG_PIXELFORMAT, 260, 1), 0);
    ASSERT_EQ(setInt(FG_FORMAT, 22, 0), 0);
    ASSERT_EQ(setInt(FG_LUT_ENABLE, 1, 1), 0);
    ASSERT_EQ(setDouble(FG_PROCESSING_GAIN, 2.0, 1), 0);
    ASSERT_EQ(setInt(FG_SENSORWIDTH, 2048, 0), 0);
    ASSERT_EQ(setInt(FG_VANTAGEPOINT, 1, 0), 0);
    ASSERT_EQ(setInt(FG_LINETRIGGERMODE, 2, 1), 0);
    ASSERT_EQ(setDouble(FG_LINEEXPOSURE, 400.0, 1), 0);
    ASSERT_EQ(setInt(FG_TRIGGEROUT_GPO_7_SOURCE, 2011, 0), 0);
    ASSERT_EQ(setInt(FG_SIGNAL_ANALYZER_0_POLARITY, 0, 1), 0);
    ASSERT_EQ(setInt(FG_CAMERASIMULATOR_SELECT_MODE, 2, 0), 0);
    ASSERT_EQ(setDouble(FG_CAMERASIMULATOR_FRAMERATE, 10.0, 0), 0);
    const std::string saved = save("saved.mcf");
    // A GPO 7 driven by a signal leaves the legacy word undefined: -1.
    EXPECT_NE(saved.find("\r\nFG_DIGIO_OUTPUT=-1;"), std::string::npos);

    start(0);
    kelo::sim::clearJournal();
    ASSERT_EQ(load("saved.mcf", saved), 0);
    EXPECT_EQ(save("again.mcf"), saved);
    EXPECT_EQ(getInt(FG_LUT_ENABLE, 1), 1);
    EXPECT_EQ(getInt(FG_TRIGGEROUT_GPO_7_SOURCE, 0), 2011);
    EXPECT_EQ(getInt(FG_DIGIO_OUTPUT, 1), -1);
    EXPECT_EQ(getDouble(FG_LINEEXPOSURE, 1), 400.0);
    EXPECT_EQ(cache(1).lookupTable().FG_LUT_VALUE_RED[8192], 65535);
    // The load clears the analysers through each section's clear.
    const std::vector<std::string> lines = writes();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Device1_Process2_Trigger_Analyzer_Clear_Value=1@0"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Device1_Process2_Trigger_Analyzer_Clear_Value=1@1"), 1);
}

// The shared block is applied from section A and then from section B: B's
// routes are in force on both ports, while each port keeps what its own
// section gave it.
TEST_F(DuoLineGrayConfiguration, PortBsRoutesWinWhenTheSectionsDiffer) {
    start(0);
    std::string file = save("fresh.mcf");
    file = withValue(file, "[Port A]", "FG_TRIGGEROUT_GPO_0_SOURCE", "1001");
    file = withValue(file, "[Port B]", "FG_TRIGGEROUT_GPO_0_SOURCE", "2012");
    file = withValue(file, "[Port A]", "FG_TRIGGEROUT_GPO_5_POLARITY", "0");
    kelo::sim::clearJournal();
    ASSERT_EQ(load("routes.mcf", file), 0);
    const std::vector<std::string> lines = writes();
    const std::string gpo0 = "Device1_Process2_Trigger_OutputMapping_SelectGPO_Select0_SelectSignal_Select";
    EXPECT_NE(std::find(lines.begin(), lines.end(), gpo0 + "=21@0"), lines.end());
    EXPECT_EQ(lastWrite(lines, gpo0), "8@1");
    for (uint32_t dma : {0u, 1u}) {
        EXPECT_EQ(getInt(FG_TRIGGEROUT_GPO_0_SOURCE, dma), 2012);
        EXPECT_EQ(getInt(FG_TRIGGEROUT_GPO_5_POLARITY, dma), 1);
    }
    EXPECT_EQ(cache(0).lineScan().triggerIoRoutes[0].source, 1001);
    EXPECT_EQ(design(gpo0, 1), 8u);
    // The file of that state holds port B's routes in both sections.
    const std::string saved = save("saved.mcf");
    EXPECT_NE(saved.find("FG_TRIGGEROUT_GPO_0_SOURCE=2012;"), std::string::npos);
    EXPECT_EQ(saved.find("FG_TRIGGEROUT_GPO_0_SOURCE=1001;"), std::string::npos);
}

// A value the apply pass refuses leaves the previous value in the cell; the
// load goes on with the other keys and reports the refusal at the end.
TEST_F(DuoLineGrayConfiguration, ARefusedValueKeepsThePreviousOne) {
    start(0);
    std::string file = save("fresh.mcf");
    file = withValue(file, "[Port A]", "FG_FORMAT", "2");
    file = withValue(file, "[Port A]", "FG_TIMEOUT", "77");
    file = withValue(file, "[Port B]", "FG_LINEPERIODE", "300");
    EXPECT_EQ(load("refused.mcf", file), FG_ERROR_CONFIG_REJECTED);
    EXPECT_EQ(getInt(FG_FORMAT, 0), 3);
    EXPECT_EQ(cache(0).imagePath().FG_FORMAT, 3);
    EXPECT_EQ(getInt(FG_TIMEOUT, 0), 77);
    EXPECT_EQ(getDouble(FG_LINEPERIODE, 1), 300.0);
}

// Every section is parsed before anything is applied: a key missing from
// section B leaves section A unapplied too.
TEST_F(DuoLineGrayConfiguration, AMissingKeyOfTheSecondSectionRejectsTheFileBeforeAnythingIsApplied) {
    start(0);
    std::string file = withValue(save("fresh.mcf"), "[Port A]", "FG_TIMEOUT", "77");
    const size_t at = file.find("FG_LUT_ENABLE=", file.find("[Port B]"));
    file.erase(at, file.find("\r\n", at) + 2 - at);
    kelo::sim::clearJournal();
    EXPECT_EQ(load("missing.mcf", file), FG_ERROR_CONFIG_REJECTED);
    EXPECT_EQ(writes(), std::vector<std::string>{});
    EXPECT_EQ(getInt(FG_TIMEOUT, 0), 1000000);
}

// The window's end is summed without wrapping: an offset near 2^32 does not
// pass as a small window, neither on a mirrored sensor nor on the unmirrored
// line.
TEST_F(DuoLineGrayConfiguration, AWindowWhoseEndWrapsIsRefused) {
    start(0);
    std::string file = save("fresh.mcf");
    file = withValue(file, "[Port A]", "FG_VANTAGEPOINT", "1");
    file = withValue(file, "[Port A]", "FG_SENSORWIDTH", "4096");
    file = withValue(file, "[Port A]", "FG_XOFFSET", "-512");
    file = withValue(file, "[Port B]", "FG_XOFFSET", "-512");
    kelo::sim::clearJournal();
    EXPECT_EQ(load("wrapped.mcf", file), FG_ERROR_CONFIG_REJECTED);
    const std::vector<std::string> lines = writes();
    for (const char* name : {"Device1_Process0_Buffer_0_XOffset", "Device1_Process1_Buffer_0_XOffset"}) {
        const std::string offset = lastWrite(lines, name);
        EXPECT_TRUE(offset.empty() || offset.starts_with("0@")) << name << "=" << offset;
    }
    for (uint32_t dma : {0u, 1u}) {
        EXPECT_EQ(getInt(FG_XOFFSET, dma), 0);
    }
    const std::string saved = save("saved.mcf");
    start(0);
    EXPECT_EQ(load("saved.mcf", saved), 0);
    EXPECT_EQ(save("again.mcf"), saved);
}

// A format the design's converter does not deliver is refused before any of
// its switches is written.
TEST_F(DuoLineGrayConfiguration, AFormatTheDesignLacksWritesNothing) {
    startWithPackage("Mk2/DuoLineGray.hap",
                     packageWith("param Device1_Process1_OutputFormat_FG_FORMAT_Input2 text \"FG_GRAY12\"",
                                 "param Device1_Process1_OutputFormat_FG_FORMAT_Input2 text \"FG_GRAY10\""),
                     0);
    writes();
    EXPECT_EQ(setInt(FG_FORMAT, 22, 1), FG_ERROR_VALUE_RANGE);
    EXPECT_EQ(writes(), std::vector<std::string>{});
    EXPECT_EQ(getInt(FG_FORMAT, 1), 3);
    EXPECT_EQ(setInt(FG_FORMAT, 22, 0), 0);
}

} // namespace
} // namespace kelo::duolinegray::test
