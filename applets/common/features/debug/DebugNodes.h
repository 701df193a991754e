// The debug points' tree row group.
#pragma once

#include <features/debug/DebugInject.h>
#include <features/debug/DebugValueNames.h>
#include <features/framework/NodeTable.h>
#include <features/maths/ImageGeometry.h>
#include <features/vocabulary/ValueNameRows.h>

namespace kelo::features {

// The debug input and output points, positioned within the window.
template <size_t N> constexpr void addDebugNodes(NodeTable<N>& t, const kelo::features::GeometryProfile& g) {
    using C = TreeCategory;
    t.enumeration(C::DebugInput, Param::FG_DEBUGINENABLE, "Debug Input Mode", onOffRows);
    t.text(C::DebugInput, Param::FG_DEBUGFILE, "Debug File", "", 7);
    t.enumeration(C::DebugInput, Param::FG_DEBUGINSERT, "Debug Insert Image", applyRows);
    // The upper bound is the same constant setDebugWritePixel checks, so the tree and the setter
    // agree on 57 bits.
    t.uint64(C::DebugInput, Param::FG_DEBUGWRITEPIXEL, "Debug Write Pixel", 0, kMaxDebugWritePixel, 1, 7, 2);
    t.enumeration(C::DebugInput, Param::FG_DEBUGWRITEFLAG, "Debug Write Flag", debugWriteFlagRows);
    t.enumeration(C::DebugInput, Param::FG_DEBUGREADY, "Debug Write Ready", yesNoRows, 1);
    t.enumeration(C::DebugOutput, Param::FG_DEBUGOUTENABLE, "Debug Output Mode", onOffRows);
    // Positions range from the geometry's smallest window to the largest line end, and for Y to
    // the largest frame end.
    t.uint32(C::DebugOutput, Param::FG_DEBUGOUTXPOS, "Debug Output XPosition", g.minWidth, g.maxLineEnd, 1, "pixel", 1,
             1);
    t.uint32(C::DebugOutput, Param::FG_DEBUGOUTYPOS, "Debug Output YPosition", g.minHeight, g.maxFrameEnd, 1, "pixel",
             1, 1);
    // The full 32-bit range here; updateDebugRange replaces the maximum with the selected point's
    // bound.
    t.uint32(C::DebugOutput, Param::FG_DEBUGOUTPIXEL, "Debug Output Pixel", 0, 4294967295u, 1, "pixel", 1, 2);
    // startDebugPoints lowers this maximum to the number of described points minus one once the
    // design has been read.
    t.uint32(C::Debug, Param::FG_DEBUGSOURCE, "Debug Source", 0, 10, 1, "", 7, 2);
    t.text(C::Debug, Param::FG_DEBUGSOURCENAME, "Debug Source Name", "", 1);
    t.text(C::Debug, Param::FG_DEBUGSAVECONFIG, "Debug Save Config", "*.mcf", 7);
}

} // namespace kelo::features
