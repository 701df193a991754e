// The result codes a caller of an applet's exported interface may get: the
// harnesses that drive it with any input count anything else as a fault.
#pragma once

#include <cstdint>

namespace kelo::testing {

// 0, the interface's codes, the applets' own and the codes of the
// simulated SDK that a failed write or direct access passes through.
bool isKnownResult(int64_t code);

} // namespace kelo::testing
