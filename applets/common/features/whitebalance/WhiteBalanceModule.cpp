// White balance: the scaling factor of each colour, written to the camera's
// white-balance coefficients.
#include <features/families/ComposedApplet.h>
#include <features/framework/CellHandlers.h>
#include <features/whitebalance/WhiteBalance.h>

namespace kelo::features {

namespace {

using kelo::core::ParameterAccess;
using kelo::features::requireRange;
using kelo::features::Rollback;

// Shared by the three colour setters: cellOf picks the cached cell, and role picks the camera
// coefficient of the same colour that the value is written to.
void setScalingFactor(Applet& applet, const Camera& camera, const ParameterAccess& access,
                      double& (*cellOf)(CameraState&), CameraQv role) {
    // The first lambda passes the value to requireRange with bounds 0 and kMaxWhiteBalanceGain
    // (3.9990234375, so 4.0 lies outside). The second lambda writes it to the coefficient as a
    // double.
    setCell(
        camera, access, cellOf, [](double& v) { requireRange(v, 0.0, kMaxWhiteBalanceGain); },
        [&](double v, Rollback&) { applet.writeCameraQv(camera, role, &v, FG_TYPE_DOUBLE); });
}

// Each colour has a setter row and a cached row. Each setter row pairs a colour's cell with the
// coefficient of that same colour, so a red value only reaches WhiteBalanceRedCoefficient.
const HandlerRow kHandlers[] = {
    KELO_SETTER_ROW(FG_SCALINGFACTOR_RED,
                    setScalingFactor(applet, camera, access,
                                     &cachedField<double, &WhiteBalanceCells::FG_SCALINGFACTOR_RED>,
                                     CameraQv::WhiteBalanceRedCoefficient)),
    KELO_SETTER_ROW(FG_SCALINGFACTOR_GREEN,
                    setScalingFactor(applet, camera, access,
                                     &cachedField<double, &WhiteBalanceCells::FG_SCALINGFACTOR_GREEN>,
                                     CameraQv::WhiteBalanceGreenCoefficient)),
    KELO_SETTER_ROW(FG_SCALINGFACTOR_BLUE,
                    setScalingFactor(applet, camera, access,
                                     &cachedField<double, &WhiteBalanceCells::FG_SCALINGFACTOR_BLUE>,
                                     CameraQv::WhiteBalanceBlueCoefficient)),
    KELO_CACHED_ROW(WhiteBalanceCells, FG_SCALINGFACTOR_GREEN),
    KELO_CACHED_ROW(WhiteBalanceCells, FG_SCALINGFACTOR_RED),
    KELO_CACHED_ROW(WhiteBalanceCells, FG_SCALINGFACTOR_BLUE),
};

} // namespace

// Returns a view of the static table, so the span stays valid for the whole run.
std::span<const HandlerRow> whiteBalanceHandlers() {
    return kHandlers;
}

} // namespace kelo::features
