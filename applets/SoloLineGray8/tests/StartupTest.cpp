// SoloLineGray8's start-up, registry, tree, Info answers, events and
// exports, seen through the exported interface of a started applet.
#include "SoloLineGray8Fixture.h"

#include <StartupChecks.h>

#include <features/linescan/LineScan.h>

#include <dlfcn.h>

#include <cstring>
#include <span>

namespace kelo::sololinegray8::test {
namespace {

// Flags 1 and 3 both have bit 0 set, and each must make Std_entry return null with
// FG_ERROR_INVALID_PARAMETER. The two counters then show that the refusal comes before any SDK
// library load or package open.
TEST_F(SoloLineGray8Test, FlagsBitZeroIsRefusedBeforeAnythingExists) {
    // The SDK load count is taken as a baseline and compared by difference, while package opens
    // are expected to be zero outright.
    const uint64_t loads = kelo::sim::sdkLibraryLoads();
    for (int32_t flags : {1, 3}) {
        int board = 0;
        int32_t result = 0;
        EXPECT_EQ(library->Std_entry(&board, &result, flags), nullptr);
        EXPECT_EQ(result, FG_ERROR_INVALID_PARAMETER);
    }
    EXPECT_EQ(kelo::sim::sdkLibraryLoads(), loads);
    EXPECT_EQ(kelo::sim::packageOpens(), 0u);
}

// The writes recorded during start() are joined into one newline-separated text and compared with
// StartupWrites.txt, so a change in any value or in their order fails the test.
TEST_F(SoloLineGray8Test, StartUpWritesTheDefaultsInTheirOrder) {
    start();
    std::string lines;
    // Every journalled write must have succeeded; the name and value are streamed so that a
    // failing write names itself.
    for (const kelo::sim::JournalEntry& entry : kelo::sim::journal()) {
        EXPECT_EQ(entry.result, 0) << entry.name << "=" << entry.value;
    }
    for (const std::string& line : writes()) {
        lines += line + "\n";
    }
    kelo::testing::expectGoldenIn(KELO_SLG8_GOLDEN_DIR, "StartupWrites.txt", lines);
    EXPECT_EQ(kelo::sim::lastInitPackageName(), "SoloLineGray8.hap");

    // The select mode's default rounds the simulator's width up to its unit
    // and sets the line rate, which the design keeps as a period.
    EXPECT_EQ(getInt(Param::FG_CAMERASIMULATOR_WIDTH), 1040);
    // The line rate read back is the reciprocal of the stored period: 12207 ticks of 8 ns is 97656
    // ns, or about 10240.03 Hz. The cache keeps the requested 10240.0 instead.
    EXPECT_EQ(design("Process0_CameraSimulator_PixelFrequency_SequenceLength_ImageWidth"), kelo::sim::Value(12207u));
    EXPECT_NEAR(getDouble(Param::FG_CAMERASIMULATOR_LINERATE), 1.0 / (12207 * 8e-9), 1e-9);
    EXPECT_EQ(cache().cameraSimulator().FG_CAMERASIMULATOR_LINERATE, 10240.0);
    EXPECT_EQ(node(Param::FG_CAMERASIMULATOR_PIXEL_FREQUENCY)->v.dbl.max, 2500.0);
    // The grabber makes the lines and the image trigger runs free: every
    // trigger input is read-only; the exposure ends at the period.
    for (std::span<const Param> group : {std::span<const Param>(kelo::features::lineTriggerInputs),
                                         std::span<const Param>(kelo::features::shaftEncoderParameters),
                                         std::span<const Param>(kelo::features::imageTriggerInputs)}) {
        // Each parameter in the line-trigger, shaft-encoder and image-trigger groups must be
        // read-only; the id is streamed so that a failure names the parameter.
        for (Param p : group) {
            EXPECT_EQ(node(p)->access, PI_ACCESS_RO) << idOf(p);
        }
    }
    EXPECT_EQ(node(Param::FG_IMGTRIGGER_ASYNC_HEIGHT)->access, PI_ACCESS_RO);
    // The exposure's maximum of 200 equals the line period of 200 read just below, because the
    // exposure is bounded by the period.
    EXPECT_EQ(node(Param::FG_LINEEXPOSURE)->v.dbl.max, 200.0);
    EXPECT_EQ(node(Param::FG_LINETRIGGERDELAY)->v.dbl.max, 1048.568);
    EXPECT_EQ(node(Param::FG_XOFFSET)->v.u32.max, 15360u);
    EXPECT_EQ(getDouble(Param::FG_LINEPERIODE), 200.0);
    EXPECT_EQ(getInt(Param::FG_DIGIO_OUTPUT), 3);
    // The table starts as identity, so entry 200 holds 200. This matches the 8-bit input and
    // output widths checked later.
    EXPECT_EQ(cache().lookupTable().FG_LUT_VALUE_RED[200], 200);
}

// The registry holds 99 parameters at indices 0 to 98, so asking for the id at index 99 is
// refused.
TEST_F(SoloLineGray8Test, RegistryPublishesTheParametersInOrder) {
    start();
    Fg_Struct* fg = started->fg();
    EXPECT_EQ(library->Fg_getNrOfParameter(fg), 99);
    EXPECT_STREQ(library->Fg_getParameterName(fg, 0), "FG_PIXELFORMAT");
    EXPECT_STREQ(library->Fg_getParameterName(fg, 37), "FG_REVERSE_X");
    EXPECT_STREQ(library->Fg_getParameterName(fg, 98), "FG_DIGIO_INPUT");
    EXPECT_EQ(library->Fg_getParameterId(fg, 37), 300110);
    EXPECT_EQ(library->Fg_getParameterId(fg, 99), FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(library->Fg_getParameterIdByName(fg, "FG_LINEPERIODE"), 96);
    EXPECT_EQ(library->Fg_getEventMask(fg, "FG_OVERFLOW_CAM0"), 1u);
    EXPECT_STREQ(library->Fg_getEventName(fg, 1), "FG_OVERFLOW_CAM0");

    // Descriptions by name; a name the registry lacks is refused.
    char text[1024] = "FG_REVERSE_X";
    // The buffer is both input and output: it carries the parameter name in and receives the
    // description in its place. An unknown name leaves the call refused.
    EXPECT_EQ(started->get(24114, text, 0, FG_TYPE_CHAR_BUFFER), 0);
    EXPECT_STREQ(text, "Set mirroring for ROI in x-direction.");
    std::strcpy(text, "FG_NO_SUCH");
    EXPECT_EQ(started->get(24114, text, 0, FG_TYPE_CHAR_BUFFER), FG_ERROR_INVALID_PARAMETER);

    // The SDK answers its own parameters, for DMA 0 only.
    kelo::sim::presetSdkValue(started->board(), 3070, 0, kelo::sim::Value(2u));
    // The value preset for DMA 0 is read back only through DMA 0; the same query on DMA 1 is
    // refused.
    int32_t processes = 0;
    EXPECT_EQ(started->get(3070, &processes, 1, FG_TYPE_INT32), FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(started->get(3070, &processes, 0, FG_TYPE_INT32), 0);
    EXPECT_EQ(processes, 2);
    // Setting FG_CAMSTATUS gives FG_ERROR_NOT_AVAILABLE rather than an invalid-parameter error.
    EXPECT_EQ(setInt(Param::FG_CAMSTATUS, 1), FG_ERROR_NOT_AVAILABLE);

    char hap[64] = {};
    EXPECT_EQ(started->get(idOf(Param::FG_HAP_FILE), hap, 0, FG_TYPE_CHAR_BUFFER), 0);
    EXPECT_STREQ(hap, "SoloLineGray8.hap");
    EXPECT_EQ(getInt(Param::FG_APPLET_VERSION), 3);
    EXPECT_EQ(getInt(Param::FG_APPLET_REVISION), 0);
    EXPECT_EQ(getInt(Param::FG_LUT_IN_BITS), 8);
    EXPECT_EQ(getInt(Param::FG_LUT_OUT_BITS), 8);
}

// The older runtime chains its top-level categories newest first.
TEST_F(SoloLineGray8Test, TreeHoldsTheFeaturesWithTheNewestCategoryFirst) {
    start();
    // Port 0's node index holds 92 nodes, fewer than the 99 registry parameters.
    EXPECT_EQ(wrapper().parameterNodeIndex.at(0).size(), 92u);
    std::vector<std::string> topLevel;
    // The top-level categories form a list linked by next, starting at the node
    // Fg_getParameterInfo returns for port 0.
    for (const ParameterInfoNode* category = library->Fg_getParameterInfo(started->fg(), 0); category != nullptr;
         category = category->next) {
        topLevel.push_back(category->displayName);
    }
    const std::vector<std::string> expected = {"Miscellaneous",
                                               "Camera Simulator",
                                               "Output Format",
                                               "Processing",
                                               "Lookup Table",
                                               "Image Selector",
                                               "Overflow",
                                               "Digital I/O",
                                               "Image Trigger / Flash",
                                               "Line Trigger / ExSync",
                                               "Mirroring",
                                               "ROI",
                                               "CoaXPress"};
    EXPECT_EQ(topLevel, expected);
    EXPECT_STREQ(node(Param::FG_EXSYNCON)->displayName, "ExSync Enable");
    EXPECT_STREQ(node(Param::FG_LINETRIGGERDELAY)->displayName, "Delay->ExSync");
    EXPECT_EQ(node(Param::FG_LINETRIGGERDELAY)->aux, 1);
    EXPECT_EQ(node(Param::FG_IMGTRIGGER_ASYNC_HEIGHT)->v.u32.min, 8u);

    uint64_t size = 0;
    // The first call, with a null buffer, only reports the size needed. The second call fills a
    // buffer of that size, and the resize trims any trailing NULs included in the size before the
    // golden comparison.
    ASSERT_EQ(library->Fg_getParameterInfoXML(started->fg(), 0, nullptr, &size), 0);
    std::string xml(size, '\0');
    ASSERT_EQ(library->Fg_getParameterInfoXML(started->fg(), 0, xml.data(), &size), 0);
    xml.resize(strnlen(xml.c_str(), xml.size()));
    kelo::testing::expectGoldenIn(KELO_SLG8_GOLDEN_DIR, "PortA.xml", xml);
}

// Info is asked before any start. Each row gives a query, its index and subindex, and the expected
// return value; for example, 4624 answers 1 at index 0 but -2070 at index 1.
TEST_F(SoloLineGray8Test, InfoAnswersAsTheAppletDescribesItself) {
    const struct {
        int32_t query;
        uint32_t index;
        uint32_t subIndex;
        int32_t result;
    } answers[] = {{848, 0, 0, 0},  {1045, 0, 0, 1},     {1792, 0, 0, 1},    {2048, 0, 0, 0x30000}, {2176, 0, 0, 2646},
                   {2816, 0, 0, 0}, {4608, 0, 0, 1},     {4624, 0, 0, 1},    {4624, 1, 0, -2070},   {4656, 0, 1, -2070},
                   {4704, 0, 0, 2}, {4704, 1, 0, -2070}, {4097, 0, 0, -2130}};
    for (const auto& a : answers) {
        EXPECT_EQ(library->Info(a.query, a.index, a.subIndex, nullptr, nullptr), a.result) << a.query;
    }
    // These queries answer with text rather than a number, and each text is checked against the
    // expected string.
    kelo::features::test::expectInfoText(*library, 4176, "SoloLineGray8");
    kelo::features::test::expectInfoText(*library, 4112, "Capturelets:Line");
    kelo::features::test::expectInfoText(*library, 4208, "3.0.3.6.20170807.035814");
    uint64_t size = 0;
    // With a size pointer and no buffer, query 1041 only reports a size, 2804.
    EXPECT_EQ(library->Info(1041, 0, 0, &size, nullptr), 0);
    EXPECT_EQ(size, 2804u);

    const struct {
        const char* name;
        int32_t value;
    } names[] = {{"Mono8", 257},     {"FG_FALSE", 0},           {"FG_TRUE", 1},          {"TRGINSRC_0", 0},
                 {"TRGINSRC_7", 7},  {"TRGINSOFTWARE", -1},     {"FG_GRAY", 3},          {"ASYNC_GATED", 5},
                 {"FILTER_X4", 3},   {"IS_NOT_BUSY", 0},        {"HIGH_ON_ZERO_LOW", 1}, {"FG_APPLY", 1},
                 {"fg_gray", -2070}, {"TRGINSRC_GPI_0", -2070}, {"FG_LEFT_ALIGNED", 1},  {"PULSEGEN0", -2070}};
    // Query 4352 resolves an enum name to its value. The lookup is case-sensitive: FG_GRAY gives 3
    // but fg_gray is refused with -2070.
    for (const auto& n : names) {
        EXPECT_EQ(library->Info(4352, 0, 0, const_cast<char*>(n.name), nullptr), n.value) << n.name;
    }
    // A null name is refused with FG_ERROR_INVALID_PARAMETER.
    EXPECT_EQ(library->Info(4352, 0, 0, nullptr, nullptr), FG_ERROR_INVALID_PARAMETER);
}

TEST_F(SoloLineGray8Test, TheOlderGenerationExportsNoStringRelease) {
    start();
    EXPECT_STREQ(wrapper().runtimeProfile().name, "2017");
    // RTLD_NOLOAD returns a handle only if the applet is already loaded, so the assertion also
    // shows that start() loaded it. The dlclose balances this dlopen.
    void* handle = dlopen(kelo::testing::appletPath("SoloLineGray8").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(dlsym(handle, "Fg_freeParameterStringWithType"), nullptr);
    for (const char* name : {"Std_entry", "Info", "Fg_getParameterInfoXML", "Fg_loadConfig", "Shad_GetAccess"}) {
        EXPECT_NE(dlsym(handle, name), nullptr) << name;
    }
    dlclose(handle);
}

} // namespace
} // namespace kelo::sololinegray8::test
