#include "FgQvWrapperImpl.h"

#include "HandlerAttachment.h"

#include <kelo/applet/DesignDescription.h>
#include <kelo/applet/ParameterInfoBuilder.h>
#include <kelo/formats/ParameterInfoTree.h>

#include <string>

namespace kelo::duoareabayer {

namespace {

using kelo::core::ParameterAccess;
using kelo::core::ParameterRow;

constexpr int32_t kInfoProcessCount = 4608;
// The camera simulator's pixel frequency is limited by the design to this
// many MHz; the node is created with the family's general limit.
constexpr double kSimulatorPixelFrequencyLimit = 1500.0;

// Builds the prefix of a process's design entries. For example, process 1 gives
// "Device1_Process1_".
std::string processPrefix(int32_t process) {
    return "Device1_Process" + std::to_string(process) + "_";
}

} // namespace

// The registry rows are added here, at construction, so they exist before any start-up step runs.
FgQvWrapperImpl::FgQvWrapperImpl(const kelo::core::AppletDescriptor& descriptor) : AppletWrapper(descriptor) {
    addRegistryRows();
}

void FgQvWrapperImpl::addRegistryRows() {
    // Adds one row per user parameter, in table order.
    for (const UserParameterRow& parameter : userParameters) {
        ParameterRow row = kelo::applet::makeParameterRow(parameter);
        if (parameter.form == ValueForm::SdkOwned) {
            // The SDK answers these itself, for the caller's DMA index and type.
            row.get = [this, id = parameter.id](const ParameterAccess& access) {
                const int32_t result = sdkGetParameterWithType(id, access.value, access.dma, access.valueType);
                if (result != 0) {
                    // A nonzero SDK status is thrown as the int32_t itself, so the caller gets the
                    // SDK's own error code.
                    throw result;
                }
            };
        }
        // This check comes after the SdkOwned branch, so this getter replaces any SDK getter the
        // process-count row got above.
        if (parameter.id == idOf(Param::FG_NR_OF_PROCESSES)) {
            row.beforeDmaLookup = true;
            row.get = [](const ParameterAccess& access) {
                access.write<int32_t>(::Info(kInfoProcessCount, 0, 0, nullptr, nullptr));
            };
        }
        // Handlers are attached once the getter has been chosen. The row is then moved into the
        // wrapper and not used here again.
        attachHandlers(*this, row);
        addParameterRow(std::move(row));
    }
}

void FgQvWrapperImpl::resolveQvParameterIds() {
    kelo::applet::resolveQvIds(*this, qvNames, qvIds);
}

void FgQvWrapperImpl::initParameterInfo() {
    ParameterInfoTree& tree = getParameterInfoTree();
    // Both ports describe the same registers; ask the package once.
    const std::vector<kelo::applet::DesignRegister> registers =
        draEnabled ? kelo::applet::listDesignRegisters(getPackageHandle())
                   : std::vector<kelo::applet::DesignRegister>{};
    // For each port, the user nodes come first, then direct-register nodes from the one shared
    // register list, then QV nodes when any QV names were resolved. The filled parameterNodeIndex
    // entry is what readDesignDescription later searches.
    for (int32_t port = 0; port < kCameraCount; ++port) {
        kelo::applet::NodeIndex& index = parameterNodeIndex[port];
        kelo::applet::buildUserParameterNodes(tree, index, port, parameterInfoTables);
        if (draEnabled) {
            kelo::applet::buildDirectRegisterNodes(tree, index, port, registers);
        }
        if (!qvParameterIdByName.empty()) {
            kelo::applet::buildDirectQvNodes(tree, index, port, sdkGetParameterInfoRoot(), qvParameterIdByName);
        }
    }
}

void FgQvWrapperImpl::setPulseFormGeneratorsActive(const Camera& camera, bool active) {
    writeCameraQv(camera, CameraQv::Process2_Trigger_TriggerCamN_PulseFormGenerators_Clear_Mode,
                  active ? &zeroValue : &oneValue, FG_TYPE_UINT32);
}

void FgQvWrapperImpl::holdTriggerQueue(const Camera& camera) {
    writeCameraQv(camera, CameraQv::Process2_Trigger_TriggerCamN_Generators_ClearQueuePulse_Mode, &oneValue,
                  FG_TYPE_UINT32);
}

// Cameras are read in index order. An exception at any step leaves every later step and camera
// undone. So a fault while reading camera 0 leaves camera 1 unread, and its pixel-frequency node
// keeps the general limit.
void FgQvWrapperImpl::readDesignDescription() {
    // Any failure ends the reading: what was stored stays, and the
    // constructor's start values cover the rest.
    try {
        for (int32_t index = 0; index < kCameraCount; ++index) {
            Camera cam = camera(index);
            kelo::applet::DesignDescription& design = cam.state.design;
            kelo::applet::DesignDescriptionReader reader(*this, processPrefix(cam.process), cam.dma);
            reader.readDebugEntries(design);
            reader.readOutputFormatInputs(design);

            design.simulatorWidth = 1024;
            design.simulatorLineGap = 0;
            design.simulatorHeight = 1024;
            design.simulatorFrameGap = 0;
            design.maxPixelRate = 1.5e9;
            // The node is changed only if initParameterInfo put a non-null entry for it in this
            // port's index. Otherwise the port keeps the family's limit.
            const auto node = parameterNodeIndex[cam.index].find(idOf(Param::FG_CAMERASIMULATOR_PIXEL_FREQUENCY));
            if (node != parameterNodeIndex[cam.index].end() && node->second != nullptr) {
                node->second->v.dbl.max = kSimulatorPixelFrequencyLimit;
            }
            design.simulatorFrameRate = 10.0;
            design.bayerPatternCode = 2;

            // Per camera, the generators are cleared, the queue is held in clear, and the
            // generators are released, each at that camera's DMA index. These writes come after
            // all reads, so a failed read writes none of them.
            setPulseFormGeneratorsActive(cam, false);
            holdTriggerQueue(cam);
            setPulseFormGeneratorsActive(cam, true);
            // The GPO sources are shared by both ports, so they are set once, while reading camera
            // 0.
            if (index == 0) {
                triggerOutputSources = {60, 61, 5, 5, 5, 5, 5, 5};
            }
        }
    } catch (...) {
    }
}

} // namespace kelo::duoareabayer
