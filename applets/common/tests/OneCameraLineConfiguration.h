// The configuration file of a one-camera line-scan applet: every key saved
// while the design fails a report, a round trip into a fresh applet, a
// refused value that keeps the one in force, and a file without a required
// key, as a typed suite each applet's test instantiates once. Each applet
// gives its key count and the values that differ.
#pragma once

#include "OneCameraAppletTest.h"
#include <kelo/testing/ConfigurationKeys.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace kelo::features::test {

using kelo::testing::configurationKeyCount;

struct LineConfigurationValues {
    // The file's header lines of the type and version.
    const char* typeAndVersion;
    size_t keys;
    int32_t pixelFormat;
    int32_t format;
    // Sets of the applet's own made before the save of the round trip.
    std::vector<std::pair<int32_t, double>> ownDoubles;
    // A width the window refuses, as the file writes it.
    const char* refusedWidth;
};

template <class Library> class OneCameraLineConfiguration : public OneCameraAppletTest<Library> {
  protected:
    // A fresh applet's file: the golden one, of one section with every key,
    // the table's switch before its type. The file.
    std::string aFreshAppletSavesTheGoldenFile(const LineConfigurationValues& v) {
        this->start(0);
        const std::string file = this->save("fresh.mcf");
        this->expectGolden("Fresh.mcf", file);
        EXPECT_NE(file.find(v.typeAndVersion), std::string::npos);
        EXPECT_EQ(file.find("[Port B]"), std::string::npos);
        EXPECT_EQ(configurationKeyCount(file), v.keys);
        EXPECT_LT(file.find("FG_LUT_ENABLE=0;"), file.find("FG_LUT_TYPE=3;"));
        return file;
    }

    void everyKeyIsSavedWhileTheDesignFailsAReport(const LineConfigurationValues& v) {
        using namespace ids;
        this->start(0);
        kelo::sim::failNthSdkCall(kelo::sim::sdkCallCount() + 5, -9);
        const std::string file = this->save("failing.mcf");
        kelo::sim::failNthSdkCall(0, 0);
        EXPECT_EQ(configurationKeyCount(file), v.keys);
    }

    void aSavedFileLoadsIntoAFreshAppletAndSavesTheSame(const LineConfigurationValues& v) {
        using namespace ids;
        this->start(0);
        ASSERT_EQ(this->set(FG_PIXELFORMAT, v.pixelFormat), 0);
        ASSERT_EQ(this->set(FG_SENSORWIDTH, 4096), 0);
        ASSERT_EQ(this->set(FG_WIDTH, 2048), 0);
        ASSERT_EQ(this->set(FG_XOFFSET, 64), 0);
        ASSERT_EQ(this->set(FG_VANTAGEPOINT, 1), 0);
        ASSERT_EQ(this->set(FG_FORMAT, v.format), 0);
        ASSERT_EQ(this->set(FG_LUT_ENABLE, 1), 0);
        ASSERT_EQ(this->set(FG_PROCESSING_GAMMA, 2.0), 0);
        for (const auto& [id, value] : v.ownDoubles) {
            ASSERT_EQ(this->set(id, value), 0) << id;
        }
        ASSERT_EQ(this->set(FG_LINETRIGGERMODE, 2), 0);
        ASSERT_EQ(this->set(FG_LINEEXPOSURE, 500.0), 0);
        ASSERT_EQ(this->set(FG_TRIGGEROUT_GPO_5_SOURCE, 1031), 0);
        ASSERT_EQ(this->set(FG_SIGNAL_ANALYZER_0_SOURCE, 2103), 0);
        ASSERT_EQ(this->set(FG_DIGIO_OUTPUT, 1), 0);
        ASSERT_EQ(this->set(FG_CAMERASIMULATOR_SELECT_MODE, 0), 0);
        ASSERT_EQ(this->set(FG_CAMERASIMULATOR_PIXEL_FREQUENCY, 100.0), 0);
        const std::string saved = this->save("changed.mcf");
        EXPECT_NE(saved.find("FG_DIGIO_OUTPUT=1;"), std::string::npos);

        this->started.reset();
        using namespace ids;
        this->start(0);
        this->writes();
        ASSERT_EQ(this->library->Fg_loadConfig(this->started->fg(), this->folder.file("changed.mcf").c_str()), 0);
        const Lines lines = this->writes();
        EXPECT_EQ(this->cache().imagePath().FG_PIXELFORMAT, v.pixelFormat);
        EXPECT_EQ(this->cache().imagePath().FG_VANTAGEPOINT, 1);
        EXPECT_EQ(this->cache().imagePath().FG_FORMAT, v.format);
        EXPECT_EQ(this->cache().lineScan().FG_LINEEXPOSURE, 500.0);
        EXPECT_EQ(this->getInt(FG_SIGNAL_ANALYZER_0_SOURCE, 0), 2103);
        EXPECT_EQ(this->getInt(FG_TRIGGEROUT_GPO_3_SOURCE, 0), 5);
        EXPECT_EQ(this->getInt(FG_TRIGGEROUT_GPO_7_SOURCE, 0), 4);
        EXPECT_EQ(this->node(FG_PROCESSING_GAMMA)->access, PI_ACCESS_RW);
        EXPECT_EQ(this->design("Device1_Process0_Buffer_0_XMirror"), 1u);
        // A load fires the software trigger's state and the analysers' clear.
        EXPECT_NE(std::find(lines.begin(), lines.end(), camera("Trigger_Trigger_SoftwareTrgInput=0")), lines.end());
        EXPECT_NE(std::find(lines.begin(), lines.end(), block("Analyzer_Clear_Value=1")), lines.end());
        EXPECT_EQ(this->save("again.mcf"), saved);
    }

    // A refused value keeps the one in force; the keys after it still load
    // and the load reports the refusal at its end.
    void aRefusedValueKeepsTheOneInForceAndTheLoadGoesOn(const LineConfigurationValues& v) {
        using namespace ids;
        this->start(0);
        std::string file = this->save("own.mcf");
        file.replace(file.find("FG_WIDTH=1024;"), 14, std::string("FG_WIDTH=") + v.refusedWidth + ";");
        file.replace(file.find("FG_TRIGGEROUT_GPO_0_SOURCE=2002;"), 32, "FG_TRIGGEROUT_GPO_0_SOURCE=2010;");
        file.replace(file.find("FG_CUSTOM_SIGNAL_EVENT_1_POLARITY=1;"), 36, "FG_CUSTOM_SIGNAL_EVENT_1_POLARITY=0;");
        EXPECT_EQ(this->load("refused.mcf", file), -5000);
        EXPECT_EQ(this->getInt(FG_WIDTH, 0), 1024);
        EXPECT_EQ(this->design("Device1_Process0_Buffer_0_XLength"), 1024u);
        EXPECT_EQ(this->getInt(FG_TRIGGEROUT_GPO_0_SOURCE, 0), 2002);
        EXPECT_EQ(this->getInt(FG_CUSTOM_SIGNAL_EVENT_1_POLARITY, 0), 0);
    }

    // A file without a key the load needs applies nothing.
    void aFileWithoutARequiredKeyAppliesNothing() {
        using namespace ids;
        this->start(0);
        std::string file = this->save("own.mcf");
        const size_t at = file.find("\r\nFG_CUSTOM_SIGNAL_EVENT_1_POLARITY=");
        ASSERT_NE(at, std::string::npos);
        file.erase(at, file.find(';', at) + 1 - at);
        file.replace(file.find("FG_WIDTH=1024;"), 14, "FG_WIDTH=2048;");
        this->writes();
        EXPECT_EQ(this->load("short.mcf", file), -5000);
        EXPECT_EQ(this->writes(), Lines{});
        EXPECT_EQ(this->getInt(FG_WIDTH, 0), 1024);
    }
};

