// The camera simulator: sizes, gaps, pattern and its rates.
#include <features/framework/Family.h>

namespace kelo::features {

const Family cameraSimulatorFamily{
    .id = FamilyId::CameraSimulator,
    .handlers = &cameraSimulatorHandlers,
};

} // namespace kelo::features
