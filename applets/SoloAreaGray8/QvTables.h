// SoloAreaGray8's QV parameters: one enumerator per parameter (the accessor
// family's keys), in the order their ids are resolved. The modules reach
// them by role; the base matches roles to these names.
#pragma once

#include <kelo/applet/QvParameters.h>

#include <cstdint>
#include <iterator>

namespace kelo::soloareagray8 {

enum class Qv : uint16_t {
#define KELO_QV(key, name, direction) key,
#include "QvParameters.def"
#undef KELO_QV
};

inline constexpr kelo::applet::QvName qvNames[] = {
#define KELO_QV(key, name, direction) {"Device1_" name, kelo::applet::QvDirection::direction},
#include "QvParameters.def"
#undef KELO_QV
};

inline constexpr size_t kQvCount = std::size(qvNames);
static_assert(kQvCount == 153);

using QvAccess = kelo::applet::QvAccessor<Qv>;

} // namespace kelo::soloareagray8
