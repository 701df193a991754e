// A line-scan camera's line-trigger module: how ExSync arises (grabber
// controlled or from input A, optionally through the shaft encoder's A/B
// filter), its period, exposure and delay, the image trigger that gates
// lines into images, the flash and the software trigger.
//
// The mode setters switch the access of the parameters their mode enables
// only after their writes have succeeded; a failing setter puts back every
// access it changed.
#include <features/families/ComposedApplet.h>
#include <features/framework/CameraAccess.h>
#include <features/framework/CellHandlers.h>
#include <features/framework/ParameterRanges.h>
#include <features/linescan/LineScan.h>
#include <features/linescan/LineScanValueNames.h>

#include <cmath>
#include <vector>

namespace kelo::features {

// Each access change goes through setAccessMode with the caller's rollback, so a throw on any
// parameter of the span still lets the rollback undo the changes already made to the ones before
// it.
void switchAccess(Applet& applet, const Camera& camera, std::span<const Param> parameters, int32_t access,
                  kelo::features::Rollback& rollback) {
    for (Param parameter : parameters) {
        setAccessMode(applet, camera, parameter, access, rollback);
    }
}

// The maxima are read from the cache, so callers call this only once the new values are stored
// there; a parameter that is not one of the four handled below is passed over without effect.
void updateLineScanRanges(Applet& applet, const Camera& camera, std::initializer_list<Param> parameters) {
    const ProcessCache& cache = camera.state.cache;
    for (Param parameter : parameters) {
        ParameterInfoNode* node = parameterNodeOf(applet, camera, parameter);
        switch (parameter) {
        case Param::FG_LINEEXPOSURE:
            kelo::features::setDoubleMaximum(node, lineExposureMaximum(cache));
            break;
        case Param::FG_LINETRIGGERDELAY:
            kelo::features::setDoubleMaximum(node, lineTriggerDelayMaximum(applet, cache));
            break;
        // The height and the Y offset share one maximum, which lineHeightMaximum takes from the
        // applet alone and not from the camera's cache.
        case Param::FG_HEIGHT:
        case Param::FG_YOFFSET:
            kelo::features::setIntegerMaximum(node, lineHeightMaximum(applet));
            break;
        default:
            break;
        }
    }
}

namespace {

using kelo::core::ParameterAccess;
using kelo::features::requireRange;
using kelo::features::Rollback;
using kelo::features::runSetter;

// Of the rows in lineTriggerModeRows, 1 and 6 are the grabber-controlled modes; 2 and 5 take their
// lines from an external input.
bool isGrabberControlled(int32_t lineTriggerMode) {
    return lineTriggerMode == 1 || lineTriggerMode == 6;
}

// Maps the row values to the design's mode codes: 1 gives 0, 2 gives 1, 6 gives 2, and 5 gives 3.
// Every other value also gives 3, so a caller validates the value against lineTriggerModeRows
// before calling, as setLineTriggerMode does.
uint32_t lineTriggerModeCode(int32_t mode) {
    switch (mode) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 6:
        return 2;
    default: // 5
        return 3;
    }
}

// The value is passed by address together with FG_TYPE_DOUBLE, which tells writeCameraQv how to
// read what the pointer points to.
void writeDouble(Applet& applet, const Camera& camera, CameraQv role, double value) {
    applet.writeCameraQv(camera, role, &value, FG_TYPE_DOUBLE);
}

// A setter of one cached int32 that accepts the rows, or the range, and
// writes the accepted value (transformed) to one parameter of the module.
template <auto Field, CameraQv Role, uint32_t (*Transform)(uint32_t) = &same>
void setModuleValue(Applet& applet, const Camera& camera, const ParameterAccess& access, ValueNames rows,
                    uint64_t minimum = 0, uint64_t maximum = 0) {
    // setCell checks the value with the first lambda and writes it with the second. With rows, the
    // value must be one of them; without rows, it must lie in the range from minimum to maximum.
    setCell(
        camera, access, &cachedField<int32_t, Field>,
        [&](int32_t v) {
            // With an empty row list the range check applies instead. Under the default bounds of
            // 0 and 0 only the value 0 would pass, so callers without rows, such as setCount, pass
            // their own bounds.
            if (!rows.empty()) {
                requireValueName(rows, v);
            } else {
                requireRange(uint64_t{u32(v)}, minimum, maximum);
            }
        },
        [&](int32_t v, Rollback&) { writeCameraValue(applet, camera, Role, Transform(u32(v))); });
}

// Reads the design's register straight into the caller's buffer as a uint32 instead of reading the
// cache. The table uses this for the values the design keeps changing itself: the compensation
// count and the busy flag.
template <CameraQv Role> void getModuleValue(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    requireOut(access);
    applet.readCameraQv(camera, Role, access.value, FG_TYPE_UINT32);
}

// ---- line timing bounds --------------------------------------------------------------

// In a grabber-controlled mode the exposure may not exceed the period, and
// in any mode the delay may not where the design bounds it by the period: a
// period or mode that moves a bound below
// them lowers them to it, with their writes, so that every state the setters
// reach saves a file that loads. While a load applies its keys the cache
// holds the file's values, which bound each other already, whatever order
// the keys are set in; what a refused key leaves is settled once every key
// is applied (settleLineTimesAfterLoad).
void lowerTimesToTheirBounds(Applet& applet, const Camera& camera, const ParameterAccess& access, Rollback& rollback) {
    if (access.origin == kelo::core::SetOrigin::Load) {
        return;
    }
    ProcessCache& cache = camera.state.cache;
    // The register is written before rollback.store records the new value. A refused write
    // therefore throws before the cache changes, and a later failure puts the old exposure back.
    const double exposureBound = lineExposureMaximum(cache);
    if (cache.lineScan().FG_LINEEXPOSURE > exposureBound) {
        writeDouble(applet, camera, CameraQv::ProcessN_Trigger_Trigger_ExsyncExposure, exposureBound);
        rollback.store(cache.lineScan().FG_LINEEXPOSURE, exposureBound);
    }
    // Unlike the exposure's bound, the delay's bound takes the applet, because whether the line
    // period limits the delay depends on the design.
    const double delayBound = lineTriggerDelayMaximum(applet, cache);
    if (cache.lineScan().FG_LINETRIGGERDELAY > delayBound) {
        writeDouble(applet, camera, CameraQv::ProcessN_Trigger_Trigger_Exsync2Delay, delayBound);
        rollback.store(cache.lineScan().FG_LINETRIGGERDELAY, delayBound);
    }
}

// ---- the mode setters and their chains -----------------------------------------------

void setLineTriggerMode(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    runSetter(access, [&](Rollback& rollback) {
        const int32_t v = access.read<int32_t>();
        requireValueName(lineTriggerModeRows, v);
        ProcessCache& cache = camera.state.cache;
        writeCameraValue(applet, camera, CameraQv::ProcessN_Trigger_Trigger_LineTriggerMode, lineTriggerModeCode(v));
        rollback.store(cache.lineScan().FG_LINETRIGGERMODE, v);
        // Example: mode 1 or 6 makes the line-trigger inputs read-only, while mode 2 or 5 makes
        // them read-write. Every change is recorded so that a failure after this point restores
        // the previous access.
        const int32_t inputs = isGrabberControlled(v) ? kReadOnlyAccess : kReadWriteAccess;
        switchAccess(applet, camera, lineTriggerInputs, inputs, rollback);
        // The encoder's parameters follow the mode only while the encoder is on. While it is off
        // they keep the read-only access that setShaftEncoderOn gave them.
        if (cache.lineScan().FG_SHAFTENCODERON == 1) {
            switchAccess(applet, camera, shaftEncoderParameters, inputs, rollback);
        }
        lowerTimesToTheirBounds(applet, camera, access, rollback);
        // The exposure's range is republished only after commit, so a range never reflects a mode
        // that was rolled back. Only the exposure's maximum is refreshed here; setLinePeriod
        // refreshes both the exposure's and the delay's.
        rollback.commit();
        updateLineScanRanges(applet, camera, {Param::FG_LINEEXPOSURE});
    });
}

void setShaftEncoderOn(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    // Switching the encoder on writes the cached filter mode, for example 3 for Filter x4.
    // Switching it off writes 0. This is how a filter chosen while the encoder was off takes
    // effect when it is switched on.
    runSetter(access, [&](Rollback& rollback) {
        const int32_t v = access.read<int32_t>();
        requireValueName(onOffRows, v);
        ProcessCache& cache = camera.state.cache;
        rollback.store(cache.lineScan().FG_SHAFTENCODERON, v);
        writeCameraValue(applet, camera, CameraQv::ProcessN_Trigger_Trigger_EncoderABMode,
                         v == 1 ? u32(cache.lineScan().FG_SHAFTENCODERMODE) : 0);
        // On, the encoder's parameters follow the switch's own access, which
        // the line-trigger mode set.
        int32_t encoder = kReadOnlyAccess;
        if (v == 1) {
            // If the switch has no node in the index, its access cannot be copied, and the
            // encoder's parameters stay read-only.
            const ParameterInfoNode* own =
                kelo::features::findNode(applet.parameterNodeIndex, camera.index, idOf(Param::FG_SHAFTENCODERON));
            encoder = own != nullptr ? own->access : kReadOnlyAccess;
        }
        switchAccess(applet, camera, shaftEncoderParameters, encoder, rollback);
    });
}

void setImageTriggerMode(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    // The design's image-trigger code is 0 for free run, 1 for the async modes 2 and 8, and 2 for
    // the gated modes 5 and 6. The gated height flag is set only in the gated multi-buffer mode 6.
    runSetter(access, [&](Rollback& rollback) {
        const int32_t v = access.read<int32_t>();
        requireValueName(imageTriggerModeRows, v);
        ProcessCache& cache = camera.state.cache;
        rollback.store(cache.lineScan().FG_IMGTRIGGERMODE, v);
        const uint32_t code = v == 0 ? 0 : (v == 2 || v == 8) ? 1 : 2;
        writeCameraValue(applet, camera, CameraQv::ProcessN_Trigger_Trigger_ImgTriggerMode, code);
        writeCameraValue(applet, camera, CameraQv::ProcessN_Trigger_Trigger_MaxGatedHeight, v == 6 ? 1 : 0);
        // The window is rewritten from the cached offset and height with the new mode v, because
        // the written height depends on the image-trigger mode.
        writeImageHeight(applet, camera, u32(cache.imagePath().FG_YOFFSET), u32(cache.imagePath().FG_HEIGHT), v);
        // In free run the image trigger's inputs become read-only. The async height becomes
        // writable only in the multi-buffer async mode 8.
        switchAccess(applet, camera, imageTriggerInputs, v == 0 ? kReadOnlyAccess : kReadWriteAccess, rollback);
        setAccessMode(applet, camera, Param::FG_IMGTRIGGER_ASYNC_HEIGHT, v == 8 ? kReadWriteAccess : kReadOnlyAccess,
                      rollback);
    });
}

// ---- line timing ---------------------------------------------------------------------------

void setLinePeriod(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    // The period is checked against fixed limits, from 0.512 to 2097.144 µs, so a shorter period
    // is accepted first and then pulls the exposure and the delay down to their new bounds. The
    // exposure's minimum equals the period's minimum, so lowering the exposure to a period bound
    // never leaves it below its own minimum.
    runSetter(access, [&](Rollback& rollback) {
        double v = access.read<double>();
        requireRange(v, kMinLinePeriod, kMaxLinePeriod);
        ProcessCache& cache = camera.state.cache;
        writeDouble(applet, camera, CameraQv::ProcessN_Trigger_Trigger_ExsyncPeriod, v);
        rollback.store(cache.lineScan().FG_LINEPERIODE, v);
        lowerTimesToTheirBounds(applet, camera, access, rollback);
        rollback.commit();
        // The delay's maximum is refreshed here as well as the exposure's, since the period can
        // bound the delay.
        updateLineScanRanges(applet, camera, {Param::FG_LINEEXPOSURE, Param::FG_LINETRIGGERDELAY});
    });
}

void setLineExposure(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    runSetter(access, [&](Rollback& rollback) {
        double v = access.read<double>();
        // The check uses the bound computed from the cache, not the node's published maximum of
        // 1048.0, so the setter can accept values the node does not advertise.
        requireRange(v, kMinLineExposure, lineExposureMaximum(camera.state.cache));
        rollback.store(camera.state.cache.lineScan().FG_LINEEXPOSURE, v);
        writeDouble(applet, camera, CameraQv::ProcessN_Trigger_Trigger_ExsyncExposure, v);
        rollback.commit();
        updateLineScanRanges(applet, camera, {Param::FG_LINEEXPOSURE});
    });
}

void setLineTriggerDelay(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    runSetter(access, [&](Rollback& rollback) {
        double v = access.read<double>();
        // Unlike the period and exposure setters, this setter neither commits early nor
        // republishes any range.
        requireRange(v, 0.0, lineTriggerDelayMaximum(applet, camera.state.cache));
        rollback.store(camera.state.cache.lineScan().FG_LINETRIGGERDELAY, v);
        writeDouble(applet, camera, CameraQv::ProcessN_Trigger_Trigger_Exsync2Delay, v);
    });
}

// The line trigger's debouncing time, and the prescaler of the shared input
// block that every camera writes (the last one set decides it), where the
// design has one.
void setLineTriggerDebouncing(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    runSetter(access, [&](Rollback& rollback) {
        double v = access.read<double>();
        requireRange(v, kMinLineDebounce, kMaxLineDebounce);
        rollback.store(camera.state.cache.lineScan().FG_LINETRIGGERDEBOUNCING, v);
        writeDouble(applet, camera, CameraQv::ProcessN_Trigger_Trigger_LineTrgDebouncingTime, v);
        // A board register id of 0 means the design has no shared prescaler, so only the camera's
        // own debouncing time is written. The prescale value is v·125/3 rounded to the nearest
        // whole number; for example, 1 µs gives 42 and 30 µs gives 1250.
        if (applet.boardQvId(BoardQv::ProcessT_Trigger_Inputs_Debounce8_Prescale_Period) != 0) {
            const auto prescale = static_cast<uint32_t>(v * 125.0 / 3.0 + 0.5);
            applet.writeBoardQv(BoardQv::ProcessT_Trigger_Inputs_Debounce8_Prescale_Period, &prescale, camera.dma,
                                FG_TYPE_UINT32);
        }
    });
}

void setImageTriggerDebouncing(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    // The same steps as the line trigger's debouncing time, but without a shared prescaler.
    runSetter(access, [&](Rollback& rollback) {
        double v = access.read<double>();
        requireRange(v, kMinLineDebounce, kMaxLineDebounce);
        rollback.store(camera.state.cache.lineScan().FG_IMGTRIGGERDEBOUNCING, v);
        writeDouble(applet, camera, CameraQv::ProcessN_Trigger_Trigger_ImgTrgDebouncingTime, v);
    });
}

// ---- inputs --------------------------------------------------------------------------------

// An input's source selector of the module, then the GPI number.
template <auto Field, CameraQv Selector, uint32_t Selected, CameraQv Input>
void setGpiInput(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    // The selector is written first with the constant for this input: 0 for source A and 1 for
    // source B in the table. The GPI number that was validated is written second.
    setCell(
        camera, access, &cachedField<int32_t, Field>, [](int32_t v) { requireValueName(triggerInputSourceRows, v); },
        [&](int32_t v, Rollback&) {
            writeCameraValue(applet, camera, Selector, Selected);
            writeCameraValue(applet, camera, Input, u32(v));
        });
}

void setImageTriggerSource(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    // The software trigger, whose value is -1, selects source 4 and writes 0 as the input number.
    // A GPI selects source 2 and writes its own number, so -1 never reaches the input select
    // register.
    setCell(
        camera, access, &cachedField<int32_t, &LineScanCells::FG_IMGTRIGGERINSRC>,
        [](int32_t v) { requireValueName(imageTriggerSourceRows, v); },
        [&](int32_t v, Rollback&) {
            const bool software = v == kSoftwareImageTrigger;
            writeCameraValue(applet, camera, CameraQv::ProcessN_Trigger_Trigger_ImgTrgInSource, software ? 4 : 2);
            writeCameraValue(applet, camera, CameraQv::ProcessN_Trigger_InputSignal_ImgTrgInSource_Input_Select,
                             software ? 0 : u32(v));
        });
}

// The encoder's filter is written only while the encoder is on; chosen while
// it is off, it takes effect when the encoder is switched on.
void setShaftEncoderMode(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    setCell(
        camera, access, &cachedField<int32_t, &LineScanCells::FG_SHAFTENCODERMODE>,
        [](int32_t v) { requireValueName(shaftEncoderModeRows, v); },
        [&](int32_t v, Rollback&) {
            // The mode is stored in the cache even while the encoder is off; only the register
            // write waits until the encoder is switched on.
            if (camera.state.cache.lineScan().FG_SHAFTENCODERON != 0) {
                writeCameraValue(applet, camera, CameraQv::ProcessN_Trigger_Trigger_EncoderABMode, u32(v));
            }
        });
}

// The design's output polarity registers hold 1 for low active.
uint32_t invertedLevel(uint32_t v) {
    // A row value of 0 ("Low Active") becomes 1, and 1 becomes 0. Any other value would also
    // become 0, but lowHighRows admits only 0 and 1.
    return v == 0 ? 1 : 0;
}

template <auto Field, CameraQv Role> void setOnOff(Applet& a, const Camera& c, const ParameterAccess& x) {
    setModuleValue<Field, Role>(a, c, x, onOffRows);
}

template <auto Field, CameraQv Role> void setInputPolarity(Applet& a, const Camera& c, const ParameterAccess& x) {
    setModuleValue<Field, Role>(a, c, x, inputPolarityRows);
}

template <auto Field, CameraQv Role> void setOutputLevel(Applet& a, const Camera& c, const ParameterAccess& x) {
    setModuleValue<Field, Role, &invertedLevel>(a, c, x, lowHighRows);
}

// setCount passes no rows, which makes setModuleValue check the value against the range from
// Minimum to Maximum. For example, the downscaler refuses 0 because its range runs from 1 to 255.
template <auto Field, CameraQv Role, uint32_t Minimum, uint32_t Maximum>
void setCount(Applet& a, const Camera& c, const ParameterAccess& x) {
    setModuleValue<Field, Role>(a, c, x, {}, Minimum, Maximum);
}

// ---- the table ---------------------------------------------------------------------------------

using Q = CameraQv;

// The setter rows come first, each with a null getter. They are followed by the getter rows, which
// all answer from the cache except for the two that read the design's registers.
const HandlerRow kHandlers[] = {
    {idOf(Param::FG_LINETRIGGERMODE), &setLineTriggerMode, nullptr},
    {idOf(Param::FG_SHAFTENCODERON), &setShaftEncoderOn, nullptr},
    {idOf(Param::FG_IMGTRIGGERMODE), &setImageTriggerMode, nullptr},
    {idOf(Param::FG_LINEPERIODE), &setLinePeriod, nullptr},
    {idOf(Param::FG_LINEEXPOSURE), &setLineExposure, nullptr},
    {idOf(Param::FG_LINETRIGGERDELAY), &setLineTriggerDelay, nullptr},
    {idOf(Param::FG_LINETRIGGERDEBOUNCING), &setLineTriggerDebouncing, nullptr},
    {idOf(Param::FG_IMGTRIGGERDEBOUNCING), &setImageTriggerDebouncing, nullptr},
    {idOf(Param::FG_LINETRIGGERINSRC),
     &setGpiInput<&LineScanCells::FG_LINETRIGGERINSRC, Q::ProcessN_Trigger_Trigger_LineTrgInSourceA, 0,
                  Q::ProcessN_Trigger_InputSignal_LineTrgInSourceA_Input_Select>,
     nullptr},
    {idOf(Param::FG_SHAFTENCODERINSRC),
     &setGpiInput<&LineScanCells::FG_SHAFTENCODERINSRC, Q::ProcessN_Trigger_Trigger_LineTrgInSourceB, 1,
                  Q::ProcessN_Trigger_InputSignal_LineTrgInSourceB_Input_Select>,
     nullptr},
    {idOf(Param::FG_IMGTRIGGERINSRC), &setImageTriggerSource, nullptr},
    {idOf(Param::FG_SHAFTENCODERMODE), &setShaftEncoderMode, nullptr},
    {idOf(Param::FG_LINETRIGGERINPOLARITY),
     &setInputPolarity<&LineScanCells::FG_LINETRIGGERINPOLARITY, Q::ProcessN_Trigger_Trigger_LineTrgInPolarity>,
     nullptr},
    {idOf(Param::FG_IMGTRIGGERINPOLARITY),
     &setInputPolarity<&LineScanCells::FG_IMGTRIGGERINPOLARITY, Q::ProcessN_Trigger_Trigger_ImgTrgInPolarity>, nullptr},
    {idOf(Param::FG_EXSYNCPOLARITY),
     &setOutputLevel<&LineScanCells::FG_EXSYNCPOLARITY, Q::ProcessN_Trigger_Trigger_ExsyncPolarity>, nullptr},
    {idOf(Param::FG_FLASH_POLARITY),
     &setOutputLevel<&LineScanCells::FG_FLASH_POLARITY, Q::ProcessN_Trigger_Trigger_FlashPolarity>, nullptr},
    {idOf(Param::FG_SETSOFTWARETRIGGER),
     [](Applet& a, const Camera& c, const ParameterAccess& x) {
         setModuleValue<&LineScanCells::FG_SETSOFTWARETRIGGER, Q::ProcessN_Trigger_Trigger_SoftwareTrgInput>(
             a, c, x, lowHighRows);
     },
     nullptr},
    {idOf(Param::FG_SENDSOFTWARETRIGGER),
     [](Applet& a, const Camera& c, const ParameterAccess& x) {
         // The pulse is stored in CommonCells, not LineScanCells, and it accepts only the values
         // in applyRows.
         setModuleValue<&CommonCells::FG_SENDSOFTWARETRIGGER, Q::ProcessN_Trigger_Trigger_SoftwareTrgPulse>(a, c, x,
                                                                                                            applyRows);
     },
     nullptr},
    {idOf(Param::FG_EXSYNCON), &setOnOff<&LineScanCells::FG_EXSYNCON, Q::ProcessN_Trigger_Trigger_ExsyncEnable>,
     nullptr},
    {idOf(Param::FG_IMGTRIGGERON),
     &setOnOff<&LineScanCells::FG_IMGTRIGGERON, Q::ProcessN_Trigger_Trigger_ImgTriggerEnable>, nullptr},
    {idOf(Param::FG_FLASHON), &setOnOff<&LineScanCells::FG_FLASHON, Q::ProcessN_Trigger_Trigger_FlashEnable>, nullptr},
    {idOf(Param::FG_SHAFTENCODER_COMPENSATION_ENABLE),
     &setOnOff<&LineScanCells::FG_SHAFTENCODER_COMPENSATION_ENABLE, Q::ProcessN_Trigger_Trigger_EncoderCompensation>,
     nullptr},
    {idOf(Param::FG_SHAFTENCODERLEADING),
     [](Applet& a, const Camera& c, const ParameterAccess& x) {
         setModuleValue<&LineScanCells::FG_SHAFTENCODERLEADING, Q::ProcessN_Trigger_Trigger_EncoderABLead>(
             a, c, x, shaftEncoderLeadingRows);
     },
     nullptr},
    {idOf(Param::FG_LINE_DOWNSCALE),
     &setCount<&LineScanCells::FG_LINE_DOWNSCALE, Q::ProcessN_Trigger_Trigger_LineTrgDownscaler, 1, kMaxLineDownscale>,
     nullptr},
    {idOf(Param::FG_LINE_DOWNSCALEINIT),
     &setCount<&LineScanCells::FG_LINE_DOWNSCALEINIT, Q::ProcessN_Trigger_Trigger_LineTrgPhase, 1, kMaxLineDownscale>,
     nullptr},
    {idOf(Param::FG_SHAFTENCODER_COMPENSATION_COUNT),
     &setCount<&LineScanCells::FG_SHAFTENCODER_COMPENSATION_COUNT, Q::ProcessN_Trigger_Trigger_EncoderCompensationCount,
               0, kMaxCompensationCount>,
     nullptr},
    {idOf(Param::FG_IMGTRIGGERGATEDELAY),
     &setCount<&LineScanCells::FG_IMGTRIGGERGATEDELAY, Q::ProcessN_Trigger_Trigger_ImgTrgDelay, 0, kMaxLineDelay>,
     nullptr},
    {idOf(Param::FG_STROBEPULSEDELAY),
     &setCount<&LineScanCells::FG_STROBEPULSEDELAY, Q::ProcessN_Trigger_Trigger_FlashDelay, 0, kMaxLineDelay>, nullptr},
    // getters: the cache, except what the design counts
    KELO_CACHED_ROW(LineScanCells, FG_LINETRIGGERMODE),
    KELO_CACHED_ROW(LineScanCells, FG_SHAFTENCODERON),
    KELO_CACHED_ROW(LineScanCells, FG_IMGTRIGGERMODE),
    KELO_CACHED_ROW(LineScanCells, FG_LINEPERIODE),
    KELO_CACHED_ROW(LineScanCells, FG_LINEEXPOSURE),
    KELO_CACHED_ROW(LineScanCells, FG_LINETRIGGERDELAY),
    KELO_CACHED_ROW(LineScanCells, FG_LINETRIGGERDEBOUNCING),
    KELO_CACHED_ROW(LineScanCells, FG_IMGTRIGGERDEBOUNCING),
    KELO_CACHED_ROW(LineScanCells, FG_LINETRIGGERINSRC),
    KELO_CACHED_ROW(LineScanCells, FG_SHAFTENCODERINSRC),
    KELO_CACHED_ROW(LineScanCells, FG_IMGTRIGGERINSRC),
    KELO_CACHED_ROW(LineScanCells, FG_SHAFTENCODERMODE),
    KELO_CACHED_ROW(LineScanCells, FG_LINETRIGGERINPOLARITY),
    KELO_CACHED_ROW(LineScanCells, FG_IMGTRIGGERINPOLARITY),
    KELO_CACHED_ROW(LineScanCells, FG_EXSYNCPOLARITY),
    KELO_CACHED_ROW(LineScanCells, FG_FLASH_POLARITY),
    KELO_CACHED_ROW(LineScanCells, FG_SETSOFTWARETRIGGER),
    KELO_CACHED_ROW(CommonCells, FG_SENDSOFTWARETRIGGER),
    KELO_CACHED_ROW(LineScanCells, FG_EXSYNCON),
    KELO_CACHED_ROW(LineScanCells, FG_IMGTRIGGERON),
    KELO_CACHED_ROW(LineScanCells, FG_FLASHON),
    KELO_CACHED_ROW(LineScanCells, FG_SHAFTENCODER_COMPENSATION_ENABLE),
    KELO_CACHED_ROW(LineScanCells, FG_SHAFTENCODERLEADING),
    KELO_CACHED_ROW(LineScanCells, FG_LINE_DOWNSCALE),
    KELO_CACHED_ROW(LineScanCells, FG_LINE_DOWNSCALEINIT),
    KELO_CACHED_ROW(LineScanCells, FG_IMGTRIGGERGATEDELAY),
    KELO_CACHED_ROW(LineScanCells, FG_STROBEPULSEDELAY),
    KELO_GETTER_ROW(FG_SHAFTENCODER_COMPENSATION_COUNT,
                    &getModuleValue<CameraQv::ProcessN_Trigger_Trigger_EncoderCompensationCount>),
    KELO_GETTER_ROW(FG_IMGTRIGGER_IS_BUSY, &getModuleValue<CameraQv::ProcessN_Trigger_Trigger_ImgTrgIsBusy>),
};

} // namespace

