// SoloLineGray's start-up as the one-camera applets' typed suite checks it
// (OneCameraStartup.h): its values, instantiated once. The registry has no
// white balance and one gray table.
#include "SoloLineGrayFixture.h"

#include <OneCameraStartup.h>

#include <features/families/LineAppletDefinition.h>

namespace kelo::sololinegray::test {
namespace {

// The defaults never write the white-balance name, as the gray registry has no white balance.
const char* const kNotWrittenByDefaults[] = {"WhiteBalance"};
const IntValue kIntsAfterDefaults[] = {{FG_FORMAT, 3}, {FG_DIGIO_OUTPUT, 3}};

// FG_CAMERASIMULATOR_WIDTH starts at 1024, the same width that .simulatorWidth gives below.
const IntValue kStartInts[] = {
    {FG_PIXELFORMAT, 257}, {FG_FORMAT, 3}, {FG_TRIGGEROUT_GPO_0_SOURCE, 2002}, {FG_CAMERASIMULATOR_WIDTH, 1024}};

// Rows give a parameter's index, its name and its id; index 150 is the last of the 151 user
// parameters, counted from 0.
const RegistryRow kRegistry[] = {
    {0, "FG_TIMEOUT", 600},
    {70, "FG_IMG_SELECT", 25111},
    {71, "FG_LUT_ENABLE", 12030},
    {76, "FG_LUT_VALUE", 300001},
    {77, "FG_LUT_CUSTOM_FILE", 300000},
    {150, "FG_CUSTOM_SIGNAL_EVENT_1_POLARITY", 200443},
};
// The red scaling factor and red table of the colour designs have neither a name id nor a
// parameter here.
const char* const kNamesWithoutId[] = {"FG_SCALINGFACTOR_RED", "FG_LUT_VALUE_RED"};
const int32_t kAbsentIds[] = {FG_SCALINGFACTOR_RED, FG_LUT_VALUE_RED};
const DescriptionRow kDescriptions[] = {{"FG_LUT_VALUE", "Field with LUT Values."}, {"FG_LUT_VALUE_GREEN", "-"}};

// These 14 names are the tree's top level; the tree holds 29 categories in all.
const char* const kTopLevel[] = {"Miscellaneous",
                                 "Camera Simulator",
                                 "Output Format",
                                 "Processing",
                                 "Lookup Table",
                                 "Image Selector",
                                 "Overflow",
                                 "Signal Analyzer",
                                 "Image Trigger / Flash",
                                 "Line Trigger / ExSync",
                                 "Digital I/O",
                                 "ROI",
                                 "Sensor Geometry",
                                 "CoaXPress"};
// The x offset's maximum of 32640 leaves room for the 64-pixel minimum width under the 32704 line
// end; width and offset both move in steps of 32.
const U32Bounds kBounds[] = {
    {FG_SENSORWIDTH, 64, 32704, 1},
    {FG_WIDTH, 64, 32704, 32},
    {FG_XOFFSET, 0, 32640, 32},
    {FG_HEIGHT, 1, 65535, 1},
    {FG_CAMERASIMULATOR_WIDTH, 1, 65420, 1},
    {FG_CAMERASIMULATOR_LINE_GAP, 0, 65420, 1},
    {FG_DEBUGOUTXPOS, 64, 32704, 1},
};
// 2500 MHz is the same rate as .maxPixelRate's 2.5e9 pixels a second.
const DoubleMax kDoubleMaxima[] = {{FG_CAMERASIMULATOR_PIXEL_FREQUENCY, 2500.0}};
const NodeText kDisplayNames[] = {{FG_LUT_ENABLE, "Enabled"}};
// FG_LUT_VALUE is the one table field, the gray table the behaviour test reaches entry by entry.
const int32_t kTableFields[] = {FG_LUT_VALUE};
const EntryCount kEnumerations[] = {
    {FG_PIXELFORMAT, 5}, {FG_FORMAT, 5}, {FG_TRIGGEROUT_GPO_0_SOURCE, 15}, {FG_SIGNAL_ANALYZER_1_SOURCE, 19}};
const EntryText kEntrySymbols[] = {{FG_FORMAT, 0, "FG_GRAY"}};

// The colour format names RGB8 and FG_COL24 are answered with FG_ERROR_INVALID_PARAMETER.
const InfoWord kInfoWords[] = {{"Mono14", 260},
                               {"FG_GRAY16", 1},
                               {"FG_GRAY10", 21},
                               {"RGB8", FG_ERROR_INVALID_PARAMETER},
                               {"FG_COL24", FG_ERROR_INVALID_PARAMETER},
                               {"FG_SIGNAL_CAM0_LINE_END", 2101}};
// Query 4704 is answered with 0 in the second field and refused with 1.
const InfoAnswer kInfoAnswers[] = {
    {848, 0, 0, 0}, {2816, 0, 0, 0}, {4608, 0, 0, 1}, {4704, 0, 0, 9}, {4704, 1, 0, FG_ERROR_INVALID_PARAMETER}};
const InfoTextRow kInfoTexts[] = {
    {4128, "class=standard,family=acquisition,type=single,sensortype=line,color=gray,interface=cxp,lag=4"},
    {4192, "2.1.2.3"}};

// The counts match the tables' static_asserts: 133 QV names, 151 parameters, 29 categories and 144
// nodes.
const OneCameraStartup kValues{
    .qvNames = 133,
    .roles = {},
    .notWrittenByDefaults = kNotWrittenByDefaults,
    .triggerOutputSources = {},
    .tableEntriesAfterDefaults = {},
    .intsAfterDefaults = kIntsAfterDefaults,
    .doublesAfterDefaults = {},
    .startCells = {},
    .simulatorWidth = 1024,
    .maxPixelRate = 2.5e9,
    .startInts = kStartInts,
    .startWritesAreThese = false,
    .startWrites = {},
    .namesNotWrittenAtStart = {},
    .parameters = 151,
    .registry = kRegistry,
    .namesWithoutId = kNamesWithoutId,
    .absentIds = kAbsentIds,
    .descriptions = kDescriptions,
    .packageFile = "Mk2/SoloLineGray.hap",
    .topLevel = kTopLevel,
    .categories = 29,
    .features = 144,
    .window = {},
    .bounds = kBounds,
    .doubleMaxima = kDoubleMaxima,
    .i32Bounds = {},
    .displayNames = kDisplayNames,
    .units = {},
    .tableFields = kTableFields,
    .enumerations = kEnumerations,
    .entryTexts = {},
    .entrySymbols = kEntrySymbols,
    .entryValues = {},
    .absentSymbols = {},
    .idsWithoutNode = {},
    .events = 23,
    .eventMasks = {},
    .sameMasks = {},
    .infoEnumNames =
        [](const kelo::features::AppletProfile& profile) {
            // The count comes from the profile's line-scan enumeration names and must come to
            // .infoEnumNameCount.
            return kelo::features::lineScanInfoEnumNamesOf(profile).size();
        },
    .infoEnumNameCount = 85,
    .infoWords = kInfoWords,
    .infoAnswers = kInfoAnswers,
    .infoTexts = kInfoTexts,
    .pictureIndex = 0,
    .pictureSub = 0,
    .pictureSize = 2601,
};

// The startup suite reads its values through this type's static values().
struct SoloLineGrayStartup : SoloLineGrayLibrary {
    static const OneCameraStartup& values() { return kValues; }
};

// This instantiates the one-camera startup suite once, for this applet.
INSTANTIATE_TYPED_TEST_SUITE_P(SoloLineGray, OneCameraStartupTest, SoloLineGrayStartup);

} // namespace
} // namespace kelo::sololinegray::test
