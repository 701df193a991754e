/*
 * Narrows the bounds of area trigger parameters that depend on a cached partner value: the
 * software trigger's maximum by queue mode, and each downscale and its phase by each other.
 * updateAreaTriggerRange handles the software trigger and the input downscaler itself and passes
 * any other parameter to the pulse-form generator lookup; false means no bound applied. Bounds are
 * read from the camera's cache, so they follow the partner as last cached.
 */
#include <features/areatrigger/TriggerRanges.h>

#include <features/areatrigger/AreaTrigger.h>
#include <features/families/ComposedApplet.h>
#include <features/framework/CameraAccess.h>
#include <features/maths/ImageGeometry.h>

#include <iterator>

namespace kelo::features {

namespace {

using kelo::features::remainingAbove;

// The four pulse-form generators: downscale and phase bound each other.
bool updatePulseFormGeneratorRange(Applet& applet, const Camera& camera, Param parameter) {
    constexpr Param kDownscales[] = {
        Param::FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE, Param::FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE,
        Param::FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE, Param::FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE};
    constexpr Param kPhases[] = {
        Param::FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE, Param::FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE,
        Param::FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE_PHASE, Param::FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE_PHASE};
    // Both tables list generators 0-3 in order, so index g pairs generator g's downscale with its
    // phase and its cache entry.
    for (size_t g = 0; g < std::size(kDownscales); ++g) {
        if (parameter == kDownscales[g]) {
            const auto& generator = camera.state.cache.areaTrigger().FG_TRIGGER_PULSEFORMGEN[g];
            // The downscale must exceed the phase: a cached phase of 3 gives a minimum of 4.
            setParameterMinimum(applet, camera, parameter, u32(generator.downscalePhase) + 1);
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

bool updateAreaTriggerRange(Applet& applet, const Camera& camera, Param parameter) {
    const ProcessCache& cache = camera.state.cache;
    switch (parameter) {
    case Param::FG_SENDSOFTWARETRIGGER:
        setParameterMaximum(applet, camera, parameter,
                            cache.areaTrigger().FG_TRIGGERQUEUE_MODE == 1 ? kTriggerQueueSize : 1);
        return true;
    case Param::FG_TRIGGERIN_DOWNSCALE:
        setParameterMinimum(applet, camera, parameter, u32(cache.areaTrigger().FG_TRIGGERIN_DOWNSCALE_PHASE) + 1);
        return true;
    case Param::FG_TRIGGERIN_DOWNSCALE_PHASE:
        setParameterMaximum(applet, camera, parameter,
                            remainingAbove(u32(cache.areaTrigger().FG_TRIGGERIN_DOWNSCALE), 1));
        return true;
    default:
        return updatePulseFormGeneratorRange(applet, camera, parameter);
    }
}

} // namespace kelo::features
