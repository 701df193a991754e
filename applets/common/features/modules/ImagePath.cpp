// The image path's shared steps: QV access of one camera, the image buffer,
// the camera simulator's sizes and rates, and access modes.
#include <features/modules/ImagePath.h>

#include <features/framework/ParameterRanges.h>

namespace kelo::features {

namespace {

using kelo::applet::refuse;
using kelo::applet::Rollback;

} // namespace

// ---- QV access of one camera -------------------------------------------------

void writeCameraValue(AreaApplet& applet, const Camera& camera, CameraQv role, uint32_t value) {
    applet.writeCameraQv(camera, role, &value, FG_TYPE_UINT32);
}

uint32_t readCameraValue(AreaApplet& applet, const Camera& camera, CameraQv role) {
    uint32_t value = 0;
    applet.readCameraQv(camera, role, &value, FG_TYPE_UINT32);
    return value;
}

// ---- image buffer and Bayer phase -------------------------------------------

void writeImageBuffer(AreaApplet& applet, const Camera& camera, int32_t vantagePoint) {
    const ProcessCache& cache = camera.state.cache;
    uint32_t bits = 0;
    bool packed = false;
    kelo::applet::pixelFormatBitDepth(cache.FG_PIXELFORMAT, bits, packed);
    const kelo::applet::ImageBufferValues values =
        kelo::applet::imageBufferValues(u32(cache.FG_SENSORWIDTH), vantagePoint, u32(cache.FG_XOFFSET),
                                        u32(cache.FG_WIDTH), u32(cache.FG_YOFFSET), u32(cache.FG_HEIGHT), bits);
    writeCameraValue(applet, camera, CameraQv::ProcessN_Buffer_0_SensorWidth, values.sensorWidth);
    writeCameraValue(applet, camera, CameraQv::ProcessN_Buffer_0_XMirror, values.xMirror);
    writeCameraValue(applet, camera, CameraQv::ProcessN_Buffer_0_PixelFormat, values.pixelFormat);
    writeCameraValue(applet, camera, CameraQv::ProcessN_Buffer_0_XLength, values.xLength);
    writeCameraValue(applet, camera, CameraQv::ProcessN_Buffer_0_XOffset, values.xOffset);
    writeCameraValue(applet, camera, CameraQv::ProcessN_Buffer_0_YLength, values.yLength);
    writeCameraValue(applet, camera, CameraQv::ProcessN_Buffer_0_YOffset, values.yOffset);
}

void colourWindowChanged(AreaApplet& applet, const Camera& camera, int32_t vantagePoint, Rollback& rollback) {
    if (applet.profile.colour.windowChanged != nullptr) {
        applet.profile.colour.windowChanged(applet, camera.index, vantagePoint, rollback);
    }
}

// ---- camera simulator --------------------------------------------------------

void writeCameraSimulatorWidth(AreaApplet& applet, const Camera& camera, uint32_t width, uint32_t lineGap,
                               Rollback& rollback) {
    const uint64_t roundedWidth = kelo::applet::roundUpToGranularity(applet.profile.simulator, width);
    const uint64_t roundedGap = kelo::applet::roundUpToGranularity(applet.profile.simulator, lineGap);
    if (roundedWidth + roundedGap > applet.profile.simulator.maxLinePixels) {
        refuse();
    }
    kelo::applet::DesignDescription& design = camera.state.design;
    rollback.store(design.simulatorWidth, static_cast<int32_t>(roundedWidth));
    rollback.store(design.simulatorLineGap, static_cast<int32_t>(roundedGap));
    writeCameraValue(applet, camera, CameraQv::ProcessN_CameraSimulator_Size_ImageWidth,
                     static_cast<uint32_t>((roundedWidth + roundedGap) / applet.profile.simulator.granularity));
    writeCameraValue(applet, camera, CameraQv::ProcessN_CameraSimulator_LineGap_Number,
                     static_cast<uint32_t>(roundedWidth / applet.profile.simulator.granularity));
}

void writeCameraSimulatorHeight(AreaApplet& applet, const Camera& camera, uint32_t height, uint32_t frameGap,
                                Rollback& rollback) {
    const uint64_t frame = uint64_t{height} + frameGap;
    if (frame > applet.profile.simulator.maxFrameLines) {
        refuse();
    }
    kelo::applet::DesignDescription& design = camera.state.design;
    rollback.store(design.simulatorHeight, static_cast<int32_t>(height));
    rollback.store(design.simulatorFrameGap, static_cast<int32_t>(frameGap));
    writeCameraValue(applet, camera, CameraQv::ProcessN_CameraSimulator_Size_ImageHeight, static_cast<uint32_t>(frame));
    writeCameraValue(applet, camera, CameraQv::ProcessN_CameraSimulator_FrameGap_Number, height);
}

namespace {

// Pixels of one simulator line as the rates count them: the gap counts only
// while the pixel frequency is in force.
uint64_t simulatorLinePixels(const Camera& camera) {
    const kelo::applet::DesignDescription& design = camera.state.design;
    const bool gapCounts = camera.state.cache.FG_CAMERASIMULATOR_SELECT_MODE == kelo::applet::kPixelFrequencyMode;
    return uint64_t{u32(design.simulatorWidth)} + (gapCounts ? u32(design.simulatorLineGap) : 0u);
}

// Lines of one simulator frame as the rates count them: the gap counts
// unless the frame rate is in force.
uint64_t simulatorFrameLines(const Camera& camera) {
    const bool gapCounts = camera.state.cache.FG_CAMERASIMULATOR_SELECT_MODE != kelo::applet::kFrameRateMode;
    return uint64_t{u32(camera.state.cache.FG_CAMERASIMULATOR_HEIGHT)} +
           (gapCounts ? u32(camera.state.design.simulatorFrameGap) : 0u);
}

uint32_t sequenceLength(AreaApplet& applet, const Camera& camera) {
    return readCameraValue(applet, camera, CameraQv::ProcessN_CameraSimulator_PixelFrequency_SequenceLength_ImageWidth);
}

} // namespace

double cameraSimulatorPixelFrequency(AreaApplet& applet, const Camera& camera, int32_t selectMode) {
    if (selectMode != kelo::applet::kPixelFrequencyMode) {
        return applet.profile.simulator.otherModesPixelFrequency;
    }
    return kelo::applet::pixelFrequencyOfActivePixels(
        applet.profile.simulator,
        readCameraValue(applet, camera, CameraQv::ProcessN_CameraSimulator_PixelFrequency_ActivePixel_Number));
}

double cameraSimulatorLineRate(AreaApplet& applet, const Camera& camera, int32_t selectMode) {
    switch (selectMode) {
    case kelo::applet::kPixelFrequencyMode:
        return cameraSimulatorPixelFrequency(applet, camera, selectMode) * 1e6 /
               static_cast<double>(simulatorLinePixels(camera));
    case kelo::applet::kLineRateMode:
        return 1.0 / (static_cast<double>(sequenceLength(applet, camera)) * applet.profile.simulator.tickSeconds);
    case kelo::applet::kFrameRateMode:
        return applet.profile.simulator.granularity /
               (u32(camera.state.design.simulatorWidth) * applet.profile.simulator.tickSeconds);
    default:
        throw int32_t{FG_ERROR_INVALID_FORMAT};
    }
}

double cameraSimulatorFrameRate(AreaApplet& applet, const Camera& camera, int32_t selectMode) {
    switch (selectMode) {
    case kelo::applet::kPixelFrequencyMode:
        return cameraSimulatorPixelFrequency(applet, camera, selectMode) * 1e6 /
               (static_cast<double>(simulatorLinePixels(camera)) * static_cast<double>(simulatorFrameLines(camera)));
    case kelo::applet::kLineRateMode:
        return cameraSimulatorLineRate(applet, camera, selectMode) / static_cast<double>(simulatorFrameLines(camera));
    case kelo::applet::kFrameRateMode:
        return 1.0 / (static_cast<double>(sequenceLength(applet, camera)) *
                      u32(camera.state.cache.FG_CAMERASIMULATOR_HEIGHT) * applet.profile.simulator.tickSeconds);
    default:
        throw int32_t{FG_ERROR_INVALID_FORMAT};
    }
}

// ---- access modes ------------------------------------------------------------

void setAccessMode(AreaApplet& applet, const Camera& camera, Param parameter, int32_t access, Rollback& rollback) {
    ParameterInfoNode* node = kelo::applet::findNode(applet.parameterNodeIndex, camera.index, idOf(parameter));
    if (node != nullptr) {
        rollback.store(node->access, access);
    }
}

} // namespace kelo::features
