// What SoloAreaBayer does in its own way: slot 14 also answers for the
// "DQVA_" names.
#include "SoloAreaBayer.h"

#include <kelo/fg_applet.h>

namespace kelo::soloareabayer {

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
