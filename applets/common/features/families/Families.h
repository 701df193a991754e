// The families of features a design may have, as peers: the image path, the
// camera simulator, the debug points, the lookup table, the white balance,
// the area trigger, the line-scan trigger with its shared trigger I/O block,
// and the older 8-bit gray designs' trigger unit. This folder is the one
// place that names them all: their ids, their roles (FamilyRoles.inc), their
// cells (CameraCache.h), their tree row groups (NodeRowGroups.h), their
// parts of a profile (AppletProfile.h) and what a whole applet's tree and
// definition are assembled from; the applet base (framework/) knows none of
// them.
#pragma once

#include <features/framework/Family.h>

#include <cstdint>

namespace kelo::features {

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
static_assert(kFamilyCount <= kMaxFamilies, "the applet base keeps kMaxFamilies families");

// The family's name, as messages give it.
const char* familyName(FamilyId family);

// The families, each defined beside its modules.
extern const Family imagePathFamily;       // imagepath/
extern const Family cameraSimulatorFamily; // simulator/
extern const Family debugFamily;           // debug/
extern const Family lookupTableFamily;     // lut/
extern const Family whiteBalanceFamily;    // whitebalance/
extern const Family areaTriggerFamily;     // areatrigger/
extern const Family lineScanFamily;        // linescan/
extern const Family gray8TriggerFamily;    // gray8/

// The families of the designs that share one list, in the order their
// handler rows take each other's place and the design's description is read
// (Family::readDesign): the debug points first, and a description whose
// debug points cannot be read is read no further, not even the image path's
// output-format stage. The colour designs (RGB and Bayer) balance white;
// the gray ones do not; the line-scan designs take the line trigger with
// the shared trigger I/O block in place of the area trigger.
inline constexpr const Family* const kColourAreaFamilies[] = {&debugFamily,           &imagePathFamily,
                                                              &cameraSimulatorFamily, &lookupTableFamily,
                                                              &whiteBalanceFamily,    &areaTriggerFamily};
inline constexpr const Family* const kColourLineFamilies[] = {
    &debugFamily, &imagePathFamily, &cameraSimulatorFamily, &lookupTableFamily, &whiteBalanceFamily, &lineScanFamily};
inline constexpr const Family* const kGrayAreaFamilies[] = {&debugFamily, &imagePathFamily, &cameraSimulatorFamily,
                                                            &lookupTableFamily, &areaTriggerFamily};
inline constexpr const Family* const kGrayLineFamilies[] = {&debugFamily, &imagePathFamily, &cameraSimulatorFamily,
                                                            &lookupTableFamily, &lineScanFamily};
// The older 8-bit gray area designs: the area trigger with their own trigger
// unit, no debug points, no white balance.
inline constexpr const Family* const kGray8AreaFamilies[] = {
    &imagePathFamily, &cameraSimulatorFamily, &lookupTableFamily, &areaTriggerFamily, &gray8TriggerFamily};

} // namespace kelo::features
