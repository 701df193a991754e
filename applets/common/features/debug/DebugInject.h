// The debug and inject points of one camera pipeline. The design describes
// its points at start-up (DesignDescription); one of them is selected, and
// the other handlers talk to the selected point through internal parameters
// whose names are built at run time: process prefix + point path + suffix.
//
// Every failure to reach the design is reported as -2031, the code of the
// debug points, not the SDK's own.
#pragma once

#include <features/framework/Handlers.h>
#include <features/vocabulary/ParameterIds.h>

#include <kelo/applet/CameraContext.h>
#include <kelo/applet/DesignDescription.h>

#include <cstddef>
#include <cstdint>

namespace kelo::features {

// The family's table.
std::span<const HandlerRow> debugHandlers();

inline constexpr int32_t kDebugInject = 0;
inline constexpr int32_t kDebugInjectMonitor = 1;

class Applet;
struct CameraState;
using Camera = kelo::applet::Camera<CameraState>;

// The operations of the camera's debug points, over the applet: the point
// selected by the camera's cached FG_DEBUGSOURCE, its cells in the camera's
// cache. Setters return true when the value was applied (see the
// throwOnError rule of the setters).
bool setDebugSource(Applet& applet, const Camera& camera, uint32_t index, bool throwOnError);
bool setDebugInEnable(Applet& applet, const Camera& camera, int32_t value, bool throwOnError);
bool setDebugOutEnable(Applet& applet, const Camera& camera, int32_t value, bool throwOnError);
bool setDebugInsert(Applet& applet, const Camera& camera, int32_t value, bool throwOnError);
bool setDebugWritePixel(Applet& applet, const Camera& camera, uint64_t value, bool throwOnError);
bool setDebugWriteFlag(Applet& applet, const Camera& camera, int32_t value, bool throwOnError);
bool setDebugFile(Applet& applet, const Camera& camera, const char* name, bool throwOnError);
bool setDebugSaveConfig(Applet& applet, const Camera& camera, const char* name, bool throwOnError);

// The debug point the camera's cached FG_DEBUGSOURCE selects, or null when
// the index names no entry the design described.
const kelo::applet::DebugEntry* selectedDebugEntry(const Camera& camera);

// The debug family's range update: the observed pixel's maximum, as the
// design gives it for the selected point.
bool updateDebugRange(Applet& applet, const Camera& camera, Param parameter);

// Once the design described its points: the source's node offers the points
// there are, not more.
void startDebugPoints(Applet& applet, const Camera& camera);

// The largest pixel an inject point writes: 57 bits.
inline constexpr uint64_t kMaxDebugWritePixel = 0x1FFFFFFFFFFFFFF;

// Longest debug file name a setter takes: the configuration file must be
// able to hold it on one line.
inline constexpr size_t kMaxDebugFileNameLength = 200;

} // namespace kelo::features
