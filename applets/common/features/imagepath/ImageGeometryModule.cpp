// The image geometry and pixel/output format of one camera: the image
// buffer seen from the vantage point, the region of interest and sensor
// width, the pixel format with the colour hook, and the output format with
// its dynamic shift. Steps, limits and the pipeline's bits come from the
// profile; the dependent bounds live in DependentBounds.
#include <features/families/ComposedApplet.h>
#include <features/framework/CellHandlers.h>
#include <features/imagepath/DependentBounds.h>
#include <features/imagepath/ImagePath.h>

#include <features/framework/ParameterRanges.h>

namespace kelo::features {

using kelo::features::Rollback;

// ---- image buffer and colour phase -------------------------------------------

void writeImageBuffer(Applet& applet, const Camera& camera, int32_t vantagePoint) {
    // Rebuilds all of buffer 0's geometry from the cached cells and the given vantage point. The
    // vantage point is a parameter, so setVantagePoint can pass its new value.
    const ProcessCache& cache = camera.state.cache;
    uint32_t bits = 0;
    bool packed = false;
    // Of the format's description, only the bit depth is passed on to the buffer values.
    kelo::features::pixelFormatBitDepth(cache.imagePath().FG_PIXELFORMAT, bits, packed);
    const kelo::features::ImageBufferValues values = kelo::features::imageBufferValues(
        u32(cache.imagePath().FG_SENSORWIDTH), vantagePoint, u32(cache.imagePath().FG_XOFFSET),
        u32(cache.imagePath().FG_WIDTH), u32(cache.imagePath().FG_YOFFSET), u32(cache.imagePath().FG_HEIGHT), bits);
    // All seven buffer values are written on each call. A change to any one window cell therefore
    // leaves the design's buffer matching the whole cached window.
    writeCameraValue(applet, camera, CameraQv::ProcessN_Buffer_0_SensorWidth, values.sensorWidth);
    writeCameraValue(applet, camera, CameraQv::ProcessN_Buffer_0_XMirror, values.xMirror);
    writeCameraValue(applet, camera, CameraQv::ProcessN_Buffer_0_PixelFormat, values.pixelFormat);
    writeCameraValue(applet, camera, CameraQv::ProcessN_Buffer_0_XLength, values.xLength);
    writeCameraValue(applet, camera, CameraQv::ProcessN_Buffer_0_XOffset, values.xOffset);
    writeCameraValue(applet, camera, CameraQv::ProcessN_Buffer_0_YLength, values.yLength);
    writeCameraValue(applet, camera, CameraQv::ProcessN_Buffer_0_YOffset, values.yOffset);
}

// The white-balance hook is optional. Profiles without one skip it, so this is a no-op for them.
void whiteBalanceWindowChanged(Applet& applet, const Camera& camera, int32_t vantagePoint, Rollback& rollback) {
    if (applet.profile.whiteBalance.windowChanged != nullptr) {
        applet.profile.whiteBalance.windowChanged(applet, camera, vantagePoint, rollback);
    }
}

namespace {

using kelo::core::ParameterAccess;
using kelo::features::refuse;
using kelo::features::requireRange;
using kelo::features::runSetter;

// ---- pixel format and region of interest ----------------------------------------

void setPixelFormat(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    // The order is: check the name, store the format through rollback, write the buffer's pixel
    // format, let the white-balance hook accept or refuse, rewrite the whole buffer, then commit.
    // The five window ranges are refreshed only after the commit.
    runSetter(access, [&](Rollback& rollback) {
        const int32_t v = access.read<int32_t>();
        requireValueName(applet.profile.imagePath.pixelFormats, v);
        rollback.store(camera.state.cache.imagePath().FG_PIXELFORMAT, v);
        uint32_t bits = 0;
        bool packed = false;
        kelo::features::pixelFormatBitDepth(v, bits, packed);
        writeCameraValue(applet, camera, CameraQv::ProcessN_Buffer_0_PixelFormat, bits);
        // The mirror comes from the cache, because the vantage point is not changed here.
        const int32_t vantagePoint = camera.state.cache.imagePath().FG_VANTAGEPOINT;
        if (applet.profile.whiteBalance.acceptPixelFormat != nullptr) {
            applet.profile.whiteBalance.acceptPixelFormat(applet, camera, v, vantagePoint, rollback);
        }
        writeImageBuffer(applet, camera, vantagePoint);
        rollback.commit();
        updateRanges(applet, camera,
                     {Param::FG_SENSORWIDTH, Param::FG_WIDTH, Param::FG_HEIGHT, Param::FG_XOFFSET, Param::FG_YOFFSET});
    });
}

// Chooses which end check runs after a region value is stored: the line end for horizontal values,
// the frame end for vertical ones.
enum class Window { Horizontal, Vertical };

// The region-of-interest setters: check against the other cached values,
// store, re-check the whole window, write buffer and phase from the cached
// mirror, then follow the dependent ranges.
void setRegion(Applet& applet, const Camera& camera, const ParameterAccess& access, int32_t& (*cellOf)(CameraState&),
               void (*check)(Applet&, const Camera&, uint32_t), Window window, std::initializer_list<Param> ranges,
               CameraQv windowValue = CameraQv::Count) {
    // cellOf picks the cached cell to change, and check tests the new value against the other
    // cells before the store. windowValue names the single design value for that cell.
    // CameraQv::Count means there is none.
    runSetter(access, [&](Rollback& rollback) {
        const uint32_t v = access.read<uint32_t>();
        ProcessCache& cache = camera.state.cache;
        check(applet, camera, v);
        // The store comes before the end checks, because those read the window from the cache.
        // Commit comes only after every check and every write.
        rollback.store(cellOf(camera.state), static_cast<int32_t>(v));
        if (window == Window::Horizontal) {
            // A mirrored window stays inside the sensor, whichever value moved.
            requireLineEnd(applet, camera, cache.imagePath().FG_VANTAGEPOINT);
        } else {
            requireFrameEnd(applet, camera);
        }
        // Profiles marked windowOnly write just the changed value when there is one. Sensor width
        // passes no value, so it always rewrites the whole buffer.
        if (applet.profile.imagePath.geometry.windowOnly && windowValue != CameraQv::Count) {
            writeCameraValue(applet, camera, windowValue, v);
        } else {
            writeImageBuffer(applet, camera, cache.imagePath().FG_VANTAGEPOINT);
        }
        whiteBalanceWindowChanged(applet, camera, cache.imagePath().FG_VANTAGEPOINT, rollback);
        rollback.commit();
        // Only the ranges of the other window parameters are refreshed, since the changed one's
        // own bound does not depend on it.
        updateRanges(applet, camera, ranges);
    });
}

void setSensorWidth(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    setRegion(applet, camera, access, &cachedField<int32_t, &ImagePathCells::FG_SENSORWIDTH>, &requireSensorWidth,
              Window::Horizontal, {Param::FG_WIDTH, Param::FG_HEIGHT, Param::FG_XOFFSET, Param::FG_YOFFSET});
}

void setWidth(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    setRegion(applet, camera, access, &cachedField<int32_t, &ImagePathCells::FG_WIDTH>, &requireWidth,
              Window::Horizontal, {Param::FG_SENSORWIDTH, Param::FG_HEIGHT, Param::FG_XOFFSET, Param::FG_YOFFSET},
              CameraQv::ProcessN_Buffer_0_XLength);
}

// The height's upper bound is what the frame end leaves above the current y offset. The frame-end
// check follows the store.
void setHeight(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    setRegion(
        applet, camera, access, &cachedField<int32_t, &ImagePathCells::FG_HEIGHT>,
        [](Applet& applet, const Camera& camera, uint32_t v) {
            requireRange(v, applet.profile.imagePath.geometry.minHeight, heightMaximum(applet, camera));
        },
        Window::Vertical, {Param::FG_WIDTH, Param::FG_XOFFSET, Param::FG_YOFFSET}, CameraQv::ProcessN_Buffer_0_YLength);
}

// Only sensor width and width are refreshed, because their bounds read the x offset.
void setXOffset(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    setRegion(applet, camera, access, &cachedField<int32_t, &ImagePathCells::FG_XOFFSET>, &requireXOffset,
              Window::Horizontal, {Param::FG_SENSORWIDTH, Param::FG_WIDTH}, CameraQv::ProcessN_Buffer_0_XOffset);
}

void setYOffset(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    setRegion(
        applet, camera, access, &cachedField<int32_t, &ImagePathCells::FG_YOFFSET>,
        [](Applet& applet, const Camera& camera, uint32_t v) { requireRange(v, 0, yOffsetMaximum(applet, camera)); },
        Window::Vertical, {Param::FG_HEIGHT}, CameraQv::ProcessN_Buffer_0_YOffset);
}

// Both end checks run because the vantage point moves the line end's limit. Example: switching to
// Top-Right with sensor width 1024, x offset 512 and width 1024 gives an end of 1536, which is
// above 1024 and refused. Only the x offset's range is refreshed afterwards.
void setVantagePoint(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    runSetter(access, [&](Rollback& rollback) {
        const int32_t v = access.read<int32_t>();
        requireValueName(vantagePointRows, v);
        ProcessCache& cache = camera.state.cache;
        rollback.store(cache.imagePath().FG_VANTAGEPOINT, v);
        requireLineEnd(applet, camera, v);
        requireFrameEnd(applet, camera);
        writeImageBuffer(applet, camera, v);
        whiteBalanceWindowChanged(applet, camera, v, rollback);
        rollback.commit();
        updateRanges(applet, camera, {Param::FG_XOFFSET});
    });
}

// ---- output format -----------------------------------------------------------------

void setOutputFormat(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    runSetter(access, [&](Rollback& rollback) {
        const int32_t v = access.read<int32_t>();
        requireValueName(outputFormatsOf(applet.profile), v);
        ProcessCache& cache = camera.state.cache;
        const kelo::applet::OutputFormatInputs& inputs = camera.state.design.outputFormatInputs;
        // The design's input count is clamped to between 0 and kMaxDesignEntries before it indexes
        // the inputs.
        const int32_t inputCount = std::min<int32_t>(std::max(inputs.inputCount, 0), kelo::applet::kMaxDesignEntries);
        // The last input of the format is the one the selector takes.
        int32_t selected = -1;
        // The loop does not stop at the first match. Example: with input formats 3, 1, 3 and v =
        // 3, the selected input is 2. No match means the format is refused.
        for (int32_t i = 0; i < inputCount; ++i) {
            if (inputs.inputs[i].formatCode == v) {
                selected = i;
            }
        }
        if (selected < 0) {
            refuse();
        }
        // The custom shift counts only when the alignment is 2; other alignments pass 0. The shift
        // is computed from the selected input's bit width before any cell is stored.
        const int32_t shift = kelo::features::dynamicShift(
            cache.imagePath().FG_BITALIGNMENT == 2 ? cache.imagePath().FG_CUSTOM_BIT_SHIFT_RIGHT : 0,
            cache.imagePath().FG_BITALIGNMENT, inputs.inputs[selected].bitWidth, inputs.maxBits,
            applet.profile.imagePath.pipelineBits, applet.profile.imagePath.negativeLeftAlignedShift);
        rollback.store(cache.imagePath().FG_FORMAT, v);
        // Outside the custom mode a shift set under a wider format may not fit
        // this one (inside it, the shift above has already refused the format):
        // it is brought inside, so that what the applet holds is what its
        // setter takes and a saved configuration loads back.
        if (const std::optional<uint32_t> bits = kelo::features::outputFormatBitsPerComponent(v);
            bits && *bits > 0 && u32(cache.imagePath().FG_CUSTOM_BIT_SHIFT_RIGHT) >= *bits) {
            // Example: a custom shift of 12 kept from a 16-bit format becomes 7 under an 8-bit
            // format.
            rollback.store(cache.imagePath().FG_CUSTOM_BIT_SHIFT_RIGHT, static_cast<int32_t>(*bits - 1));
        }
        for (int32_t i = 0; i < inputCount; ++i) {
            const kelo::applet::OutputFormatInput& input = inputs.inputs[i];
            if (!input.converted) {
                continue;
            }
            // Each converted input gets a trash flag: 0 when its format is the chosen one, 1
            // otherwise. Any failure while writing a flag is reported as FG_ERROR_LIBRARY.
            const uint32_t trash = input.formatCode == v ? 0 : 1;
            try {
                kelo::applet::writeQvById(applet, input.trashQvId, &trash, camera.dma, FG_TYPE_UINT32, true);
            } catch (int32_t) {
                throw int32_t{FG_ERROR_LIBRARY};
            }
        }
        // The shift and the selector are written last, after every trash flag. Then the change is
        // committed and the custom shift's range is refreshed to the new format's width.
        writeCameraValue(applet, camera, CameraQv::ProcessN_OutputFormat_DynamicShift_Shift_Value, u32(shift));
        writeCameraValue(applet, camera, CameraQv::ProcessN_OutputFormat_FG_FORMAT_SelectSource, u32(selected));
        rollback.commit();
        updateRanges(applet, camera, {Param::FG_CUSTOM_BIT_SHIFT_RIGHT});
    });
}

void setBitAlignment(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    runSetter(access, [&](Rollback& rollback) {
        const int32_t v = access.read<int32_t>();
        requireValueName(bitAlignmentsOf(applet.profile.imagePath), v);
        rollback.store(camera.state.cache.imagePath().FG_BITALIGNMENT, v);
        int32_t format = camera.state.cache.imagePath().FG_FORMAT;
        // The cached output format is re-applied after the alignment is stored, so the dynamic
        // shift and selector are written again under the new alignment.
        setOutputFormat(applet, camera, chained(access, &format));
    });
}

void setCustomBitShiftRight(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    runSetter(access, [&](Rollback& rollback) {
        const uint32_t v = access.read<uint32_t>();
        const std::optional<uint32_t> bits =
            kelo::features::outputFormatBitsPerComponent(camera.state.cache.imagePath().FG_FORMAT);
        // A cached format with no known bit count cannot bound the shift, so it is reported as a
        // library error rather than refused.
        if (!bits) {
            throw int32_t{FG_ERROR_LIBRARY};
        }
        // The shift must stay below the format's bits. Example: under a 10-bit format, 0 to 9 are
        // taken and 10 is refused.
        if (v >= *bits) {
            refuse();
        }
        rollback.store(camera.state.cache.imagePath().FG_CUSTOM_BIT_SHIFT_RIGHT, static_cast<int32_t>(v));
        int32_t alignment = camera.state.cache.imagePath().FG_BITALIGNMENT;
        // The chain runs alignment and then format, so the new shift reaches the design only
        // through setOutputFormat, where it counts only under alignment 2.
        setBitAlignment(applet, camera, chained(access, &alignment));
    });
}

// ---- the table ------------------------------------------------------------------------

const HandlerRow kHandlers[] = {
    {idOf(Param::FG_PIXELFORMAT), &setPixelFormat, nullptr},
    {idOf(Param::FG_VANTAGEPOINT), &setVantagePoint, nullptr},
    {idOf(Param::FG_SENSORWIDTH), &setSensorWidth, nullptr},
    {idOf(Param::FG_WIDTH), &setWidth, nullptr},
    {idOf(Param::FG_HEIGHT), &setHeight, nullptr},
    {idOf(Param::FG_XOFFSET), &setXOffset, nullptr},
    {idOf(Param::FG_YOFFSET), &setYOffset, nullptr},
    {idOf(Param::FG_FORMAT), &setOutputFormat, nullptr},
    {idOf(Param::FG_BITALIGNMENT), &setBitAlignment, nullptr},
    {idOf(Param::FG_CUSTOM_BIT_SHIFT_RIGHT), &setCustomBitShiftRight, nullptr},
    KELO_CACHED_ROW(ImagePathCells, FG_PIXELFORMAT),
    KELO_CACHED_ROW(ImagePathCells, FG_VANTAGEPOINT),
    KELO_CACHED_ROW(ImagePathCells, FG_SENSORWIDTH),
    KELO_CACHED_ROW(ImagePathCells, FG_WIDTH),
    KELO_CACHED_ROW(ImagePathCells, FG_HEIGHT),
    KELO_CACHED_ROW(ImagePathCells, FG_XOFFSET),
    KELO_CACHED_ROW(ImagePathCells, FG_YOFFSET),
    KELO_CACHED_ROW(ImagePathCells, FG_FORMAT),
    KELO_CACHED_ROW(ImagePathCells, FG_BITALIGNMENT),
    KELO_CACHED_ROW(ImagePathCells, FG_CUSTOM_BIT_SHIFT_RIGHT),
};

} // namespace

// Returns the geometry and format rows, setters and cached getters, from their static array.
std::span<const HandlerRow> imageGeometryHandlers() {
    return kHandlers;
}

} // namespace kelo::features
