// What SoloAreaBayer does in its own way: its image buffer spans two DRAM
// banks, and slot 14 also answers for the "DQVA_" names.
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

int32_t SoloAreaBayer::getParameterId(int32_t index) {
    const auto name = parameterNameByIndex.find(index);
    if (name != parameterNameByIndex.end()) {
        for (const auto* ids : {&parameterIdByName, &qvParameterIdByName}) {
            const auto id = ids->find(name->second);
            if (id != ids->end()) {
                setLastError(0);
                return id->second;
            }
        }
    }
    return setLastError(FG_ERROR_INVALID_PARAMETER);
}

} // namespace kelo::soloareabayer