// Runs once every key of a file has been applied. It lowers the exposure first and then the delay,
// each to the bound the settled cache now gives. It returns false if the design refused either
// write.
bool settleLineTimesAfterLoad(Applet& applet, const Camera& camera) {
    ProcessCache& cache = camera.state.cache;
    bool written = true;
    const auto lower = [&](double& cell, double bound, CameraQv role) {
        // A value that is not above its bound is left as it is; a NaN also compares false here and
        // is left unchanged.
        if (!(cell > bound)) { // within the bound
            return;
        }
        // The file's bound holds even when the design refuses the write: the
        // state must save a file that loads.
        cell = bound;
        // The error is caught so that the delay's lowering and the range refresh still run after a
        // refused exposure write.
        try {
            writeDouble(applet, camera, role, bound);
        } catch (...) {
            written = false;
        }
    };
    lower(cache.lineScan().FG_LINEEXPOSURE, lineExposureMaximum(cache),
          CameraQv::ProcessN_Trigger_Trigger_ExsyncExposure);
    lower(cache.lineScan().FG_LINETRIGGERDELAY, lineTriggerDelayMaximum(applet, cache),
          CameraQv::ProcessN_Trigger_Trigger_Exsync2Delay);
    // A key refused after another's setter published bounds from the file's
    // values leaves those bounds behind.
    updateLineScanRanges(applet, camera, {Param::FG_LINEEXPOSURE, Param::FG_LINETRIGGERDELAY});
    // A false result still leaves the cache lowered to its bounds; it only reports that a register
    // write was refused.
    return written;
}

// The span refers to the table at namespace scope, which has static storage, so the span stays
// valid for as long as the program runs.
std::span<const HandlerRow> lineTriggerHandlers() {
    return kHandlers;
}

} // namespace kelo::features
