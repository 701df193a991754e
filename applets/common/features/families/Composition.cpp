// The composition's part of the applet base (framework/Composition.h): a
// camera's and the board's state, the base's part of the profile and the
// design values a camera starts with.
#include <features/families/Applet.h>

#include <features/framework/ParameterRanges.h>

namespace kelo::features {

AppletFrame frameOf(const AppletProfile& profile) {
    return {
        .cameraProcesses = profile.cameraProcesses,
        .triggerProcess = profile.triggerProcess,
        .packageFileName = profile.packageFileName,
        .families = profile.families,
        .qvNames = profile.qvNames,
        .cameraRoleNames = profile.cameraRoleNames,
        .userParameters = profile.userParameters,
        .parameterInfo = profile.parameterInfo,
        .settings = profile.settings,
        .ownHandlers = profile.ownHandlers,
        .indexFindsDirectQvNames = profile.indexFindsDirectQvNames,
        .cameraRoles = &cameraRoleTable,
        .boardRoles = &boardRoleTable,
    };
}

CameraStatePointer newCameraState(const AppletProfile& profile) {
    CameraStatePointer state(new CameraState(profile.families, profile.lookupTable.entryCount));
    // Defined before the design description is read, and kept when reading
    // it fails.
    state->design.simulatorWidth = profile.simulator.startWidth;
    state->design.maxPixelRate = profile.simulator.pixelClock;
    if (state->cache.holds(FamilyId::LineScan)) {
        state->cache.lineScan().triggerIoRoutes = profile.triggerIoStart;
    }
    return state;
}

BoardStatePointer newBoardState(const AppletProfile& profile) {
    BoardStatePointer board(new BoardState);
    board->triggerOutputSources = profile.gpoStartSources;
    board->triggerIo = profile.triggerIoStart;
    return board;
}

ProcessCache& cacheOf(CameraState& state) {
    return state.cache;
}

kelo::applet::DesignDescription& designOf(CameraState& state) {
    return state.design;
}

void startCameraDesign(Applet& applet, const Camera& camera) {
    const AppletProfile& profile = applet.profile;
    kelo::applet::DesignDescription& design = camera.state.design;
    design.simulatorWidth = profile.simulator.startWidth;
    design.simulatorLineGap = 0;
    design.simulatorHeight = 1024;
    design.simulatorFrameGap = 0;
    design.maxPixelRate = profile.simulator.pixelClock;
    // The node is created with the family's general limit; the design
    // allows less.
    ParameterInfoNode* node = kelo::applet::findNode(applet.parameterNodeIndex, camera.index,
                                                     idOf(Param::FG_CAMERASIMULATOR_PIXEL_FREQUENCY));
    if (node != nullptr) {
        node->v.dbl.max = profile.simulator.nodePixelFrequencyLimit;
    }
    design.simulatorFrameRate = 10.0;
    design.bayerPatternCode = profile.colour.startPatternCode;
}

} // namespace kelo::features
