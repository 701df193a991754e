// DuoAreaBayer's QV parameters: one enumerator per parameter (the accessor
// family's keys), in the order their ids are resolved. The modules reach
// them by role; the base matches roles to these names per camera.
#pragma once

#include <kelo/applet/QvParameters.h>

#include <array>
#include <cstdint>
#include <iterator>

namespace kelo::duoareabayer {

#define KELO_QV_LIST "QvParameters.def"
#include <kelo/applet/QvTableBody.h>
#undef KELO_QV_LIST

inline constexpr size_t kQvCount = std::size(qvNames);
static_assert(kQvCount == 271);

// Every QV parameter is written, read or both: 232 writers, 62 readers.
static_assert(kelo::applet::countQvDirection(qvNames, kelo::applet::QvDirection::Write) == 232);
static_assert(kelo::applet::countQvDirection(qvNames, kelo::applet::QvDirection::Read) == 62);

} // namespace kelo::duoareabayer
