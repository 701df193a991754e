// The cached value of every user parameter of one camera process, from the
// families' cells. A cell that the applet's settings rows give a default
// starts with that default (Applet::runStartupSteps); where every applet that
// has the parameter has such a row, the cell reads 0 here and that value is
// never seen. The other values are the ones the getters report until a
// setter changes them.
#pragma once

#include <features/areatrigger/AreaTriggerCells.h>
#include <features/colour/WhiteBalanceCells.h>
#include <features/debug/DebugCells.h>
#include <features/gray8/Gray8TriggerCells.h>
#include <features/imagepath/ImagePathCells.h>
#include <features/linescan/LineScanCells.h>
#include <features/lut/LookupTableCells.h>
#include <features/simulator/CameraSimulatorCells.h>

#include <kelo/applet/DesignDescription.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelo::features {

// Each family declares its cells beside its modules; the settings rows and
// the getters reach every cell of a camera by its parameter's name.
struct ProcessCache : ImagePathCells,
                      CameraSimulatorCells,
                      DebugCells,
                      LookupTableCells,
                      WhiteBalanceCells,
                      AreaTriggerCells,
                      Gray8TriggerCells,
                      LineScanCells {
    // The software trigger's count, kept by whichever trigger the design has
    // (area or line scan).
    int32_t FG_SENDSOFTWARETRIGGER = 1;
};

// Everything the applet keeps for one camera process.
struct CameraState {
    // The lookup tables hold `lutEntries` entries per colour.
    explicit CameraState(size_t lutEntries) {
        cache.FG_LUT_VALUE_RED.resize(lutEntries);
        cache.FG_LUT_VALUE_GREEN.resize(lutEntries);
        cache.FG_LUT_VALUE_BLUE.resize(lutEntries);
    }

    ProcessCache cache;
    kelo::applet::DesignDescription design;
    // The curve every lookup-table bank of the camera was last written with
    // as a whole, while nothing else was written to them through the
    // applet since; none when that is not known.
    std::optional<ProcessingCurveInputs> processingCurveInBanks;
};

} // namespace kelo::features
