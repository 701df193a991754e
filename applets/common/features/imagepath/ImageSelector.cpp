// The image selector of a camera's image path: of every `period` images the
// one at `phase` passes. The setters check the two against each other; the
// published ranges stay fixed, as a GenICam client reads them once, when it
// connects, and must still offer every phase of a period set later.
#include <features/families/ComposedApplet.h>
#include <features/framework/CellHandlers.h>
#include <features/imagepath/ImagePath.h>
#include <features/imagepath/ImageSelectorLimits.h>

#include <features/framework/ParameterRanges.h>

namespace kelo::features {

namespace {

using kelo::core::ParameterAccess;
using kelo::features::Rollback;

void setImageSelectPeriod(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    const auto value = access.read<uint32_t>();
    kelo::features::applySetter(access.throwOnError, [&](Rollback& rollback) {
        kelo::features::requireRange(uint64_t{value}, kMinImageSelectPeriod, kMaxImageSelectPeriod);
        rollback.store(camera.state.cache.imagePath().FG_IMG_SELECT_PERIOD, static_cast<int32_t>(value));
        if (!(value > static_cast<uint32_t>(camera.state.cache.imagePath().FG_IMG_SELECT))) {
            throw int32_t{FG_ERROR_VALUE_RANGE};
        }
        writeCameraValue(applet, camera, CameraQv::ProcessN_ImageSelector_FG_IMG_SELECT_PERIOD_Divisor, value);
    });
}

void setImageSelect(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    const auto value = access.read<uint32_t>();
    kelo::features::applySetter(access.throwOnError, [&](Rollback& rollback) {
        kelo::features::requireRange(uint64_t{value}, 0, kMaxImageSelect);
        rollback.store(camera.state.cache.imagePath().FG_IMG_SELECT, static_cast<int32_t>(value));
        if (!(static_cast<uint32_t>(camera.state.cache.imagePath().FG_IMG_SELECT_PERIOD) > value)) {
            throw int32_t{FG_ERROR_VALUE_RANGE};
        }
        writeCameraValue(applet, camera, CameraQv::ProcessN_ImageSelector_FG_IMG_SELECT_PHASE_Number, value);
    });
}

const HandlerRow kRows[] = {
    {idOf(Param::FG_IMG_SELECT_PERIOD), &setImageSelectPeriod, &getCached<&ImagePathCells::FG_IMG_SELECT_PERIOD>},
    {idOf(Param::FG_IMG_SELECT), &setImageSelect, &getCached<&ImagePathCells::FG_IMG_SELECT>},
};

} // namespace

std::span<const HandlerRow> imageSelectorHandlers() {
    return kRows;
}

} // namespace kelo::features
