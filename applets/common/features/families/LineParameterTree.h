// The parameter-info tree of a line-scan applet with the shared trigger I/O
// block: the area applets' rows with the line scan's trigger and I/O
// categories in place of the area trigger. What differs between the line
// applets (formats, geometry, tables, the signals the block routes) comes
// from the applet's values.
#pragma once

#include <features/families/AreaParameterTree.h>
#include <features/linescan/LineScanNodes.h>

namespace kelo::features {

// One port's categories and nodes in creation order; every port gets the
// same rows.
template <size_t N>
constexpr TreeRows<N> lineParameterTree(kelo::applet::UserParameterRows parameters, const ParameterTreeValues& v,
                                        const LineTriggerNodeValues& trigger = {}, const TriggerIoNodeValues& io = {}) {
    NodeTable<N> t(parameters);
    addCoaXPressNodes(t, v.pixelFormats);
    addSensorGeometryNodes(t, v.geometry);
    addRoiNodes(t, v.geometry, v.geometry.maxFrameEnd - 1);
    addLineScanNodes(t, trigger, io);
    addNodesFromBufferOn(t, v);
    return t.tree();
}

} // namespace kelo::features
