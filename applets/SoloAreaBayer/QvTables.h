// SoloAreaBayer's QV parameters: one enumerator per parameter (the accessor
// family's keys), in the order their ids are resolved. The modules reach
// them by role; the base matches roles to these names for the camera.
#pragma once

#include <kelo/applet/QvParameters.h>

#include <cstdint>
#include <iterator>

namespace kelo::soloareabayer {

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

static_assert(std::size(qvNames) == 164);
// 136 writers and 40 readers; 12 names are both.
static_assert(kelo::applet::countQvDirection(qvNames, kelo::applet::QvDirection::Write) == 136);
static_assert(kelo::applet::countQvDirection(qvNames, kelo::applet::QvDirection::Read) == 40);

using QvAccess = kelo::applet::QvAccessor<Qv>;

} // namespace kelo::soloareabayer
