// The camera simulator's tree row group.
#pragma once

#include <features/framework/NodeTable.h>
#include <features/maths/CameraSimulator.h>
#include <features/simulator/CameraSimulatorValueNames.h>
#include <features/vocabulary/ValueNameRows.h>

namespace kelo::features {

// What the camera simulator's nodes publish before the design is read.
struct SimulatorNodeValues {
    uint32_t maxLinePixels;
    uint32_t maxFrameLines;
    double maxPixelFrequency;
    uint32_t sequenceLength;
    // The smallest active and passive part the simulator reports.
    uint32_t minParts;
};

// A width or gap is published up to the widest line the setters take once
// they rounded it up.
constexpr SimulatorNodeValues simulatorNodeValues(const kelo::features::SimulatorProfile& s, uint32_t minParts) {
    return {kelo::features::widestLine(s), s.maxFrameLines, s.maxPixelFrequency, s.sequenceLength, minParts};
}

template <size_t N> constexpr void addCameraSimulatorNodes(NodeTable<N>& t, const SimulatorNodeValues& s) {
    using C = TreeCategory;
    t.enumeration(C::CameraSimulator, Param::FG_CAMERASIMULATOR_ENABLE, "Image Source", imageSourceRows);
    t.uint32(C::CameraSimulator, Param::FG_CAMERASIMULATOR_WIDTH, "Width", 1, s.maxLinePixels, 1, "pixel", 7, 2);
    t.uint32(C::CameraSimulator, Param::FG_CAMERASIMULATOR_LINE_GAP, "Line Gap", 0, s.maxLinePixels, 1, "pixel", 7, 2);
    t.uint32(C::CameraSimulator, Param::FG_CAMERASIMULATOR_HEIGHT, "Height", 1, s.maxFrameLines, 1, "pixel", 7, 2);
    t.uint32(C::CameraSimulator, Param::FG_CAMERASIMULATOR_FRAME_GAP, "Frame Gap", 0, s.maxFrameLines, 1, "pixel", 7,
             2);
    t.enumeration(C::CameraSimulator, Param::FG_CAMERASIMULATOR_PATTERN, "Pattern", simulatorPatternRows);
    t.uint32(C::CameraSimulator, Param::FG_CAMERASIMULATOR_PATTERN_OFFSET, "Pattern Offset", 0,
             kMaxSimulatorPatternOffset, 1, "pixel value", 7, 2);
    t.enumeration(C::CameraSimulator, Param::FG_CAMERASIMULATOR_ROLL, "Roll", onOffRows);
    t.enumeration(C::CameraSimulator, Param::FG_CAMERASIMULATOR_SELECT_MODE, "Speed Mode", simulatorSelectModeRows);
    t.real(C::CameraSimulator, Param::FG_CAMERASIMULATOR_PIXEL_FREQUENCY, "Pixel Frequency", 0, s.maxPixelFrequency,
           kFineStep, "MHz", 7, 2);
    // The rates' maxima follow the simulator's size and clock: the range
    // updates publish them (SimulatorBounds), the rows a fixed 10000000 Hz.
    t.real(C::CameraSimulator, Param::FG_CAMERASIMULATOR_LINERATE, "Line Rate", kMinSimulatorRate, 10000000, kFineStep,
           "Hz", 7, 2);
    t.real(C::CameraSimulator, Param::FG_CAMERASIMULATOR_FRAMERATE, "Framerate", kMinSimulatorRate, 10000000, kFineStep,
           "Hz", 7, 2);
    t.enumeration(C::CameraSimulator, Param::FG_CAMERASIMULATOR_TRIGGER_MODE, "Trigger Mode", simulatorTriggerModeRows);
    t.uint32(C::CameraSimulator, Param::FG_CAMERASIMULATOR_ACTIVE, "Active Parts", s.minParts, s.sequenceLength, 1,
             "pixel", 1, 1);
    t.uint32(C::CameraSimulator, Param::FG_CAMERASIMULATOR_PASSIVE, "Passive Parts", s.minParts, s.sequenceLength, 1,
             "pixel", 1, 1);
}

} // namespace kelo::features
