#include <features/families/AppletDefinition.h>

#include <features/families/InfoValueNames.h>

#include <array>
#include <iterator>

namespace kelo::features {

std::vector<kelo::applet::EnumNameRow> infoEnumNamesOf(const AppletProfile& profile) {
    // Without a camera that may follow another, no port offers the
    // synchronized mode; a one-camera design names only its own generators.
    const bool following = profile.areaTrigger.block.followingCameras != 0;
    std::array<ValueNames, sharedInfoValueNames.size()> shared = sharedInfoValueNames;
    for (ValueNames& names : shared) {
        if (names.data() == std::data(outputFormatRows)) {
            names = outputFormatsOf(profile);
        } else if (names.data() == std::data(areaTriggerModeRowsPort1) && !following) {
            names = areaTriggerModeRowsPort0;
        } else if (names.data() == std::data(triggerOutputSourceRows)) {
            names = profile.areaTrigger.triggerOutputSources;
        }
    }
    return infoEnumNamesOf(profile.imagePath.pixelFormats, shared);
}

} // namespace kelo::features
