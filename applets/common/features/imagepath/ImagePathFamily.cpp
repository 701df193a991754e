// The image path, which every design has: the camera port, the image buffer
// and geometry, pixel and output format, the image selector, and the board's
// status and the applet's properties.
#include <features/families/ComposedApplet.h>
#include <features/families/Families.h>
#include <features/imagepath/ImagePath.h>

#include <kelo/applet/DesignDescription.h>

namespace kelo::features {

namespace {

// The inputs of the output-format stage, among which the format setter
// selects.
void readOutputFormatStage(Applet&, const Camera& camera, kelo::applet::DesignDescriptionReader& reader) {
    reader.readOutputFormatInputs(camera.state.design);
}

} // namespace

const Family imagePathFamily{
    .id = FamilyId::ImagePath,
    .handlers =
        &joinedHandlers<&cameraPortHandlers, &imageGeometryHandlers, &imageSelectorHandlers, &boardStatusHandlers>,
    .readDesign = &readOutputFormatStage,
    .updateRange = &updateImagePathRange,
};

} // namespace kelo::features
