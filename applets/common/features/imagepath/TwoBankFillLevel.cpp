/*
 * Reads the fill levels of a camera buffer's two DRAM banks and returns the larger one.
 */
#include <features/imagepath/TwoBankFillLevel.h>

#include <features/imagepath/ImagePath.h>

namespace kelo::features {

uint32_t twoBankBufferFillLevel(Applet& applet, const Camera& camera) {
    const uint32_t first = readCameraValue(applet, camera, CameraQv::ProcessN_Buffer_0_DRAM_DRAM_A_0_FillLevel);
    const uint32_t second = readCameraValue(applet, camera, CameraQv::ProcessN_Buffer_0_DRAM_DRAM_A_1_FillLevel);
    // For example, banks at 40 and 75 give 75; when the levels are equal, that value is returned.
    return first > second ? first : second;
}

} // namespace kelo::features
