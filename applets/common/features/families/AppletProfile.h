// What one applet is, as values: its process layout, its
// tables, and the numbers its feature modules take. The modules read
// everything that differs between applets from here, the applet base its
// part (framework/Composition.h, AppletFrame).
#pragma once

#include <features/areatrigger/AreaTriggerProfile.h>
#include <features/areatrigger/TriggerOutputRouting.h>
#include <features/colour/ColourHooks.h>
#include <features/families/CameraCache.h>
#include <features/families/CameraRoles.h>
#include <features/families/Families.h>
#include <features/framework/ConfigurationKeys.h>
#include <features/framework/Handlers.h>
#include <features/framework/SetterFrame.h>
#include <features/gray8/Gray8Profile.h>
#include <features/linescan/LineScanProfile.h>
#include <features/lut/LookupTable.h>
#include <features/maths/CameraSimulator.h>
#include <features/maths/ImageGeometry.h>
#include <features/vocabulary/ValueNameRows.h>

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

// The fill level of a camera's image buffer in percent while it has not
// overflowed, where the design keeps it elsewhere than in one DRAM cell.
using BufferFillLevel = uint32_t (*)(Applet& applet, int32_t camera);

struct AppletProfile {
    // ---- layout: camera i is DMA i and port i ----------------------------
    std::span<const int32_t> cameraProcesses{};
    int32_t triggerProcess = 0;
    // The camera that may follow camera 0's trigger (ATM_SYNCHRONIZED), or -1.
    int32_t followingCamera = -1;
    const char* packageFileName = nullptr;

    // The families the design has (Family.h), in the order their handler
    // rows take each other's place.
    std::span<const Family* const> families{};

    // ---- tables ----------------------------------------------------------
    // The roles, pixel formats, table, pipeline bits and colour hooks are the
    // design's: a design's part (DesignProfiles.h) may fill them in.
    // The design's names in the order their ids are resolved at start-up.
    std::span<const kelo::applet::QvName> qvNames{};
    // Name patterns of the roles the applet names itself (white balance).
    std::span<const CameraRoleName> cameraRoleNames{};
    std::span<const kelo::applet::UserParameterRow> userParameters{};
    const kelo::applet::ParameterInfoTables* parameterInfo = nullptr;
    // The configuration-file keys of a port section in file order, with
    // their cache cells and the start-up defaults.
    std::span<const SettingRow> settings{};
    ValueNames pixelFormats{};

    // ---- module parameters -----------------------------------------------
    kelo::applet::GeometryProfile geometry{};
    kelo::applet::SimulatorProfile simulator{};
    LookupTableProfile lookupTable{};
    kelo::applet::TriggerOutputProfile triggerOutputs{};
    // The trigger-output source of GPO 0 to 7 the design starts with, where
    // no settings row gives the outputs a default.
    std::array<int32_t, kGpoCount> gpoStartSources{};
    uint32_t appletVersion = 0;
    uint32_t appletRevision = 0;
    // Bits per component the pipeline carries (FG_PIXELDEPTH, the shift's
    // right-aligned cap).
    int32_t pipelineBits = 0;
    ColourHooks colour{};
    // The output formats the applet offers; empty: the family's rows.
    ValueNames outputFormats{};
    // The sensor-width setter asks the link's pixel parallelism before it
    // accepts a width (a failed read refuses the width with the SDK's code).
    bool sensorWidthReadsParallelism = false;
    // The left-aligned shift of a format wider than the design's widest is
    // written below zero, as the design takes it, instead of refused.
    bool negativeLeftAlignedShift = false;
    // The sources a trigger output may select (the names of the pulse-form
    // generators of every camera the design has).
    ValueNames triggerOutputSources = triggerOutputSourceRows;
    // Null: the design's one DRAM fill-level cell.
    BufferFillLevel bufferFillLevel = nullptr;
    // Handlers that are the applet's own, by id: a set or get given here
    // takes the place of the families' one where its row says so.
    std::span<const HandlerRow> ownHandlers = {};
    // Where the design's area trigger block differs in its numbers.
    TriggerBlockProfile trigger{};
    // The older 8-bit gray designs' trigger unit.
    Gray8TriggerProfile gray8Trigger{};
    // The routes the shared trigger I/O block of a line-scan design starts with.
    TriggerIoRoutes triggerIoStart{};
    // Slot 14 (a parameter's id by its index) also finds the "DQVA_" names,
    // which the runtime's lookup by name does not know.
    bool indexFindsDirectQvNames = false;
    // A line-scan design's line-trigger module.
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
    profile.cameraProcesses = std::span(kCameraProcessOrder).first(static_cast<size_t>(cameraCount));
    profile.triggerProcess = cameraCount;
    profile.qvNames = tables.qvNames;
    profile.userParameters = tables.userParameters;
    profile.parameterInfo = &tables.parameterInfo;
    profile.settings = tables.settings;
    return profile;
}

// The output formats a camera of the applet offers.
inline ValueNames outputFormatsOf(const AppletProfile& profile) {
    return profile.outputFormats.empty() ? ValueNames(outputFormatRows) : profile.outputFormats;
}

} // namespace kelo::features
