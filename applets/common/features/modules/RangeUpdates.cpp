// Bounds of parameters that depend on other parameters, recomputed on a
// port's node after a setter succeeded. A bound that cannot be computed (a
// failed read, a rate that is not a number) keeps its previous value; the
// dependent parameter's value is never clamped.
#include <features/modules/ImagePath.h>

#include <features/framework/ParameterRanges.h>

#include <cfloat>
#include <cstdio>

namespace kelo::features {

namespace {

using kelo::applet::lowerLimit;
using kelo::applet::remainingAbove;

// Reinterprets the bits, so a negative cached value becomes a very large one; for example, -1
// becomes 4294967295.
uint32_t u32(int32_t v) {
    return static_cast<uint32_t>(v);
}

// Looks up the node by the camera's index, which is its port, so the bounds of each camera are
// separate.
ParameterInfoNode* nodeOf(AreaApplet& applet, const Camera& camera, Param parameter) {
    return kelo::applet::findNode(applet.parameterNodeIndex, camera.index, idOf(parameter));
}

void setMaximum(AreaApplet& applet, const Camera& camera, Param parameter, uint32_t maximum) {
    kelo::applet::setIntegerMaximum(nodeOf(applet, camera, parameter), maximum);
}

void setMinimum(AreaApplet& applet, const Camera& camera, Param parameter, uint32_t minimum) {
    kelo::applet::setIntegerMinimum(nodeOf(applet, camera, parameter), minimum);
}

// The larger of x and the smallest normal double: a rate maximum stays
// positive.
void setRateMaximum(AreaApplet& applet, const Camera& camera, Param parameter, double x) {
    // A NaN or infinite rate leaves the previous bound in place.
    if (std::isnan(x) || std::isinf(x)) {
        return;
    }
    // Example: a computed rate of 0 or less becomes DBL_MIN, so the maximum never reaches zero.
    kelo::applet::setDoubleMaximum(nodeOf(applet, camera, parameter), x > DBL_MIN ? x : DBL_MIN);
}

// The maximum the design gives the observed pixel of the selected debug
// point; a point the design's tree does not know keeps the previous bound.
void updateDebugPixelRange(AreaApplet& applet, const Camera& camera) {
    const kelo::applet::DebugEntry* entry = selectedDebugEntry(camera);
    if (entry == nullptr) {
        return;
    }
    // An entry of type 0 gets a maximum of 0. Entry types other than 0 and 1 keep the previous
    // bound.
    if (entry->type == 0) {
        setMaximum(applet, camera, Param::FG_DEBUGOUTPIXEL, 0);
        return;
    }
    if (entry->type != 1) {
        return;
    }
    // Builds the name from the camera's process prefix, the entry path and "_PixelValue". The path
    // is cut to kDesignTextFieldSize characters, so it need not be terminated. Example: camera 0
    // with path "Foo" gives "Device1_Process0_Foo_PixelValue".
    char name[2048];
    std::snprintf(name, sizeof name, "%s%.*s%s", camera.index == 0 ? "Device1_Process0_" : "Device1_Process1_",
                  static_cast<int>(kelo::applet::kDesignTextFieldSize), entry->path, "_PixelValue");
    const int32_t id = applet.sdkGetParameterIdByName(name);
    const ParameterInfoNode* node = kelo::applet::findParameterInfoNodeById(applet.sdkGetParameterInfoRoot(), id);
    // A name that the tree does not resolve to a node leaves the bound unchanged.
    if (node != nullptr) {
        setMaximum(applet, camera, Param::FG_DEBUGOUTPIXEL, node->v.u32.max);
    }
}

// Recomputes the bound of one parameter from the cached values. Mode, clock, simulator width and
// height are read once here, although only the simulator cases use them.
void updateRange(AreaApplet& applet, const Camera& camera, Param parameter) {
    const ProcessCache& cache = camera.state.cache;
    const kelo::applet::DesignDescription& design = camera.state.design;
    const int32_t mode = cache.FG_CAMERASIMULATOR_SELECT_MODE;
    const double clock = applet.profile.simulator.pixelClock;
    const uint32_t width = u32(design.simulatorWidth);
    const uint32_t height = u32(cache.FG_CAMERASIMULATOR_HEIGHT);
    // Parameters without a case here keep their bounds.
    switch (parameter) {
    case Param::FG_SENSORWIDTH:
        setMaximum(applet, camera, parameter, applet.profile.geometry.maxSensorWidth);
        break;
    // The width is bounded by the x offset, the height by the y offset, and the y offset by the
    // height. Each maximum comes from remainingAbove on the profile's line or frame end.
    case Param::FG_WIDTH:
        setMaximum(applet, camera, parameter,
                   remainingAbove(applet.profile.geometry.maxLineEnd, u32(cache.FG_XOFFSET)));
        break;
    case Param::FG_HEIGHT:
        setMaximum(applet, camera, parameter,
                   remainingAbove(applet.profile.geometry.maxFrameEnd, u32(cache.FG_YOFFSET)));
        break;
    case Param::FG_XOFFSET:
        setMaximum(applet, camera, parameter,
                   kelo::applet::xOffsetLimit(applet.profile.geometry, cache.FG_VANTAGEPOINT, u32(cache.FG_SENSORWIDTH),
                                              u32(cache.FG_WIDTH)));
        break;
    case Param::FG_YOFFSET:
        setMaximum(applet, camera, parameter,
                   remainingAbove(applet.profile.geometry.maxFrameEnd, u32(cache.FG_HEIGHT)));
        break;
    case Param::FG_CUSTOM_BIT_SHIFT_RIGHT:
        // Example: an 8-bit-per-component output allows shifts of 0 to 7. An unknown format, or
        // one with zero bits, keeps the previous bound.
        if (const auto bits = kelo::applet::outputFormatBitsPerComponent(cache.FG_FORMAT); bits && *bits > 0) {
            setMaximum(applet, camera, parameter, *bits - 1);
        }
        break;
    case Param::FG_DEBUGOUTPIXEL:
        updateDebugPixelRange(applet, camera);
        break;
    // The line gap is reserved only in pixel-frequency mode. In line-rate and frame-rate modes,
    // lowerLimit also applies the line period that the clock and the chosen rate allow, minus
    // simulatorUnit.
    case Param::FG_CAMERASIMULATOR_WIDTH: {
        uint32_t limit = remainingAbove(applet.profile.simulator.maxLinePixels,
                                        mode == kelo::applet::kPixelFrequencyMode ? u32(design.simulatorLineGap) : 0);
        if (mode == kelo::applet::kLineRateMode) {
            limit = lowerLimit(limit, clock / cameraSimulatorLineRate(applet, camera, mode) - simulatorUnit(applet));
        } else if (mode == kelo::applet::kFrameRateMode) {
            limit = lowerLimit(limit, clock / (height * cameraSimulatorFrameRate(applet, camera, mode)) -
                                          simulatorUnit(applet));
        }
        setMaximum(applet, camera, parameter, limit);
        break;
    }
    case Param::FG_CAMERASIMULATOR_LINE_GAP: {
        uint32_t limit = remainingAbove(applet.profile.simulator.maxLinePixels, width);
        if (mode == kelo::applet::kLineRateMode) {
            limit = lowerLimit(limit,
                               clock / cameraSimulatorLineRate(applet, camera, mode) - width - simulatorUnit(applet));
        } else if (mode == kelo::applet::kFrameRateMode) {
            // In frame-rate mode the line gap's maximum is 0.
            limit = 0;
        }
        setMaximum(applet, camera, parameter, limit);
        break;
    }
    case Param::FG_CAMERASIMULATOR_HEIGHT: {
        // The frame gap is reserved except in frame-rate mode. In that mode the height is also
        // limited by lowerLimit to the lines the clock allows per frame at the chosen rate.
        uint32_t limit = remainingAbove(applet.profile.simulator.maxFrameLines,
                                        mode == kelo::applet::kFrameRateMode ? 0 : u32(design.simulatorFrameGap));
        if (mode == kelo::applet::kFrameRateMode) {
            limit = lowerLimit(
                limit, clock / ((width + simulatorUnit(applet)) * cameraSimulatorFrameRate(applet, camera, mode)));
        }
        setMaximum(applet, camera, parameter, limit);
        break;
    }
    case Param::FG_CAMERASIMULATOR_FRAME_GAP:
        // Only pixel-frequency mode gives the frame gap room; the other modes set its maximum to
        // 0.
        setMaximum(applet, camera, parameter,
                   mode == kelo::applet::kPixelFrequencyMode
                       ? remainingAbove(applet.profile.simulator.maxFrameLines, height)
                       : 0);
        break;
    case Param::FG_CAMERASIMULATOR_LINERATE:
        // Example: a 100 MHz clock with width 1000 and a unit of 8 gives a maximum of about 99206
        // lines per second.
        setRateMaximum(applet, camera, parameter, clock / (width + simulatorUnit(applet)));
        break;
    case Param::FG_CAMERASIMULATOR_FRAMERATE:
        // In double: the pixels of a frame may not fit 32 bits. An empty
        // frame has no rate to bound.
        if (height != 0) {
            setRateMaximum(applet, camera, parameter, clock / ((width + simulatorUnit(applet)) * height));
        }
        break;
    case Param::FG_SENDSOFTWARETRIGGER:
        // Queue mode 1 allows up to 2040 pending software triggers; otherwise the maximum is 1.
        setMaximum(applet, camera, parameter, cache.FG_TRIGGERQUEUE_MODE == 1 ? 2040 : 1);
        break;
    case Param::FG_TRIGGERIN_DOWNSCALE:
        // Downscale and phase bound each other. Example: a phase of 3 makes the downscale's
        // minimum 4, and the phase's maximum comes from remainingAbove on the downscale and 1.
        setMinimum(applet, camera, parameter, u32(cache.FG_TRIGGERIN_DOWNSCALE_PHASE) + 1);
        break;
    case Param::FG_TRIGGERIN_DOWNSCALE_PHASE:
        setMaximum(applet, camera, parameter, remainingAbove(u32(cache.FG_TRIGGERIN_DOWNSCALE), 1));
        break;
    default:
        break;
    }
}

// The four pulse-form generators: downscale and phase bound each other.
bool updatePulseFormGeneratorRange(AreaApplet& applet, const Camera& camera, Param parameter) {
    // The same index g picks one generator in both arrays and in the cache's
    // FG_TRIGGER_PULSEFORMGEN.
    constexpr Param kDownscales[] = {
        Param::FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE, Param::FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE,
        Param::FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE, Param::FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE};
    constexpr Param kPhases[] = {
        Param::FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE, Param::FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE,
        Param::FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE_PHASE, Param::FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE_PHASE};
    for (size_t g = 0; g < std::size(kDownscales); ++g) {
        const ProcessCache::PulseFormGenerator& generator = camera.state.cache.FG_TRIGGER_PULSEFORMGEN[g];
        if (parameter == kDownscales[g]) {
            setMinimum(applet, camera, parameter, u32(generator.downscalePhase) + 1);
            // Returns true once the parameter has been handled, so updateRanges skips updateRange
            // for it.
            return true;
        }
        if (parameter == kPhases[g]) {
            setMaximum(applet, camera, parameter, remainingAbove(u32(generator.downscale), 1));
            return true;
        }
    }
    // Any parameter that is not a generator's downscale or phase falls through to updateRange.
    return false;
}

} // namespace

// Returns the debug entry chosen by FG_DEBUGSOURCE, or null.
const kelo::applet::DebugEntry* selectedDebugEntry(const Camera& camera) {
    const kelo::applet::DesignDescription& design = camera.state.design;
    const uint32_t selected = u32(camera.state.cache.FG_DEBUGSOURCE);
    // Clamps the count to kMaxDesignEntries so that the index stays inside debugEntries.
    const int32_t count = std::min(design.debugEntryCount, kelo::applet::kMaxDesignEntries);
    // Null when there are no entries or the selection is out of range. A negative FG_DEBUGSOURCE
    // becomes a huge value through u32 and also gives null.
    return count > 0 && selected < u32(count) ? &design.debugEntries[selected] : nullptr;
}

void updateRanges(AreaApplet& applet, const Camera& camera, std::initializer_list<Param> parameters) {
    for (Param parameter : parameters) {
        // Each parameter is updated inside its own try, so a throw on one bound does not stop the
        // others.
        try {
            if (!updatePulseFormGeneratorRange(applet, camera, parameter)) {
                updateRange(applet, camera, parameter);
            }
        } catch (...) {
            // The bound stays as it was; the setter that asked still succeeded.
        }
    }
}

} // namespace kelo::features
