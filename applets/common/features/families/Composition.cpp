// The composition's part of the applet base (framework/Composition.h): a
// camera's and the board's state and the base's part of the profile.
#include <features/families/Applet.h>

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
    for (const Family* family : profile.families) {
        if (family->newCamera != nullptr) {
            family->newCamera(profile, *state);
        }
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

} // namespace kelo::features
