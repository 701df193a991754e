// The per-camera handlers of an area applet's user parameters. Each family of
// parameters (image path, trigger, lookup table, debug, ...) lists its
// handlers in a table of its own; the registry attaches them to the
// parameters' rows by id. One handler serves every camera: it receives the
// camera it works for.
#pragma once

#include <kelo/core/AppletWrapper.h>

#include <cstdint>
#include <span>

namespace kelo::features {

class AreaApplet;
struct CameraState;

// Setters validate, save the cached value, store, compute, write, and restore
// what they changed on failure; a failure leaves them as a thrown int32_t
// only when access.throwOnError is set. Getters only read; every failure is
// thrown.
using CameraHandler = void (*)(AreaApplet& applet, int32_t camera, const kelo::core::ParameterAccess& access);

struct HandlerRow {
    int32_t id;
    CameraHandler set; // null: the family does not set this parameter
    CameraHandler get; // null: the family does not read this parameter
};

// Each family's table; a parameter may take its setter from one family and
// its getter from another, but no two families give the same handler.
std::span<const HandlerRow> cameraPortHandlers();
std::span<const HandlerRow> triggerInputOutputHandlers();
std::span<const HandlerRow> boardStatusHandlers();
std::span<const HandlerRow> triggerHandlers();
std::span<const HandlerRow> lookupTableHandlers();
std::span<const HandlerRow> processingHandlers();
std::span<const HandlerRow> debugHandlers();
std::span<const HandlerRow> cameraSimulatorHandlers();
std::span<const HandlerRow> imageGeometryHandlers();
std::span<const HandlerRow> whiteBalanceHandlers();
// The line-scan families: line trigger, image trigger and line geometry, and
// the shared trigger I/O block.
std::span<const HandlerRow> lineTriggerHandlers();
std::span<const HandlerRow> lineGeometryHandlers();
std::span<const HandlerRow> triggerIoHandlers();
// The three line-scan families in one table, for an applet's own handlers.
std::span<const HandlerRow> lineScanHandlers();
// The line-scan applets' step after a load applied a camera's section
// (AppletProfile::afterLoad): an exposure or delay that a refused key left
// above its bound is lowered to it, with its write, and the bounds are
// published again. False when a write failed (the cache keeps the bound all
// the same, so that the state saves a file that loads).
bool settleLineTimesAfterLoad(AreaApplet& applet, int32_t camera);

} // namespace kelo::features
