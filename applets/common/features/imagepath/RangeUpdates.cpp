// Bounds of parameters that depend on other parameters, recomputed on a
// port's node after a setter succeeded. A bound that cannot be computed (a
// failed read, a rate that is not a number) keeps its previous value; the
// dependent parameter's value is never clamped.
#include <features/imagepath/DependentBounds.h>
#include <features/imagepath/ImagePath.h>

#include <features/framework/ParameterRanges.h>

#include <cfloat>
#include <cstdio>

namespace kelo::features {

namespace {

using kelo::applet::lowerLimit;
using kelo::applet::remainingAbove;

void setMinimum(Applet& applet, const Camera& camera, Param parameter, uint32_t minimum) {
    kelo::applet::setIntegerMinimum(parameterNodeOf(applet, camera, parameter), minimum);
}

// The larger of x and the smallest normal double: a rate maximum stays
// positive.
void setRateMaximum(Applet& applet, const Camera& camera, Param parameter, double x) {
    if (std::isnan(x) || std::isinf(x)) {
        return;
    }
    kelo::applet::setDoubleMaximum(parameterNodeOf(applet, camera, parameter), x > DBL_MIN ? x : DBL_MIN);
}

// The maximum the design gives the observed pixel of the selected debug
// point; a point the design's tree does not know keeps the previous bound.
void updateDebugPixelRange(Applet& applet, const Camera& camera) {
    const kelo::applet::DebugEntry* entry = selectedDebugEntry(camera);
    if (entry == nullptr) {
        return;
    }
    if (entry->type == 0) {
        setParameterMaximum(applet, camera, Param::FG_DEBUGOUTPIXEL, 0);
        return;
    }
    if (entry->type != 1) {
        return;
    }
    char name[2048];
    std::snprintf(name, sizeof name, "%s%.*s%s", applet.processPrefixes[static_cast<size_t>(camera.index)].c_str(),
                  static_cast<int>(kelo::applet::kDesignTextFieldSize), entry->path, "_PixelValue");
    const int32_t id = applet.sdkGetParameterIdByName(name);
    const ParameterInfoNode* node = kelo::applet::findParameterInfoNodeById(applet.sdkGetParameterInfoRoot(), id);
    if (node != nullptr) {
        setParameterMaximum(applet, camera, Param::FG_DEBUGOUTPIXEL, node->v.u32.max);
    }
}

void updateRange(Applet& applet, const Camera& camera, Param parameter) {
    const ProcessCache& cache = camera.state.cache;
    switch (parameter) {
    case Param::FG_SENSORWIDTH:
        setParameterMaximum(applet, camera, parameter, sensorWidthMaximum(applet));
        break;
    case Param::FG_WIDTH:
        setParameterMaximum(applet, camera, parameter, widthMaximum(applet, camera));
        break;
    case Param::FG_HEIGHT:
        setParameterMaximum(applet, camera, parameter, heightMaximum(applet, camera));
        break;
    case Param::FG_XOFFSET:
        setParameterMaximum(applet, camera, parameter, xOffsetMaximum(applet, camera));
        break;
    case Param::FG_YOFFSET:
        setParameterMaximum(applet, camera, parameter, yOffsetMaximum(applet, camera));
        break;
    case Param::FG_CUSTOM_BIT_SHIFT_RIGHT:
        if (const auto bits = kelo::applet::outputFormatBitsPerComponent(cache.imagePath().FG_FORMAT);
            bits && *bits > 0) {
            setParameterMaximum(applet, camera, parameter, *bits - 1);
        }
        break;
    case Param::FG_DEBUGOUTPIXEL:
        updateDebugPixelRange(applet, camera);
        break;
    case Param::FG_CAMERASIMULATOR_WIDTH:
        setParameterMaximum(applet, camera, parameter, simulatorWidthMaximum(applet, camera));
        break;
    case Param::FG_CAMERASIMULATOR_LINE_GAP:
        setParameterMaximum(applet, camera, parameter, simulatorLineGapMaximum(applet, camera));
        break;
    case Param::FG_CAMERASIMULATOR_HEIGHT:
        setParameterMaximum(applet, camera, parameter, simulatorHeightMaximum(applet, camera));
        break;
    case Param::FG_CAMERASIMULATOR_FRAME_GAP:
        setParameterMaximum(applet, camera, parameter, simulatorFrameGapMaximum(applet, camera));
        break;
    case Param::FG_CAMERASIMULATOR_LINERATE:
        setRateMaximum(applet, camera, parameter, publishedSimulatorLineRateMaximum(applet, camera));
        break;
    case Param::FG_CAMERASIMULATOR_FRAMERATE:
        // An empty frame has no rate to bound.
        if (cache.cameraSimulator().FG_CAMERASIMULATOR_HEIGHT != 0) {
            setRateMaximum(applet, camera, parameter, publishedSimulatorFrameRateMaximum(applet, camera));
        }
        break;
    case Param::FG_IMG_SELECT:
        setParameterMaximum(applet, camera, parameter, remainingAbove(u32(cache.imagePath().FG_IMG_SELECT_PERIOD), 1));
        break;
    case Param::FG_IMG_SELECT_PERIOD:
        setMinimum(applet, camera, parameter, u32(cache.imagePath().FG_IMG_SELECT) + 1);
        break;
    case Param::FG_SENDSOFTWARETRIGGER:
        setParameterMaximum(applet, camera, parameter, cache.areaTrigger().FG_TRIGGERQUEUE_MODE == 1 ? 2040 : 1);
        break;
    case Param::FG_TRIGGERIN_DOWNSCALE:
        setMinimum(applet, camera, parameter, u32(cache.areaTrigger().FG_TRIGGERIN_DOWNSCALE_PHASE) + 1);
        break;
    case Param::FG_TRIGGERIN_DOWNSCALE_PHASE:
        setParameterMaximum(applet, camera, parameter,
                            remainingAbove(u32(cache.areaTrigger().FG_TRIGGERIN_DOWNSCALE), 1));
        break;
    default:
        break;
    }
}

// The four pulse-form generators: downscale and phase bound each other.
bool updatePulseFormGeneratorRange(Applet& applet, const Camera& camera, Param parameter) {
    constexpr Param kDownscales[] = {
        Param::FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE, Param::FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE,
        Param::FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE, Param::FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE};
    constexpr Param kPhases[] = {
        Param::FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE, Param::FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE,
        Param::FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE_PHASE, Param::FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE_PHASE};
    // The generators' cells are the area trigger's: reached only for one of
    // their parameters.
    for (size_t g = 0; g < std::size(kDownscales); ++g) {
        if (parameter == kDownscales[g]) {
            const auto& generator = camera.state.cache.areaTrigger().FG_TRIGGER_PULSEFORMGEN[g];
            setMinimum(applet, camera, parameter, u32(generator.downscalePhase) + 1);
            return true;
        }
        if (parameter == kPhases[g]) {
            const auto& generator = camera.state.cache.areaTrigger().FG_TRIGGER_PULSEFORMGEN[g];
            setParameterMaximum(applet, camera, parameter, remainingAbove(u32(generator.downscale), 1));
            return true;
        }
    }
    return false;
}

} // namespace

const kelo::applet::DebugEntry* selectedDebugEntry(const Camera& camera) {
    const kelo::applet::DesignDescription& design = camera.state.design;
    const uint32_t selected = u32(camera.state.cache.debug().FG_DEBUGSOURCE);
    const int32_t count = std::min(design.debugEntryCount, kelo::applet::kMaxDesignEntries);
    return count > 0 && selected < u32(count) ? &design.debugEntries[selected] : nullptr;
}

void updateRanges(Applet& applet, const Camera& camera, std::initializer_list<Param> parameters) {
    for (Param parameter : parameters) {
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
