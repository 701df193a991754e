// The port sections of DuoAreaBayer's configuration files: the keys in file
// order, what a load does with each, and the cache cell behind each key.
#include "FgQvWrapperImpl.h"

#include <features/ConfigurationKeys.h>

#include <cmath>
#include <string>
#include <variant>

namespace kelo::duoareabayer {

namespace {

using kelo::features::ConfigurationKey;
using kelo::features::KeyKind;
using kelo::features::KeyValue;
using kelo::features::OnLoad;

// No cell: a key the cache does not hold (it reads as 0 and is never stored).
using CacheCell = std::variant<std::monostate, int32_t*, double*, std::string*>;
using CellOf = CacheCell (*)(FgQvWrapperImpl& applet, ProcessCache& cache);

// One configuration key with the function that finds its cache cell. The cell is looked up anew
// for each applet and camera cache, so one static table serves both cameras; the lambdas must stay
// capture-free to convert to the function pointer.
struct KeyRow {
    ConfigurationKey key;
    CellOf cell;
};

// Builds a row: the Param name is stringised for the file and also gives the id, and the lambda
// returns the address of the cell expression, which may name the camera's cache c or the applet.
// The pointer's type picks the variant alternative, so only int32_t, double or std::string cells
// compile; KELO_KEY(FG_WIDTH, Int, CachedThenSet, c.FG_WIDTH) yields key FG_WIDTH with an int32_t
// pointer into the camera's cache. The void casts silence whichever parameter the expression
// leaves unused.
#define KELO_KEY(name, kind, onLoad, cellExpression)                                                                   \
    KeyRow {                                                                                                           \
        {#name, idOf(Param::name), KeyKind::kind, OnLoad::onLoad},                                                     \
            [](FgQvWrapperImpl& applet, ProcessCache& c) -> CacheCell {                                                \
                (void)applet;                                                                                          \
                (void)c;                                                                                               \
                return &(cellExpression);                                                                              \
            }                                                                                                          \
    }
// A row whose load policy is always NotRead and whose cell is empty, so cached() returns a default
// KeyValue and store() accepts the value without keeping it.
#define KELO_UNCACHED_KEY(name, kind)                                                                                  \
    KeyRow {                                                                                                           \
        {#name, idOf(Param::name), KeyKind::kind, OnLoad::NotRead},                                                    \
            [](FgQvWrapperImpl&, ProcessCache&) -> CacheCell { return std::monostate{}; }                              \
    }
// Four rows per pulse-form generator k, pasting k into the Param name and indexing the cache's
// generator array with it; KELO_GENERATOR_KEYS(2) gives generator 2's downscale, downscale phase,
// delay and width. Four expansions add 16 of the 91 rows, in the order Defaults writes them.
#define KELO_GENERATOR_KEYS(k)                                                                                         \
    KELO_KEY(FG_TRIGGER_PULSEFORMGEN##k##_DOWNSCALE, Int, CachedThenSet, c.FG_TRIGGER_PULSEFORMGEN[k].downscale),      \
        KELO_KEY(FG_TRIGGER_PULSEFORMGEN##k##_DOWNSCALE_PHASE, Int, CachedThenSet,                                     \
                 c.FG_TRIGGER_PULSEFORMGEN[k].downscalePhase),                                                         \
        KELO_KEY(FG_TRIGGER_PULSEFORMGEN##k##_DELAY, Double, CachedThenSet, c.FG_TRIGGER_PULSEFORMGEN[k].delay),       \
        KELO_KEY(FG_TRIGGER_PULSEFORMGEN##k##_WIDTH, Double, CachedThenSet, c.FG_TRIGGER_PULSEFORMGEN[k].width)

// clang-format off
const KeyRow kKeyRows[] = {
    KELO_KEY(FG_TIMEOUT, Int, CachedThenSet, c.FG_TIMEOUT),
    KELO_KEY(FG_PIXELFORMAT, Int, CachedThenSet, c.FG_PIXELFORMAT),
    KELO_KEY(FG_CXP_TRIGGER_PACKET_MODE, Int, CachedThenSet, c.FG_CXP_TRIGGER_PACKET_MODE),
    KELO_KEY(FG_DEBUGSOURCE, Int, NotRead, c.FG_DEBUGSOURCE),
    KELO_KEY(FG_DEBUGINENABLE, Int, NotRead, c.FG_DEBUGINENABLE),
    KELO_KEY(FG_DEBUGFILE, Text, CachedThenSet, c.FG_DEBUGFILE),
    KELO_KEY(FG_DEBUGOUTENABLE, Int, NotRead, c.FG_DEBUGOUTENABLE),
    KELO_KEY(FG_VANTAGEPOINT, Int, CachedThenSet, c.FG_VANTAGEPOINT),
    KELO_KEY(FG_SENSORWIDTH, Int, CachedThenSet, c.FG_SENSORWIDTH),
    KELO_KEY(FG_WIDTH, Int, CachedThenSet, c.FG_WIDTH),
    KELO_KEY(FG_HEIGHT, Int, CachedThenSet, c.FG_HEIGHT),
    KELO_KEY(FG_XOFFSET, Int, CachedThenSet, c.FG_XOFFSET),
    KELO_KEY(FG_YOFFSET, Int, CachedThenSet, c.FG_YOFFSET),
    KELO_KEY(FG_FORMAT, Int, CachedThenSet, c.FG_FORMAT),
    KELO_KEY(FG_BITALIGNMENT, Int, CachedThenSet, c.FG_BITALIGNMENT),
    KELO_KEY(FG_CUSTOM_BIT_SHIFT_RIGHT, Int, CachedThenSet, c.FG_CUSTOM_BIT_SHIFT_RIGHT),
    KELO_KEY(FG_CAMERASIMULATOR_ENABLE, Int, CachedThenSet, c.FG_CAMERASIMULATOR_ENABLE),
    KELO_KEY(FG_CAMERASIMULATOR_WIDTH, Int, CachedOnly, c.FG_CAMERASIMULATOR_WIDTH),
    KELO_KEY(FG_CAMERASIMULATOR_LINE_GAP, Int, CachedOnly, c.FG_CAMERASIMULATOR_LINE_GAP),
    KELO_KEY(FG_CAMERASIMULATOR_HEIGHT, Int, CachedOnly, c.FG_CAMERASIMULATOR_HEIGHT),
    KELO_KEY(FG_CAMERASIMULATOR_FRAME_GAP, Int, CachedOnly, c.FG_CAMERASIMULATOR_FRAME_GAP),
    KELO_KEY(FG_CAMERASIMULATOR_PATTERN, Int, CachedThenSet, c.FG_CAMERASIMULATOR_PATTERN),
    KELO_KEY(FG_CAMERASIMULATOR_PATTERN_OFFSET, Int, CachedThenSet, c.FG_CAMERASIMULATOR_PATTERN_OFFSET),
    KELO_KEY(FG_CAMERASIMULATOR_ROLL, Int, CachedThenSet, c.FG_CAMERASIMULATOR_ROLL),
    KELO_KEY(FG_CAMERASIMULATOR_SELECT_MODE, Int, CachedThenSet, c.FG_CAMERASIMULATOR_SELECT_MODE),
    KELO_KEY(FG_CAMERASIMULATOR_PIXEL_FREQUENCY, Double, CachedOnly, c.FG_CAMERASIMULATOR_PIXEL_FREQUENCY),
    KELO_KEY(FG_CAMERASIMULATOR_LINERATE, Double, CachedOnly, c.FG_CAMERASIMULATOR_LINERATE),
    KELO_KEY(FG_CAMERASIMULATOR_FRAMERATE, Double, CachedOnly, c.FG_CAMERASIMULATOR_FRAMERATE),
    KELO_KEY(FG_CAMERASIMULATOR_TRIGGER_MODE, Int, CachedThenSet, c.FG_CAMERASIMULATOR_TRIGGER_MODE),
    // The design's active and passive pixel counts have no cache of their
    // own; a failing getter saves 0 as the getter does outside mode 0.
    KELO_UNCACHED_KEY(FG_CAMERASIMULATOR_ACTIVE, Int),
    KELO_UNCACHED_KEY(FG_CAMERASIMULATOR_PASSIVE, Int),
    KELO_KEY(FG_IMG_SELECT_PERIOD, Int, CachedThenSet, c.FG_IMG_SELECT_PERIOD),
    KELO_KEY(FG_IMG_SELECT, Int, CachedThenSet, c.FG_IMG_SELECT),
    KELO_KEY(FG_LUT_TYPE, Int, CachedThenSet, c.FG_LUT_TYPE),
    KELO_KEY(FG_LUT_CUSTOM_FILE, Text, CachedOnly, c.FG_LUT_CUSTOM_FILE),
    KELO_KEY(FG_PROCESSING_OFFSET, Double, CachedOnly, c.FG_PROCESSING_OFFSET),
    KELO_KEY(FG_PROCESSING_GAIN, Double, CachedOnly, c.FG_PROCESSING_GAIN),
    KELO_KEY(FG_PROCESSING_GAMMA, Double, CachedOnly, c.FG_PROCESSING_GAMMA),
    KELO_KEY(FG_PROCESSING_INVERT, Int, CachedOnly, c.FG_PROCESSING_INVERT),
    KELO_KEY(FG_SCALINGFACTOR_GREEN, Double, CachedThenSet, c.FG_SCALINGFACTOR_GREEN),
    KELO_KEY(FG_SCALINGFACTOR_RED, Double, CachedThenSet, c.FG_SCALINGFACTOR_RED),
    KELO_KEY(FG_SCALINGFACTOR_BLUE, Double, CachedThenSet, c.FG_SCALINGFACTOR_BLUE),
    KELO_KEY(FG_AREATRIGGERMODE, Int, SetOnly, c.FG_AREATRIGGERMODE),
    KELO_KEY(FG_TRIGGERSTATE, Int, SetOnly, c.FG_TRIGGERSTATE),
    KELO_KEY(FG_TRIGGER_FRAMESPERSECOND, Double, CachedThenSet, c.FG_TRIGGER_FRAMESPERSECOND),
    KELO_KEY(FG_TRIGGERIN_DEBOUNCE, Double, CachedThenSet, c.FG_TRIGGERIN_DEBOUNCE),
    KELO_KEY(FG_TRIGGERIN_SRC, Int, CachedThenSet, c.FG_TRIGGERIN_SRC),
    KELO_KEY(FG_TRIGGERIN_POLARITY, Int, CachedThenSet, c.FG_TRIGGERIN_POLARITY),
    KELO_KEY(FG_TRIGGERIN_DOWNSCALE, Int, CachedThenSet, c.FG_TRIGGERIN_DOWNSCALE),
    KELO_KEY(FG_TRIGGERIN_DOWNSCALE_PHASE, Int, CachedThenSet, c.FG_TRIGGERIN_DOWNSCALE_PHASE),
    KELO_KEY(FG_TRIGGERIN_STATS_SOURCE, Int, CachedThenSet, c.FG_TRIGGERIN_STATS_SOURCE),
    KELO_KEY(FG_TRIGGERIN_STATS_POLARITY, Int, CachedThenSet, c.FG_TRIGGERIN_STATS_POLARITY),
    KELO_KEY(FG_TRIGGER_MULTIPLY_PULSES, Int, CachedThenSet, c.FG_TRIGGER_MULTIPLY_PULSES),
    KELO_KEY(FG_TRIGGERQUEUE_MODE, Int, CachedThenSet, c.FG_TRIGGERQUEUE_MODE),
    KELO_KEY(FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD, Int, CachedThenSet, c.FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD),
    KELO_KEY(FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD, Int, CachedThenSet, c.FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD),
    KELO_GENERATOR_KEYS(0),
    KELO_GENERATOR_KEYS(1),
    KELO_GENERATOR_KEYS(2),
    KELO_GENERATOR_KEYS(3),
    KELO_KEY(FG_TRIGGERCAMERA_OUT_SELECT, Int, CachedThenSet, c.FG_TRIGGERCAMERA_OUT_SELECT),
    KELO_KEY(FG_TRIGGERCAMERA_GPO0, Int, CachedThenSet, c.FG_TRIGGERCAMERA_GPO[0]),
    KELO_KEY(FG_TRIGGERCAMERA_GPO1, Int, CachedThenSet, c.FG_TRIGGERCAMERA_GPO[1]),
    KELO_KEY(FG_TRIGGERCAMERA_GPO2, Int, CachedThenSet, c.FG_TRIGGERCAMERA_GPO[2]),
    KELO_KEY(FG_TRIGGERCAMERA_GPO3, Int, CachedThenSet, c.FG_TRIGGERCAMERA_GPO[3]),
    KELO_KEY(FG_TRIGGERCAMERA_GPO4, Int, CachedThenSet, c.FG_TRIGGERCAMERA_GPO[4]),
    KELO_KEY(FG_TRIGGERCAMERA_GPO5, Int, CachedThenSet, c.FG_TRIGGERCAMERA_GPO[5]),
    KELO_KEY(FG_TRIGGERCAMERA_GPO6, Int, CachedThenSet, c.FG_TRIGGERCAMERA_GPO[6]),
    KELO_KEY(FG_TRIGGERCAMERA_GPO7, Int, CachedThenSet, c.FG_TRIGGERCAMERA_GPO[7]),
    // The digital outputs are one board-wide state, in its absolute codes.
    KELO_KEY(FG_TRIGGEROUT_SELECT_GPO_0, Int, CachedThenSet, applet.triggerOutputSources[0]),
    KELO_KEY(FG_TRIGGEROUT_SELECT_GPO_1, Int, CachedThenSet, applet.triggerOutputSources[1]),
    KELO_KEY(FG_TRIGGEROUT_SELECT_GPO_2, Int, CachedThenSet, applet.triggerOutputSources[2]),
    KELO_KEY(FG_TRIGGEROUT_SELECT_GPO_3, Int, CachedThenSet, applet.triggerOutputSources[3]),
    KELO_KEY(FG_TRIGGEROUT_SELECT_GPO_4, Int, CachedThenSet, applet.triggerOutputSources[4]),
    KELO_KEY(FG_TRIGGEROUT_SELECT_GPO_5, Int, CachedThenSet, applet.triggerOutputSources[5]),
    KELO_KEY(FG_TRIGGEROUT_SELECT_GPO_6, Int, CachedThenSet, applet.triggerOutputSources[6]),
    KELO_KEY(FG_TRIGGEROUT_SELECT_GPO_7, Int, CachedThenSet, applet.triggerOutputSources[7]),
    KELO_KEY(FG_TRIGGEROUT_STATS_SOURCE, Int, CachedThenSet, c.FG_TRIGGEROUT_STATS_SOURCE),
    KELO_KEY(FG_TRIGGER_OUTPUT_EVENT_SELECT, Int, CachedThenSet, c.FG_TRIGGER_OUTPUT_EVENT_SELECT),
};
// clang-format on
static_assert(std::size(kKeyRows) == 91);

#undef KELO_GENERATOR_KEYS
#undef KELO_UNCACHED_KEY
#undef KELO_KEY

// Only the ConfigurationKey half of each row, in table order, which is the order the keys take in
// the file; entry i is kKeyRows[i].key. Every section call in writeParameters and readParameters
// gets this one vector, so both cameras share one key order.
const std::vector<ConfigurationKey>& configurationKeys() {
    static const std::vector<ConfigurationKey> keys = [] {
        std::vector<ConfigurationKey> all;
        for (const KeyRow& row : kKeyRows) {
            all.push_back(row.key);
        }
        return all;
    }();
    return keys;
}

// The simulator's select-mode setter takes the width and the frame rate
// from the simulator state, not from the cache: a loaded width and frame rate
// go there too, or they would never reach the design.
constexpr uint32_t kSimulatorWidthStep = 12;
// Largest width store() accepts. It is a multiple of kSimulatorWidthStep (12 × 2390), so rounding
// up never lifts an accepted width above it: 28680 stays 28680, while 28681 is refused before
// rounding.
constexpr uint32_t kSimulatorMaxLine = 28680;

// Gives the generic section readers and writers access to one camera: cached() and store() reach
// the cells of kKeyRows in that camera's cache or on the applet, and afterApply() may undo
// simulator geometry. An instance is made per camera and per call, and its design snapshot is
// taken at construction, before any of the section's stores.
class CameraConfiguration final : public kelo::features::ConfigurationCache {
  public:
    // savedDesign is initialised from state, which works only because state is declared before
    // savedDesign; members are initialised in declaration order, so reordering those fields would
    // read an unbound reference.
    CameraConfiguration(FgQvWrapperImpl& applet, int32_t camera)
        : applet(applet), state(applet.cameras[camera]), savedDesign(state.design) {}

    // Reads the key's cell into the KeyValue field matching the cell's type, integer, real or
    // text; the other fields keep their defaults. A key with no cell, or an id absent from
    // kKeyRows, returns a default-constructed KeyValue.
    KeyValue cached(const ConfigurationKey& key) override {
        KeyValue value;
        std::visit(
            [&](auto cell) {
                using Cell = std::remove_pointer_t<decltype(cell)>;
                if constexpr (std::is_same_v<decltype(cell), std::monostate>) {
                } else if constexpr (std::is_same_v<Cell, int32_t>) {
                    value.integer = *cell;
                } else if constexpr (std::is_same_v<Cell, double>) {
                    value.real = *cell;
                } else {
                    value.text = *cell;
                }
            },
            cellOf(key));
        return value;
    }

    // Validates, updates the simulator's design state where needed, then writes the cell; a
    // refused value returns false before any write, so the cell keeps its old value. The width is
    // read through uint32_t, so a negative value becomes huge and fails the upper bound, and 0
    // fails the lower. An accepted width is rounded up to a multiple of 12: 1000 gives (1000 + 11)
    // / 12 = 84, times 12 = 1008 in the design, while the cache cell below takes the loaded 1000.
    bool store(const ConfigurationKey& key, const KeyValue& value) override {
        if (key.id == idOf(Param::FG_CAMERASIMULATOR_WIDTH)) {
            const auto width = static_cast<uint32_t>(value.integer);
            if (width < 1 || width > kSimulatorMaxLine) {
                return false;
            }
            state.design.simulatorWidth =
                static_cast<int32_t>((width + kSimulatorWidthStep - 1) / kSimulatorWidthStep * kSimulatorWidthStep);
        } else if (key.id == idOf(Param::FG_CAMERASIMULATOR_FRAMERATE)) {
            // Refuses NaN, both infinities, zero and negative rates; an accepted rate goes to the
            // design unchanged.
            if (!std::isfinite(value.real) || value.real <= 0) {
                return false;
            }
            state.design.simulatorFrameRate = value.real;
        } else if (key.kind == KeyKind::Text && value.text.size() > kelo::features::kConfigurationTextLimit) {
            return false;
        }
        // Same dispatch as cached() in reverse; for a key without a cell the value is dropped and
        // the store still counts as accepted.
        std::visit(
            [&](auto cell) {
                using Cell = std::remove_pointer_t<decltype(cell)>;
                if constexpr (std::is_same_v<decltype(cell), std::monostate>) {
                } else if constexpr (std::is_same_v<Cell, int32_t>) {
                    *cell = value.integer;
                } else if constexpr (std::is_same_v<Cell, double>) {
                    *cell = value.real;
                } else {
                    *cell = value.text;
                }
            },
            cellOf(key));
        return true;
    }

    // accepted runs parallel to keys and is indexed without a bounds check, so it must hold at
    // least keys.size() entries. Only a refused select mode triggers the rollback, and it restores
    // both width and frame rate even if their own keys were accepted; the cache cells of those
    // keys keep the loaded values.
    void afterApply(std::span<const ConfigurationKey> keys, const std::vector<bool>& accepted) override {
        // The select mode did not take the loaded geometry: the simulator
        // state goes back to what the design still runs with.
        for (size_t i = 0; i < keys.size(); ++i) {
            if (keys[i].id == idOf(Param::FG_CAMERASIMULATOR_SELECT_MODE) && !accepted[i]) {
                state.design.simulatorWidth = savedDesign.simulatorWidth;
                state.design.simulatorFrameRate = savedDesign.simulatorFrameRate;
            }
        }
    }

  private:
    // Linear search of the 91 rows by id, first match wins. An id not in the table yields the
    // empty cell, which makes cached() return defaults and store() discard the value.
    CacheCell cellOf(const ConfigurationKey& key) {
        for (const KeyRow& row : kKeyRows) {
            if (row.key.id == key.id) {
                return row.cell(applet, state.cache);
            }
        }
        return std::monostate{};
    }

    // Reached for board-wide cells: the eight trigger output sources live on the applet, so both
    // cameras' sections read and write the same cells.
    FgQvWrapperImpl& applet;
    CameraState& state;
    // Copied at construction; afterApply reads only its simulator width and frame rate.
    const kelo::applet::DesignDescription savedDesign;
};

} // namespace

// One section per camera, numbered the same as the camera; each gets a fresh CameraConfiguration,
// so values come from that camera's cache. An exception is swallowed after whatever sections were
// already written, and the caller is not told.
void FgQvWrapperImpl::writeParameters(Fg_ConfigFileParser& parser) {
    try {
        for (int32_t camera = 0; camera < kCameraCount; ++camera) {
            CameraConfiguration cache(*this, camera);
            kelo::features::writeSection(*this, parser, camera, camera, configurationKeys(), cache);
        }
    } catch (...) {
        // Only an allocation can fail here; the file is then incomplete.
    }
}

// Returns true only when both sections parse and every key of both is accepted.
bool FgQvWrapperImpl::readParameters(Fg_ConfigFileParser& parser) {
    try {
        // Both sections are parsed before anything is applied: a file with a
        // missing or unusable key changes nothing.
        std::array<std::vector<KeyValue>, kCameraCount> values;
        for (int32_t camera = 0; camera < kCameraCount; ++camera) {
            if (!kelo::features::parseSection(parser, camera, configurationKeys(), values[camera])) {
                return false;
            }
        }
        bool allAccepted = true;
        for (int32_t camera = 0; camera < kCameraCount; ++camera) {
            CameraConfiguration cache(*this, camera);
            // The apply call comes first in the expression, so a refusal in camera 0 does not
            // short-circuit camera 1's apply; writing allAccepted && applySection(...) would skip
            // it.
            allAccepted =
                kelo::features::applySection(*this, camera, configurationKeys(), values[camera], cache) && allAccepted;
        }
        return allAccepted;
    } catch (...) {
        // Any exception reports failure; one thrown during camera 1's apply leaves camera 0's
        // applied values in place.
        return false;
    }
}

} // namespace kelo::duoareabayer
