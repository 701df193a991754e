// Camera configuration files: the golden file of a fresh applet, a round
// trip, a mirrored window that loads mirrored, the shared trigger I/O block
// across both sections, and a refused value that keeps the previous one.
#include "DuoLineRgbFixture.h"

#include <regex>

namespace kelo::duolinergb::test {
namespace {

class DuoLineRgbConfiguration : public DuoLineRgbTest {
  protected:
    // The file with one key of one section ("[Port A]" or "[Port B]") set to
    // another value text.
    static std::string withValue(const std::string& file, const std::string& section, const std::string& key,
                                 const std::string& value) {
        const size_t start = file.find(section);
        const size_t at = file.find("\r\n" + key + "=", start);
        EXPECT_NE(at, std::string::npos) << key;
        const size_t from = at + 2 + key.size() + 1;
        return file.substr(0, from) + value + file.substr(file.find(';', from));
    }
    static long keysIn(const std::string& part) {
        const std::regex key("\r\n(FG_[A-Z0-9_]+)=[^\r\n]*;");
        return std::distance(std::sregex_iterator(part.begin(), part.end(), key), std::sregex_iterator());
    }
    // The last value the journal shows for a design parameter.
    static std::string lastWrite(const std::vector<std::string>& lines, const std::string& name) {
        std::string value;
        for (const std::string& line : lines) {
            if (line.starts_with(name + "=")) {
                value = line.substr(name.size() + 1);
            }
        }
        return value;
    }
};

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
    EXPECT_EQ(wrapper().cameras[0].cache.triggerIoRoutes[0].source, 2002);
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

// A period set below the exposure keeps the exposure (the period setter
// checks neither exposure nor delay), so the file of that state carries an
// exposure its own period refuses: a fresh applet keeps its exposure and
// reports the refusal, with every other key applied.
TEST_F(DuoLineRgbConfiguration, AnExposureAboveItsPeriodDoesNotLoadBack) {
    start(0);
    ASSERT_EQ(setDouble(Param::FG_LINEEXPOSURE, 150.0, 0), 0);
    ASSERT_EQ(setDouble(Param::FG_LINEPERIODE, 100.0, 0), 0);
    ASSERT_EQ(setInt(Param::FG_TIMEOUT, 77, 0), 0);
    const std::string saved = save();

    started.reset();
    kelo::sim::reset();
    start(0);
    EXPECT_EQ(load(saved), FG_ERROR_CONFIG_REJECTED);
    EXPECT_EQ(getDouble(Param::FG_LINEPERIODE, 0), 100.0);
    EXPECT_EQ(getDouble(Param::FG_LINEEXPOSURE, 0), 19.0);
    EXPECT_EQ(getInt(Param::FG_TIMEOUT, 0), 77);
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
