// The camera simulator: sizes, gaps, pattern and its rates.
#include <features/framework/Family.h>
#include <features/imagepath/ImagePath.h>

namespace kelo::features {

const Family cameraSimulatorFamily{
    .id = FamilyId::CameraSimulator,
    .handlers = &cameraSimulatorHandlers,
    .takesCachedValue = &cameraSimulatorTakesCachedValue,
};

} // namespace kelo::features
