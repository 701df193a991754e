/*
 * Builds a line-scan applet's query-4352 names from a copy of the shared line-scan tables. The
 * profile's output formats and its cameras' analyser signals are swapped in, and the result
 * follows the applet's pixel formats.
 */
#include <features/families/LineAppletDefinition.h>

#include <features/families/InfoValueNames.h>

#include <array>
#include <iterator>

namespace kelo::features {

std::vector<kelo::applet::EnumNameRow> lineScanInfoEnumNamesOf(const AppletProfile& profile) {
    std::array<ValueNames, lineScanInfoValueNames.size()> shared = lineScanInfoValueNames;
    for (ValueNames& names : shared) {
        // Tables are matched by address, so only the shared table itself is replaced, never
        // another table with equal rows.
        if (names.data() == std::data(outputFormatRows)) {
            names = outputFormatsOf(profile);
        } else if (names.data() == std::data(analyzerSignalRows)) {
            names = triggerIoSignalsOf(profile.base.cameraProcesses.size()).analyzer;
        }
    }
    return infoEnumNamesOf(profile.imagePath.pixelFormats, shared);
}

} // namespace kelo::features
