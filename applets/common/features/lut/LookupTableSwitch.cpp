// The lookup table's on/off switch of the designs that have one: while the
// table is off, or while the processor does not compute it, the processing
// values cannot be set.
#include <features/families/ComposedApplet.h>
#include <features/framework/CellHandlers.h>
#include <features/lut/LookupTable.h>

#include <iterator>
#include <span>

namespace kelo::features {

namespace {

using kelo::core::ParameterAccess;
using kelo::features::Rollback;

constexpr Param kProcessingParameters[] = {Param::FG_PROCESSING_GAIN, Param::FG_PROCESSING_GAMMA,
                                           Param::FG_PROCESSING_OFFSET, Param::FG_PROCESSING_INVERT};
static_assert(std::size(kProcessingParameters) == std::size(ProcessingNodes{}.nodes));

// Looked up on the first set of the camera, not on every one: a lookup is
// three dependent loads (port, id slot, entry) per node, four times a set.
std::span<ParameterInfoNode* const> processingNodesOf(Applet& applet, const Camera& camera, ProcessingNodes& held) {
    if (!held.found) {
        held.enableSwitch = applet.profile.lookupTable.enableSwitch;
        for (size_t at = 0; at < std::size(kProcessingParameters); ++at) {
            held.nodes[at] = parameterNodeOf(applet, camera, kProcessingParameters[at]);
        }
        // Before the tree is built (no port index yet) nothing is kept.
        held.found = applet.parameterNodeIndex.lookup(camera.index) != nullptr;
    }
    return held.nodes;
}

// The processing nodes' access modes before a switch, in the nodes' order
// (a node that is not there keeps 0).
struct ProcessingModes {
    int32_t modes[std::size(ProcessingNodes{}.nodes)];
};

void restoreProcessingModes(ProcessingNodes& held, const ProcessingModes& kept) noexcept {
    for (size_t at = 0; at < std::size(held.nodes); ++at) {
        if (held.nodes[at] != nullptr) {
            held.nodes[at]->access = kept.modes[at];
        }
    }
}

// Sets the four modes for the switch and table type; one frame entry puts all of them back, each once,
// when the set fails. Modes that stay as they were need none.
void switchProcessingModes(Applet& applet, const Camera& camera, ProcessingNodes& held, int32_t enable, int32_t lutType,
                           Rollback& rollback) {
    std::span<ParameterInfoNode* const> nodes = processingNodesOf(applet, camera, held);
    const int32_t mode = processingAccessOf(held.enableSwitch, enable, lutType);
    ProcessingModes kept{};
    bool changes = false;
    for (size_t at = 0; at < nodes.size(); ++at) {
        if (nodes[at] != nullptr) {
            kept.modes[at] = nodes[at]->access;
            changes = changes || kept.modes[at] != mode;
        }
    }
    if (!changes) {
        return;
    }
    rollback.saveGroup<&restoreProcessingModes>(held, kept);
    for (ParameterInfoNode* node : nodes) {
        if (node != nullptr) {
            node->access = mode;
        }
    }
}

// The design's switch is written before any access mode changes, so a
// refused write leaves the tree as it was; the frame puts the cached switch,
// the design's value and every mode back on any failure.
void setLutEnable(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    kelo::features::runSetter(access, [&](Rollback& rollback) {
        const int32_t v = access.read<int32_t>();
        requireValueName(onOffRows, v);
        ProcessCache& cache = camera.state.cache;
        LookupTableCells& cells = cache.lookupTable();
        rollback.store(cells.FG_LUT_ENABLE, v);
        writeCameraValue(applet, camera, CameraQv::ProcessN_LookupTable_EnableLUT_Value, u32(v));
        switchProcessingModes(applet, camera, cells.processingNodes, v, cells.FG_LUT_TYPE, rollback);
    });
}

const HandlerRow kRows[] = {
    {idOf(Param::FG_LUT_ENABLE), &setLutEnable, &getCached<&LookupTableCells::FG_LUT_ENABLE>},
};

} // namespace

std::span<const HandlerRow> lookupTableSwitchHandlers() {
    return kRows;
}

} // namespace kelo::features
