// The shapes most handlers share: a setter that owns one cached cell (check,
// store, write, restore on failure), the enumerated and ranged setters that
// write values computed from the accepted one, and the getters of a cached
// cell, a constant, a profile value or a design value. Modules build their
// handler rows from these.
#pragma once

#include <features/framework/Applet.h>
#include <features/framework/CameraAccess.h>
#include <features/framework/Handlers.h>
#include <features/framework/SetterFrame.h>

#include <type_traits>

#include <kelo/applet/ValueNames.h>

#include <initializer_list>

namespace kelo::features {

using kelo::applet::ValueNames;

inline void requireValueName(ValueNames rows, int32_t value) {
    if (!kelo::applet::acceptsValue(rows, value)) {
        kelo::features::refuse();
    }
}

// The access of a setter that another setter calls: its failures always
// travel back to the caller, which restores its own cells.
inline kelo::core::ParameterAccess chained(const kelo::core::ParameterAccess& access, void* value) {
    kelo::core::ParameterAccess inner = access;
    inner.value = value;
    inner.throwOnError = true;
    return inner;
}

// The common shape of a setter that owns one cached cell: check the value
// (as the caller's bytes in the cell's type; a check may adjust it), store
// it in the camera's cell, then write.
template <typename Cell, typename Check, typename Write>
void setCell(const Camera& camera, const kelo::core::ParameterAccess& access, Cell& (*cellOf)(CameraState&),
             Check&& check, Write&& write) {
    kelo::features::runSetter(access, [&](kelo::features::Rollback& rollback) {
        // The check may move a value to the bound it means (a double read
        // back from a file).
        Cell value = access.read<Cell>();
        check(value);
        rollback.store(cellOf(camera.state), value);
        write(value, rollback);
    });
}

// The cell `Field` points to, a member of its family's cells
// (`&LineScanCells::FG_LINEPERIODE`).
template <typename Cell, auto Field> Cell& cachedField(CameraState& state) {
    return cachedCell<Field>(cacheOf(state));
}

// A setter that accepts the rows of an enumeration, or a range, and writes
// values computed from the accepted one to a list of QV parameters.
struct CameraWrite {
    CameraQv role;
    uint32_t (*valueOf)(uint32_t accepted);
};

inline uint32_t same(uint32_t v) {
    return v;
}

template <auto Field>
void writeAll(Applet& applet, const Camera& camera, const kelo::core::ParameterAccess& access, ValueNames rows,
              uint64_t minimum, uint64_t maximum, std::initializer_list<CameraWrite> writes) {
    setCell(
        camera, access, &cachedField<int32_t, Field>,
        [&](int32_t v) {
            if (!rows.empty()) {
                requireValueName(rows, v);
            } else {
                kelo::features::requireRange(uint64_t{u32(v)}, minimum, maximum);
            }
        },
        [&](int32_t v, kelo::features::Rollback&) {
            for (const CameraWrite& write : writes) {
                writeCameraValue(applet, camera, write.role, write.valueOf(u32(v)));
            }
        });
}

template <auto Field>
void writeEnumerated(Applet& applet, const Camera& camera, const kelo::core::ParameterAccess& access, ValueNames rows,
                     std::initializer_list<CameraWrite> writes) {
    writeAll<Field>(applet, camera, access, rows, 0, 0, writes);
}

template <auto Field>
void writeRanged(Applet& applet, const Camera& camera, const kelo::core::ParameterAccess& access, uint64_t minimum,
                 uint64_t maximum, std::initializer_list<CameraWrite> writes) {
    writeAll<Field>(applet, camera, access, {}, minimum, maximum, writes);
}

// Getters write through the caller's pointer; a null one is -2070.
inline void requireOut(const kelo::core::ParameterAccess& access) {
    if (access.value == nullptr) {
        throw int32_t{FG_ERROR_INVALID_PARAMETER};
    }
}

// A setter that hands the access's value, read as T (a text: const char*),
// to a family's own setter, which takes it with the throw flag.
template <typename T, auto Setter>
void setThrough(Applet& applet, const Camera& camera, const kelo::core::ParameterAccess& access) {
    if constexpr (std::is_same_v<T, const char*>) {
        Setter(applet, camera, access.text(), access.throwOnError);
    } else {
        Setter(applet, camera, access.read<T>(), access.throwOnError);
    }
}

template <auto Field> void getCached(Applet&, const Camera& camera, const kelo::core::ParameterAccess& access) {
    requireOut(access);
    access.write(cachedCell<Field>(cacheOf(camera.state)));
}

// A 32-bit value the design keeps for the camera, read at every get.
template <CameraQv Role>
void getCameraValue(Applet& applet, const Camera& camera, const kelo::core::ParameterAccess& access) {
    requireOut(access);
    applet.readCameraQv(camera, Role, access.value, FG_TYPE_UINT32);
}

template <auto Field> void getCachedText(Applet&, const Camera& camera, const kelo::core::ParameterAccess& access) {
    requireOut(access);
    access.writeText(cachedCell<Field>(cacheOf(camera.state)));
}

template <auto Value> void getConstant(Applet&, const Camera&, const kelo::core::ParameterAccess& access) {
    requireOut(access);
    access.write(Value);
}

// A number that differs between applets, from the profile.
template <uint32_t (*Value)(const AppletProfile&)>
void getProfileValue(Applet& applet, const Camera&, const kelo::core::ParameterAccess& access) {
    requireOut(access);
    access.write(Value(applet.profile));
}

// A value of the board's shared block, read at every get in the type named.
template <BoardQv Parameter, int32_t Type>
void getShared(Applet& applet, const Camera& camera, const kelo::core::ParameterAccess& access) {
    requireOut(access);
    applet.readBoardQv(Parameter, access.value, camera.dma, Type);
}

// The handler row of a parameter by its name.
constexpr HandlerRow handlerRow(Param p, CameraHandler set, CameraHandler get) {
    return {idOf(p), set, get};
}

// The row, saying that it takes the place of the setter or getter a family
// listed before gives its parameter.
constexpr HandlerRow replacing(HandlerRow row) {
    row.replaces = true;
    return row;
}

inline uint32_t readShared(Applet& applet, const Camera& camera, BoardQv parameter) {
    uint32_t value = 0;
    applet.readBoardQv(parameter, &value, camera.dma, FG_TYPE_UINT32);
    return value;
}

} // namespace kelo::features

// Handler rows of one parameter: a setter body (with `applet`, `camera` and
// `access` in scope), a getter, the getter of its cached cell (named with its
// family's cells: KELO_CACHED_ROW(LineScanCells, FG_LINEPERIODE)).
#define KELO_SETTER_ROW(param, body)                                                                                   \
    kelo::features::HandlerRow {                                                                                       \
        kelo::features::idOf(kelo::features::Param::param),                                                            \
            []([[maybe_unused]] kelo::features::Applet& applet, const kelo::features::Camera& camera,                  \
               const kelo::core::ParameterAccess& access) { body; },                                                   \
            nullptr                                                                                                    \
    }
#define KELO_GETTER_ROW(param, getter)                                                                                 \
    kelo::features::HandlerRow {                                                                                       \
        kelo::features::idOf(kelo::features::Param::param), nullptr, getter                                            \
    }
#define KELO_CACHED_ROW(cells, param) KELO_GETTER_ROW(param, &kelo::features::getCached<&kelo::features::cells::param>)
