// SoloAreaBayer's QV parameters: one enumerator per parameter (the accessor
// family's keys), in the order their ids are resolved. The modules reach
// them by role; the base matches roles to these names for the camera.
#pragma once

#include <kelo/applet/QvParameters.h>

#include <cstdint>
#include <iterator>

namespace kelo::soloareabayer {

#define KELO_QV_LIST "QvParameters.def"
#include <kelo/applet/QvTableBody.h>
#undef KELO_QV_LIST

static_assert(std::size(qvNames) == 164);
// 136 writers and 40 readers; 12 names are both.
static_assert(kelo::applet::countQvDirection(qvNames, kelo::applet::QvDirection::Write) == 136);
static_assert(kelo::applet::countQvDirection(qvNames, kelo::applet::QvDirection::Read) == 40);

} // namespace kelo::soloareabayer
