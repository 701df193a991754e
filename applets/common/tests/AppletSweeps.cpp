// The fault sweeps' presets and cells of the area and line applets, compiled
// once for every applet's sweep: reading every cell of every family is a
// large instantiation.
#include "AreaAppletSweep.h"
#include "LineAppletSweep.h"

namespace kelo::features::test {

namespace {

// The cells of one camera; the lookup tables are left to their getters,
// which read them whole.
template <typename State>
void addCameraCells(std::vector<kelo::testing::SweepCell>& cells, const State& state, int32_t camera) {
    const auto add = [&](const std::string& name, const std::string& value) { cells.push_back({camera, name, value}); };
    const auto& c = state.cache;
    // In parameter order, from whichever of the cells held has a cell of the
    // parameter's name.
#define KELO_PARAMETER_ID(name, id)                                                                                    \
    c.forEachHeld([&](const auto& held) {                                                                              \
        if constexpr (requires { printable(held.name); }) {                                                            \
            add(#name, printable(held.name));                                                                          \
        }                                                                                                              \
    });
#include <features/vocabulary/ParameterIds.def>
#undef KELO_PARAMETER_ID
    if (c.holds(FamilyId::AreaTrigger)) {
        const AreaTriggerCells& trigger = c.areaTrigger();
        add("FG_TRIGGERCAMERA_GPO", printable(trigger.FG_TRIGGERCAMERA_GPO));
        for (size_t g = 0; g < trigger.FG_TRIGGER_PULSEFORMGEN.size(); ++g) {
            const auto& generator = trigger.FG_TRIGGER_PULSEFORMGEN[g];
            add("FG_TRIGGER_PULSEFORMGEN" + std::to_string(g),
                printable(generator.downscale) + "/" + printable(generator.downscalePhase) + "/" +
                    printable(generator.delay) + "/" + printable(generator.width));
        }
    }
    add("simulator", simulatorCell(state.cache.cameraSimulator().running));
}

// What the sweeps of the area and line applets share, and the floors each
// applet gives.
kelo::testing::AppletSweep withSharedParts(kelo::testing::AppletSweep sweep, const SweepFloors& floors) {
    // The output converters' switches and the debug points.
    sweep.libraryFailureWrites = {"VirtualTrash", "_Debug_"};
    // The design's configuration is saved under a name; nothing is saved
    // under the empty one it starts with.
    sweep.startTexts = {{"FG_DEBUGSAVECONFIG", "design.cfg"}};
    // A custom table is read from the table the custom-table preset saved.
    sweep.movedTexts = {{"FG_LUT_CUSTOM_FILE", "saved-b.lut"}};
    sweep.minWritesFailed = floors.writesFailed;
    sweep.minRowsMoved = floors.rowsMoved;
    sweep.minMoveWritesFailed = floors.moveWritesFailed;
    sweep.minPresetWritesFailed = floors.presetWritesFailed;
    return sweep;
}

} // namespace

std::vector<kelo::testing::SweepCell> areaAppletCells(void* applet) {
    const auto& wrapper = *static_cast<Applet*>(static_cast<kelo::core::FgQvWrapper*>(applet));
    std::vector<kelo::testing::SweepCell> cells;
    for (int32_t camera = 0; camera < wrapper.cameraCount(); ++camera) {
        addCameraCells(cells, wrapper.cameras[static_cast<size_t>(camera)], camera);
    }
    cells.push_back({-1, "triggerOutputSources", printable(wrapper.board().triggerOutputSources)});
    return cells;
}

kelo::testing::AppletSweep areaAppletSweep(const std::string& library, const SweepFloors& floors,
                                           const char* lutValues) {
    namespace presets = kelo::testing::presets;
    return withSharedParts(
        kelo::testing::AppletSweep{
            .library = library,
            .dmas = {0, 1},
            .ports = {0, 1},
            // States some rows move only from (a range that is empty, or a mode
            // that takes no other value, at the start), and the rows moved there.
            .presets =
                {
                    presets::simulatorInPixelFrequencyMode(),
                    presets::simulatorInLineRateMode(),
                    presets::everyFourthImageSelected(),
                    presets::downscalesOfFour(4),
                    // One frame per second: a rate whose period does not give it back
                    // exactly, so a start of the generator, which stores the rate of the
                    // period, changes the cell.
                    {"stopped generator at one frame per second",
                     {{"FG_TRIGGER_FRAMESPERSECOND", "1"}},
                     {"FG_TRIGGERSTATE", "FG_AREATRIGGERMODE", "FG_TRIGGERQUEUE_MODE", "FG_TRIGGER_FRAMESPERSECOND"}},
                    presets::generatorTriggering(),
                    {"external triggering at one frame per second",
                     {{"FG_TRIGGER_FRAMESPERSECOND", "1"}, {"FG_AREATRIGGERMODE", "2"}, {"FG_TRIGGERSTATE", "0"}},
                     {"FG_AREATRIGGERMODE", "FG_TRIGGERSTATE", "FG_TRIGGER_FRAMESPERSECOND", "FG_TRIGGERQUEUE_MODE"}},
                    presets::softwareTriggeringThroughTheQueue(),
                    presets::customLookupTable(lutValues),
                },
            // The rows no pass moves, and why: each takes a single value.
            .unmovable = presets::withClears(
                {{"FG_DEBUGINSERT", "an action: its only value is Apply"},
                 {"FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR", "an action: its only value is Apply"}}),
            // Setters the start-up modes refuse.
            .notSwept = presets::refusedAtTheStart(),
            .cells = areaAppletCells,
        },
        floors);
}

std::string routeText(const TriggerIoRoutes& routes) {
    std::string text;
    for (const TriggerRoute& route : routes) {
        text += std::to_string(route.source) + "/" + std::to_string(route.polarity) + ",";
    }
    return text;
}

std::vector<kelo::testing::SweepCell> lineAppletCells(void* applet) {
    const auto& wrapper = *static_cast<Applet*>(static_cast<kelo::core::FgQvWrapper*>(applet));
    std::vector<kelo::testing::SweepCell> cells;
    for (int32_t camera = 0; camera < wrapper.cameraCount(); ++camera) {
        const CameraState& state = wrapper.cameras[static_cast<size_t>(camera)];
        addCameraCells(cells, state, camera);
        cells.push_back({camera, "triggerIoRoutes", routeText(state.cache.lineScan().triggerIoRoutes)});
    }
    cells.push_back({-1, "triggerIo", routeText(wrapper.board().triggerIo)});
    return cells;
}

kelo::testing::AppletSweep lineAppletSweep(const std::string& library, std::vector<uint32_t> dmas,
                                           const SweepFloors& floors, const char* lutValues) {
    std::vector<int32_t> ports;
    for (uint32_t dma : dmas) {
        ports.push_back(static_cast<int32_t>(dma));
    }
    return withSharedParts(
        kelo::testing::AppletSweep{
            .library = library,
            .dmas = std::move(dmas),
            .ports = std::move(ports),
            .presets =
                {
                    {"simulator in pixel-frequency mode",
                     {{"FG_CAMERASIMULATOR_SELECT_MODE", "0"}},
                     {"FG_CAMERASIMULATOR_SELECT_MODE", "FG_CAMERASIMULATOR_PIXEL_FREQUENCY",
                      "FG_CAMERASIMULATOR_WIDTH", "FG_CAMERASIMULATOR_LINE_GAP", "FG_CAMERASIMULATOR_HEIGHT",
                      "FG_CAMERASIMULATOR_FRAME_GAP"}},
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
                    kelo::testing::presets::customLookupTable(lutValues),
                },
            .unmovable =
                {
                    {"FG_DEBUGINSERT", "an action: its only value is Apply"},
                    {"FG_SENDSOFTWARETRIGGER", "an action: its only value is Apply"},
                    {"FG_SIGNAL_ANALYZER_CLEAR", "an action: its only value is Apply"},
                },
            .notSwept = {},
            .cells = lineAppletCells,
        },
        floors);
}

} // namespace kelo::features::test
