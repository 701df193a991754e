// The composition's part of the applet base (framework/Composition.h): a
// camera's and the board's state and the base's part of the profile.
#include <features/families/ComposedApplet.h>

namespace kelo::features {

AppletFrame frameOf(const AppletProfile& profile) {
    return {profile.base, profile.ownHandlers, &cameraRoleTable, &boardRoleTable};
}

CameraStatePointer newCameraState(const AppletProfile& profile) {
    CameraStatePointer state(new CameraState(profile.base.families, profile.lookupTable.entryCount));
    for (const Family* family : profile.base.families) {
        if (family->newCamera != nullptr) {
            family->newCamera(profile, *state);
        }
    }
    return state;
}

BoardStatePointer newBoardState(const AppletProfile& profile) {
    BoardStatePointer board(new BoardState);
    board->triggerOutputSources = profile.areaTrigger.gpoStartSources;
    board->triggerIo = profile.lineScan.triggerIoStart;
    return board;
}

ProcessCache& cacheOf(CameraState& state) {
    return state.cache;
}

} // namespace kelo::features
