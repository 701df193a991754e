// QuartetAreaGray8's QV parameters in the order their ids are resolved. The
// modules reach them by role; the base matches roles to these names per
// camera.
#pragma once

#include <kelo/applet/QvParameters.h>

#include <iterator>

namespace kelo::quartetareagray8 {

inline constexpr kelo::applet::QvName qvNames[] = {
#define KELO_QV(name, direction) {"Device1_" #name, kelo::applet::QvDirection::direction},
#include "QvParameters.def"
#undef KELO_QV
};

static_assert(std::size(qvNames) == 367);

} // namespace kelo::quartetareagray8
