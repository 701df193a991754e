// DuoAreaBayer's QV parameters: one enumerator per parameter (the accessor
// family's keys) and, for the parameters that exist once per camera, the
// role that names both.
#pragma once

#include <kelo/applet/QvParameters.h>

#include <array>
#include <cstdint>
#include <iterator>

namespace kelo::duoareabayer {

enum class Qv : uint16_t {
#define KELO_QV(name, direction) name,
#include "QvParameters.def"
#undef KELO_QV
};

inline constexpr kelo::applet::QvName qvNames[] = {
#define KELO_QV(name, direction) {"Device1_" #name, kelo::applet::QvDirection::direction},
#include "QvParameters.def"
#undef KELO_QV
};

inline constexpr size_t kQvCount = std::size(qvNames);
static_assert(kQvCount == 271);

constexpr size_t countDirection(kelo::applet::QvDirection bit) {
    size_t count = 0;
    for (const kelo::applet::QvName& qv : qvNames) {
        count += (static_cast<uint8_t>(qv.direction) & static_cast<uint8_t>(bit)) != 0 ? 1 : 0;
    }
    return count;
}
// Every QV parameter is written, read or both: 232 writers, 62 readers.
static_assert(countDirection(kelo::applet::QvDirection::Write) == 232);
static_assert(countDirection(kelo::applet::QvDirection::Read) == 62);

// Per-camera roles; the enumerator names the parameter with N for the camera.
enum class CameraQv : uint16_t {
#define KELO_CAMERA_QV(role, camera0, camera1) role,
#include "CameraQvParameters.def"
#undef KELO_CAMERA_QV
};

inline constexpr std::array<Qv, 2> cameraQvTable[] = {
#define KELO_CAMERA_QV(role, camera0, camera1) {Qv::camera0, Qv::camera1},
#include "CameraQvParameters.def"
#undef KELO_CAMERA_QV
};

constexpr Qv qvOf(CameraQv role, int32_t camera) {
    return cameraQvTable[static_cast<size_t>(role)][static_cast<size_t>(camera)];
}

using QvAccess = kelo::applet::QvAccessor<Qv>;

} // namespace kelo::duoareabayer
