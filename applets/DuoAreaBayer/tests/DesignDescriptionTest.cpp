// Reading the design's self-description at start-up: a complete design, and
// designs whose texts are wrong in the ways a design can be wrong.
#include "DuoAreaBayerFixture.h"

#include <kelo/applet/DesignDescription.h>

namespace kelo::duoareabayer::test {
namespace {

using kelo::applet::DesignDescription;

// Keeps, in journal order, only the two kinds of clear writes, with the process-2 trigger prefix
// cut off. For example, "Device1_Process2_Trigger_TriggerCam0_PulseFormGenerators_Clear_Mode=1@0"
// becomes "TriggerCam0_PulseFormGenerators_Clear_Mode=1@0".
std::vector<std::string> triggerClearWrites() {
    std::vector<std::string> lines;
    for (const std::string& line : kelo::sim::journalLines()) {
        if (line.find("PulseFormGenerators_Clear_Mode") != std::string::npos ||
            line.find("ClearQueuePulse_Mode") != std::string::npos) {
            lines.push_back(line.substr(std::string("Device1_Process2_Trigger_").size()));
        }
    }
    return lines;
}

class DesignDescriptionTest : public DuoAreaBayerTest {
  protected:
    const DesignDescription& design(int32_t camera) { return wrapper().cameras[camera].design; }

    // What every reading leaves, however far it got.
    void expectStartValues() {
        // Both cameras are checked even when camera 1 was never read. So these values must already
        // be in the caches however far the reading got.
        for (int32_t camera = 0; camera < 2; ++camera) {
            const kelo::features::ProcessCache& cache = wrapper().cameras[camera].cache;
            const kelo::features::RunningSimulator& simulator = cache.cameraSimulator().running;
            EXPECT_EQ(simulator.width, 1024);
            EXPECT_EQ(simulator.height, 1024);
            EXPECT_EQ(simulator.lineGap, 0);
            EXPECT_EQ(simulator.frameGap, 0);
            EXPECT_EQ(simulator.maxPixelRate, 1.5e9);
            EXPECT_EQ(simulator.frameRate, 10.0);
            EXPECT_EQ(cache.whiteBalance().bayerPatternCode, 2);
        }
        EXPECT_EQ(wrapper().board().triggerOutputSources, (std::array<int32_t, 8>{60, 61, 5, 5, 5, 5, 5, 5}));
    }

