// Setters and getters of the processing table's inputs: offset, gain, gamma
// and invert.
#include <features/families/Applet.h>
#include <features/framework/CellHandlers.h>
#include <features/lut/LookupTable.h>

namespace kelo::features {

namespace {

using kelo::core::ParameterAccess;

void setOffset(Applet& applet, int32_t camera, const ParameterAccess& access) {
    setProcessingOffset(applet, applet.camera(camera), access.read<double>(), access.throwOnError);
}

void setGain(Applet& applet, int32_t camera, const ParameterAccess& access) {
    setProcessingGain(applet, applet.camera(camera), access.read<double>(), access.throwOnError);
}

void setGamma(Applet& applet, int32_t camera, const ParameterAccess& access) {
    setProcessingGamma(applet, applet.camera(camera), access.read<double>(), access.throwOnError);
}

void setInvert(Applet& applet, int32_t camera, const ParameterAccess& access) {
    setProcessingInvert(applet, applet.camera(camera), access.read<int32_t>(), access.throwOnError);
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
