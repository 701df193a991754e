// SoloLineGray8 under the fault-injection sweep: its presets, the rows no
// state moves, and the cells no getter shows (the family's cells, the
// simulator state and the mirror switch).
#include "SoloLineGray8.h"

#include <AreaAppletSweep.h>
#include <kelo/testing/FaultSweep.h>

namespace kelo::sololinegray8::test {
namespace {

using kelo::testing::SweepCell;

std::vector<SweepCell> ownCells(void* applet) {
    const auto& wrapper = *static_cast<SoloLineGray8*>(static_cast<kelo::core::FgQvWrapper*>(applet));
    std::vector<SweepCell> cells;
    kelo::features::test::addCameraCells(cells, wrapper.cameras[0], 0);
    cells.push_back({0, "FG_REVERSE_X", kelo::features::test::printable(wrapper.reverseX)});
    return cells;
}

const kelo::testing::AppletSweep& soloLineGray8Sweep() {
    static const kelo::testing::AppletSweep sweep{
        .library = "SoloLineGray8",
        .dmas = {0},
        .ports = {0},
        .presets =
            {
                {"simulator in pixel-frequency mode",
                 {{"FG_CAMERASIMULATOR_SELECT_MODE", "0"}},
                 {"FG_CAMERASIMULATOR_SELECT_MODE", "FG_CAMERASIMULATOR_PIXEL_FREQUENCY", "FG_CAMERASIMULATOR_WIDTH",
                  "FG_CAMERASIMULATOR_LINE_GAP", "FG_CAMERASIMULATOR_HEIGHT", "FG_CAMERASIMULATOR_FRAME_GAP"}},
                {"every fourth image selected", {{"FG_IMG_SELECT_PERIOD", "4"}}, {"FG_IMG_SELECT"}},
                {"shaft encoder on an external trigger",
                 {{"FG_LINETRIGGERMODE", "2"}, {"FG_SHAFTENCODERON", "1"}},
                 {"FG_SHAFTENCODERMODE", "FG_LINETRIGGERMODE", "FG_SHAFTENCODERON", "FG_LINEEXPOSURE"}},
                {"multi-buffer image trigger",
                 {{"FG_IMGTRIGGERMODE", "8"}},
                 {"FG_IMGTRIGGER_ASYNC_HEIGHT", "FG_IMGTRIGGERMODE", "FG_HEIGHT", "FG_YOFFSET"}},
                {"custom lookup table",
                 {{"FG_LUT_SAVE_FILE", "saved-b.lut"},
                  {"FG_LUT_SAVE_FILE", "saved-a.lut"},
                  {"FG_LUT_TYPE", "0"},
                  {"FG_LUT_CUSTOM_FILE", "saved-a.lut"}},
                 {"FG_LUT_TYPE", "FG_LUT_CUSTOM_FILE", "FG_LUT_VALUE", "FG_PROCESSING_GAIN"}},
            },
        .unmovable =
            {
                {"FG_PIXELFORMAT", "one pixel format"},
                {"FG_FORMAT", "one output format"},
                {"FG_SENDSOFTWARETRIGGER", "an action: its only value is Apply"},
            },
        .notSwept = {},
        .movedTexts = {{"FG_LUT_CUSTOM_FILE", "saved-b.lut"}},
        .minWritesFailed = 96,
        .minRowsMoved = 58,
        .minMoveWritesFailed = 120,
        .minPresetWritesFailed = 66,
        .cells = ownCells,
    };
    return sweep;
}

} // namespace
} // namespace kelo::sololinegray8::test

KELO_FAULT_SWEEP(SoloLineGray8, kelo::sololinegray8::test::soloLineGray8Sweep());
