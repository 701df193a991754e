// Setters of the camera pipeline and of the per-camera share of the trigger
// block: SDK timeout, CoaXPress trigger packets, white balance, pixel format
// and region of interest, output format, and the trigger inputs and outputs.
// One handler serves every camera.
#include <features/framework/CellHandlers.h>
#include <features/modules/DependentBounds.h>
#include <features/modules/ImagePath.h>

#include <features/framework/ParameterRanges.h>

#include <array>
#include <cfloat>
#include <cmath>

namespace kelo::features {

namespace {

using kelo::applet::refuse;
using kelo::applet::requireRange;
using kelo::applet::Rollback;
using kelo::applet::runSetter;
using kelo::core::ParameterAccess;

// SDK parameter id for the timeout; the apply step sends the seconds value under it.
constexpr int32_t kSdkTimeoutId = 600;

// ---- setters of the camera process -------------------------------------------

void setTimeout(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    // The check reinterprets the int32 as unsigned before comparing, so negative input is refused:
    // -1 becomes 4294967295, which is above 2147483646.
    setCell(
        applet, index, access, &cachedField<int32_t, &ProcessCache::FG_TIMEOUT>,
        [](int32_t v) { requireRange(uint64_t{u32(v)}, 2, 2147483646); },
        [&](const Camera& camera, int32_t v, Rollback&) {
            const uint32_t seconds = u32(v);
            const int32_t result = applet.sdkSetParameterWithType(kSdkTimeoutId, &seconds, camera.dma, FG_TYPE_UINT32);
            // A non-zero SDK result is thrown as the error code of the setter.
            if (result != 0) {
                throw result;
            }
        });
}

// Shared by the red, green and blue factors. The cell and the QV role are chosen by the table row.
// The upper bound 3.9990234375 equals 4 - 1/1024, and the double is written to the QV unconverted.
void setScalingFactor(AreaApplet& applet, int32_t index, const ParameterAccess& access, double& (*cellOf)(CameraState&),
                      CameraQv role) {
    setCell(
        applet, index, access, cellOf, [](double v) { requireRange(v, 0.0, 3.9990234375); },
        [&](const Camera& camera, double v, Rollback&) { applet.writeCameraQv(camera, role, &v, FG_TYPE_DOUBLE); });
}

void setTriggerInputDebounce(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    setCell(
        applet, index, access, &cachedField<double, &ProcessCache::FG_TRIGGERIN_DEBOUNCE>,
        [](double v) { requireRange(v, 0.048, 1.512); },
        [&](const Camera& camera, double v, Rollback&) {
            // Steps of 24 ns; the range keeps the count within 2 .. 63.
            const uint32_t steps = static_cast<uint32_t>(v * 1000.0 / 24.0 + 0.5);
            // The count is rounded to the nearest step. For example, 0.1 gives 100 / 24 = 4.17,
            // plus 0.5, truncated to 4. The write goes to a board QV through this camera's dma.
            applet.qv().write(BoardQv::ProcessT_Trigger_TriggerInput_Debounce8_Prescale_Period, &steps, camera.dma,
                              FG_TYPE_UINT32);
        });
}

void setTriggerMultiplyPulses(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    Camera camera = applet.camera(index);
    // Read before setCell stores the new value, so the comparison below sees the value from before
    // this call.
    const int32_t previous = camera.state.cache.FG_TRIGGER_MULTIPLY_PULSES;
    setCell(
        applet, index, access, &cachedField<int32_t, &ProcessCache::FG_TRIGGER_MULTIPLY_PULSES>,
        [](int32_t v) { requireRange(uint64_t{u32(v)}, 1, 65535); },
        [&](const Camera& cam, int32_t v, Rollback&) {
            // The sequencer never sees a selected pulse above its downscale.
            if (u32(previous) < u32(v)) {
                // Raising, for example from 4 to 8: the downscale goes up first, then the selected
                // pulse.
                writeCameraValue(applet, cam, CameraQv::ProcessT_Trigger_TriggerCamN_Generators_Sequence_Downscale,
                                 u32(v));
                writeCameraValue(applet, cam, CameraQv::ProcessT_Trigger_TriggerCamN_Generators_Sequence_SelectedPulse,
                                 u32(v));
            } else {
                // Lowering or equal, for example from 8 to 3: the selected pulse goes down first,
                // then the downscale.
                writeCameraValue(applet, cam, CameraQv::ProcessT_Trigger_TriggerCamN_Generators_Sequence_SelectedPulse,
                                 u32(v));
                writeCameraValue(applet, cam, CameraQv::ProcessT_Trigger_TriggerCamN_Generators_Sequence_Downscale,
                                 u32(v));
            }
            // Written with mode 2 after both values on every change.
            writeCameraValue(applet, cam, CameraQv::ProcessT_Trigger_TriggerCamN_Generators_ClearDownscale_Mode, 2);
        });
}

// ---- trigger outputs -----------------------------------------------------------

constexpr std::array<std::array<CameraQv, 2>, kGpoCount> kCameraControlOutputs{{
    {CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_Select0_Select_Select_Value,
     CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_Select0_Polarity_Invert},
    {CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_Select1_Select_Select_Value,
     CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_Select1_Polarity_Invert},
    {CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_Select2_Select_Select_Value,
     CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_Select2_Polarity_Invert},
    {CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_Select3_Select_Select_Value,
     CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_Select3_Polarity_Invert},
    {CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_Select4_Select_Select_Value,
     CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_Select4_Polarity_Invert},
    {CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_Select5_Select_Select_Value,
     CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_Select5_Polarity_Invert},
    {CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_Select6_Select_Select_Value,
     CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_Select6_Polarity_Invert},
    {CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_Select7_Select_Select_Value,
     CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_Select7_Polarity_Invert},
}};

// Same layout as kCameraControlOutputs, where [0] is the select QV and [1] the invert QV of each
// output. These entries are board QVs and are not tied to one camera.
constexpr std::array<std::array<BoardQv, 2>, kGpoCount> kSharedOutputs{{
    {BoardQv::ProcessT_Trigger_TriggerOutput_SelectOutput_Select0_Select_Select_Value,
     BoardQv::ProcessT_Trigger_TriggerOutput_SelectOutput_Select0_Polarity_Invert},
    {BoardQv::ProcessT_Trigger_TriggerOutput_SelectOutput_Select1_Select_Select_Value,
     BoardQv::ProcessT_Trigger_TriggerOutput_SelectOutput_Select1_Polarity_Invert},
    {BoardQv::ProcessT_Trigger_TriggerOutput_SelectOutput_Select2_Select_Select_Value,
     BoardQv::ProcessT_Trigger_TriggerOutput_SelectOutput_Select2_Polarity_Invert},
    {BoardQv::ProcessT_Trigger_TriggerOutput_SelectOutput_Select3_Select_Select_Value,
     BoardQv::ProcessT_Trigger_TriggerOutput_SelectOutput_Select3_Polarity_Invert},
    {BoardQv::ProcessT_Trigger_TriggerOutput_SelectOutput_Select4_Select_Select_Value,
     BoardQv::ProcessT_Trigger_TriggerOutput_SelectOutput_Select4_Polarity_Invert},
    {BoardQv::ProcessT_Trigger_TriggerOutput_SelectOutput_Select5_Select_Select_Value,
     BoardQv::ProcessT_Trigger_TriggerOutput_SelectOutput_Select5_Polarity_Invert},
    {BoardQv::ProcessT_Trigger_TriggerOutput_SelectOutput_Select6_Select_Select_Value,
     BoardQv::ProcessT_Trigger_TriggerOutput_SelectOutput_Select6_Polarity_Invert},
    {BoardQv::ProcessT_Trigger_TriggerOutput_SelectOutput_Select7_Select_Select_Value,
     BoardQv::ProcessT_Trigger_TriggerOutput_SelectOutput_Select7_Polarity_Invert},
}};

// One instance per output, so each can be passed to setCell as a plain function pointer.
template <size_t Output> int32_t& cameraGpoCell(CameraState& state) {
    return state.cache.FG_TRIGGERCAMERA_GPO[Output];
}

// The cached value is the raw source. The QVs get its select value, which is mapped for this
// camera by the profile, and its inversion flag.
template <size_t Output> void setTriggerCameraGpo(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    setCell(
        applet, index, access, &cameraGpoCell<Output>, [](int32_t v) { requireValueName(triggerOutputSourceRows, v); },
        [&](const Camera& camera, int32_t v, Rollback&) {
            writeCameraValue(
                applet, camera, kCameraControlOutputs[Output][0],
                kelo::applet::triggerOutputSelectValue(applet.profile.triggerOutputs, camera.index, u32(v)));
            writeCameraValue(applet, camera, kCameraControlOutputs[Output][1],
                             kelo::applet::isInvertedTriggerOutputSource(u32(v)));
        });
}

// The digital outputs are one board-wide state: both ports write the same
// outputs and the same entry of the source table.
template <size_t Output> void setTriggerOutSelectGpo(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    Camera camera = applet.camera(index);
    runSetter(access, [&](Rollback& rollback) {
        const int32_t v = access.read<int32_t>();
        requireValueName(triggerOutputSourceRows, v);
        // Unlike the camera GPO setter, the raw value is first turned into a pulse-generator
        // source for this camera. The converted source, not v, is what gets stored and used below.
        const uint32_t source =
            kelo::applet::toCameraPulseGenSource(applet.profile.triggerOutputs, camera.index, u32(v));
        // Kept in the applet-wide table rather than in this camera's cache, stored through the
        // rollback before the two board writes.
        rollback.store(applet.triggerOutputSources[Output], static_cast<int32_t>(source));
        const uint32_t select =
            kelo::applet::triggerOutputSelectValue(applet.profile.triggerOutputs, camera.index, source);
        const uint32_t inverted = kelo::applet::isInvertedTriggerOutputSource(source);
        applet.qv().write(kSharedOutputs[Output][0], &select, camera.dma, FG_TYPE_UINT32);
        applet.qv().write(kSharedOutputs[Output][1], &inverted, camera.dma, FG_TYPE_UINT32);
    });
}

// ---- pixel format and region of interest ----------------------------------------

void setPixelFormat(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    // Order matters: store the format, write its bit depth, let the colour hook react, rewrite the
    // whole buffer, commit, and only then refresh the dependent ranges.
    Camera camera = applet.camera(index);
    runSetter(access, [&](Rollback& rollback) {
        const int32_t v = access.read<int32_t>();
        requireValueName(applet.profile.pixelFormats, v);
        rollback.store(camera.state.cache.FG_PIXELFORMAT, v);
        uint32_t bits = 0;
        bool packed = false;
        kelo::applet::pixelFormatBitDepth(v, bits, packed);
        // Also part of writeImageBuffer below, which writes it again together with the rest of the
        // window.
        writeCameraValue(applet, camera, CameraQv::ProcessN_Buffer_0_PixelFormat, bits);
        const int32_t vantagePoint = camera.state.cache.FG_VANTAGEPOINT;
        if (applet.profile.colour.acceptPixelFormat != nullptr) {
            // The colour hook receives the new format and the cached vantage point and shares this
            // setter's rollback.
            applet.profile.colour.acceptPixelFormat(applet, index, v, vantagePoint, rollback);
        }
        writeImageBuffer(applet, camera, vantagePoint);
        rollback.commit();
        // The five geometry ranges are recomputed only after the commit, so they see the new
        // format.
        updateRanges(applet, camera,
                     {Param::FG_SENSORWIDTH, Param::FG_WIDTH, Param::FG_HEIGHT, Param::FG_XOFFSET, Param::FG_YOFFSET});
    });
}

// Refuses with -7080 when v is not a multiple of the profile's horizontal step. With a step of 8,
// 96 passes and 100 fails.
void requireStep(const AreaApplet& applet, uint32_t v) {
    if (v % applet.profile.geometry.horizontalStep != 0) {
        throw int32_t{-7080};
    }
}

// Selects which end of the window setRegion checks after storing: line end for horizontal values,
// frame end for vertical values.
enum class Window { Horizontal, Vertical };

// The region-of-interest setters: check against the other cached values,
// store, re-check the whole window, write buffer and phase from the cached
// mirror, then follow the dependent ranges.
void setRegion(AreaApplet& applet, int32_t index, const ParameterAccess& access, int32_t& (*cellOf)(CameraState&),
               void (*check)(const AreaApplet&, const Camera&, uint32_t), Window window,
               std::initializer_list<Param> ranges) {
    Camera camera = applet.camera(index);
    runSetter(access, [&](Rollback& rollback) {
        const uint32_t v = access.read<uint32_t>();
        ProcessCache& cache = camera.state.cache;
        check(applet, camera, v);
        // check ran against the old cached values. After this store, the sum below includes the
        // new value.
        rollback.store(cellOf(camera.state), static_cast<int32_t>(v));
        if (window == Window::Horizontal) {
            // Widened to 64 bits so offset + width cannot wrap. For example, with maxLineEnd 4096
            // and X offset 1024, a width of 3200 gives 4224 and is refused.
            requireRange(uint64_t{u32(cache.FG_XOFFSET)} + u32(cache.FG_WIDTH), 0, applet.profile.geometry.maxLineEnd);
        } else {
            requireRange(uint64_t{u32(cache.FG_YOFFSET)} + u32(cache.FG_HEIGHT), 0,
                         applet.profile.geometry.maxFrameEnd);
        }
        writeImageBuffer(applet, camera, cache.FG_VANTAGEPOINT);
        colourWindowChanged(applet, camera, cache.FG_VANTAGEPOINT, rollback);
        // The dependent ranges passed by each caller are refreshed only after the commit.
        rollback.commit();
        updateRanges(applet, camera, ranges);
    });
}

void setSensorWidth(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    setRegion(applet, index, access, &cachedField<int32_t, &ProcessCache::FG_SENSORWIDTH>,
              [](const AreaApplet& applet, const Camera&, uint32_t v) {
                  // No step check here, unlike width and X offset.
                  requireRange(v, applet.profile.geometry.minSensorWidth, sensorWidthMaximum(applet));
              },
              Window::Horizontal, {Param::FG_WIDTH, Param::FG_HEIGHT, Param::FG_XOFFSET, Param::FG_YOFFSET});
}

void setWidth(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    setRegion(applet, index, access, &cachedField<int32_t, &ProcessCache::FG_WIDTH>,
              [](const AreaApplet& applet, const Camera& camera, uint32_t v) {
                  // Both the range and the horizontal step must hold before setRegion stores the
                  // value.
                  requireRange(v, applet.profile.geometry.minWidth, widthMaximum(applet, camera));
                  requireStep(applet, v);
              },
              Window::Horizontal, {Param::FG_SENSORWIDTH, Param::FG_HEIGHT, Param::FG_XOFFSET, Param::FG_YOFFSET});
}

void setHeight(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    setRegion(applet, index, access, &cachedField<int32_t, &ProcessCache::FG_HEIGHT>,
              [](const AreaApplet& applet, const Camera& camera, uint32_t v) {
                  // Vertical values get no step check.
                  requireRange(v, applet.profile.geometry.minHeight, heightMaximum(applet, camera));
              },
              Window::Vertical, {Param::FG_WIDTH, Param::FG_XOFFSET, Param::FG_YOFFSET});
}

void setXOffset(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    setRegion(applet, index, access, &cachedField<int32_t, &ProcessCache::FG_XOFFSET>,
              [](const AreaApplet& applet, const Camera& camera, uint32_t v) {
                  // The lower bound is 0, and the offset must also be a multiple of the horizontal
                  // step.
                  requireRange(v, 0, xOffsetMaximum(applet, camera));
                  requireStep(applet, v);
              },
              Window::Horizontal, {Param::FG_SENSORWIDTH, Param::FG_WIDTH});
}

void setYOffset(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    setRegion(applet, index, access, &cachedField<int32_t, &ProcessCache::FG_YOFFSET>,
              [](const AreaApplet& applet, const Camera& camera, uint32_t v) {
                  // Only the height range is refreshed after a Y offset change.
                  requireRange(v, 0, yOffsetMaximum(applet, camera));
              },
              Window::Vertical, {Param::FG_HEIGHT});
}

void setVantagePoint(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    Camera camera = applet.camera(index);
    runSetter(access, [&](Rollback& rollback) {
        const int32_t v = access.read<int32_t>();
        requireValueName(vantagePointRows, v);
        ProcessCache& cache = camera.state.cache;
        rollback.store(cache.FG_VANTAGEPOINT, v);
        // The window is checked after storing the new vantage point but before any write.
        const uint64_t lineEnd = uint64_t{u32(cache.FG_XOFFSET)} + u32(cache.FG_WIDTH);
        requireRange(lineEnd, 0,
                     v == kelo::applet::kTopRight ? u32(cache.FG_SENSORWIDTH) : applet.profile.geometry.maxLineEnd);
        requireRange(uint64_t{u32(cache.FG_YOFFSET)} + u32(cache.FG_HEIGHT), 0, applet.profile.geometry.maxFrameEnd);
        // The new value is passed directly; the cache already holds it by now.
        writeImageBuffer(applet, camera, v);
        colourWindowChanged(applet, camera, v, rollback);
        rollback.commit();
        // Only the X offset range is refreshed.
        updateRanges(applet, camera, {Param::FG_XOFFSET});
    });
}

// ---- output format -----------------------------------------------------------------

void setOutputFormat(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    Camera camera = applet.camera(index);
    runSetter(access, [&](Rollback& rollback) {
        const int32_t v = access.read<int32_t>();
        requireValueName(outputFormatRows, v);
        ProcessCache& cache = camera.state.cache;
        const kelo::applet::OutputFormatInputs& inputs = camera.state.design.outputFormatInputs;
        // Clamps the design's input count to 0..kMaxDesignEntries, so a negative count means no
        // inputs and the loops never index past the table.
        const int32_t inputCount = std::min<int32_t>(std::max(inputs.inputCount, 0), kelo::applet::kMaxDesignEntries);
        // The last input of the format is the one the selector takes.
        int32_t selected = -1;
        // Keeps the last match. With input formats A, B, A and v = A, selected is 2.
        for (int32_t i = 0; i < inputCount; ++i) {
            if (inputs.inputs[i].formatCode == v) {
                selected = i;
            }
        }
        // A format that no design input produces is refused before anything is stored.
        if (selected < 0) {
            refuse();
        }
        // The custom right shift counts only under alignment 2; other alignments pass 0. The
        // cached alignment and shift are read before the format is stored.
        const int32_t shift = kelo::applet::dynamicShift(
            cache.FG_BITALIGNMENT == 2 ? cache.FG_CUSTOM_BIT_SHIFT_RIGHT : 0, cache.FG_BITALIGNMENT,
            inputs.inputs[selected].bitWidth, inputs.maxBits, applet.profile.pipelineBits);
        rollback.store(cache.FG_FORMAT, v);
        for (int32_t i = 0; i < inputCount; ++i) {
            const kelo::applet::OutputFormatInput& input = inputs.inputs[i];
            // Only converted inputs have a trash QV. Each one whose format equals v gets 0, every
            // other one gets 1, so more than one input can be kept.
            if (!input.converted) {
                continue;
            }
            const uint32_t trash = input.formatCode == v ? 0 : 1;
            try {
                kelo::applet::writeQvById(applet, input.trashQvId, &trash, camera.dma, FG_TYPE_UINT32, true);
            } catch (int32_t) {
                // Any error code from the trash write is replaced by FG_ERROR_LIBRARY.
                throw int32_t{FG_ERROR_LIBRARY};
            }
        }
        writeCameraValue(applet, camera, CameraQv::ProcessN_OutputFormat_DynamicShift_Shift_Value, u32(shift));
        // The selector gets the index found above, which is the last matching input.
        writeCameraValue(applet, camera, CameraQv::ProcessN_OutputFormat_FG_FORMAT_SelectSource, u32(selected));
        rollback.commit();
        updateRanges(applet, camera, {Param::FG_CUSTOM_BIT_SHIFT_RIGHT});
    });
}

void setBitAlignment(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    Camera camera = applet.camera(index);
    runSetter(access, [&](Rollback& rollback) {
        const int32_t v = access.read<int32_t>();
        requireValueName(bitAlignmentRows, v);
        // Stored first so that setOutputFormat, re-run on the cached format below, computes the
        // shift with the new alignment.
        rollback.store(camera.state.cache.FG_BITALIGNMENT, v);
        int32_t format = camera.state.cache.FG_FORMAT;
        // The nested setter receives its value through chained and does its own checks and writes,
        // including refusal if the format is not accepted.
        setOutputFormat(applet, index, chained(access, &format));
    });
}

void setCustomBitShiftRight(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    Camera camera = applet.camera(index);
    runSetter(access, [&](Rollback& rollback) {
        const uint32_t v = access.read<uint32_t>();
        // The allowed shift depends on the current output format. A format without a component
        // width is reported as a library error, not a refusal.
        const std::optional<uint32_t> bits = kelo::applet::outputFormatBitsPerComponent(camera.state.cache.FG_FORMAT);
        if (!bits) {
            throw int32_t{FG_ERROR_LIBRARY};
        }
        // For 12 bits per component, 0..11 are accepted and 12 is refused.
        if (v >= *bits) {
            refuse();
        }
        rollback.store(camera.state.cache.FG_CUSTOM_BIT_SHIFT_RIGHT, static_cast<int32_t>(v));
        int32_t alignment = camera.state.cache.FG_BITALIGNMENT;
        // Re-applies the cached alignment, which in turn re-applies the output format. The new
        // shift reaches hardware only through that chain and only takes effect under alignment 2.
        setBitAlignment(applet, index, chained(access, &alignment));
    });
}

// ---- the table ------------------------------------------------------------------------

using kelo::core::ParameterAccess;
// Short alias for idOf, used in the table and in KELO_SETTER.
constexpr auto id = idOf;

// Ignores its input, so clearing the pulse count always writes 2 to the clear-mode QV.
uint32_t two(uint32_t) {
    return 2;
}

// With kGpoCount outputs, builds 2 * kGpoCount rows: first all camera GPO rows, then all shared
// select rows. Ids are formed by adding the output index to the first id, so each group's ids must
// be consecutive.
template <size_t... Output> constexpr auto gpoRows(std::index_sequence<Output...>) {
    return std::array<HandlerRow, 2 * sizeof...(Output)>{
        HandlerRow{idOf(Param::FG_TRIGGERCAMERA_GPO0) + static_cast<int32_t>(Output), &setTriggerCameraGpo<Output>,
                   nullptr}...,
        HandlerRow{idOf(Param::FG_TRIGGEROUT_SELECT_GPO_0) + static_cast<int32_t>(Output),
                   &setTriggerOutSelectGpo<Output>, nullptr}...};
}

// Built once, during static initialisation.
const auto kGpoRows = gpoRows(std::make_index_sequence<kGpoCount>{});

// The body becomes a capture-less lambda that converts to the handler's function pointer. The
// third field is always nullptr.
#define KELO_SETTER(param, body)                                                                                       \
    HandlerRow {                                                                                                       \
        id(Param::param), [](AreaApplet& applet, int32_t index, const ParameterAccess& access) { body; }, nullptr      \
    }

// One row per parameter id. Each row pairs the id with its setter, and the third field is nullptr
// throughout.
const HandlerRow kSetters[] = {
    {id(Param::FG_TIMEOUT), &setTimeout, nullptr},
    KELO_SETTER(FG_CXP_TRIGGER_PACKET_MODE, writeEnumerated<&ProcessCache::FG_CXP_TRIGGER_PACKET_MODE>(
                                                applet, index, access, triggerPacketModeRows,
                                                {{CameraQv::ProcessN_Camera_Camera_TxTriggerPacketMode, &same}})),
    KELO_SETTER(FG_SCALINGFACTOR_RED,
                setScalingFactor(applet, index, access, &cachedField<double, &ProcessCache::FG_SCALINGFACTOR_RED>,
                                 CameraQv::ProcessN_Bayer_White_RedCoefficient)),
    KELO_SETTER(FG_SCALINGFACTOR_GREEN,
                setScalingFactor(applet, index, access, &cachedField<double, &ProcessCache::FG_SCALINGFACTOR_GREEN>,
                                 CameraQv::ProcessN_Bayer_White_GreenCoefficient)),
    KELO_SETTER(FG_SCALINGFACTOR_BLUE,
                setScalingFactor(applet, index, access, &cachedField<double, &ProcessCache::FG_SCALINGFACTOR_BLUE>,
                                 CameraQv::ProcessN_Bayer_White_BlueCoefficient)),
    {id(Param::FG_TRIGGERIN_DEBOUNCE), &setTriggerInputDebounce, nullptr},
    KELO_SETTER(FG_TRIGGERIN_SRC, writeEnumerated<&ProcessCache::FG_TRIGGERIN_SRC>(
                                      applet, index, access, triggerInputSourceRows,
                                      {{CameraQv::ProcessT_Trigger_TriggerCamN_InputSelect_Select_Value, &same}})),
    KELO_SETTER(FG_TRIGGERIN_POLARITY,
                writeEnumerated<&ProcessCache::FG_TRIGGERIN_POLARITY>(
                    applet, index, access, polarityRows,
                    {{CameraQv::ProcessT_Trigger_TriggerCamN_InputSelect_Polarity_Invert, &same}})),
    KELO_SETTER(FG_TRIGGERIN_STATS_SOURCE,
                writeEnumerated<&ProcessCache::FG_TRIGGERIN_STATS_SOURCE>(
                    applet, index, access, triggerInputSourceRows,
                    {{CameraQv::ProcessT_Trigger_TriggerCamN_StatisticsSelect_Select_Value, &same}})),
    KELO_SETTER(FG_TRIGGERIN_STATS_POLARITY,
                writeEnumerated<&ProcessCache::FG_TRIGGERIN_STATS_POLARITY>(
                    applet, index, access, polarityRows,
                    {{CameraQv::ProcessT_Trigger_TriggerCamN_StatisticsSelect_Polarity_Invert, &same}})),
    KELO_SETTER(FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR,
                writeEnumerated<&ProcessCache::FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR>(
                    applet, index, access, applyRows,
                    {{CameraQv::ProcessT_Trigger_TriggerCamN_InputStatistics_ClearPulses_Mode, &two}})),
    {id(Param::FG_TRIGGER_MULTIPLY_PULSES), &setTriggerMultiplyPulses, nullptr},
    KELO_SETTER(FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD,
                writeRanged<&ProcessCache::FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD>(
                    applet, index, access, 2, 2047,
                    {{CameraQv::ProcessT_Trigger_TriggerCamN_Hysteresis_OnLevel_Number, &same}})),
    KELO_SETTER(FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD,
                writeRanged<&ProcessCache::FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD>(
                    applet, index, access, 2, 2047,
                    {{CameraQv::ProcessT_Trigger_TriggerCamN_Hysteresis_OffLevel_Number, &same}})),
    KELO_SETTER(FG_TRIGGEROUT_STATS_SOURCE,
                writeEnumerated<&ProcessCache::FG_TRIGGEROUT_STATS_SOURCE>(
                    applet, index, access, pulseGeneratorRows,
                    {{CameraQv::ProcessT_Trigger_TriggerCamN_OutputStatistics_Select_Select, &same}})),
    KELO_SETTER(FG_TRIGGER_OUTPUT_EVENT_SELECT,
                writeEnumerated<&ProcessCache::FG_TRIGGER_OUTPUT_EVENT_SELECT>(
                    applet, index, access, pulseGeneratorRows,
                    {{CameraQv::ProcessT_Trigger_TriggerCamN_OutputEvent_Select_Select, &same}})),
    {id(Param::FG_PIXELFORMAT), &setPixelFormat, nullptr},
    {id(Param::FG_VANTAGEPOINT), &setVantagePoint, nullptr},
    {id(Param::FG_SENSORWIDTH), &setSensorWidth, nullptr},
    {id(Param::FG_WIDTH), &setWidth, nullptr},
    {id(Param::FG_HEIGHT), &setHeight, nullptr},
    {id(Param::FG_XOFFSET), &setXOffset, nullptr},
    {id(Param::FG_YOFFSET), &setYOffset, nullptr},
    {id(Param::FG_FORMAT), &setOutputFormat, nullptr},
    {id(Param::FG_BITALIGNMENT), &setBitAlignment, nullptr},
    {id(Param::FG_CUSTOM_BIT_SHIFT_RIGHT), &setCustomBitShiftRight, nullptr},
};

#undef KELO_SETTER

// Order: fixed setters, then GPO rows, then every getter from getterHandlers.
std::vector<HandlerRow> allImagePathRows() {
    std::vector<HandlerRow> rows(std::begin(kSetters), std::end(kSetters));
    rows.insert(rows.end(), kGpoRows.begin(), kGpoRows.end());
    for (const HandlerRow& getter : getterHandlers()) {
        rows.push_back(getter);
    }
    return rows;
}

} // namespace

// Built on first call and kept for the program's lifetime, so the returned span stays valid. Holds
// setters only, without getters.
std::span<const HandlerRow> imagePathSetters() {
    static const std::vector<HandlerRow> setters = [] {
        std::vector<HandlerRow> rows(std::begin(kSetters), std::end(kSetters));
        rows.insert(rows.end(), kGpoRows.begin(), kGpoRows.end());
        return rows;
    }();
    return setters;
}

// The image path's setters and every getter of the applet.
std::span<const HandlerRow> imagePathHandlers() {
    // Same lifetime as the setter list. This list also carries every getter row, appended by
    // allImagePathRows.
    static const std::vector<HandlerRow> rows = allImagePathRows();
    return rows;
}

} // namespace kelo::features
