// DuoLineRgb's QV parameters: one enumerator per parameter (the accessor
// family's keys), in the order their ids are resolved. The modules reach
// them by role; the base matches roles to these names per camera.
#pragma once

#include <kelo/applet/QvParameters.h>

#include <array>
#include <cstdint>
#include <iterator>

namespace kelo::duolinergb {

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
static_assert(kQvCount == 199);

// Every QV parameter is written, read or both: 170 writers, 35 readers.
static_assert(kelo::applet::countDirection(qvNames, kelo::applet::QvDirection::Write) == 170);
static_assert(kelo::applet::countDirection(qvNames, kelo::applet::QvDirection::Read) == 35);

using QvAccess = kelo::applet::QvAccessor<Qv>;

} // namespace kelo::duolinergb
