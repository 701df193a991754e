// The image window of a line-scan camera: the image buffer takes the
// horizontal window and the bit depth, the line-trigger module the vertical
// window (lines per image trigger) and an image-height module cuts the
// accepted lines into images. Height and y offset do not bound each other.
//
// Every setter that rewrites the buffer hands it the cached vantage point, so
// a mirrored window stays mirrored whichever value of the window changes.
#include <features/families/ComposedApplet.h>
#include <features/framework/CellHandlers.h>
#include <features/framework/ParameterRanges.h>
#include <features/imagepath/DependentBounds.h>
#include <features/imagepath/ImagePath.h>
#include <features/linescan/LineScan.h>

namespace kelo::features {

namespace {

using kelo::core::ParameterAccess;
using kelo::features::refuse;
using kelo::features::requireRange;
using kelo::features::Rollback;
using kelo::features::runSetter;

constexpr uint32_t kFreeRunWindow = 0xFFFF;

uint32_t bitDepthOf(int32_t pixelFormat) {
    uint32_t bits = 0;
    bool packed = false;
    kelo::features::pixelFormatBitDepth(pixelFormat, bits, packed);
    return bits;
}

} // namespace

void writeLineImageBuffer(Applet& applet, const Camera& camera, int32_t vantagePoint) {
    const ProcessCache& cache = camera.state.cache;
    const kelo::features::ImageBufferValues values = kelo::features::imageBufferValues(
        u32(cache.imagePath().FG_SENSORWIDTH), vantagePoint, u32(cache.imagePath().FG_XOFFSET),
        u32(cache.imagePath().FG_WIDTH), u32(cache.imagePath().FG_YOFFSET), u32(cache.imagePath().FG_HEIGHT),
        bitDepthOf(cache.imagePath().FG_PIXELFORMAT));
    writeCameraValue(applet, camera, CameraQv::ProcessN_Buffer_0_SensorWidth, values.sensorWidth);
    writeCameraValue(applet, camera, CameraQv::ProcessN_Buffer_0_XMirror, values.xMirror);
    writeCameraValue(applet, camera, CameraQv::ProcessN_Buffer_0_PixelFormat, values.pixelFormat);
    writeCameraValue(applet, camera, CameraQv::ProcessN_Buffer_0_XLength, values.xLength);
    writeCameraValue(applet, camera, CameraQv::ProcessN_Buffer_0_XOffset, values.xOffset);
    writeCameraValue(applet, camera, CameraQv::ProcessN_Buffer_0_YLength, values.yLength);
}

void writeImageHeight(Applet& applet, const Camera& camera, uint32_t yOffset, uint32_t height, int32_t mode) {
    uint32_t window = 0;
    switch (mode) {
    case 0:
    case 2:
    case 5:
        window = height;
        break;
    case 6:
        window = kFreeRunWindow;
        break;
    case 8:
        window = u32(camera.state.cache.lineScan().FG_IMGTRIGGER_ASYNC_HEIGHT);
        break;
    default:
        refuse();
    }
    // The offset is cleared while the window changes, so the module never
    // holds an offset outside its window.
    writeCameraValue(applet, camera, CameraQv::ProcessN_Trigger_Trigger_YOffset, 0);
    writeCameraValue(applet, camera, CameraQv::ProcessN_Trigger_Trigger_YLength, window);
    writeCameraValue(applet, camera, CameraQv::ProcessN_Trigger_Trigger_YOffset, yOffset);
    writeCameraValue(applet, camera, CameraQv::ProcessN_ImageHeight_ImageHeight, height);
}

namespace {

// The horizontal window setters: check, store, keep a mirrored window inside
// the sensor, write the buffer from the cached vantage point, then follow the
// dependent ranges.
void setHorizontal(Applet& applet, const Camera& camera, const ParameterAccess& access,
                   int32_t& (*cellOf)(CameraState&), void (*check)(Applet&, const Camera&, uint32_t),
                   std::initializer_list<Param> ranges) {
    runSetter(access, [&](Rollback& rollback) {
        const uint32_t v = access.read<uint32_t>();
        ProcessCache& cache = camera.state.cache;
        check(applet, camera, v);
        rollback.store(cellOf(camera.state), static_cast<int32_t>(v));
        requireLineEnd(applet, camera, cache.imagePath().FG_VANTAGEPOINT);
        writeLineImageBuffer(applet, camera, cache.imagePath().FG_VANTAGEPOINT);
        rollback.commit();
        updateRanges(applet, camera, ranges);
        updateLineScanRanges(applet, camera, {Param::FG_HEIGHT, Param::FG_YOFFSET});
    });
}

void setSensorWidth(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    setHorizontal(applet, camera, access, &cachedField<int32_t, &ImagePathCells::FG_SENSORWIDTH>, &requireSensorWidth,
                  {Param::FG_WIDTH, Param::FG_XOFFSET});
}

void setWidth(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    setHorizontal(applet, camera, access, &cachedField<int32_t, &ImagePathCells::FG_WIDTH>, &requireWidth,
                  {Param::FG_SENSORWIDTH, Param::FG_XOFFSET});
}

void setXOffset(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    setHorizontal(applet, camera, access, &cachedField<int32_t, &ImagePathCells::FG_XOFFSET>, &requireXOffset,
                  {Param::FG_SENSORWIDTH, Param::FG_WIDTH});
}

void setPixelFormat(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    runSetter(access, [&](Rollback& rollback) {
        const int32_t v = access.read<int32_t>();
        requireValueName(applet.profile.imagePath.pixelFormats, v);
        rollback.store(camera.state.cache.imagePath().FG_PIXELFORMAT, v);
        writeLineImageBuffer(applet, camera, camera.state.cache.imagePath().FG_VANTAGEPOINT);
        rollback.commit();
        updateRanges(applet, camera, {Param::FG_SENSORWIDTH, Param::FG_WIDTH, Param::FG_XOFFSET});
        updateLineScanRanges(applet, camera, {Param::FG_HEIGHT, Param::FG_YOFFSET});
    });
}

void setVantagePoint(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    runSetter(access, [&](Rollback& rollback) {
        const int32_t v = access.read<int32_t>();
        requireValueName(vantagePointRows, v);
        ProcessCache& cache = camera.state.cache;
        rollback.store(cache.imagePath().FG_VANTAGEPOINT, v);
        requireLineEnd(applet, camera, v);
        writeLineImageBuffer(applet, camera, v);
        rollback.commit();
        updateRanges(applet, camera, {Param::FG_XOFFSET});
    });
}

// Height and y offset: the buffer (from the cached vantage point), then the
// trigger module's window in the cached image-trigger mode.
void setVertical(Applet& applet, const Camera& camera, const ParameterAccess& access, int32_t& (*cellOf)(CameraState&),
                 uint32_t minimum, Param range) {
    runSetter(access, [&](Rollback& rollback) {
        const uint32_t v = access.read<uint32_t>();
        requireRange(v, minimum, lineHeightMaximum(applet));
        ProcessCache& cache = camera.state.cache;
        rollback.store(cellOf(camera.state), static_cast<int32_t>(v));
        writeLineImageBuffer(applet, camera, cache.imagePath().FG_VANTAGEPOINT);
        writeImageHeight(applet, camera, u32(cache.imagePath().FG_YOFFSET), u32(cache.imagePath().FG_HEIGHT),
                         cache.lineScan().FG_IMGTRIGGERMODE);
        rollback.commit();
        updateRanges(applet, camera, {Param::FG_WIDTH, Param::FG_XOFFSET});
        updateLineScanRanges(applet, camera, {range});
    });
}

void setHeight(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    setVertical(applet, camera, access, &cachedField<int32_t, &ImagePathCells::FG_HEIGHT>,
                applet.profile.imagePath.geometry.minHeight, Param::FG_YOFFSET);
}

void setYOffset(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    setVertical(applet, camera, access, &cachedField<int32_t, &ImagePathCells::FG_YOFFSET>, 0, Param::FG_HEIGHT);
}

// The window of the multi-buffer image trigger: written only while that mode
// is in force; otherwise it waits in the cache for the mode.
void setAsyncHeight(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    runSetter(access, [&](Rollback& rollback) {
        const uint32_t v = access.read<uint32_t>();
        requireRange(v, applet.profile.lineScan.minAsyncImageHeight, kMaxAsyncImageHeight);
        ProcessCache& cache = camera.state.cache;
        rollback.store(cache.lineScan().FG_IMGTRIGGER_ASYNC_HEIGHT, static_cast<int32_t>(v));
        if (cache.lineScan().FG_IMGTRIGGERMODE == 8) {
            writeCameraValue(applet, camera, CameraQv::ProcessN_Trigger_Trigger_YOffset, 0);
            writeCameraValue(applet, camera, CameraQv::ProcessN_Trigger_Trigger_YLength, v);
            writeCameraValue(applet, camera, CameraQv::ProcessN_Trigger_Trigger_YOffset,
                             u32(cache.imagePath().FG_YOFFSET));
        }
    });
}

// The line's window and format take the place of the image path's.
const HandlerRow kHandlers[] = {
    replacing({idOf(Param::FG_PIXELFORMAT), &setPixelFormat, nullptr}),
    replacing({idOf(Param::FG_VANTAGEPOINT), &setVantagePoint, nullptr}),
    replacing({idOf(Param::FG_SENSORWIDTH), &setSensorWidth, nullptr}),
    replacing({idOf(Param::FG_WIDTH), &setWidth, nullptr}),
    replacing({idOf(Param::FG_HEIGHT), &setHeight, nullptr}),
    replacing({idOf(Param::FG_XOFFSET), &setXOffset, nullptr}),
    replacing({idOf(Param::FG_YOFFSET), &setYOffset, nullptr}),
    {idOf(Param::FG_IMGTRIGGER_ASYNC_HEIGHT), &setAsyncHeight, nullptr},
    replacing(KELO_CACHED_ROW(ImagePathCells, FG_PIXELFORMAT)),
    replacing(KELO_CACHED_ROW(ImagePathCells, FG_VANTAGEPOINT)),
    replacing(KELO_CACHED_ROW(ImagePathCells, FG_SENSORWIDTH)),
    replacing(KELO_CACHED_ROW(ImagePathCells, FG_WIDTH)),
    replacing(KELO_CACHED_ROW(ImagePathCells, FG_HEIGHT)),
    replacing(KELO_CACHED_ROW(ImagePathCells, FG_XOFFSET)),
    replacing(KELO_CACHED_ROW(ImagePathCells, FG_YOFFSET)),
    KELO_CACHED_ROW(LineScanCells, FG_IMGTRIGGER_ASYNC_HEIGHT),
};

} // namespace

std::span<const HandlerRow> lineGeometryHandlers() {
    return kHandlers;
}

} // namespace kelo::features
