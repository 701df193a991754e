/*
 * Setters for the pixel format, output format and bit alignment that check a value against the
 * names the profile offers and store it in the camera's cached cell, making no write;
 * keptFormatHandlers returns these rows.
 */
#include <features/imagepath/KeptFormats.h>

#include <features/families/ComposedApplet.h>
#include <features/framework/CellHandlers.h>

namespace kelo::features {

namespace {

using kelo::core::ParameterAccess;

// The check refuses a value outside rows, and the apply step is empty, so a value that passes
// changes only the cell that Field names.
template <auto Field> void keep(const Camera& camera, const ParameterAccess& access, ValueNames rows) {
    setCell(
        camera, access, &cachedField<int32_t, Field>, [&](int32_t v) { requireValueName(rows, v); },
        [](int32_t, Rollback&) {});
}

// Output formats and alignments go through outputFormatsOf and bitAlignmentsOf, which fall back to
// the family's rows when the profile leaves them empty.
constexpr HandlerRow kRows[] = {
    replacing(KELO_SETTER_ROW(
        FG_PIXELFORMAT, keep<&ImagePathCells::FG_PIXELFORMAT>(camera, access, applet.profile.imagePath.pixelFormats))),
    replacing(
        KELO_SETTER_ROW(FG_FORMAT, keep<&ImagePathCells::FG_FORMAT>(camera, access, outputFormatsOf(applet.profile)))),
    replacing(KELO_SETTER_ROW(FG_BITALIGNMENT, keep<&ImagePathCells::FG_BITALIGNMENT>(
                                                   camera, access, bitAlignmentsOf(applet.profile.imagePath)))),
};

} // namespace

std::span<const HandlerRow> keptFormatHandlers() {
    return kRows;
}

} // namespace kelo::features
