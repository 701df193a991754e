// The lookup table's on/off switch of the designs that have one: while the
// table is off, or while the processor does not compute it, the processing
// values cannot be set.
#include <features/families/Applet.h>
#include <features/framework/CellHandlers.h>
#include <features/lut/LookupTable.h>

namespace kelo::features {

namespace {

using kelo::core::ParameterAccess;
using kelo::features::Rollback;

constexpr Param kProcessingParameters[] = {Param::FG_PROCESSING_GAIN, Param::FG_PROCESSING_GAMMA,
                                           Param::FG_PROCESSING_OFFSET, Param::FG_PROCESSING_INVERT};

// The design's switch is written before any access mode changes, so a
// refused write leaves the tree as it was; the frame puts the cached switch,
// the design's value and every mode back on any failure.
void setLutEnable(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    kelo::features::runSetter(access, [&](Rollback& rollback) {
        const int32_t v = access.read<int32_t>();
        requireValueName(onOffRows, v);
        ProcessCache& cache = camera.state.cache;
        rollback.store(cache.lookupTable().FG_LUT_ENABLE, v);
        writeCameraValue(applet, camera, CameraQv::ProcessN_LookupTable_EnableLUT_Value, u32(v));
        const int32_t mode = processingAccessOf(applet, v, cache.lookupTable().FG_LUT_TYPE);
        for (Param parameter : kProcessingParameters) {
            setAccessMode(applet, camera, parameter, mode, rollback);
        }
    });
}

const HandlerRow kRows[] = {
    {idOf(Param::FG_LUT_ENABLE), &setLutEnable, &getCached<&LookupTableCells::FG_LUT_ENABLE>},
};

} // namespace

std::span<const HandlerRow> lookupTableSwitchHandlers() {
    return kRows;
}

} // namespace kelo::features
