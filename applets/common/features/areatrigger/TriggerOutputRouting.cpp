/*
 * Turns trigger-output source codes into a multiplexer select value, a polarity bit and, for a
 * camera's own generator codes, absolute codes. A code and its inverted partner get one select
 * value, and isInvertedTriggerOutputSource tells them apart.
 */
#include <features/areatrigger/TriggerOutputRouting.h>

namespace kelo::features {

uint32_t toCameraPulseGenSource(const TriggerOutputProfile& profile, int32_t camera, uint32_t code) {
    const uint32_t base = static_cast<uint32_t>(camera) * profile.generatorsPerCamera;
    if (code <= 3) {
        // Default profile, camera 1, code 2: 50 + 4 + 2 = 56.
        return profile.absoluteBase + base + code;
    }
    if (code >= 6 && code <= 9) {
        // Camera 1, code 7: 60 + 4 + 1 = 65; codes 4, 5 and codes above 9 pass through unchanged.
        return profile.absoluteInvertedBase + base + (code - 6);
    }
    return code;
}

uint32_t triggerOutputSelectValue(const TriggerOutputProfile& profile, int32_t camera, uint32_t code) {
    const uint32_t own = static_cast<uint32_t>(camera) * profile.generatorsPerCamera;
    if (code <= 3) {
        return own + code;
    }
    if (code == 4 || code == 5) {
        return 20;
    }
    // Reached only for 6-9 after the checks above; these select the same generator as 0-3.
    if (code <= 9) {
        return own + (code - 6);
    }
    if (code >= 10 && code <= 17) {
        return code - 2;
    }
    if (code >= 20 && code <= 27) {
        return code - 12;
    }
    if (code >= 30 && code <= 33) {
        return code - 14;
    }
    if (code >= 40 && code <= 43) {
        return code - 24;
    }
    if (code >= 50 && code <= 57) {
        return code - 50;
    }
    if (code >= 60 && code <= 67) {
        return code - 60;
    }
    if (code >= 68 && code <= 75) {
        return code - 47;
    }
    if (code >= 76 && code <= 83) {
        return code - 55;
    }
    return 0;
}

uint32_t isInvertedTriggerOutputSource(uint32_t code) {
    const bool inverted = (code >= 5 && code <= 9) || (code >= 20 && code <= 27) || (code >= 40 && code <= 43) ||
                          (code >= 60 && code <= 67);
    return inverted ? 1 : 0;
}

} // namespace kelo::features
