// Trigger-output source codes and the output multiplexer of an area trigger
// block: which select value and polarity a source code programs. Codes 0-3
// and 6-9 name the pulse-form generators of the camera whose parameter is
// set; 50-57 and 60-67 name the generators of camera A and B absolutely.
#pragma once

#include <cstdint>

namespace kelo::features {

struct TriggerOutputProfile {
    uint32_t generatorsPerCamera = 4;
    uint32_t absoluteBase = 50;         // CAM_A_PULSEGEN0; camera c starts at absoluteBase + c * generatorsPerCamera
    uint32_t absoluteInvertedBase = 60; // CAM_A_NOT_PULSEGEN0
};

// Own-camera generator codes to the camera's absolute codes; others unchanged.
uint32_t toCameraPulseGenSource(const TriggerOutputProfile& profile, int32_t camera, uint32_t code);
// Select value 0-28 of the multiplexer; unknown codes select 0.
uint32_t triggerOutputSelectValue(const TriggerOutputProfile& profile, int32_t camera, uint32_t code);
// 1 for the inverted sources, whatever the camera.
uint32_t isInvertedTriggerOutputSource(uint32_t code);

} // namespace kelo::features
