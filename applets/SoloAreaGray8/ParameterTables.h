// SoloAreaGray8's tables: its user parameters, its QV names, its own value
// names and the parameter-info tree built from them.
#pragma once

#include <features/families/Gray8ParameterTree.h>
#include <features/gray8/Gray8Simulator.h>
#include <features/vocabulary/ParameterIds.h>
#include <features/vocabulary/ValueNameRows.h>

#include <kelo/applet/ParameterInfoRows.h>
#include <kelo/applet/QvParameters.h>
#include <kelo/applet/UserParameters.h>
#include <kelo/shading/Shading.h>

#include <cstdint>
#include <iterator>

namespace kelo::soloareagray8 {

using namespace kelo::features;

// QV parameters: one enumerator per parameter (the accessor family's keys),
// in the order their ids are resolved. The modules reach them by role; the
// base matches roles to these names.
enum class Qv : uint16_t {
#define KELO_QV(key, name, direction) key,
#include "QvParameters.def"
#undef KELO_QV
};

inline constexpr kelo::applet::QvName qvNames[] = {
#define KELO_QV(key, name, direction) {"Device1_" name, kelo::applet::QvDirection::direction},
#include "QvParameters.def"
#undef KELO_QV
};

inline constexpr size_t kQvCount = std::size(qvNames);
static_assert(kQvCount == 153, "QvParameters.def: SoloAreaGray8's design names 153 QV parameters");

using QvAccess = kelo::applet::QvAccessor<Qv>;

// The applet's own value names: its pixel format, the gray output format and
// alignments, the trigger sources and outputs of its trigger block and the
// shading gain modes. The family's shared rows come from the common
// vocabulary.
inline constexpr ValueNameRow pixelFormatRows[] = {
    {"Mono8", 257, "Mono8"},
};

inline constexpr ValueNameRow grayOutputFormatRows[] = {
    {"Gray 8bit", 3, "FG_GRAY"},
};

inline constexpr ValueNameRow grayBitAlignmentRows[] = {
    {"Left Aligned", 1, "FG_LEFT_ALIGNED"},
    {"Right Aligned", 0, "FG_RIGHT_ALIGNED"},
};

inline constexpr ValueNameRow grayTriggerSourceRows[] = {
    {"Trigger Source 0", 0, "TRGINSRC_0"}, {"Trigger Source 1", 1, "TRGINSRC_1"}, {"Trigger Source 2", 2, "TRGINSRC_2"},
    {"Trigger Source 3", 3, "TRGINSRC_3"}, {"Trigger Source 4", 4, "TRGINSRC_4"}, {"Trigger Source 5", 5, "TRGINSRC_5"},
    {"Trigger Source 6", 6, "TRGINSRC_6"}, {"Trigger Source 7", 7, "TRGINSRC_7"},
};

// The sources every output of the trigger block can show.
inline constexpr ValueNameRow outputSourceRows[] = {
    {"Pulse Generator 0", 0, "PULSEGEN0"},
    {"Pulse Generator 1", 1, "PULSEGEN1"},
    {"Pulse Generator 2", 2, "PULSEGEN2"},
    {"Pulse Generator 3", 3, "PULSEGEN3"},
    {"Gnd", 4, "GND"},
    {"Vcc", 5, "VCC"},
    {"Not Pulse Generator 0", 6, "NOT_PULSEGEN0"},
    {"Not Pulse Generator 1", 7, "NOT_PULSEGEN1"},
    {"Not Pulse Generator 2", 8, "NOT_PULSEGEN2"},
    {"Not Pulse Generator 3", 9, "NOT_PULSEGEN3"},
    {"Input Bypass", 10, "INPUT_BYPASS"},
    {"Not Input Bypass", 11, "NOT_INPUT_BYPASS"},
};

inline constexpr ValueNameRow gainCorrectionModeRows[] = {
    {"Maximum Value", 0, "FG_MAX_VALUE"},
    {"Mean Value", 1, "FG_MEAN_VALUE"},
    {"Maximum Range", 2, "FG_MAX_RANGE"},
    {"Custom Value", 3, "FG_CUSTOM_VALUE"},
};

static_assert(std::size(outputSourceRows) == 12, "outputSourceRows: the twelve sources of the trigger block's outputs");
static_assert(kelo::applet::valuesAreDistinct(outputSourceRows));

#include <features/framework/UserParameterTable.inc>
static_assert(std::size(userParameters) == 139, "UserParameters.def: SoloAreaGray8 has 139 user parameters");

// The profile's window and lookup table, as the tree publishes them.
inline constexpr kelo::features::GeometryProfile kGeometry{
    .minSensorWidth = 64, .minWidth = 64, .minHeight = 2, .horizontalStep = 32};
inline constexpr LookupTableProfile kLookupTable{256, 8, 8, 1, 1, {"[gray]", nullptr, nullptr}, 256.0};

// The port's categories and nodes in creation order: the family's, with the
// shading correction and the noise filter after the image selector.
constexpr TreeRows<132> soloParameterTree() {
    using C = TreeCategory;
    NodeTable<132> t(userParameters);
    addCoaXPressNodes(t, pixelFormatRows);
    addRoiNodes(t, kGeometry, 16777216);
    addTriggerNodes(t, olderTriggerNodeValues(grayTriggerSourceRows, outputSourceRows, pulseGeneratorRows, 4, 8, true));
    addBufferNodes(t);
    t.text(C::AutoShadingCorrection, Param::FG_SHADING_BLACK_FILENAME, "Black Image", "*.tif *.tiff", 7);
    t.text(C::AutoShadingCorrection, Param::FG_SHADING_GRAY_FILENAME, "Gray Image", "*.tif *.tiff", 7);
    t.enumeration(C::AutoShadingCorrection, Param::FG_SHADING_GAIN_CORRECTION_MODE, "Gain Correction Mode ",
                  gainCorrectionModeRows);
    t.real(C::AutoShadingCorrection, Param::FG_SHADING_GAIN_NORMALIZATION_VALUE, "Gain Normalization Value", 0.0,
           kelo::shading::kMaxGainNormalizationValue, 0.015625, "", 7, 1);
    t.uint32(C::AutoShadingCorrection, Param::FG_SHADING_DEAD_PIXEL_INTERPOLATION_THRESHOLD,
             "Dead Pixel Interpolation Threshold", 0, kelo::shading::kMaxDeadPixelThreshold, 1, "", 7, 1);
    t.enumeration(C::AutoShadingCorrection, Param::FG_SHADING_APPLY_SETTINGS, "Apply Settings ", applyRows, 3);
    t.enumeration(C::ShadingCorrection, Param::FG_SHADING_ENABLE, "Enable", onOffRows);
    t.enumeration(C::ShadingCorrection, Param::FG_SHADING_DEAD_PIXEL_INTERPOLATION_ENABLE, "Dead Pixel Interpolation ",
                  onOffRows);
    t.enumeration(C::NoiseFilter, Param::FG_NOISEFILTER, "Noise Filter", onOffRows);
    addGray8ImagePathNodes(t, kLookupTable, kGray8FourLinkSimulator, grayOutputFormatRows, grayBitAlignmentRows, 2);
    return t.tree();
}

inline constexpr auto tree = soloParameterTree();

#include <features/framework/ParameterInfoTables.inc>

static_assert(std::size(parameterNodes) == 132 && tree.categoryCount == 27,
              "the parameter-info tree: 132 nodes in 27 categories");

} // namespace kelo::soloareagray8
