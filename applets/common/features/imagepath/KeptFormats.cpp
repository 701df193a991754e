#include <features/imagepath/KeptFormats.h>

#include <features/families/Applet.h>
#include <features/framework/CellHandlers.h>

namespace kelo::features {

namespace {

using kelo::core::ParameterAccess;

template <auto Field> void keep(Applet& applet, int32_t index, const ParameterAccess& access, ValueNames rows) {
    setCell(
        applet, index, access, &cachedField<int32_t, Field>, [&](int32_t v) { requireValueName(rows, v); },
        [](const Camera&, int32_t, Rollback&) {});
}

constexpr HandlerRow kRows[] = {
    replacing(KELO_SETTER_ROW(FG_PIXELFORMAT, keep<&ImagePathCells::FG_PIXELFORMAT>(
                                                  applet, index, access, applet.profile.imagePath.pixelFormats))),
    replacing(KELO_SETTER_ROW(
        FG_FORMAT, keep<&ImagePathCells::FG_FORMAT>(applet, index, access, outputFormatsOf(applet.profile)))),
    replacing(KELO_SETTER_ROW(FG_BITALIGNMENT, keep<&ImagePathCells::FG_BITALIGNMENT>(
                                                   applet, index, access, bitAlignmentsOf(applet.profile.imagePath)))),
};

} // namespace

std::span<const HandlerRow> keptFormatHandlers() {
    return kRows;
}

} // namespace kelo::features
