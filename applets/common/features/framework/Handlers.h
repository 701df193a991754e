// The per-camera handlers of an applet's user parameters. Each module lists
// its handlers in a table of its own and each family (Family.h) brings its
// modules' tables; the registry attaches them to the parameters' rows by id. One handler serves every camera: it
// receives the camera it works for.
#pragma once

#include <kelo/core/AppletWrapper.h>

#include <cstdint>
#include <span>
#include <vector>

namespace kelo::features {

class Applet;
struct CameraState;

// Setters validate, save the cached value, store, compute, write, and restore
// what they changed on failure; a failure leaves them as a thrown int32_t
// only when access.throwOnError is set. Getters only read; every failure is
// thrown.
using CameraHandler = void (*)(Applet& applet, int32_t camera, const kelo::core::ParameterAccess& access);

struct HandlerRow {
    int32_t id;
    CameraHandler set; // null: the family does not set this parameter
    CameraHandler get; // null: the family does not read this parameter
    // The row's setter or getter takes the place of the one a family listed
    // before gives the id (the applet's own rows come after every family's).
    bool replaces = false;
};

// Each module's table; a parameter may take its setter from one table and its
// getter from another.
std::span<const HandlerRow> cameraPortHandlers();
std::span<const HandlerRow> triggerInputOutputHandlers();
std::span<const HandlerRow> boardStatusHandlers();
std::span<const HandlerRow> triggerHandlers();
std::span<const HandlerRow> lookupTableHandlers();
std::span<const HandlerRow> processingHandlers();
// The table's switch of the designs that have one.
std::span<const HandlerRow> lookupTableSwitchHandlers();
std::span<const HandlerRow> debugHandlers();
std::span<const HandlerRow> cameraSimulatorHandlers();
std::span<const HandlerRow> imageGeometryHandlers();
std::span<const HandlerRow> whiteBalanceHandlers();
// The line scan's tables: line trigger, image trigger and line geometry, and
// the shared trigger I/O block.
std::span<const HandlerRow> lineTriggerHandlers();
std::span<const HandlerRow> lineGeometryHandlers();
std::span<const HandlerRow> triggerIoHandlers();
std::span<const HandlerRow> imageSelectorHandlers();

// The rows of several tables as one, in their order; built once.
template <std::span<const HandlerRow> (*... Tables)()> std::span<const HandlerRow> joinedHandlers() {
    static const std::vector<HandlerRow> rows = [] {
        std::vector<HandlerRow> all;
        for (std::span<const HandlerRow> table : {Tables()...}) {
            all.insert(all.end(), table.begin(), table.end());
        }
        return all;
    }();
    return rows;
}
// The line scan's step after a load applied a camera's section (its
// family's afterLoad): an exposure or delay that a refused key left above its
// bound is lowered to it, with its write, and the bounds are published again.
// False when a write failed (the cache keeps the bound all the same, so that
// the state saves a file that loads).
bool settleLineTimesAfterLoad(Applet& applet, int32_t camera);

} // namespace kelo::features
