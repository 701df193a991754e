// SoloAreaRgb's start-up as the one-camera applets' typed suite checks it
// (OneCameraStartup.h): its values, instantiated once; and the "DQVA_" names
// its index counts.
#include "SoloAreaRgbFixture.h"

#include <OneCameraStartup.h>

#include <features/families/AppletDefinition.h>

namespace kelo::soloareargb::test {
namespace {

using namespace kelo::features::test;
using kelo::features::CameraQv;
using kelo::features::LookupTableCells;
using kelo::features::ProcessCache;

// The white balance has a stage of its own; the trigger block is process
// 1, written through DMA 0.
const RoleName kRoles[] = {
    {CameraQv::WhiteBalanceBlueCoefficient, static_cast<size_t>(Qv::Process0_WhiteBalance_White_BlueCoefficient)},
    {CameraQv::ProcessT_Trigger_TriggerCamN_InputSelect_Select_Value,
     static_cast<size_t>(Qv::Process1_Trigger_TriggerCam0_InputSelect_Select_Value)},
};
// One source per trigger output, eight in all: the first two outputs carry their own sources and
// the remaining six share 5. The typed suite compares these under its triggerOutputSources field.
const int32_t kTriggerOutputSources[] = {60, 61, 5, 5, 5, 5, 5, 5};
// The processor's identity curve, 14 bits in and 16 out.
const ColourTableEntry kTableEntries[] = {{&LookupTableCells::FG_LUT_VALUE_GREEN, 16383, 65535},
                                          {&LookupTableCells::FG_LUT_VALUE_BLUE, 1, 4}};

// Each row names a cache cell, gives a lambda that reads it out of the ProcessCache as a double,
// and gives the value it holds at start. The lambdas let integer cells share one table with any
// double cell.
const CellValue kStartCells[] = {
    {"FG_TIMEOUT", [](const ProcessCache& c) -> double { return c.imagePath().FG_TIMEOUT; }, 1000000},
    {"FG_PIXELFORMAT", [](const ProcessCache& c) -> double { return c.imagePath().FG_PIXELFORMAT; }, 1025},
    {"FG_LUT_ENABLE", [](const ProcessCache& c) -> double { return c.lookupTable().FG_LUT_ENABLE; }, 0},
};
// Only the trigger block's generators are touched.
const char* const kStartWrites[] = {"Device1_Process1_Trigger_TriggerCam0_PulseFormGenerators_Clear_Mode=1@0",
                                    "Device1_Process1_Trigger_TriggerCam0_Generators_ClearQueuePulse_Mode=1@0",
                                    "Device1_Process1_Trigger_TriggerCam0_PulseFormGenerators_Clear_Mode=0@0"};

// Each row pairs an index in the parameter list with a name and the id that index reports. Index
// 155 is the last of the 156 user parameters, and the test at the end of this file checks it again
// through Fg_getParameterId.
const RegistryRow kRegistry[] = {
    {0, "FG_TIMEOUT", 600},
    {71, "FG_LUT_ENABLE", 12030},
    {72, "FG_LUT_TYPE", 110017},
    {76, "FG_LUT_VALUE_RED", 300009},
    {77, "FG_LUT_VALUE_GREEN", 300010},
    {78, "FG_LUT_VALUE_BLUE", 300011},
    {85, "FG_SCALINGFACTOR_RED", 13000},
    {86, "FG_SCALINGFACTOR_BLUE", 13010},
    {87, "FG_SCALINGFACTOR_GREEN", 13030},
    {155, "FG_TRIGGER_OUTPUT_EVENT_SELECT", 300242},
};
// The colour table parameters carry ids of their own in kRegistry, but this shared name has none.
const char* const kNamesWithoutId[] = {"FG_LUT_VALUE"};
// These are the exact description texts. The rows include an empty text and a bare "-" under a
// lower-case name, so names with no real text are checked as well as ones with a sentence.
const DescriptionRow kDescriptions[] = {
    {"FG_LUT_ENABLE", "Switch the LUT and processing functionality on or off."},
    {"FG_SCALINGFACTOR_BLUE", "Blue gain of the Rgb white balancing."},
    {"FG_YOFFSET", "Y-offset of the acquisition ROI.If VantagePoint is set to BottomLeft or BottomRight the "
                   "Height + YOffset must be smaller than the SensorHeight."},
    {"FG_TRIGGERQUEUE_FILLLEVEL", "Filllevel of trigger queue."},
    {"FG_APC_STOP_TIMEOUT", ""},
    {"fg_width", "-"},
};

// The twelve top-level categories, in the order the tree must list them; .categories below counts
// all 30.
const char* const kTopLevel[] = {"Miscellaneous",   "Camera Simulator", "Output Format", "Processing", "Lookup Table",
                                 "White Balance",   "Image Selector",   "Overflow",      "Trigger",    "ROI",
                                 "Sensor Geometry", "CoaXPress"};
// These bounds hold at start only. The simulator width's 131088 is the last value SimulatorTest
// accepts. FG_CUSTOM_BIT_SHIFT_RIGHT's 15 drops to 13 once FG_FORMAT is 9, as ImagePathTest shows.
const U32Bounds kBounds[] = {
    {FG_CAMERASIMULATOR_WIDTH, 1, 131088, 1},
    {FG_CAMERASIMULATOR_LINE_GAP, 0, 131088, 1},
    {FG_CAMERASIMULATOR_ACTIVE, 1, 2000, 1},
    {FG_DEBUGOUTXPOS, 32, 10912, 1},
    {FG_PIXELDEPTH, 0, 128, 1},
    {FG_CUSTOM_BIT_SHIFT_RIGHT, 0, 15, 1},
};
// Read once the design is, the pixel rate caps the pixel frequency.
const DoubleMax kDoubleMaxima[] = {{FG_CAMERASIMULATOR_PIXEL_FREQUENCY, 999.9999999999999},
                                   {FG_PROCESSING_GAIN, 16384.0}};
// These are the three fields read and written as whole tables through field access.
const int32_t kTableFields[] = {FG_LUT_VALUE_RED, FG_LUT_VALUE_GREEN, FG_LUT_VALUE_BLUE};
// Five pixel formats and five output formats match the five RGB formats and the five colour
// outputs that ImagePathTest sets.
const EntryCount kEnumerations[] = {
    {FG_PIXELFORMAT, 5}, {FG_FORMAT, 5}, {FG_AREATRIGGERMODE, 3}, {FG_TRIGGEROUT_SELECT_GPO_7, 42}};
// Entry 4 is the last of the five pixel formats.
const EntryText kEntryTexts[] = {{FG_PIXELFORMAT, 4, "RGB16"}};
// Entry 4's value, 1029, is the one ImagePathTest sets for RGB16.
const EntryValue kEntryValues[] = {{FG_PIXELFORMAT, 4, 1029}};
// No second camera's sources.
const NodeText kAbsentSymbols[] = {{FG_TRIGGERCAMERA_OUT_SELECT, "CAM_B"}};
// FG_TRANSFER_LEN answers as an id but has no entry in the parameter node index.
const int32_t kIdsWithoutNode[] = {FG_TRANSFER_LEN};

// The first camera's trigger output owns bit 23. A second camera's overflow gets an empty mask,
// because the applet has only one camera.
const EventMask kEventMasks[] = {{"FG_TRIGGER_OUTPUT_CAM0", uint64_t{1} << 23}, {"FG_OVERFLOW_CAM1", 0}};
// Lookups are by exact name. The lower-case "rgb10" is refused while "RGB10" gives 1026.
// Second-camera and Bayer names are refused as well, matching the refusals in ImagePathTest.
const InfoWord kInfoWords[] = {{"RGB10", 1026},
                               {"RGB16", 1029},
                               {"FG_COL36", 7},
                               {"FG_COL48", 6},
                               {"CAM_A_NOT_PULSEGEN3", 63},
                               {"PULSEGEN2", 2},
                               {"rgb10", FG_ERROR_INVALID_PARAMETER},
                               {"CAM_B_PULSEGEN0", FG_ERROR_INVALID_PARAMETER},
                               {"ATM_SYNCHRONIZED", FG_ERROR_INVALID_PARAMETER},
                               {"BayerGR8", FG_ERROR_INVALID_PARAMETER}};
// Each row gives three query fields and the expected answer. The same first field, 4704, answers
// 10 with a second field of 0 and is refused with 1.
const InfoAnswer kInfoAnswers[] = {{848, 0, 0, 1},
                                   {1045, 0, 0, 1},
                                   {4608, 0, 0, 1},
                                   {4704, 0, 0, 10},
                                   {4704, 1, 0, FG_ERROR_INVALID_PARAMETER},
                                   {2176, 0, 0, 2646},
                                   {2048, 0, 0, 0x20001},
                                   {1040, 0, 0, 0},
                                   {0, 0, 0, -2130}};
// The applet's name and its full release text, as the info texts must return them.
const InfoTextRow kInfoTexts[] = {{4176, "SoloAreaRgb"}, {4208, "2.1.2.3.20190304.114350"}};

// Gathers the tables above into the one value the typed suite reads. Fields set to {} give the
// suite nothing of that kind to compare for this applet.
const OneCameraStartup kValues{
    .qvNames = 151,
    .roles = kRoles,
    .notWrittenByDefaults = {},
    .triggerOutputSources = kTriggerOutputSources,
    .tableEntriesAfterDefaults = kTableEntries,
    .intsAfterDefaults = {},
    .doublesAfterDefaults = {},
    .startCells = kStartCells,
    .simulatorWidth = 1024,
    .maxPixelRate = 999999999.9999999,
    .startInts = {},
    .startWritesAreThese = true,
    .startWrites = kStartWrites,
    .namesNotWrittenAtStart = {},
    .parameters = 156,
    .registry = kRegistry,
    .namesWithoutId = kNamesWithoutId,
    .absentIds = {},
    .descriptions = kDescriptions,
    .packageFile = "Mk2/SoloAreaRgb.hap",
    .topLevel = kTopLevel,
    .categories = 30,
    .features = 149,
    .window = kOneCameraRgbWindow,
    .bounds = kBounds,
    .doubleMaxima = kDoubleMaxima,
    .i32Bounds = {},
    .displayNames = {},
    .units = {},
    .tableFields = kTableFields,
    .enumerations = kEnumerations,
    .entryTexts = kEntryTexts,
    .entrySymbols = {},
    .entryValues = kEntryValues,
    .absentSymbols = kAbsentSymbols,
    .idsWithoutNode = kIdsWithoutNode,
    .events = 24,
    .eventMasks = kEventMasks,
    .sameMasks = {},
    .infoEnumNames =
        [](const kelo::features::AppletProfile& profile) { return kelo::features::infoEnumNamesOf(profile).size(); },
    .infoEnumNameCount = 99,
    .infoWords = kInfoWords,
    .infoAnswers = kInfoAnswers,
    .infoTexts = kInfoTexts,
    .pictureIndex = 3,
    .pictureSub = 7,
    .pictureSize = 2869,
};

// Adds values() to the library type, so the typed suite reaches both the library and this applet's
// expectations through its one type parameter.
struct SoloAreaRgbStartup : SoloAreaRgbLibrary {
    static const OneCameraStartup& values() { return kValues; }
};

// Runs every test of OneCameraStartupTest once for this applet, under the SoloAreaRgb prefix.
INSTANTIATE_TYPED_TEST_SUITE_P(SoloAreaRgb, OneCameraStartupTest, SoloAreaRgbStartup);

// The index of a "DQVA_" name names it, but only the user parameters and
// "DRA_" names give their id by index.
TEST_F(SoloAreaRgbTest, ADirectQvNameIsCountedButHasNoIdByIndex) {
    // Sets KELO_ENABLE_DQVA to On for this test's scope before start(), so the started applet sees
    // it.
    kelo::testing::EnvironmentGuard dqva("KELO_ENABLE_DQVA", "On");
    start();
    Fg_Struct* fg = started->fg();
    // More than the 156 user parameters are counted, so index 156 lies past them.
    ASSERT_GT(library->Fg_getNrOfParameter(fg), 156);
    const std::string name = library->Fg_getParameterName(fg, 156);
    // rfind from position 0 matches only at the start, which makes this a prefix check.
    ASSERT_EQ(name.rfind("DQVA_", 0), 0u) << name;
    // The name at index 156 resolves, but its id by index is refused.
    EXPECT_EQ(library->Fg_getParameterId(fg, 156), FG_ERROR_INVALID_PARAMETER);
    // The refusal is also recorded as the last error.
    EXPECT_EQ(started->lastError(), FG_ERROR_INVALID_PARAMETER);
    // The wrapper still maps the name to an id above 2000000, so the id exists even though the
    // index lookup refuses it.
    EXPECT_GT(wrapper().qvParameterIdByName.at(name), 2000000);
    // An index inside the user parameters still gives its id.
    EXPECT_EQ(library->Fg_getParameterId(fg, 155), 300242);
}

} // namespace
} // namespace kelo::soloareargb::test
