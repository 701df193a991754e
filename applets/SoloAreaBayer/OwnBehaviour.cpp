// What SoloAreaBayer does in its own way: its image buffer spans two DRAM
// banks.
#include "SoloAreaBayer.h"

#include <kelo/fg_applet.h>

namespace kelo::soloareabayer {

namespace {

uint32_t readBankFillLevel(kelo::features::Applet& applet, const kelo::features::Camera& camera, Qv bank) {
    uint32_t level = 0;
    QvAccess(applet, applet.qvIds).read(bank, &level, camera.dma, FG_TYPE_UINT32);
    return level;
}

} // namespace

uint32_t bufferFillLevel(kelo::features::Applet& applet, int32_t camera) {
    const kelo::features::Camera cam = applet.camera(camera);
    const uint32_t first = readBankFillLevel(applet, cam, Qv::Process0_Buffer_0_DRAM_DRAM_A_0_FillLevel);
    const uint32_t second = readBankFillLevel(applet, cam, Qv::Process0_Buffer_0_DRAM_DRAM_A_1_FillLevel);
    return first > second ? first : second;
}

} // namespace kelo::soloareabayer
