// The fault-injection sweep of a two-camera line-scan applet: its presets,
// the rows no state moves, and its cells (the family's cells of each camera,
// each port's copies of the shared routes, and the routes in force). An
// applet adds its name, its floors and its table's entries.
#pragma once

#include "AreaAppletSweep.h"

namespace kelo::features::test {

inline std::string routeText(const TriggerIoRoutes& routes) {
    std::string text;
    for (const TriggerRoute& route : routes) {
        text += std::to_string(route.source) + "/" + std::to_string(route.polarity) + ",";
    }
    return text;
}

inline std::vector<kelo::testing::SweepCell> lineAppletCells(void* applet) {
    const auto& wrapper = *static_cast<Applet*>(static_cast<kelo::core::FgQvWrapper*>(applet));
    std::vector<kelo::testing::SweepCell> cells;
    for (int32_t camera = 0; camera < wrapper.cameraCount(); ++camera) {
        const CameraState& state = wrapper.cameras[static_cast<size_t>(camera)];
        addCameraCells(cells, state, camera);
        cells.push_back({camera, "triggerIoRoutes", routeText(state.cache.triggerIoRoutes)});
    }
    cells.push_back({-1, "triggerIo", routeText(wrapper.triggerIo)});
    return cells;
}

// `lutValues`: the parameter of the lookup table's entries (a gray table has
// one, FG_LUT_VALUE).
inline kelo::testing::AppletSweep lineAppletSweep(const std::string& library, const SweepFloors& floors,
                                                  const char* lutValues) {
    namespace presets = kelo::testing::presets;
    return kelo::testing::AppletSweep{
        .library = library,
        .dmas = {0, 1},
        .ports = {0, 1},
        .presets =
            {
                {"simulator in pixel-frequency mode",
                 {{"FG_CAMERASIMULATOR_SELECT_MODE", "0"}},
                 {"FG_CAMERASIMULATOR_SELECT_MODE", "FG_CAMERASIMULATOR_PIXEL_FREQUENCY", "FG_CAMERASIMULATOR_WIDTH",
                  "FG_CAMERASIMULATOR_LINE_GAP", "FG_CAMERASIMULATOR_HEIGHT", "FG_CAMERASIMULATOR_FRAME_GAP"}},
                {"every fourth image selected", {{"FG_IMG_SELECT_PERIOD", "4"}}, {"FG_IMG_SELECT"}},
                {"shaft encoder on an external trigger",
                 {{"FG_LINETRIGGERMODE", "2"}, {"FG_SHAFTENCODERON", "1"}},
                 {"FG_SHAFTENCODERMODE", "FG_LINETRIGGERMODE", "FG_SHAFTENCODERON"}},
                {"multi-buffer image trigger",
                 {{"FG_IMGTRIGGERMODE", "8"}},
                 {"FG_IMGTRIGGER_ASYNC_HEIGHT", "FG_IMGTRIGGERMODE", "FG_HEIGHT", "FG_YOFFSET"}},
                {"mirrored window",
                 {{"FG_SENSORWIDTH", "4096"}, {"FG_VANTAGEPOINT", "1"}},
                 {"FG_WIDTH", "FG_XOFFSET", "FG_HEIGHT", "FG_SENSORWIDTH", "FG_VANTAGEPOINT"}},
                {"custom lookup table",
                 {{"FG_LUT_SAVE_FILE", "saved-b.lut"},
                  {"FG_LUT_SAVE_FILE", "saved-a.lut"},
                  {"FG_LUT_TYPE", "0"},
                  {"FG_LUT_CUSTOM_FILE", "saved-a.lut"}},
                 {"FG_LUT_TYPE", "FG_LUT_CUSTOM_FILE", lutValues, "FG_PROCESSING_GAIN"}},
            },
        .unmovable =
            {
                {"FG_DEBUGINSERT", "an action: its only value is Apply"},
                {"FG_SENDSOFTWARETRIGGER", "an action: its only value is Apply"},
                {"FG_SIGNAL_ANALYZER_CLEAR", "an action: its only value is Apply"},
            },
        .notSwept = {},
        .libraryFailureWrites = {"VirtualTrash", "_Debug_"},
        .startTexts = {{"FG_DEBUGSAVECONFIG", "design.cfg"}},
        .movedTexts = {{"FG_LUT_CUSTOM_FILE", "saved-b.lut"}},
        .minWritesFailed = floors.writesFailed,
        .minRowsMoved = floors.rowsMoved,
        .minMoveWritesFailed = floors.moveWritesFailed,
        .minPresetWritesFailed = floors.presetWritesFailed,
        .cells = lineAppletCells,
    };
}

} // namespace kelo::features::test
