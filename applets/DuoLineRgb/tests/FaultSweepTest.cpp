// DuoLineRgb under the fault-injection sweep: its presets, the rows no state
// moves, and the cells no getter shows (each port's copies of the shared
// routes, and the routes in force).
#include "DuoLineRgb.h"

#include <AreaAppletSweep.h>
#include <kelo/testing/FaultSweep.h>

namespace kelo::duolinergb::test {
namespace {

using kelo::testing::SweepCell;

std::string routeText(const kelo::features::TriggerIoRoutes& routes) {
    std::string text;
    for (const kelo::features::TriggerRoute& route : routes) {
        text += std::to_string(route.source) + "/" + std::to_string(route.polarity) + ",";
    }
    return text;
}

// The family's cells of each camera (every cache cell named after a family
// parameter, the simulator state), the port's copies of the shared routes,
// and the routes in force.
std::vector<SweepCell> ownCells(void* applet) {
    const auto& wrapper = *static_cast<DuoLineRgb*>(static_cast<kelo::core::FgQvWrapper*>(applet));
    std::vector<SweepCell> cells;
    for (int32_t camera = 0; camera < kCameraCount; ++camera) {
        const CameraState& state = wrapper.cameras[static_cast<size_t>(camera)];
        kelo::features::test::addCameraCells(cells, state, camera);
        cells.push_back({camera, "triggerIoRoutes", routeText(state.cache.lineScan().triggerIoRoutes)});
    }
    cells.push_back({-1, "triggerIo", routeText(wrapper.triggerIo)});
    return cells;
}

const kelo::testing::AppletSweep& duoLineRgbSweep() {
    static const kelo::testing::AppletSweep sweep{
        .library = "DuoLineRgb",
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
                 {"FG_LUT_TYPE", "FG_LUT_CUSTOM_FILE", "FG_LUT_VALUE_RED", "FG_PROCESSING_GAIN"}},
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
        .minWritesFailed = 235,
        .minRowsMoved = 100,
        .minMoveWritesFailed = 289,
        .minPresetWritesFailed = 120,
        .cells = ownCells,
    };
    return sweep;
}

} // namespace
} // namespace kelo::duolinergb::test

KELO_FAULT_SWEEP(DuoLineRgb, kelo::duolinergb::test::duoLineRgbSweep());
