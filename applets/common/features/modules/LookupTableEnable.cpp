#include <features/modules/LookupTableEnable.h>

#include <features/framework/CellHandlers.h>
#include <features/modules/ImagePath.h>
#include <features/modules/LookupTable.h>

namespace kelo::features {

namespace {

using kelo::applet::Rollback;
using kelo::core::ParameterAccess;

constexpr Param kProcessingParameters[] = {Param::FG_PROCESSING_GAIN, Param::FG_PROCESSING_GAMMA,
                                           Param::FG_PROCESSING_OFFSET, Param::FG_PROCESSING_INVERT};

// The switch is written before the access modes change, so a refused write
// leaves the tree as it was; a failure later puts every mode and the cached
// switch back.
void setLutEnable(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    Camera camera = applet.camera(index);
    kelo::applet::runSetter(access, [&](Rollback& rollback) {
        const int32_t v = access.read<int32_t>();
        requireValueName(onOffRows, v);
        ProcessCache& cache = camera.state.cache;
        rollback.store(cache.FG_LUT_ENABLE, v);
        writeCameraValue(applet, camera, CameraQv::ProcessN_LookupTable_EnableLUT_Value, u32(v));
        const int32_t mode = processingAccessOf(v, cache.FG_LUT_TYPE);
        for (Param parameter : kProcessingParameters) {
            setAccessMode(applet, camera, parameter, mode, rollback);
        }
    });
}

const HandlerRow kRows[] = {
    {idOf(Param::FG_LUT_ENABLE), &setLutEnable, &getCached<&ProcessCache::FG_LUT_ENABLE>},
};

} // namespace

int32_t processingAccessOf(int32_t enable, int32_t lutType) {
    return enable == 1 && lutType == LUT_TYPE_PROCESSING ? PI_ACCESS_RW : PI_ACCESS_RO;
}

std::span<const HandlerRow> lookupTableEnableHandlers() {
    return kRows;
}

} // namespace kelo::features
