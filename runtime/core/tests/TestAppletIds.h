// Ids and names of the test applet, shared by the runtime's tests.
#pragma once

#include <cstdint>

namespace kelo::core::testapplet {

inline constexpr int32_t kGainId = 1100;
inline constexpr int32_t kStatusId = 1200;
inline constexpr int32_t kLabelId = 1300;
inline constexpr int32_t kTableId = 1400;
inline constexpr int32_t kProcessCountId = 3070;
inline constexpr int32_t kUserParameterCount = 5;
inline constexpr uint32_t kStatusValue = 42;

// Registers of the test package: number, width.
inline constexpr int32_t kCounter32 = 1;
inline constexpr int32_t kStamp64 = 2;
inline constexpr int32_t kStatusRegister = 3;

} // namespace kelo::core::testapplet
