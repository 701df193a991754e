// The parameter-info tree of a newer area applet: its categories and one
// node row per published user parameter, in creation order. The rows from
// the buffer on (addNodesFromBufferOn) are every newer applet's, the line
// applets' too. The applets publish the same features under the same
// categories; the numbers that differ (formats, geometry steps, table sizes,
// simulator limits) come from the values the applet's profile is made of, so
// the tree and the setters cannot disagree.
#pragma once

#include <features/families/NodeRowGroups.h>

#include <kelo/applet/ParameterInfoRows.h>

#include <array>
#include <cstdint>

namespace kelo::features {

inline constexpr size_t kAreaNodeCount = 148;

// What differs between the applets' trees, as the applet's profile has it.
struct ParameterTreeValues {
    kelo::applet::ValueNames pixelFormats;
    kelo::applet::ValueNames outputFormats;
    kelo::features::GeometryProfile geometry;
    SimulatorNodeValues simulator;
    LookupTableProfile lookupTable;
    // The white-balance gains in the order the applet publishes them.
    std::array<Param, 3> whiteBalanceGains;
    // The sources the camera and digital outputs offer.
    kelo::applet::ValueNames outputSources = triggerOutputSourceRows;
    // A gray pipeline has no white balance.
    bool whiteBalance = true;
};

// The rows from the buffer on, which the line-scan applets of the family
// publish as the area applets do: buffer, white balance, lookup table and
// processing, output format, camera simulator, debug points, miscellaneous.
template <size_t N> constexpr void addNodesFromBufferOn(NodeTable<N>& t, const ParameterTreeValues& v) {
    addBufferNodes(t);
    if (v.whiteBalance) {
        addWhiteBalanceNodes(t, v.whiteBalanceGains);
    }
    addLookupTableNodes(t, v.lookupTable);
    addOutputFormatNodes(t, v.outputFormats, bitAlignmentRows, true);
    addCameraSimulatorNodes(t, v.simulator);
    addDebugNodes(t, v.geometry);
    addMiscellaneousNodes(t);
}

// One port's categories and nodes in creation order; every port gets the same rows, except
// the entries of FG_AREATRIGGERMODE (the applets' port entries). N: the applet's node count
// (fewer without white balance).
template <size_t N = kAreaNodeCount>
constexpr TreeRows<N> areaParameterTree(kelo::applet::UserParameterRows parameters, const ParameterTreeValues& v) {
    NodeTable<N> t(parameters);
    addCoaXPressNodes(t, v.pixelFormats);
    addSensorGeometryNodes(t, v.geometry);
    addRoiNodes(t, v.geometry, v.geometry.maxFrameEnd - 1);
    addTriggerNodes(t, {.outputSources = v.outputSources});
    addNodesFromBufferOn(t, v);
    return t.tree();
}

} // namespace kelo::features
