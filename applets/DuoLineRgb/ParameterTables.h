// DuoLineRgb's user parameters and the parameter-info tree built from them.
#pragma once

#include <features/colour/RgbDesign.h>
#include <features/linescan/LineScanNodes.h>
#include <features/vocabulary/ParameterIds.h>

#include <kelo/applet/ParameterInfoRows.h>
#include <kelo/applet/UserParameters.h>

#include <iterator>

namespace kelo::duolinergb {

#include <features/framework/UserParameterTable.inc>

static_assert(std::size(userParameters) == 155);

inline constexpr const kelo::features::AreaTreeValues& treeValues = kelo::features::rgbTreeValues;

// One port's categories and nodes in creation order: the area applets'
// without the area trigger, with the line-scan family's rows in its place;
// both ports get the same rows.
constexpr kelo::features::TreeRows<148> lineParameterTree() {
    using namespace kelo::features;
    NodeTable<148> t(userParameters);
    addCoaXPressNodes(t, treeValues.pixelFormats);
    addSensorGeometryNodes(t, kRgbGeometry);
    addRoiNodes(t, kRgbGeometry, kRgbGeometry.maxFrameEnd - 1);
    addLineScanNodes(t);
    addImagePathNodes(t, treeValues);
    return t.tree();
}

inline constexpr auto tree = lineParameterTree();
inline constexpr const auto& parameterNodes = tree.nodes;

inline constexpr kelo::applet::ParameterInfoTables parameterInfoTables{tree.categories(), parameterNodes,
                                                                       userParameters};
// 15 top-level categories and 15 below them.
static_assert(tree.categoryCount == 30);

static_assert(std::size(parameterNodes) == 148);
static_assert(kelo::applet::categoriesAppearInCreationOrder(parameterInfoTables));
static_assert(kelo::applet::nodesMatchParameters(parameterInfoTables));

} // namespace kelo::duolinergb
