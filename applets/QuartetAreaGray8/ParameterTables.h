// QuartetAreaGray8's tables: its user parameters, its QV names and the
// parameter-info tree built from them: the same 106 features on each of the
// four ports, but for the area trigger modes, which offer "Synchronized" on
// ports 1 to 3 only.
#pragma once

#include <features/families/Gray8ParameterTree.h>
#include <features/gray8/Gray8ValueNameRows.h>
#include <features/vocabulary/ParameterIds.h>

#include <kelo/applet/ParameterInfoRows.h>
#include <kelo/applet/QvParameters.h>
#include <kelo/applet/UserParameters.h>

#include <iterator>

namespace kelo::quartetareagray8 {

using namespace kelo::features;

// QV parameters in the order their ids are resolved. The modules reach them
// by role; the base matches roles to these names per camera.
inline constexpr kelo::applet::QvName qvNames[] = {
#define KELO_QV(name, direction) {"Device1_" #name, kelo::applet::QvDirection::direction},
#include "QvParameters.def"
#undef KELO_QV
};

static_assert(std::size(qvNames) == 367, "QvParameters.def: QuartetAreaGray8's design names 367 QV parameters");

#include <features/framework/UserParameterTable.inc>
static_assert(std::size(userParameters) == 113, "UserParameters.def: QuartetAreaGray8 has 113 user parameters");

// The profile's window, lookup table and simulator, as the tree publishes
// them.
inline constexpr kelo::features::GeometryProfile kGeometry{
    .minSensorWidth = 16384, .minWidth = 16, .minHeight = 1, .horizontalStep = 16, .windowOnly = true};
inline constexpr LookupTableProfile kLookupTable{256, 8, 8, 1, 1, {"[gray]", nullptr, nullptr}, 256.0, true};
inline constexpr kelo::features::SimulatorProfile kSimulator{.granularity = 8,
                                                             .maxLinePixels = 65536,
                                                             .maxFrameLines = 65536,
                                                             .sequenceLength = 2000,
                                                             .tickSeconds = 8e-9,
                                                             .pixelClock = 999999999.9999999,
                                                             .maxPixelFrequency = 999.9999999999999,
                                                             .otherModesPixelFrequency = 999.9999999999999,
                                                             .nodePixelFrequencyLimit = 999.9999999999999};

// One port's categories and nodes in creation order; all four ports get the
// same rows, except the entries of FG_AREATRIGGERMODE (portEntries below).
// The trigger block has two pulse-form generators and two digital outputs.
constexpr TreeRows<106> quartetParameterTree() {
    NodeTable<106> t(userParameters);
    addCoaXPressNodes(t, gray8PixelFormatRows);
    addRoiNodes(t, kGeometry, 16777216);
    addTriggerNodes(t, olderTriggerNodeValues(gray8TriggerInputSourceRows, gray8OutputSourceRows,
                                              gray8PulseGeneratorRows, 2, 2, false));
    addBufferNodes(t);
    addGray8ImagePathNodes(t, kLookupTable, kSimulator, gray8OutputFormatRows, gray8BitAlignmentRows, 1);
    return t.tree();
}

inline constexpr auto tree = quartetParameterTree();

inline constexpr kelo::applet::PortEntries portEntries[] = {
    {1, static_cast<int16_t>(Row::FG_AREATRIGGERMODE), areaTriggerModeRowsPort1},
    {2, static_cast<int16_t>(Row::FG_AREATRIGGERMODE), areaTriggerModeRowsPort1},
    {3, static_cast<int16_t>(Row::FG_AREATRIGGERMODE), areaTriggerModeRowsPort1},
};

#define KELO_PORT_ENTRIES portEntries
#include <features/framework/ParameterInfoTables.inc>

static_assert(std::size(parameterNodes) == 106 && tree.categoryCount == 22,
              "the parameter-info tree: 106 nodes in 22 categories");

} // namespace kelo::quartetareagray8
