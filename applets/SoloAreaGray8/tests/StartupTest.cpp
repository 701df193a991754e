// SoloAreaGray8's registry, start-up, Info answers and events, seen through
// the exported interface of a started applet.
#include "SoloAreaGray8Fixture.h"

#include <StartupChecks.h>

#include <features/framework/ParameterRanges.h>

#include <kelo/testing/GoldenFile.h>

#include <cstring>

namespace kelo::soloareagray8::test {
namespace {

using kelo::features::idOf;
using kelo::features::Param;

// Every write made during start-up must succeed, and the whole sequence must match the golden file
// line for line.
TEST_F(SoloAreaGray8Test, StartUpWritesOnlyParametersTheDesignHas) {
    start();
    // The journal is copied after start(), so it holds only this start-up's writes.
    const std::vector<kelo::sim::JournalEntry> journal = kelo::sim::journal();
    ASSERT_FALSE(journal.empty());
    for (const kelo::sim::JournalEntry& entry : journal) {
        EXPECT_EQ(entry.result, 0) << entry.name << "=" << entry.value;
    }
    // The outputs parked and restored around the queue's hold, then the
    // defaults in their order.
    const std::string lines = kelo::features::test::journalText();
    kelo::testing::expectGoldenIn(KELO_SAG8_GOLDEN_DIR, "StartupWrites.txt", lines);
    // The defaults select the unshaded path and leave the coefficients alone.
    EXPECT_EQ(design("Device1_Process0_Shading_EnableShading_SelectSource"), kelo::sim::Value(0u));
    EXPECT_EQ(design("Device1_Process0_Shading_VirtualTrash_Enable_Value"), kelo::sim::Value(1u));
    // Since the defaults leave shading off, start-up must not allocate shading coefficients.
    EXPECT_EQ(kelo::sim::sdkCallCount("Fg_AllocShading"), 0u);
}

TEST_F(SoloAreaGray8Test, RegistryPublishesTheParametersInOrder) {
    start();
    Fg_Struct* fg = started->fg();
    // There are 139 parameters, so index 138 is the last; the id of index 130 must agree with the
    // id looked up by its name.
    EXPECT_EQ(library->Fg_getNrOfParameter(fg), 139);
    EXPECT_STREQ(library->Fg_getParameterName(fg, 0), "FG_PIXELFORMAT");
    EXPECT_STREQ(library->Fg_getParameterName(fg, 67), "FG_SHADING_ENABLE");
    EXPECT_STREQ(library->Fg_getParameterName(fg, 138), "FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR");
    EXPECT_EQ(library->Fg_getParameterIdByName(fg, "FG_TRIGGEROUT_SELECT4"), 300244);
    EXPECT_EQ(library->Fg_getParameterId(fg, 130), 300244);
    // The event mask and the event index resolve to the same event from both directions.
    EXPECT_EQ(library->Fg_getEventMask(fg, "FG_OVERFLOW_CAM0"), 1u);
    EXPECT_STREQ(library->Fg_getEventName(fg, 1), "FG_OVERFLOW_CAM0");
}

// Std_entry is called directly, without start(). With flags bit zero set it must fail before any
// SDK load or package open, returning null.
TEST_F(SoloAreaGray8Test, FlagsBitZeroIsRefusedBeforeAnythingExists) {
    const uint64_t loads = kelo::sim::sdkLibraryLoads();
    int board = 0;
    int32_t result = 0;
    EXPECT_EQ(library->Std_entry(&board, &result, 1), nullptr);
    EXPECT_EQ(result, FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(kelo::sim::sdkLibraryLoads(), loads);
    EXPECT_EQ(kelo::sim::packageOpens(), 0u);
}

// The tree has one port holding 132 nodes. The normalization node is read again through the same
// pointer after the set, so its access changes in place.
TEST_F(SoloAreaGray8Test, TreeHoldsTheFeaturesAndTheStartUpAdjustments) {
    start();
    const kelo::features::PortNodeIndex& index = wrapper().parameterNodeIndex;
    ASSERT_EQ(index.size(), 1u);
    EXPECT_EQ(index.at(0).size(), 132u);
    const ParameterInfoNode* frequency =
        kelo::features::findNode(index, 0, idOf(Param::FG_CAMERASIMULATOR_PIXEL_FREQUENCY));
    ASSERT_NE(frequency, nullptr);
    EXPECT_EQ(frequency->v.dbl.max, 2500.0);
    const ParameterInfoNode* normalization =
        kelo::features::findNode(index, 0, idOf(Param::FG_SHADING_GAIN_NORMALIZATION_VALUE));
    ASSERT_NE(normalization, nullptr);
    EXPECT_EQ(normalization->access, PI_ACCESS_RO);
    // The custom gain mode hands the value to the user.
    ASSERT_EQ(setInt(Param::FG_SHADING_GAIN_CORRECTION_MODE, 3), 0);
    EXPECT_EQ(normalization->access, PI_ACCESS_RW);
}

// The description of the one port, byte for byte; the other three ports of
// the older tree are empty.
TEST_F(SoloAreaGray8Test, PortADescribesItselfAsBefore) {
    start();
    uint64_t size = 0;
    // This uses the two-call pattern: a null buffer asks only for the size, and the second call
    // fills the buffer.
    ASSERT_EQ(library->Fg_getParameterInfoXML(started->fg(), 0, nullptr, &size), 0);
    std::string xml(size, '\0');
    ASSERT_EQ(library->Fg_getParameterInfoXML(started->fg(), 0, xml.data(), &size), 0);
    // Trailing NULs are trimmed so that only the text is compared with the golden file.
    xml.resize(strnlen(xml.c_str(), xml.size()));
    kelo::testing::expectGoldenIn(KELO_SAG8_GOLDEN_DIR, "PortA.xml", xml);
    for (const char* display :
         {"Gain Correction Mode ", "Apply Settings ", "Dead Pixel Interpolation ", "FGPA Vcc Aux"}) {
        // Each display name, including its trailing space, must appear exactly as an element's
        // whole text.
        EXPECT_NE(xml.find(std::string(">") + display + "<"), std::string::npos) << display;
    }
    // Ports past 0 have no parameter info.
    EXPECT_EQ(library->Fg_getParameterInfo(started->fg(), 1), nullptr);
}

TEST_F(SoloAreaGray8Test, InfoAnswersAsTheAppletDescribesItself) {
    // Info is answered by the library without any started applet.
    kelo::features::test::expectInfoText(*library, 4176, "SoloAreaGray8");
    EXPECT_EQ(library->Info(2048, 0, 0, nullptr, nullptr), 0x30000);
    EXPECT_EQ(library->Info(2176, 0, 0, nullptr, nullptr), 2646);
    EXPECT_EQ(library->Info(4608, 0, 0, nullptr, nullptr), 1);
    EXPECT_EQ(library->Info(4704, 0, 0, nullptr, nullptr), 2);
    // The same code that answers 2 for index 0 refuses index 1.
    EXPECT_EQ(library->Info(4704, 1, 0, nullptr, nullptr), FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(library->Info(9999, 0, 0, nullptr, nullptr), FG_ERROR_NOT_SUPPORTED);
    uint64_t size = 0;
    const char* picture = nullptr;
    // The picture comes back with its size, and its first bytes must carry the PNG signature.
    EXPECT_EQ(library->Info(1041, 5, 7, &size, &picture), 0);
    EXPECT_EQ(size, 2969u);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(std::memcmp(picture, "\x89PNG", 4), 0);
    const struct {
        const char* name;
        int32_t value;
    } names[] = {{"FG_GRAY", 3},
                 {"Mono8", 257},
                 {"TRGINSRC_7", 7},
                 {"NOT_INPUT_BYPASS", 11},
                 {"FG_CUSTOM_VALUE", 3},
                 {"LUT_TYPE_CUSTOM", 0},
                 {"TS_SYNC_STOP", 2},
                 {"ATM_SOFTWARE", 4},
                 {"fg_gray", FG_ERROR_INVALID_PARAMETER},
                 {"FG_COL24", FG_ERROR_INVALID_PARAMETER}};
    for (const auto& c : names) {
        // Name lookup is case-sensitive ("fg_gray" is refused), and names of formats this applet
        // lacks are refused.
        EXPECT_EQ(library->Info(4352, 0, 0, const_cast<char*>(c.name), nullptr), c.value) << c.name;
    }
}

} // namespace
} // namespace kelo::soloareagray8::test
