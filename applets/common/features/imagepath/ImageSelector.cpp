// The image selector of a camera's image path: of every `period` images the
// one at `phase` passes. Both values are checked against each other, and
// each publishes the bound it sets the other.
#include <features/families/ComposedApplet.h>
#include <features/framework/CellHandlers.h>
#include <features/imagepath/ImagePath.h>

#include <features/framework/ParameterRanges.h>

namespace kelo::features {

namespace {

using kelo::core::ParameterAccess;
using kelo::features::Rollback;

constexpr uint32_t kMaxImageSelectPeriod = 256;
constexpr uint32_t kMaxImageSelect = 255;

void setImageSelectPeriod(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    const auto value = access.read<uint32_t>();
    kelo::features::applySetter(access.throwOnError, [&](Rollback& rollback) {
        kelo::features::requireRange(uint64_t{value}, 1, kMaxImageSelectPeriod);
        rollback.store(camera.state.cache.imagePath().FG_IMG_SELECT_PERIOD, static_cast<int32_t>(value));
        if (!(value > static_cast<uint32_t>(camera.state.cache.imagePath().FG_IMG_SELECT))) {
            throw int32_t{FG_ERROR_VALUE_RANGE};
        }
        writeCameraValue(applet, camera, CameraQv::ProcessN_ImageSelector_FG_IMG_SELECT_PERIOD_Divisor, value);
        rollback.commit();
        updateRanges(applet, camera, {Param::FG_IMG_SELECT});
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
        rollback.commit();
        updateRanges(applet, camera, {Param::FG_IMG_SELECT_PERIOD});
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