// `Applet` names the applet's `Library` and its `values()`.
template <class Applet>
class OneCameraLineConfigurationTest : public OneCameraLineConfiguration<typename Applet::Library> {};

TYPED_TEST_SUITE_P(OneCameraLineConfigurationTest);

// Every key is written even while the design cannot report it: the getter's
// failure saves what the applet holds.
TYPED_TEST_P(OneCameraLineConfigurationTest, EveryKeyIsSavedWhileTheDesignFailsAReport) {
    this->everyKeyIsSavedWhileTheDesignFailsAReport(TypeParam::values());
}

TYPED_TEST_P(OneCameraLineConfigurationTest, ASavedFileLoadsIntoAFreshAppletAndSavesTheSame) {
    this->aSavedFileLoadsIntoAFreshAppletAndSavesTheSame(TypeParam::values());
}

TYPED_TEST_P(OneCameraLineConfigurationTest, ARefusedValueKeepsTheOneInForceAndTheLoadGoesOn) {
    this->aRefusedValueKeepsTheOneInForceAndTheLoadGoesOn(TypeParam::values());
}

TYPED_TEST_P(OneCameraLineConfigurationTest, AFileWithoutARequiredKeyAppliesNothing) {
    this->aFileWithoutARequiredKeyAppliesNothing();
}

REGISTER_TYPED_TEST_SUITE_P(OneCameraLineConfigurationTest, EveryKeyIsSavedWhileTheDesignFailsAReport,
                            ASavedFileLoadsIntoAFreshAppletAndSavesTheSame,
                            ARefusedValueKeepsTheOneInForceAndTheLoadGoesOn, AFileWithoutARequiredKeyAppliesNothing);

} // namespace kelo::features::test
