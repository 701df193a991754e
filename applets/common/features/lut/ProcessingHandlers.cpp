// Setters and getters of the processing table's inputs: offset, gain, gamma
// and invert.
#include <features/families/Applet.h>
#include <features/framework/CellHandlers.h>
#include <features/lut/LookupTable.h>

namespace kelo::features {

namespace {

using kelo::core::ParameterAccess;

void setOffset(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    setProcessingOffset(applet, camera, access.read<double>(), access.throwOnError);
}

void setGain(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    setProcessingGain(applet, camera, access.read<double>(), access.throwOnError);
}

void setGamma(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    setProcessingGamma(applet, camera, access.read<double>(), access.throwOnError);
}

void setInvert(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    setProcessingInvert(applet, camera, access.read<int32_t>(), access.throwOnError);
}

const HandlerRow kRows[] = {
    {idOf(Param::FG_PROCESSING_OFFSET), &setOffset, &getCached<&LookupTableCells::FG_PROCESSING_OFFSET>},
    {idOf(Param::FG_PROCESSING_GAIN), &setGain, &getCached<&LookupTableCells::FG_PROCESSING_GAIN>},
    {idOf(Param::FG_PROCESSING_GAMMA), &setGamma, &getCached<&LookupTableCells::FG_PROCESSING_GAMMA>},
    {idOf(Param::FG_PROCESSING_INVERT), &setInvert, &getCached<&LookupTableCells::FG_PROCESSING_INVERT>},
};

} // namespace

std::span<const HandlerRow> processingHandlers() {
    return kRows;
}

} // namespace kelo::features
