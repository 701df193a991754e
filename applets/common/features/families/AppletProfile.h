// What one applet is, as values: its process layout, its tables, and each
// family's part. The families read everything that differs between applets
// from here, the applet base its part (framework/Composition.h, AppletBase).
#pragma once

#include <features/areatrigger/AreaTriggerProfile.h>
#include <features/families/CameraCache.h>
#include <features/families/CameraRoles.h>
#include <features/families/Families.h>
#include <features/framework/Composition.h>
#include <features/framework/ConfigurationKeys.h>
#include <features/framework/Handlers.h>
#include <features/framework/SetterFrame.h>
#include <features/gray8/Gray8Profile.h>
#include <features/imagepath/ImagePathProfile.h>
#include <features/linescan/LineScanProfile.h>
#include <features/lut/LookupTable.h>
#include <features/maths/CameraSimulator.h>
#include <features/maths/ImageGeometry.h>
#include <features/vocabulary/ValueNameRows.h>
#include <features/whitebalance/WhiteBalanceHooks.h>

#include <kelo/applet/ParameterInfoRows.h>
#include <kelo/applet/QvParameters.h>
#include <kelo/applet/UserParameters.h>
#include <kelo/applet/ValueNames.h>
#include <kelo/core/AppletWrapper.h>

#include <array>
#include <cstdint>
#include <iterator>
#include <span>
#include <stdexcept>

namespace kelo::features {

using kelo::applet::ValueNames;

class Applet;

struct AppletProfile {
    // The layout, the tables and the families (framework/Composition.h);
    // a design's part (DesignProfiles.h) may fill in the roles.
    AppletBase base{};

    // ---- the families' parts ---------------------------------------------
    ImagePathProfile imagePath{};
    kelo::features::SimulatorProfile simulator{};
    LookupTableProfile lookupTable{};
    AreaTriggerProfile areaTrigger{};
    WhiteBalanceHooks whiteBalance{};
    // Handlers that are the applet's own, by id: a set or get given here
    // takes the place of the families' one where its row says so.
    std::span<const HandlerRow> ownHandlers = {};
    // The older 8-bit gray designs' trigger unit.
    Gray8TriggerProfile gray8Trigger{};
    // A line-scan design's line-trigger module and trigger I/O block.
    LineScanProfile lineScan{};
};

// Camera i is process i (and DMA i, port i), for up to four cameras.
inline constexpr int32_t kCameraProcessOrder[] = {0, 1, 2, 3};

// The tables an applet's profile points at: its QV names, its user
// parameters, its parameter-info tree and its settings rows.
struct AppletTables {
    std::span<const kelo::applet::QvName> qvNames;
    std::span<const kelo::applet::UserParameterRow> userParameters;
    const kelo::applet::ParameterInfoTables& parameterInfo;
    std::span<const SettingRow> settings;
};

// The part of a profile every applet fills the same way from its camera
// count and its tables, laid over its own values (and its design's): camera
// i on process i, the trigger block on the process after the last camera.
inline AppletProfile appletLayout(int32_t cameraCount, const AppletTables& tables, AppletProfile profile) {
    if (cameraCount < 1 || cameraCount > static_cast<int32_t>(std::size(kCameraProcessOrder))) {
        throw std::invalid_argument("an applet has one to four cameras");
    }
    profile.base.cameraProcesses = std::span(kCameraProcessOrder).first(static_cast<size_t>(cameraCount));
    profile.base.triggerProcess = cameraCount;
    profile.base.qvNames = tables.qvNames;
    profile.base.userParameters = tables.userParameters;
    profile.base.parameterInfo = &tables.parameterInfo;
    profile.base.settings = tables.settings;
    return profile;
}

// The output formats a camera of the applet offers.
inline ValueNames outputFormatsOf(const AppletProfile& profile) {
    return profile.imagePath.outputFormats.empty() ? ValueNames(outputFormatRows) : profile.imagePath.outputFormats;
}

} // namespace kelo::features
