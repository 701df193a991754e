// Bounds of the image path's parameters that depend on other parameters,
// recomputed on a port's node after a setter succeeded. The dependent
// parameter's value is never clamped.
#include <features/imagepath/DependentBounds.h>
#include <features/imagepath/ImagePath.h>

namespace kelo::features {

bool updateImagePathRange(Applet& applet, const Camera& camera, Param parameter) {
    const ProcessCache& cache = camera.state.cache;
    switch (parameter) {
    case Param::FG_SENSORWIDTH:
        setParameterMaximum(applet, camera, parameter, sensorWidthMaximum(applet));
        return true;
    case Param::FG_WIDTH:
        setParameterMaximum(applet, camera, parameter, widthMaximum(applet, camera));
        return true;
    case Param::FG_HEIGHT:
        setParameterMaximum(applet, camera, parameter, heightMaximum(applet, camera));
        return true;
    case Param::FG_XOFFSET:
        setParameterMaximum(applet, camera, parameter, xOffsetMaximum(applet, camera));
        return true;
    case Param::FG_YOFFSET:
        setParameterMaximum(applet, camera, parameter, yOffsetMaximum(applet, camera));
        return true;
    case Param::FG_CUSTOM_BIT_SHIFT_RIGHT:
        if (const auto bits = kelo::features::outputFormatBitsPerComponent(cache.imagePath().FG_FORMAT);
            bits && *bits > 0) {
            setParameterMaximum(applet, camera, parameter, *bits - 1);
        }
        return true;
    default:
        return false;
    }
}

} // namespace kelo::features
