// SoloAreaGray8's user parameters and the parameter-info tree built from them.
#pragma once

#include "ValueNameTables.h"

#include <features/framework/NodeRowGroups.h>
#include <features/vocabulary/ParameterIds.h>

#include <kelo/applet/ParameterInfoRows.h>
#include <kelo/applet/UserParameters.h>

#include <iterator>

namespace kelo::soloareagray8 {

#include <features/framework/UserParameterTable.inc>
static_assert(std::size(userParameters) == 139);

// The profile's window and lookup table, as the tree publishes them.
inline constexpr kelo::applet::GeometryProfile kGeometry{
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
    t.real(C::AutoShadingCorrection, Param::FG_SHADING_GAIN_NORMALIZATION_VALUE, "Gain Normalization Value", 0.0, 255.0,
           0.015625, "", 7, 1);
    t.uint32(C::AutoShadingCorrection, Param::FG_SHADING_DEAD_PIXEL_INTERPOLATION_THRESHOLD,
             "Dead Pixel Interpolation Threshold", 0, 255, 1, "", 7, 1);
    t.enumeration(C::AutoShadingCorrection, Param::FG_SHADING_APPLY_SETTINGS, "Apply Settings ", applyRows, 3);
    t.enumeration(C::ShadingCorrection, Param::FG_SHADING_ENABLE, "Enable", onOffRows);
    t.enumeration(C::ShadingCorrection, Param::FG_SHADING_DEAD_PIXEL_INTERPOLATION_ENABLE, "Dead Pixel Interpolation ",
                  onOffRows);
    t.enumeration(C::NoiseFilter, Param::FG_NOISEFILTER, "Noise Filter", onOffRows);
    addGray8ImagePathNodes(t, kLookupTable, grayOutputFormatRows, grayBitAlignmentRows, 2);
    return t.tree();
}

inline constexpr auto tree = soloParameterTree();
inline constexpr const auto& parameterNodes = tree.nodes;

inline constexpr kelo::applet::ParameterInfoTables parameterInfoTables{tree.categories(), parameterNodes,
                                                                       userParameters};

static_assert(std::size(parameterNodes) == 132 && tree.categoryCount == 27);
static_assert(kelo::applet::categoriesAppearInCreationOrder(parameterInfoTables));
static_assert(kelo::applet::nodesMatchParameters(parameterInfoTables));

} // namespace kelo::soloareagray8
