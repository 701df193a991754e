// The per-camera handlers of an applet's user parameters. Each module lists
// its handlers in a table of its own, declared in its family's header, and
// each family (Family.h) brings its modules' tables; the registry attaches them to the parameters' rows by id. One
// handler serves every camera: it receives the camera it works for, as the
// family's hooks do.
#pragma once

#include <kelo/applet/CameraContext.h>
#include <kelo/core/AppletWrapper.h>

#include <cstdint>
#include <span>
#include <vector>

namespace kelo::features {

class Applet;
struct CameraState;
using Camera = kelo::applet::Camera<CameraState>;

// Setters validate, save the cached value, store, compute, write, and restore
// what they changed on failure; a failure leaves them as a thrown int32_t
// only when access.throwOnError is set. Getters only read; every failure is
// thrown.
using CameraHandler = void (*)(Applet& applet, const Camera& camera, const kelo::core::ParameterAccess& access);

struct HandlerRow {
    int32_t id;
    CameraHandler set; // null: the family does not set this parameter
    CameraHandler get; // null: the family does not read this parameter
    // The row's setter or getter takes the place of the one a family listed
    // before gives the id (the applet's own rows come after every family's).
    bool replaces = false;
};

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
} // namespace kelo::features
