// SoloLineRgb's start-up as the one-camera applets' typed suite checks it
// (OneCameraStartup.h): its values, instantiated once; and the "DQVA_" names
// it publishes.
#include "SoloLineRgbFixture.h"

#include <OneCameraStartup.h>

#include <features/families/LineAppletDefinition.h>

#include <filesystem>

namespace kelo::sololinergb::test {
namespace {

using namespace kelo::features::test;
using kelo::features::ProcessCache;

// Expected integer reads once the start-up defaults have run; 3 for FG_DIGIO_OUTPUT is the top of
// the -1 to 3 range that kI32Bounds gives that word.
const IntValue kIntsAfterDefaults[] = {{FG_DIGIO_OUTPUT, 3}, {FG_TRIGGEROUT_GPO_6_SOURCE, 5}};
const DoubleValue kDoublesAfterDefaults[] = {{FG_LINEEXPOSURE, 19.0}};

// Without defaults the caches hold the start values and the routes in force
// are the design's start.
const CellValue kStartCells[] = {
    {"FG_PIXELFORMAT", [](const ProcessCache& c) -> double { return c.imagePath().FG_PIXELFORMAT; }, 1025},
    {"FG_LUT_ENABLE", [](const ProcessCache& c) -> double { return c.lookupTable().FG_LUT_ENABLE; }, 0},
    {"FG_LINEPERIODE", [](const ProcessCache& c) -> double { return c.lineScan().FG_LINEPERIODE; }, 200.0},
};
// Reads without defaults. By TriggerIoTest's code table, 2000 and 2002 are camera 0 signals
// (selects 1 and 3) and 5 is the Vcc level. 2100 is a transfer signal (select 33), which only the
// analysers and events accept, so analyser 1 may start on it.
const IntValue kStartInts[] = {{FG_TRIGGEROUT_GPO_0_SOURCE, 2002},
                               {FG_TRIGGEROUT_GPO_4_SOURCE, 5},
                               {FG_SIGNAL_ANALYZER_1_SOURCE, 2100},
                               {FG_TRIGGERCAMERA_SOURCE, 2000}};
// Since startWritesAreThese is false, the start's writes are not compared as a whole list; the
// only check on them is that these names do not occur.
const char* const kNamesNotWrittenAtStart[] = {"Trigger"};

// Sampled rows of index, name and id out of the 156 parameters. Index 155 is the last of them,
// which is why the inspect test below finds its added name at 156.
const RegistryRow kRegistry[] = {
    {0, "FG_TIMEOUT", 600},
    {73, "FG_SCALINGFACTOR_GREEN", 13030},
    {74, "FG_LUT_ENABLE", 12030},
    {75, "FG_LUT_TYPE", 110017},
    {101, "FG_LINEPERIODE", 96},
    {151, "FG_SIGNAL_ANALYZER_CLEAR", 200438},
    {155, "FG_CUSTOM_SIGNAL_EVENT_1_POLARITY", 200443},
};
// A lower-case spelling of a registered name (FG_LINEPERIODE is row 101) gets no id, so the lookup
// matches case exactly.
const char* const kNamesWithoutId[] = {"fg_lineperiode"};
// The texts are compared exactly, so the trailing space after "results.", the empty text and the
// lone "-" are all part of what is expected.
const DescriptionRow kDescriptions[] = {
    {"FG_LUT_ENABLE", "Switch the LUT and processing functionality on or off."},
    {"FG_LUT_VALUE_RED", "Field with red LUT Values."},
    {"FG_APPLET_ID", "Returns the applet id."},
    {"FG_SIGNAL_ANALYZER_1_SOURCE", "Select the signal source analyzer module 0"},
    {"FG_SIGNAL_ANALYZER_CLEAR", "Clear all measurement results. "},
    {"FG_TRANSFER_LEN", ""},
    {"FG_WIDTH_", "-"},
};

// The 15 top-level categories, in order, out of the 30 categories in all.
const char* const kTopLevel[] = {
    "Miscellaneous",         "Camera Simulator", "Output Format", "Processing",      "Lookup Table",
    "White Balance",         "Image Selector",   "Overflow",      "Signal Analyzer", "Image Trigger / Flash",
    "Line Trigger / ExSync", "Digital I/O",      "ROI",           "Sensor Geometry", "CoaXPress"};
// Minimum and maximum per id. The async height's 1 to 16777216 is the range TriggerIoTest probes
// by refusing 0 and 16777217.
const U32Bounds kBounds[] = {
    {FG_CAMERASIMULATOR_WIDTH, 1, 65480, 1},
    {FG_CAMERASIMULATOR_LINE_GAP, 0, 65480, 1},
    {FG_IMGTRIGGER_ASYNC_HEIGHT, 1, 16777216, 1},
    {FG_CUSTOM_BIT_SHIFT_RIGHT, 0, 15, 1},
};
const DoubleMax kDoubleMaxima[] = {
    {FG_CAMERASIMULATOR_PIXEL_FREQUENCY, 999.9999999999999},
    {FG_LINEEXPOSURE, 1048.0},
    {FG_LINETRIGGERDELAY, 1048.568},
};
const I32Bounds kI32Bounds[] = {{FG_DIGIO_OUTPUT, -1, 3}};
const NodeText kDisplayNames[] = {{FG_SIGNAL_ANALYZER_1_SOURCE, "Signal Analyzer 1 Source"}};
const NodeText kUnits[] = {{FG_SIGNAL_ANALYZER_0_PULSE_COUNT, "\xb5s"},
                           {FG_SIGNAL_ANALYZER_1_PULSE_COUNT, "\xb5s"},
                           {FG_SIGNAL_ANALYZER_PULSE_COUNT_DIFFERENCE, "\xb5s"}};
// The three colour banks LutTest writes slices into.
const int32_t kTableFields[] = {FG_LUT_VALUE_RED, FG_LUT_VALUE_GREEN, FG_LUT_VALUE_BLUE};
// Only camera 0's signals: 15 sources for the outputs, 19 with the
// transfers for the analysers and events.
const EntryCount kEnumerations[] = {{FG_PIXELFORMAT, 5},
                                    {FG_FORMAT, 5},
                                    {FG_TRIGGERCAMERA_SOURCE, 15},
                                    {FG_TRIGGEROUT_GPO_7_SOURCE, 15},
                                    {FG_SIGNAL_ANALYZER_0_SOURCE, 19},
                                    {FG_CUSTOM_SIGNAL_EVENT_1_SOURCE, 19},
                                    {FG_IMGTRIGGERINSRC, 9}};
// Index 7 of the 19 entries the analyser sources list.
const EntryText kEntryTexts[] = {{FG_SIGNAL_ANALYZER_0_SOURCE, 7, "Cam0 Line Transfer Start"}};
// Index 18 is the last of those 19 entries.
const EntryText kEntrySymbols[] = {{FG_SIGNAL_ANALYZER_0_SOURCE, 18, "FG_SIGNAL_GPI_7"}};

// Masks looked up by user name. The camera-1 port name is listed with 0, as only camera 0's
// signals are published.
const EventMask kEventMasks[] = {
    {"FG_OVERFLOW_CAM0", 1u}, {"FG_CUSTOM_SIGNAL_EVENT_1", uint64_t{1} << 22}, {"FG_START_OF_FRAME_CAM_PORT_1", 0u}};
// A design name and a user name that must resolve to the same mask.
const SameMask kSameMasks[] = {
    {"Device1_Process1_Trigger_Inputs_InputEvents_InputEvents_Pin0", "FG_TRIGGER_INPUT0_RISING"}};
// Name-to-value lookups. A camera-1 signal, a lower-case name and the empty name each give
// FG_ERROR_INVALID_PARAMETER instead of a value.
const InfoWord kInfoWords[] = {{"RGB14", 1028},
                               {"FG_COL42", 9},
                               {"FG_ON", 1},
                               {"TRGINSOFTWARE", -1},
                               {"ASYNC_TRIGGER", 2},
                               {"GND", 4},
                               {"FG_SIGNAL_CAM0_FRAME_END", 2103},
                               {"FG_SIGNAL_CAM1_EXSYNC", FG_ERROR_INVALID_PARAMETER},
                               {"fg_on", FG_ERROR_INVALID_PARAMETER},
                               {"", FG_ERROR_INVALID_PARAMETER}};
// Queries with two arguments and the expected answer. The same query can pass with zero arguments
// and be refused with a nonzero one (4704, 4656), and an unknown query gives -2130.
const InfoAnswer kInfoAnswers[] = {{4352, 0, 0, FG_ERROR_INVALID_PARAMETER},
                                   {848, 0, 0, 1},
                                   {2816, 0, 0, 0},
                                   {4608, 0, 0, 1},
                                   {4704, 0, 0, 10},
                                   {4704, 1, 0, FG_ERROR_INVALID_PARAMETER},
                                   {4624, 1, 0, FG_ERROR_INVALID_PARAMETER},
                                   {4656, 0, 1, FG_ERROR_INVALID_PARAMETER},
                                   {4656, 0, 0, 0},
                                   {2176, 0, 0, 2646},
                                   {2048, 0, 0, 0x20001},
                                   {9999, 0, 0, -2130}};
// Texts that must come back character for character.
const InfoTextRow kInfoTexts[] = {
    {4112, "Capturelets:Line"},
    {4128, "class=standard,family=acquisition,type=single,sensortype=line,color=rgb,interface=cxp,lag=4"},
    {4208, "2.1.1.0.20190304.115014"}};

// The applet's whole start-up profile for the typed suite. Empty braces give an empty list for
// that field.
const OneCameraStartup kValues{
    .qvNames = 132,
    .roles = {},
    .notWrittenByDefaults = {},
    .triggerOutputSources = {},
    .tableEntriesAfterDefaults = {},
    .intsAfterDefaults = kIntsAfterDefaults,
    .doublesAfterDefaults = kDoublesAfterDefaults,
    .startCells = kStartCells,
    .simulatorWidth = 1024,
    .maxPixelRate = 999999999.9999999,
    .startInts = kStartInts,
    .startWritesAreThese = false,
    .startWrites = {},
    .namesNotWrittenAtStart = kNamesNotWrittenAtStart,
    .parameters = 156,
    .registry = kRegistry,
    .namesWithoutId = kNamesWithoutId,
    .absentIds = {},
    .descriptions = kDescriptions,
    .packageFile = "Mk2/SoloLineRgb.hap",
    .topLevel = kTopLevel,
    .categories = 30,
    .features = 149,
    .window = kOneCameraRgbWindow,
    .bounds = kBounds,
    .doubleMaxima = kDoubleMaxima,
    .i32Bounds = kI32Bounds,
    .displayNames = kDisplayNames,
    .units = kUnits,
    .tableFields = kTableFields,
    .enumerations = kEnumerations,
    .entryTexts = kEntryTexts,
    .entrySymbols = kEntrySymbols,
    .entryValues = {},
    .absentSymbols = {},
    .idsWithoutNode = {},
    .events = 23,
    .eventMasks = kEventMasks,
    .sameMasks = kSameMasks,
    .infoEnumNames =
        [](const kelo::features::AppletProfile& profile) {
            // The count comes from the line-scan family's list for this profile and is checked
            // against infoEnumNameCount.
            return kelo::features::lineScanInfoEnumNamesOf(profile).size();
        },
    .infoEnumNameCount = 85,
    .infoWords = kInfoWords,
    .infoAnswers = kInfoAnswers,
    .infoTexts = kInfoTexts,
    .pictureIndex = 3,
    .pictureSub = 7,
    .pictureSize = 2685,
};

// Adding values() to the library type is how the typed suite reaches kValues through its type
// parameter.
struct SoloLineRgbStartup : SoloLineRgbLibrary {
    static const OneCameraStartup& values() { return kValues; }
};

// The typed suite runs once, for this applet alone.
INSTANTIATE_TYPED_TEST_SUITE_P(SoloLineRgb, OneCameraStartupTest, SoloLineRgbStartup);

// A "DQVA_" name is published only for an id the design gives: an answer
// below 1 is a failure, not an id.
TEST_F(SoloLineRgbTest, DirectQvNamesOnlyForIdsTheDesignGives) {
    // The loaded library is dropped before a new one is made from the copy. The copy sits in the
    // same folder as the inspect.conf written next.
    library.reset();
    const std::string copy = folder.file("SoloLineRgb.so");
    std::filesystem::copy_file(kelo::testing::appletPath("SoloLineRgb"), copy);
    // One key names an existing design parameter and one does not. Only the first yields a "DQVA_"
    // name, so the count goes from 156 to 157.
    kelo::testing::writeFile(folder.file("inspect.conf"),
                             "[SoloLineRgb]\nDevice1_Process0_Buffer_0_XLength=yes\nDevice1_NoSuchParameter=yes\n");
    library = std::make_unique<kelo::testing::AppletLibrary>(copy);
    start();
    Fg_Struct* fg = started->fg();
    // ASSERT rather than EXPECT, because the next lines read index 156.
    ASSERT_EQ(library->Fg_getNrOfParameter(fg), 157);
    EXPECT_STREQ(library->Fg_getParameterName(fg, 156), "DQVA_Device1_Process0_Buffer_0_XLength");
    // The published name has a place in the list, but asking for its id by index gives
    // FG_ERROR_INVALID_PARAMETER.
    EXPECT_EQ(library->Fg_getParameterId(fg, 156), FG_ERROR_INVALID_PARAMETER);
    // Only one entry, so the missing parameter's key added nothing to the map.
    EXPECT_EQ(wrapper().qvParameterIdByName.size(), 1u);
}

} // namespace
} // namespace kelo::sololinergb::test
