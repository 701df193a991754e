// Setters and getters of the processing table's inputs: offset, gain, gamma
// and invert.
#include <features/framework/CellHandlers.h>
#include <features/modules/FeatureBindings.h>

namespace kelo::features {

namespace {

using kelo::core::ParameterAccess;

void setOffset(AreaApplet& applet, int32_t camera, const ParameterAccess& access) {
    LookupTableBinding(applet, camera)->setProcessingOffset(access.read<double>(), access.throwOnError);
}

void setGain(AreaApplet& applet, int32_t camera, const ParameterAccess& access) {
    LookupTableBinding(applet, camera)->setProcessingGain(access.read<double>(), access.throwOnError);
}

void setGamma(AreaApplet& applet, int32_t camera, const ParameterAccess& access) {
    LookupTableBinding(applet, camera)->setProcessingGamma(access.read<double>(), access.throwOnError);
}

void setInvert(AreaApplet& applet, int32_t camera, const ParameterAccess& access) {
    LookupTableBinding(applet, camera)->setProcessingInvert(access.read<int32_t>(), access.throwOnError);
}

const HandlerRow kRows[] = {
    {idOf(Param::FG_PROCESSING_OFFSET), &setOffset, &getCached<&ProcessCache::FG_PROCESSING_OFFSET>},
    {idOf(Param::FG_PROCESSING_GAIN), &setGain, &getCached<&ProcessCache::FG_PROCESSING_GAIN>},
    {idOf(Param::FG_PROCESSING_GAMMA), &setGamma, &getCached<&ProcessCache::FG_PROCESSING_GAMMA>},
    {idOf(Param::FG_PROCESSING_INVERT), &setInvert, &getCached<&ProcessCache::FG_PROCESSING_INVERT>},
};

} // namespace

std::span<const HandlerRow> processingHandlers() {
    return kRows;
}

} // namespace kelo::features
