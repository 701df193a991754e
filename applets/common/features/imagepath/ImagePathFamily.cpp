// The image path, which every design has: the camera port, the image buffer
// and geometry, pixel and output format, the image selector, and the board's
// status and the applet's properties.
#include <features/families/Families.h>
#include <features/imagepath/ImagePath.h>

namespace kelo::features {

const Family imagePathFamily{
    .id = FamilyId::ImagePath,
    .handlers =
        &joinedHandlers<&cameraPortHandlers, &imageGeometryHandlers, &imageSelectorHandlers, &boardStatusHandlers>,
    .updateRange = &updateImagePathRange,
};

} // namespace kelo::features