    // Reads the maximum of the port's pixel-frequency node. It is 1500 once that camera's reading
    // reached the limit step, and 4000, the family's limit, otherwise.
    double pixelFrequencyLimit(int32_t port) {
        return wrapper().parameterNodeIndex[port][idOf(Param::FG_CAMERASIMULATOR_PIXEL_FREQUENCY)]->v.dbl.max;
    }
};

// In a complete package, both cameras get two debug entries, five output-format inputs and the
// lowered limit, and each writes its three clear writes.
TEST_F(DesignDescriptionTest, CompleteDesignFillsBothCameras) {
    start();
    for (int32_t camera = 0; camera < 2; ++camera) {
        const DesignDescription& d = design(camera);
        ASSERT_EQ(d.debugEntryCount, 2);
        EXPECT_STREQ(d.debugEntries[0].name, "CameraInput");
        EXPECT_EQ(d.debugEntries[0].type, 0);
        EXPECT_STREQ(d.debugEntries[0].path, "Debug_CameraInput");
        EXPECT_STREQ(d.debugEntries[1].name, "OutputMonitor");
        EXPECT_EQ(d.debugEntries[1].type, 1);
        const kelo::applet::OutputFormatInputs& inputs = d.outputFormatInputs;
        ASSERT_EQ(inputs.inputCount, 5);
        EXPECT_EQ(inputs.maxBits, 16);
        EXPECT_EQ(inputs.inputs[0].formatCode, 2);
        EXPECT_EQ(inputs.inputs[0].bitWidth, 8);
        EXPECT_TRUE(inputs.inputs[0].converted);
        // A converted input carries the QV id the wrapper resolves for that camera's own Convert0
        // trash name.
        EXPECT_EQ(inputs.inputs[0].trashQvId,
                  wrapper().sdkGetParameterIdByName(("Device1_Process" + std::to_string(camera) +
                                                     "_OutputFormat_Convert0_VirtualTrash_EnableTrash_Value")
                                                        .c_str()));
        EXPECT_GE(inputs.inputs[0].trashQvId, 1);
        EXPECT_EQ(inputs.inputs[4].formatCode, 6);
        EXPECT_EQ(inputs.inputs[4].bitWidth, 16);
        EXPECT_FALSE(inputs.inputs[4].converted);
        // An input that is not converted keeps trash id 0.
        EXPECT_EQ(inputs.inputs[4].trashQvId, 0);
        EXPECT_EQ(pixelFrequencyLimit(camera), 1500.0);
    }
    expectStartValues();
    // The order is the whole sequence for camera 0, then for camera 1, each at its own DMA index.
    EXPECT_EQ(triggerClearWrites(), (std::vector<std::string>{
                                        "TriggerCam0_PulseFormGenerators_Clear_Mode=1@0",
                                        "TriggerCam0_Generators_ClearQueuePulse_Mode=1@0",
                                        "TriggerCam0_PulseFormGenerators_Clear_Mode=0@0",
                                        "TriggerCam1_PulseFormGenerators_Clear_Mode=1@1",
                                        "TriggerCam1_Generators_ClearQueuePulse_Mode=1@1",
                                        "TriggerCam1_PulseFormGenerators_Clear_Mode=0@1",
                                    }));
}

// Describes one package fault: the text replaced, its replacement, and what camera 0 is left with
// afterwards.
struct BrokenDesign {
    const char* what;
    std::string from;
    std::string to;
    int32_t camera0Entries;      // debug entries camera 0 keeps
    const char* secondEntryName; // camera 0's second entry name afterwards
};

// Each fault ends the reading where it is met: camera 0 keeps what it read,
// camera 1 is not read, and neither camera's generators are cleared.
TEST_F(DesignDescriptionTest, BrokenDesignEndsTheReadingCleanly) {
    const std::string p0 = "param Device1_Process0_";
    // Every case breaks a camera 0 entry, so no case gets as far as reading camera 1.
    const BrokenDesign cases[] = {
        {"type text", p0 + "Debug_Type1 text \"InjectMonitor\"", p0 + "Debug_Type1 text \"Monitor\"", 2,
         "OutputMonitor"},
        {"non-digit count", p0 + "Debug_Entries text \"2\"", p0 + "Debug_Entries text \"2x\"", 0, ""},
        {"count beyond the table", p0 + "Debug_Entries text \"2\"", p0 + "Debug_Entries text \"17\"", 0, ""},
        {"empty count", p0 + "Debug_Entries text \"2\"", p0 + "Debug_Entries text \"\"", 0, ""},
        {"unknown format", p0 + "OutputFormat_FG_FORMAT_Input2 text \"FG_COL36\"",
         p0 + "OutputFormat_FG_FORMAT_Input2 text \"FG_GRAY8\"", 2, "OutputMonitor"},
        {"max bits not a number", p0 + "OutputFormat_FG_FORMAT_MaxBits text \"16\"",
         p0 + "OutputFormat_FG_FORMAT_MaxBits text \"1-\"", 2, "OutputMonitor"},
        {"missing text", p0 + "Debug_Path0 text", p0 + "Debug_PathGone text", 1, ""},
    };
    // Each case resets the simulator and starts a new applet. The end of the loop drops the applet
    // and the external package and restores the working directory, so the next case starts clean.
    for (const BrokenDesign& c : cases) {
        SCOPED_TRACE(c.what);
        kelo::sim::reset();
        startWithPackage(packageWith(c.from, c.to));
        // Only zero and nonzero are told apart here. In the "missing text" case, camera0Entries is
        // 1, yet the count was already read as 2 before Path0 failed, so 2 is expected.
        EXPECT_EQ(design(0).debugEntryCount, c.camera0Entries == 0 ? 0 : 2);
        // The second entry's name is empty when the reading stopped before it.
        EXPECT_STREQ(design(0).debugEntries[1].name, c.secondEntryName);
        EXPECT_EQ(design(1).debugEntryCount, 0);
        EXPECT_EQ(design(1).outputFormatInputs.inputCount, 0);
        // Both limits stay at 4000 because the limit step comes after the debug and format reads
        // that threw.
        EXPECT_EQ(pixelFrequencyLimit(0), 4000.0);
        EXPECT_EQ(pixelFrequencyLimit(1), 4000.0);
        // There are no clear writes, since the clear sequence is the last step of each camera.
        EXPECT_EQ(triggerClearWrites(), std::vector<std::string>{});
        expectStartValues();
        started.reset();
        external.reset();
        std::filesystem::current_path(savedDirectory);
    }
}

// A 300-character name must come back cut to fit its field with a terminator, keeping only its
// leading characters.
TEST_F(DesignDescriptionTest, OverLongTextIsReadWithABound) {
    const std::string longName(300, 'N');
    startWithPackage(packageWith("param Device1_Process1_Debug_Name0 text \"CameraInput\"",
                                 "param Device1_Process1_Debug_Name0 text \"" + longName + "\""));
    const DesignDescription& d = design(1);
    const size_t length = strnlen(d.debugEntries[0].name, sizeof d.debugEntries[0].name);
    ASSERT_LT(length, sizeof d.debugEntries[0].name);
    EXPECT_EQ(std::string(d.debugEntries[0].name), longName.substr(0, length));
}

// Changes camera 1's output-stage texts to pin how the reader takes them: "08" as 8, " 1" as not
// converted, "10" as converted, and FG_RGBX32 as code 408 with 8 bits.
TEST_F(DesignDescriptionTest, NumbersAndFlagsOfTheOutputStage) {
    std::string package = embeddedPackage();
    const auto replace = [&](const std::string& from, const std::string& to) {
        const size_t at = package.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        package.replace(at, from.size(), to);
    };
    replace("Process1_OutputFormat_FG_FORMAT_MaxBits text \"16\"",
            "Process1_OutputFormat_FG_FORMAT_MaxBits text \"08\"");
    replace("Process1_OutputFormat_FG_FORMAT_InputFlag0 text \"1\"",
            "Process1_OutputFormat_FG_FORMAT_InputFlag0 text \" 1\"");
    replace("Process1_OutputFormat_FG_FORMAT_InputFlag1 text \"1\"",
            "Process1_OutputFormat_FG_FORMAT_InputFlag1 text \"10\"");
    replace("Process1_OutputFormat_FG_FORMAT_Input3 text \"FG_COL42\"",
            "Process1_OutputFormat_FG_FORMAT_Input3 text \"FG_RGBX32\"");
    startWithPackage(package);
    const kelo::applet::OutputFormatInputs& inputs = design(1).outputFormatInputs;
    EXPECT_EQ(inputs.maxBits, 8);
    EXPECT_FALSE(inputs.inputs[0].converted);
    EXPECT_EQ(inputs.inputs[0].trashQvId, 0);
    EXPECT_TRUE(inputs.inputs[1].converted);
    EXPECT_EQ(inputs.inputs[3].formatCode, 408);
    EXPECT_EQ(inputs.inputs[3].bitWidth, 8);
}

// Camera 0 was fully read and its limit set before the first clear write failed with -77. The
// exception then left camera 1 unread at 4000, and the journal records the failed write with
// "!-77".
TEST_F(DesignDescriptionTest, FailingClearOfTheFirstCameraLeavesTheSecondUnread) {
    kelo::sim::failWrites("Device1_Process2_Trigger_TriggerCam0_PulseFormGenerators_Clear_Mode", -77);
    start();
    EXPECT_EQ(design(0).debugEntryCount, 2);
    EXPECT_EQ(pixelFrequencyLimit(0), 1500.0);
    EXPECT_EQ(design(1).debugEntryCount, 0);
    EXPECT_EQ(pixelFrequencyLimit(1), 4000.0);
    EXPECT_EQ(triggerClearWrites(), std::vector<std::string>{"TriggerCam0_PulseFormGenerators_Clear_Mode=1@0 !-77"});
    expectStartValues();
}

} // namespace
} // namespace kelo::duoareabayer::test
