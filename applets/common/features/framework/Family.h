// The families of features a design may have, as peers: the image path, the
// camera simulator, the debug points, the lookup table, the white balance,
// the area trigger, the line-scan trigger with its shared trigger I/O block,
// and the older 8-bit gray designs' trigger unit. Each family brings its
// roles (its *Roles.def, assembled in CameraRoles.h), its cells (its
// *Cells.h, which make up a camera's cache), its handler rows, tree row
// groups, value names and steps; an applet's profile lists the families its
// design has, and the applet resolves and attaches only theirs.
#pragma once

#include <features/framework/ConfigurationKeys.h>
#include <features/framework/Handlers.h>

#include <kelo/applet/CameraContext.h>

#include <cstdint>
#include <span>

namespace kelo::features {

class Applet;
struct CameraState;
using Camera = kelo::applet::Camera<CameraState>;

enum class FamilyId : uint8_t {
    ImagePath,
    CameraSimulator,
    Debug,
    LookupTable,
    WhiteBalance,
    AreaTrigger,
    LineScan,
    Gray8Trigger,
    Count
};
inline constexpr size_t kFamilyCount = static_cast<size_t>(FamilyId::Count);

struct Family {
    FamilyId id;
    // The family's setters and getters by id. Where two listed families give
    // a parameter a setter (or a getter), the later one in the profile's list
    // takes the place of the earlier one's.
    std::span<const HandlerRow> (*handlers)() = nullptr;
    // The family's step for each camera once the design is read (or, in the
    // older generation, prepared); null: none.
    void (*startCamera)(Applet& applet, const Camera& camera) = nullptr;
    // Where the family's trigger unit holds and releases a camera's outputs
    // and resets its generators its own way (null: the area trigger's
    // pulse-form generators' clear does).
    void (*setTriggerOutputsActive)(Applet& applet, int32_t camera, bool active) = nullptr;
    void (*resetTrigger)(Applet& applet, int32_t camera) = nullptr;
    // Runs for each camera once a load applied the camera's section, to put
    // back in their bounds values that bound each other where the file's own
    // were refused (the line scan's exposure and delay). False fails the
    // load. Null: nothing to settle.
    bool (*afterLoad)(Applet& applet, int32_t camera) = nullptr;
    // Whether a value a load only caches (another setter takes it from the
    // cache) is one the parameter's own setter takes: the checks that follow
    // no other parameter. A value refused here leaves the cell as it was.
    // Null: the family leaves its cached keys to the setters that take them.
    bool (*takesCachedValue)(const Applet& applet, int32_t id, const KeyValue& value) = nullptr;
};

// The families, each defined beside its modules.
extern const Family imagePathFamily;       // imagepath/
extern const Family cameraSimulatorFamily; // simulator/
extern const Family debugFamily;           // debug/
extern const Family lookupTableFamily;     // lut/
extern const Family whiteBalanceFamily;    // colour/
extern const Family areaTriggerFamily;     // areatrigger/
extern const Family lineScanFamily;        // linescan/
extern const Family gray8TriggerFamily;    // gray8/

// The families of the designs that share one list, in the order their
// handler rows take each other's place. The colour designs (RGB and Bayer)
// balance white; the gray ones do not; the line-scan designs take the line
// trigger with the shared trigger I/O block in place of the area trigger.
inline constexpr const Family* const kColourAreaFamilies[] = {&imagePathFamily,    &cameraSimulatorFamily,
                                                              &debugFamily,        &lookupTableFamily,
                                                              &whiteBalanceFamily, &areaTriggerFamily};
inline constexpr const Family* const kColourLineFamilies[] = {
    &imagePathFamily, &cameraSimulatorFamily, &debugFamily, &lookupTableFamily, &whiteBalanceFamily, &lineScanFamily};
inline constexpr const Family* const kGrayAreaFamilies[] = {&imagePathFamily, &cameraSimulatorFamily, &debugFamily,
                                                            &lookupTableFamily, &areaTriggerFamily};
inline constexpr const Family* const kGrayLineFamilies[] = {&imagePathFamily, &cameraSimulatorFamily, &debugFamily,
                                                            &lookupTableFamily, &lineScanFamily};
// The older 8-bit gray area designs: the area trigger with their own trigger
// unit, no debug points, no white balance.
inline constexpr const Family* const kGray8AreaFamilies[] = {
    &imagePathFamily, &cameraSimulatorFamily, &lookupTableFamily, &areaTriggerFamily, &gray8TriggerFamily};

} // namespace kelo::features
