// SoloLineGray8's tables: its user parameters, its QV names, its own value
// names and the parameter-info tree built from them.
#pragma once

#include <features/families/Gray8ParameterTree.h>
#include <features/gray8/Gray8Simulator.h>
#include <features/gray8/Gray8ValueNameRows.h>
#include <features/linescan/LineScanNodes.h>
#include <features/vocabulary/ParameterIds.h>

#include <kelo/applet/ParameterInfoRows.h>
#include <kelo/applet/QvParameters.h>
#include <kelo/applet/UserParameters.h>

#include <cstdint>
#include <iterator>

namespace kelo::sololinegray8 {

using namespace kelo::features;

// QV parameters: one enumerator per parameter (the accessor family's keys),
// in the order their ids are resolved. The families' modules reach them by
// role; the applet's own behaviour by these keys.
#include <kelo/applet/QvTableBody.h>

inline constexpr size_t kQvCount = std::size(qvNames);
static_assert(kQvCount == 82, "QvParameters.def: SoloLineGray8's design names 82 QV parameters");
static_assert(kelo::applet::countQvDirection(qvNames, kelo::applet::QvDirection::Write) == 64,
              "QvParameters.def: 64 of its names are written");
static_assert(kelo::applet::countQvDirection(qvNames, kelo::applet::QvDirection::Read) == 21,
              "QvParameters.def: 21 of its names are read");

// The image trigger's sources: the design's eight trigger inputs, then the
// software trigger.
inline constexpr auto gray8ImageTriggerSourceRows = withSoftwareImageTrigger(gray8TriggerInputSourceRows);

#include <features/framework/UserParameterTable.inc>
static_assert(std::size(userParameters) == 99, "UserParameters.def: SoloLineGray8 has 99 user parameters");

// The window over the two DRAM banks: lines end within 16384 pixels and
// 65535 lines, widths and x offsets step by 32, heights and y offsets by 8.
inline constexpr kelo::features::GeometryProfile kGeometry{
    .maxLineEnd = 16384, .maxFrameEnd = 65535, .minWidth = 64, .minHeight = 8, .horizontalStep = 32, .verticalStep = 8};
inline constexpr LookupTableProfile kLookupTable{256, 8, 8, 1, 1, {"[gray]", nullptr, nullptr}, 256.0};
// The largest y offset the image-height module takes.
inline constexpr uint32_t kMaxYOffset = 16777216;
// The two digital outputs' levels, one bit each.
inline constexpr uint32_t kMaxDigitalOutput = 3;
// The delay of ExSync2 is not tied to the period; the multi-buffer image
// trigger takes windows of at least 8 lines.
inline constexpr LineScanProfile kLineScan{.delayWithinPeriod = false, .minAsyncImageHeight = 8};

// The port's categories and nodes in creation order: the window and its
// mirror, the line trigger, the two digital outputs and the input status,
// then the older 8-bit gray designs' image path.
constexpr TreeRows<92> soloLineParameterTree() {
    using C = TreeCategory;
    NodeTable<92> t(userParameters);
    addCoaXPressNodes(t, gray8PixelFormatRows);
    addRoiNodes(t, kGeometry, kMaxYOffset);
    t.enumeration(C::Mirroring, Param::FG_REVERSE_X, "ReverseX", falseTrueRows);
    constexpr LineTriggerNodeValues kTrigger{.inputSources = gray8TriggerInputSourceRows,
                                             .imageTriggerSources = gray8ImageTriggerSourceRows,
                                             .exSyncEnableName = "ExSync Enable",
                                             .exSyncDelayName = "Delay->ExSync",
                                             .exSyncDelayLevel = 1,
                                             .minAsyncImageHeight = kLineScan.minAsyncImageHeight};
    addLineTriggerNodes(t, kTrigger);
    addImageTriggerNodes(t, kTrigger);
    t.uint32(C::DigitalIo, Param::FG_DIGIO_OUTPUT, "Digital Output", 0, kMaxDigitalOutput, 1, "", 7, 1);
    t.uint32(C::DigitalIo, Param::FG_DIGIO_INPUT, "Digital Input", 0, 255, 1, "", 1, 1);
    addBufferNodes(t);
    addGray8ImagePathNodes(t, kLookupTable, kGray8FourLinkSimulator, gray8OutputFormatRows, gray8BitAlignmentRows, 8);
    return t.tree();
}

inline constexpr auto tree = soloLineParameterTree();

#include <features/framework/ParameterInfoTables.inc>

// 13 top-level categories and 8 below them.
static_assert(std::size(parameterNodes) == 92 && tree.categoryCount == 21,
              "the parameter-info tree: 92 nodes in 21 categories");

} // namespace kelo::sololinegray8
