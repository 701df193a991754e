// The camera simulator of one camera: its sizes rounded to the pixel unit,
// its pixel-frequency, line-rate and frame-rate modes and gaps, the setters
// and getters of its parameters. Its numbers come from the profile's
// simulator values; its dependent bounds live in SimulatorBounds.
#include <features/simulator/CameraSimulatorModule.h>

#include <features/framework/CameraAccess.h>
#include <features/framework/CellHandlers.h>
#include <features/simulator/CameraSimulatorHandlers.h>
#include <features/simulator/CameraSimulatorValueNames.h>
#include <features/simulator/SimulatorBounds.h>

#include <features/framework/ParameterRanges.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelo::features {

namespace {

using kelo::core::ParameterAccess;
using kelo::features::refuse;
using kelo::features::requireComputedRange;
using kelo::features::requireRange;
using kelo::features::Rollback;
using kelo::features::runSetter;

} // namespace

// ---- camera simulator --------------------------------------------------------

void writeCameraSimulatorWidth(Applet& applet, const Camera& camera, uint32_t width, uint32_t lineGap,
                               Rollback& rollback) {
    // Rounds both the width and the gap up to the simulator's pixel unit and divides each by it
    // before writing. The size value takes the whole line, width plus gap, and the line-gap value
    // takes the width alone. For example, with a unit of 8, a width of 1001 and a gap of 3 become
    // 1008 and 8, which is 127 units for the size and 126 for the line-gap value.
    const uint64_t roundedWidth = kelo::features::roundUpToGranularity(applet.profile.simulator, width);
    const uint64_t roundedGap = kelo::features::roundUpToGranularity(applet.profile.simulator, lineGap);
    // The limit is checked on the rounded sum, so a width and gap that fit before rounding can
    // still be refused. The refusal comes before any store, so a refused call leaves the running
    // values as they were.
    if (roundedWidth + roundedGap > applet.profile.simulator.maxLinePixels) {
        refuse();
    }
    // The running values hold the rounded numbers, so the rates and the width getter see what the
    // design runs with and not what the caller gave.
    RunningSimulator& running = runningSimulator(camera);
    rollback.store(running.width, static_cast<int32_t>(roundedWidth));
    rollback.store(running.lineGap, static_cast<int32_t>(roundedGap));
    // The 64-bit sum fits in 32 bits here because it has just been checked against maxLinePixels.
    writeCameraValue(applet, camera, CameraQv::ProcessN_CameraSimulator_Size_ImageWidth,
                     static_cast<uint32_t>((roundedWidth + roundedGap) / applet.profile.simulator.granularity));
    writeCameraValue(applet, camera, CameraQv::ProcessN_CameraSimulator_LineGap_Number,
                     static_cast<uint32_t>(roundedWidth / applet.profile.simulator.granularity));
}

// Heights are not rounded. The size value takes height plus gap and the frame-gap value the height
// alone, so a height of 1024 with a gap of 16 writes 1040 and 1024.
void writeCameraSimulatorHeight(Applet& applet, const Camera& camera, uint32_t height, uint32_t frameGap,
                                Rollback& rollback) {
    // Widening before adding keeps the sum of two uint32 values from wrapping past the limit
    // check.
    const uint64_t frame = uint64_t{height} + frameGap;
    if (frame > applet.profile.simulator.maxFrameLines) {
        refuse();
    }
    RunningSimulator& running = runningSimulator(camera);
    rollback.store(running.height, static_cast<int32_t>(height));
    rollback.store(running.frameGap, static_cast<int32_t>(frameGap));
    writeCameraValue(applet, camera, CameraQv::ProcessN_CameraSimulator_Size_ImageHeight, static_cast<uint32_t>(frame));
    writeCameraValue(applet, camera, CameraQv::ProcessN_CameraSimulator_FrameGap_Number, height);
}

namespace {

// Pixels of one simulator line as the rates count them: the gap counts only
// while the pixel frequency is in force.
uint64_t simulatorLinePixels(const Camera& camera) {
    // The width and gap come from the running, rounded values. A width of 1024 and a gap of 64
    // give 1088 pixels in the pixel-frequency mode and 1024 in either rate mode.
    const RunningSimulator& running = runningSimulator(camera);
    const bool gapCounts =
        camera.state.cache.cameraSimulator().FG_CAMERASIMULATOR_SELECT_MODE == kelo::features::kPixelFrequencyMode;
    return uint64_t{u32(running.width)} + (gapCounts ? u32(running.lineGap) : 0u);
}

// Lines of one simulator frame as the rates count them: the gap counts
// unless the frame rate is in force.
uint64_t simulatorFrameLines(const Camera& camera) {
    // The height comes from the cell, as the caller gave it, but the gap comes from the running
    // value. The gap counts in the pixel-frequency and line-rate modes and is left out only in the
    // frame-rate mode.
    const bool gapCounts =
        camera.state.cache.cameraSimulator().FG_CAMERASIMULATOR_SELECT_MODE != kelo::features::kFrameRateMode;
    return uint64_t{u32(camera.state.cache.cameraSimulator().FG_CAMERASIMULATOR_HEIGHT)} +
           (gapCounts ? u32(runningSimulator(camera).frameGap) : 0u);
}

// The pixel-frequency setter writes the profile's sequence length here, and the line-rate and
// frame-rate setters write their ticks per line here. The rates read it back from the design.
uint32_t sequenceLength(Applet& applet, const Camera& camera) {
    return readCameraValue(applet, camera, CameraQv::ProcessN_CameraSimulator_PixelFrequency_SequenceLength_ImageWidth);
}

} // namespace

// Outside the pixel-frequency mode the frequency is the profile's fixed value. In that mode it is
// derived from the active pixel count the design holds.
double cameraSimulatorPixelFrequency(Applet& applet, const Camera& camera, int32_t selectMode) {
    if (selectMode != kelo::features::kPixelFrequencyMode) {
        return applet.profile.simulator.otherModesPixelFrequency;
    }
    return kelo::features::pixelFrequencyOfActivePixels(
        applet.profile.simulator,
        readCameraValue(applet, camera, CameraQv::ProcessN_CameraSimulator_PixelFrequency_ActivePixel_Number));
}

// A design value the rates need that could not be read reads as 0; the rate
// known before (the start value until a setter computed one) stands then.
double cameraSimulatorLineRate(Applet& applet, const Camera& camera, int32_t selectMode) {
    // Each case divides a count by a time through rateOr; the known rate stands in where the
    // divisor reads as 0.
    const kelo::features::SimulatorProfile& simulator = applet.profile.simulator;
    const double known = camera.state.cache.cameraSimulator().FG_CAMERASIMULATOR_LINERATE;
    switch (selectMode) {
    case kelo::features::kPixelFrequencyMode:
        // The frequency in MHz is scaled to pixels per second and divided by the pixels of a line.
        // For example, 40 MHz over 1088 pixels gives about 36765 lines per second.
        return kelo::features::rateOr(cameraSimulatorPixelFrequency(applet, camera, selectMode) * 1e6,
                                      static_cast<double>(simulatorLinePixels(camera)), known);
    case kelo::features::kLineRateMode:
        // One line takes sequenceLength ticks. With 10000 ticks of 10 ns each, a line takes 100
        // µs, which is 10000 lines per second.
        return kelo::features::rateOr(1.0, static_cast<double>(sequenceLength(applet, camera)) * simulator.tickSeconds,
                                      known);
    case kelo::features::kFrameRateMode:
        // In the frame-rate mode the line rate is taken from the running width rather than from
        // the sequence length. With a unit of 8, a width of 1024 and 10 ns ticks, it is 8 / 10.24
        // µs = 781250 lines per second.
        return kelo::features::rateOr(simulator.granularity,
                                      u32(runningSimulator(camera).width) * simulator.tickSeconds, known);
    default:
        // A select mode outside the three known ones gets no rate and throws the format error
        // code.
        throw int32_t{FG_ERROR_INVALID_FORMAT};
    }
}

double cameraSimulatorFrameRate(Applet& applet, const Camera& camera, int32_t selectMode) {
    const kelo::features::SimulatorProfile& simulator = applet.profile.simulator;
    // Unlike the line rate, the fallback is the running frame rate and not the cell, so it is the
    // last one a setter computed.
    const double known = runningSimulator(camera).frameRate;
    switch (selectMode) {
    case kelo::features::kPixelFrequencyMode:
        // Pixels per second are divided by the pixels of a whole frame, gaps included where they
        // count. For example, 40 MHz over 1088 × 1040 gives about 35.35 frames per second.
        return kelo::features::rateOr(
            cameraSimulatorPixelFrequency(applet, camera, selectMode) * 1e6,
            static_cast<double>(simulatorLinePixels(camera)) * static_cast<double>(simulatorFrameLines(camera)), known);
    case kelo::features::kLineRateMode:
        // The line rate computed for this mode, which may itself be a fallback, is divided by the
        // lines of the frame, frame gap included.
        return kelo::features::rateOr(cameraSimulatorLineRate(applet, camera, selectMode),
                                      static_cast<double>(simulatorFrameLines(camera)), known);
    case kelo::features::kFrameRateMode:
        // Ticks per line times the cell height gives the frame period, with no frame gap. With
        // 1000 ticks, 1024 lines and 10 ns ticks, that is about 97.7 frames per second.
        return kelo::features::rateOr(1.0,
                                      static_cast<double>(sequenceLength(applet, camera)) *
                                          u32(camera.state.cache.cameraSimulator().FG_CAMERASIMULATOR_HEIGHT) *
                                          simulator.tickSeconds,
                                      known);
    default:
        throw int32_t{FG_ERROR_INVALID_FORMAT};
    }
}

namespace {

// ---- camera simulator ----------------------------------------------------------------

// Every rate setter writes the design's line period, in whichever mode is in
// force, and the rate in force follows it. Outside the setter's own mode that
// rate must stay one the setter of the mode in force would take (no faster
// than the simulator's line allows, no slower than its minimum): the file
// that saves it sets it again through that setter.
void requireRateInForceAccepts(Applet& applet, const Camera& camera, int32_t ownMode, uint64_t ticksPerLine) {
    // A setter running in its own mode checks its range itself, so no second check is made here.
    const int32_t mode = camera.state.cache.cameraSimulator().FG_CAMERASIMULATOR_SELECT_MODE;
    if (mode == ownMode) {
        return;
    }
    // The ticks are turned into seconds so the period can be checked as the rate in force would
    // read it.
    const double linePeriod = static_cast<double>(ticksPerLine) * applet.profile.simulator.tickSeconds;
    switch (mode) {
    case kelo::features::kLineRateMode:
        // The line rate this period gives must lie between the minimum and the maximum the current
        // line allows. A zero period gives 0 rather than a division by zero.
        requireComputedRange(kelo::features::rateOr(1.0, linePeriod, 0.0), kMinSimulatorRate,
                             simulatorLineRateMaximum(applet, camera));
        break;
    case kelo::features::kFrameRateMode:
        // The frame period is the line period times the cell height, matching the frame-rate case
        // of cameraSimulatorFrameRate, which leaves the frame gap out.
        requireComputedRange(
            kelo::features::rateOr(
                1.0, linePeriod * u32(camera.state.cache.cameraSimulator().FG_CAMERASIMULATOR_HEIGHT), 0.0),
            kMinSimulatorRate, simulatorFrameRateMaximum(applet, camera));
        break;
    default:
        // The pixel frequency's rates do not read the line period.
        break;
    }
}

// The active pixels of a sequence for a pixel frequency the setter takes.
uint64_t requireActivePixels(const kelo::features::SimulatorProfile& simulator, double& frequency) {
    // The frequency must lie within the profile's maximum before it is turned into a count of
    // active pixels.
    requireRange(frequency, 0.0, simulator.maxPixelFrequency);
    // A frequency that rounds to no active pixel, or to more than a
    // sequence holds, has no repeat divisor.
    const uint64_t active = kelo::features::activePixelCount(simulator, frequency);
    // Bounding the count to between 1 and the sequence length keeps the later divisor,
    // sequenceLength / active, at 1 or more and never a division by zero.
    if (active == 0 || active > simulator.sequenceLength) {
        refuse();
    }
    return active;
}

// The order matters: validate, check the rate in force, then write the active count, the repeat
// divisor and the sequence length. Only after that is the frame rate recomputed, because it reads
// those design values back.
void setSimulatorPixelFrequency(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    runSetter(access, [&](Rollback& rollback) {
        double v = access.read<double>();
        const uint64_t active = requireActivePixels(applet.profile.simulator, v);
        requireRateInForceAccepts(applet, camera, kelo::features::kPixelFrequencyMode,
                                  applet.profile.simulator.sequenceLength);
        rollback.store(camera.state.cache.cameraSimulator().FG_CAMERASIMULATOR_PIXEL_FREQUENCY, v);
        writeCameraValue(applet, camera, CameraQv::ProcessN_CameraSimulator_PixelFrequency_ActivePixel_Number,
                         static_cast<uint32_t>(active));
        // The divisor uses integer division; a sequence of 1000 with 300 active pixels writes 3.
        writeCameraValue(applet, camera, CameraQv::ProcessN_CameraSimulator_PixelFrequency_RepeatPat_Divisor,
                         static_cast<uint32_t>(applet.profile.simulator.sequenceLength / active));
        writeCameraValue(applet, camera, CameraQv::ProcessN_CameraSimulator_PixelFrequency_SequenceLength_ImageWidth,
                         applet.profile.simulator.sequenceLength);
        // The frame rate is computed after the writes because cameraSimulatorFrameRate reads the
        // active count and sequence length back from the design.
        rollback.store(runningSimulator(camera).frameRate,
                       cameraSimulatorFrameRate(applet, camera,
                                                camera.state.cache.cameraSimulator().FG_CAMERASIMULATOR_SELECT_MODE));
    });
}

void setSimulatorLineRate(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    runSetter(access, [&](Rollback& rollback) {
        // The maximum depends on the current geometry, so it is recomputed on each call rather
        // than stored.
        const double v =
            requireComputedRange(access.read<double>(), kMinSimulatorRate, simulatorLineRateMaximum(applet, camera));
        const uint64_t ticks = kelo::features::linePeriodTicks(applet.profile.simulator, v);
        requireRateInForceAccepts(applet, camera, kelo::features::kLineRateMode, ticks);
        rollback.store(camera.state.cache.cameraSimulator().FG_CAMERASIMULATOR_LINERATE, v);
        // In this mode the sequence length carries the line period in ticks, and one active pixel
        // is written.
        writeCameraValue(applet, camera, CameraQv::ProcessN_CameraSimulator_PixelFrequency_SequenceLength_ImageWidth,
                         static_cast<uint32_t>(ticks));
        writeCameraValue(applet, camera, CameraQv::ProcessN_CameraSimulator_PixelFrequency_ActivePixel_Number, 1);
        // The width is written again with a gap of 0 because the line gap counts only in the
        // pixel-frequency mode. This also zeroes the running gap, which is why the select-mode
        // setter takes the gap from the cell. If the width no longer fits, the refusal comes
        // before commit.
        writeCameraSimulatorWidth(applet, camera, u32(runningSimulator(camera).width), 0, rollback);
        rollback.store(runningSimulator(camera).frameRate,
                       cameraSimulatorFrameRate(applet, camera,
                                                camera.state.cache.cameraSimulator().FG_CAMERASIMULATOR_SELECT_MODE));
        rollback.commit();
        // The width and line-gap bounds depend on the line period just written, so their ranges
        // are refreshed after commit.
        updateRanges(applet, camera, {Param::FG_CAMERASIMULATOR_WIDTH, Param::FG_CAMERASIMULATOR_LINE_GAP});
    });
}

void setSimulatorFrameRate(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    runSetter(access, [&](Rollback& rollback) {
        const uint32_t height = u32(camera.state.cache.cameraSimulator().FG_CAMERASIMULATOR_HEIGHT);
        // A height of 0 is refused before it can serve as a divisor when the frame rate is turned
        // into ticks per line.
        if (height == 0) {
            refuse();
        }
        const double v =
            requireComputedRange(access.read<double>(), kMinSimulatorRate, simulatorFrameRateMaximum(applet, camera));
        // The ticks per line follow from the frame rate spread over the cell height. At a fixed
        // rate, doubling the height halves the line period.
        const uint64_t ticks = kelo::features::linePeriodTicksOfFrameRate(applet.profile.simulator, v, height);
        requireRateInForceAccepts(applet, camera, kelo::features::kFrameRateMode, ticks);
        rollback.store(camera.state.cache.cameraSimulator().FG_CAMERASIMULATOR_FRAMERATE, v);
        writeCameraValue(applet, camera, CameraQv::ProcessN_CameraSimulator_PixelFrequency_SequenceLength_ImageWidth,
                         static_cast<uint32_t>(ticks));
        writeCameraValue(applet, camera, CameraQv::ProcessN_CameraSimulator_PixelFrequency_ActivePixel_Number, 1);
        writeCameraSimulatorWidth(applet, camera, u32(runningSimulator(camera).width), 0, rollback);
        // Both gaps are written as 0 because in the frame-rate mode neither the line gap nor the
        // frame gap counts.
        writeCameraSimulatorHeight(applet, camera, height, 0, rollback);
        rollback.store(runningSimulator(camera).frameRate,
                       cameraSimulatorFrameRate(applet, camera, kelo::features::kFrameRateMode));
        rollback.commit();
        updateRanges(applet, camera, {Param::FG_CAMERASIMULATOR_WIDTH, Param::FG_CAMERASIMULATOR_HEIGHT});
    });
}

void setSimulatorWidth(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    runSetter(access, [&](Rollback& rollback) {
        const uint32_t v = access.read<uint32_t>();
        const int32_t mode = camera.state.cache.cameraSimulator().FG_CAMERASIMULATOR_SELECT_MODE;
        // The running gap is carried along only in the pixel-frequency mode; in the rate modes the
        // line is written without a gap.
        const uint32_t gap = mode == kelo::features::kPixelFrequencyMode ? u32(runningSimulator(camera).lineGap) : 0;
        const uint32_t bound = simulatorWidthMaximum(applet, camera);
        // The upper bound comes from simulatorWidthMaximum for the current mode and gap.
        requireRange(uint64_t{v}, 1, bound);
        // The cell keeps the width as given, while writeCameraSimulatorWidth stores the rounded
        // width in the running values.
        rollback.store(camera.state.cache.cameraSimulator().FG_CAMERASIMULATOR_WIDTH, static_cast<int32_t>(v));
        writeCameraSimulatorWidth(applet, camera, v, gap, rollback);
        rollback.commit();
        // The gap, height and both rates have bounds that follow from the width, so their ranges
        // are refreshed.
        updateRanges(applet, camera,
                     {Param::FG_CAMERASIMULATOR_LINE_GAP, Param::FG_CAMERASIMULATOR_HEIGHT,
                      Param::FG_CAMERASIMULATOR_LINERATE, Param::FG_CAMERASIMULATOR_FRAMERATE});
    });
}

void setSimulatorLineGap(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    runSetter(access, [&](Rollback& rollback) {
        const uint32_t v = access.read<uint32_t>();
        // The width is taken from the running, already rounded value, so the sum checked below is
        // the line the design runs with.
        const uint32_t width = u32(runningSimulator(camera).width);
        const uint32_t bound = simulatorLineGapMaximum(applet, camera);
        requireRange(uint64_t{v}, 0, bound);
        rollback.store(camera.state.cache.cameraSimulator().FG_CAMERASIMULATOR_LINE_GAP, static_cast<int32_t>(v));
        // The gap goes into the line write as given; writeCameraSimulatorWidth rounds it and
        // refuses a line that becomes too wide.
        writeCameraSimulatorWidth(applet, camera, width, v, rollback);
        rollback.commit();
        updateRanges(applet, camera, {Param::FG_CAMERASIMULATOR_WIDTH});
    });
}

void setSimulatorHeight(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    runSetter(access, [&](Rollback& rollback) {
        const uint32_t v = access.read<uint32_t>();
        const int32_t mode = camera.state.cache.cameraSimulator().FG_CAMERASIMULATOR_SELECT_MODE;
        // The frame gap counts outside the frame-rate mode only, matching simulatorFrameLines.
        const uint32_t gap = mode == kelo::features::kFrameRateMode ? 0 : u32(runningSimulator(camera).frameGap);
        const uint32_t bound = simulatorHeightMaximum(applet, camera);
        requireRange(uint64_t{v}, 1, bound);
        // The height cell is stored before the chained frame-rate setter runs, because that setter
        // reads the height from the cell.
        rollback.store(camera.state.cache.cameraSimulator().FG_CAMERASIMULATOR_HEIGHT, static_cast<int32_t>(v));
        writeCameraSimulatorHeight(applet, camera, v, gap, rollback);
        if (mode == kelo::features::kFrameRateMode) {
            double frameRate = camera.state.cache.cameraSimulator().FG_CAMERASIMULATOR_FRAMERATE;
            // In the frame-rate mode the cached frame rate is set again so that the ticks per line
            // are recomputed for the new height. Otherwise the frame rate would drift with the
            // height.
            setSimulatorFrameRate(applet, camera, chained(access, &frameRate));
        }
        rollback.commit();
        updateRanges(applet, camera,
                     {Param::FG_CAMERASIMULATOR_WIDTH, Param::FG_CAMERASIMULATOR_FRAME_GAP,
                      Param::FG_CAMERASIMULATOR_FRAMERATE});
    });
}

void setSimulatorFrameGap(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    runSetter(access, [&](Rollback& rollback) {
        const uint32_t v = access.read<uint32_t>();
        // The height is taken from the cell, so a height that was refused earlier is not used
        // here.
        const uint32_t height = u32(camera.state.cache.cameraSimulator().FG_CAMERASIMULATOR_HEIGHT);
        const uint32_t bound = simulatorFrameGapMaximum(applet, camera);
        requireRange(uint64_t{v}, 0, bound);
        rollback.store(camera.state.cache.cameraSimulator().FG_CAMERASIMULATOR_FRAME_GAP, static_cast<int32_t>(v));
        writeCameraSimulatorHeight(applet, camera, height, v, rollback);
        rollback.commit();
        // The height bound depends on the gap, so its range is refreshed after commit.
        updateRanges(applet, camera, {Param::FG_CAMERASIMULATOR_HEIGHT});
    });
}

void setSimulatorSelectMode(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    runSetter(access, [&](Rollback& rollback) {
        const int32_t mode = access.read<int32_t>();
        // A mode that is not in the value-name table is refused before anything is stored.
        requireValueName(simulatorSelectModeRows, mode);
        ProcessCache& cache = camera.state.cache;
        // The mode is stored first so that the chained rate setter below finds its own mode in
        // force and skips the check across modes.
        rollback.store(cache.cameraSimulator().FG_CAMERASIMULATOR_SELECT_MODE, mode);
        // The design's pixel-clock mode is 0 for the pixel-frequency mode and 1 for both rate
        // modes.
        writeCameraValue(applet, camera, CameraQv::ProcessN_CameraSimulator_ControlPixelClock_Mode,
                         mode == kelo::features::kPixelFrequencyMode ? 0 : 1);
        // The gaps are taken from the cells, because the running gaps may have been zeroed by an
        // earlier rate mode. The chained setter may zero them again for the new mode.
        writeCameraSimulatorWidth(applet, camera, u32(runningSimulator(camera).width),
                                  u32(cache.cameraSimulator().FG_CAMERASIMULATOR_LINE_GAP), rollback);
        writeCameraSimulatorHeight(applet, camera, u32(cache.cameraSimulator().FG_CAMERASIMULATOR_HEIGHT),
                                   u32(cache.cameraSimulator().FG_CAMERASIMULATOR_FRAME_GAP), rollback);
        if (mode == kelo::features::kPixelFrequencyMode) {
            double frequency = cache.cameraSimulator().FG_CAMERASIMULATOR_PIXEL_FREQUENCY;
            setSimulatorPixelFrequency(applet, camera, chained(access, &frequency));
        } else if (mode == kelo::features::kLineRateMode) {
            // The cached line rate is clamped to the maximum the current line allows, so a rate
            // that is now too fast is lowered rather than refusing the switch. For example, 100000
            // becomes 50000 when the maximum is 50000.
            double lineRate =
                std::min(cache.cameraSimulator().FG_CAMERASIMULATOR_LINERATE, simulatorLineRateMaximum(applet, camera));
            setSimulatorLineRate(applet, camera, chained(access, &lineRate));
        } else {
            // The simulator keeps the frame rate it ran at before the switch.
            double frameRate = runningSimulator(camera).frameRate;
            setSimulatorFrameRate(applet, camera, chained(access, &frameRate));
        }
        // Which rate is writable follows the mode, once the mode is in force.
        constexpr int32_t kRw = PI_ACCESS_RW;
        constexpr int32_t kRo = PI_ACCESS_RO;
        const bool pixel = mode == kelo::features::kPixelFrequencyMode;
        const bool line = mode == kelo::features::kLineRateMode;
        const bool frame = mode == kelo::features::kFrameRateMode;
        setAccessMode(applet, camera, Param::FG_CAMERASIMULATOR_PIXEL_FREQUENCY, pixel ? kRw : kRo, rollback);
        setAccessMode(applet, camera, Param::FG_CAMERASIMULATOR_LINERATE, line ? kRw : kRo, rollback);
        setAccessMode(applet, camera, Param::FG_CAMERASIMULATOR_FRAMERATE, frame ? kRw : kRo, rollback);
        // The gaps follow the same rules as the rate formulas: the line gap is writable only in
        // the pixel-frequency mode, and the frame gap is writable in every mode but the frame-rate
        // mode.
        setAccessMode(applet, camera, Param::FG_CAMERASIMULATOR_LINE_GAP, pixel ? kRw : kRo, rollback);
        setAccessMode(applet, camera, Param::FG_CAMERASIMULATOR_FRAME_GAP, frame ? kRo : kRw, rollback);
        rollback.commit();
        // The size and gap bounds change with the mode, so their ranges are refreshed after
        // commit.
        updateRanges(applet, camera,
                     {Param::FG_CAMERASIMULATOR_WIDTH, Param::FG_CAMERASIMULATOR_LINE_GAP,
                      Param::FG_CAMERASIMULATOR_HEIGHT, Param::FG_CAMERASIMULATOR_FRAME_GAP});
    });
}

// Active and passive pixels exist only while the pixel frequency is in force;
// in the rate modes both read 0.
void getSimulatorActive(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    // A getter only writes into the access, so an access with no output is refused first.
    requireOut(access);
    uint32_t active = 0;
    if (camera.state.cache.cameraSimulator().FG_CAMERASIMULATOR_SELECT_MODE == kelo::features::kPixelFrequencyMode) {
        active = readCameraValue(applet, camera, CameraQv::ProcessN_CameraSimulator_PixelFrequency_ActivePixel_Number);
    }
    access.write(active);
}

void getSimulatorPassive(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    requireOut(access);
    uint32_t passive = 0;
    if (camera.state.cache.cameraSimulator().FG_CAMERASIMULATOR_SELECT_MODE == kelo::features::kPixelFrequencyMode) {
        // The passive count is the sequence length minus the active count. With a sequence of 1000
        // and 300 active pixels it reads 700. The setter keeps the active count no larger than the
        // sequence length.
        passive = applet.profile.simulator.sequenceLength -
                  readCameraValue(applet, camera, CameraQv::ProcessN_CameraSimulator_PixelFrequency_ActivePixel_Number);
    }
    access.write(passive);
}

void getSimulatorWidth(Applet&, const Camera& camera, const ParameterAccess& access) {
    requireOut(access);
    // The getter reports the running, rounded width, so a width of 1001 set with a unit of 8 reads
    // back as 1008.
    access.write(u32(runningSimulator(camera).width));
}

void getSimulatorLineGap(Applet&, const Camera& camera, const ParameterAccess& access) {
    requireOut(access);
    const bool counts =
        camera.state.cache.cameraSimulator().FG_CAMERASIMULATOR_SELECT_MODE == kelo::features::kPixelFrequencyMode;
    // The line gap reads as 0 outside the pixel-frequency mode, matching what simulatorLinePixels
    // counts.
    access.write(counts ? u32(runningSimulator(camera).lineGap) : 0u);
}

void getSimulatorFrameGap(Applet&, const Camera& camera, const ParameterAccess& access) {
    requireOut(access);
    const bool counts =
        camera.state.cache.cameraSimulator().FG_CAMERASIMULATOR_SELECT_MODE != kelo::features::kFrameRateMode;
    // The frame gap reads as 0 only in the frame-rate mode, matching simulatorFrameLines.
    access.write(counts ? u32(runningSimulator(camera).frameGap) : 0u);
}

// One getter body serves all three rates. Each rate is evaluated for the select mode the cell
// holds when it is read.
template <double (*Rate)(Applet&, const Camera&, int32_t)>
void getSimulatorRate(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    requireOut(access);
    access.write(Rate(applet, camera, camera.state.cache.cameraSimulator().FG_CAMERASIMULATOR_SELECT_MODE));
}

// ---- the table ------------------------------------------------------------------------

uint32_t oneForFirstAndThird(uint32_t v) {
    // Pattern value 2 gives 0; every other value gives 1.
    return v == 2 ? 0 : 1;
}
uint32_t divisorOfPattern(uint32_t v) {
    // Pattern value 1 gives a divisor of 1; every other value gives 256.
    return v == 1 ? 1 : 256;
}
uint32_t divisorOfRoll(uint32_t v) {
    // Roll value 1 gives a divisor of 256; every other value gives 1.
    return v == 1 ? 256 : 1;
}
uint32_t freeRunOfTriggerMode(uint32_t v) {
    // Trigger mode 0 selects free run with 1; every other mode gives 0.
    return v == 0 ? 1 : 0;
}
uint32_t valveModeOfTriggerMode(uint32_t v) {
    // Trigger mode 8 gives valve mode 1; every other mode gives 2.
    return v == 8 ? 1 : 2;
}

// Enumerated and ranged rows check the value and then write each listed design value through its
// mapping function. The rate, size, gap and select-mode rows use the setters above, whose steps
// depend on one another.
const HandlerRow kHandlers[] = {
    KELO_SETTER_ROW(FG_CAMERASIMULATOR_ENABLE, writeEnumerated<&CameraSimulatorCells::FG_CAMERASIMULATOR_ENABLE>(
                                                   applet, camera, access, imageSourceRows,
                                                   {{CameraQv::ProcessN_CameraSimulator_Enable_SelectSource, &same}})),
    KELO_SETTER_ROW(FG_CAMERASIMULATOR_PATTERN,
                    writeEnumerated<&CameraSimulatorCells::FG_CAMERASIMULATOR_PATTERN>(
                        applet, camera, access, simulatorPatternRows,
                        {{CameraQv::ProcessN_CameraSimulator_EnableX_Enable_Value, &oneForFirstAndThird},
                         {CameraQv::ProcessN_CameraSimulator_Y_Divisor, &divisorOfPattern}})),
    KELO_SETTER_ROW(FG_CAMERASIMULATOR_PATTERN_OFFSET,
                    writeRanged<&CameraSimulatorCells::FG_CAMERASIMULATOR_PATTERN_OFFSET>(
                        applet, camera, access, 0, kMaxSimulatorPatternOffset,
                        {{CameraQv::ProcessN_CameraSimulator_Offset_Value, &same}})),
    KELO_SETTER_ROW(FG_CAMERASIMULATOR_ROLL, writeEnumerated<&CameraSimulatorCells::FG_CAMERASIMULATOR_ROLL>(
                                                 applet, camera, access, onOffRows,
                                                 {{CameraQv::ProcessN_CameraSimulator_Frame_Divisor, &divisorOfRoll}})),
    KELO_SETTER_ROW(
        FG_CAMERASIMULATOR_TRIGGER_MODE,
        writeEnumerated<&CameraSimulatorCells::FG_CAMERASIMULATOR_TRIGGER_MODE>(
            applet, camera, access, simulatorTriggerModeRows,
            {{CameraQv::ProcessN_CameraSimulator_TriggerValve_FreeRun_Select, &freeRunOfTriggerMode},
             {CameraQv::ProcessN_CameraSimulator_TriggerValve_TriggerValve_Mode, &valveModeOfTriggerMode}})),
    {idOf(Param::FG_CAMERASIMULATOR_PIXEL_FREQUENCY), &setSimulatorPixelFrequency, nullptr},
    {idOf(Param::FG_CAMERASIMULATOR_LINERATE), &setSimulatorLineRate, nullptr},
    {idOf(Param::FG_CAMERASIMULATOR_FRAMERATE), &setSimulatorFrameRate, nullptr},
    {idOf(Param::FG_CAMERASIMULATOR_WIDTH), &setSimulatorWidth, nullptr},
    {idOf(Param::FG_CAMERASIMULATOR_LINE_GAP), &setSimulatorLineGap, nullptr},
    {idOf(Param::FG_CAMERASIMULATOR_HEIGHT), &setSimulatorHeight, nullptr},
    {idOf(Param::FG_CAMERASIMULATOR_FRAME_GAP), &setSimulatorFrameGap, nullptr},
    {idOf(Param::FG_CAMERASIMULATOR_SELECT_MODE), &setSimulatorSelectMode, nullptr},
    KELO_CACHED_ROW(CameraSimulatorCells, FG_CAMERASIMULATOR_ENABLE),
    KELO_CACHED_ROW(CameraSimulatorCells, FG_CAMERASIMULATOR_HEIGHT),
    KELO_CACHED_ROW(CameraSimulatorCells, FG_CAMERASIMULATOR_PATTERN),
    KELO_CACHED_ROW(CameraSimulatorCells, FG_CAMERASIMULATOR_PATTERN_OFFSET),
    KELO_CACHED_ROW(CameraSimulatorCells, FG_CAMERASIMULATOR_ROLL),
    KELO_CACHED_ROW(CameraSimulatorCells, FG_CAMERASIMULATOR_SELECT_MODE),
    KELO_CACHED_ROW(CameraSimulatorCells, FG_CAMERASIMULATOR_TRIGGER_MODE),
    KELO_GETTER_ROW(FG_CAMERASIMULATOR_ACTIVE, &getSimulatorActive),
    KELO_GETTER_ROW(FG_CAMERASIMULATOR_PASSIVE, &getSimulatorPassive),
    KELO_GETTER_ROW(FG_CAMERASIMULATOR_WIDTH, &getSimulatorWidth),
    KELO_GETTER_ROW(FG_CAMERASIMULATOR_LINE_GAP, &getSimulatorLineGap),
    KELO_GETTER_ROW(FG_CAMERASIMULATOR_FRAME_GAP, &getSimulatorFrameGap),
    KELO_GETTER_ROW(FG_CAMERASIMULATOR_PIXEL_FREQUENCY, &getSimulatorRate<&cameraSimulatorPixelFrequency>),
    KELO_GETTER_ROW(FG_CAMERASIMULATOR_LINERATE, &getSimulatorRate<&cameraSimulatorLineRate>),
    KELO_GETTER_ROW(FG_CAMERASIMULATOR_FRAMERATE, &getSimulatorRate<&cameraSimulatorFrameRate>),
};

} // namespace

// The table has static storage duration, so the returned span stays valid after the call.
std::span<const HandlerRow> cameraSimulatorHandlers() {
    return kHandlers;
}

// ---- loaded values ----------------------------------------------------------------------

// A loaded size or rate within what its setter takes in some select mode: a
// width or gap within the simulator's widest line, a height or gap within its
// longest frame, a pixel frequency that gives active pixels, a line rate no
// slower than the slowest. The select mode then takes them together. A frame
// rate only has to be a rate: the other modes run slower than the frame-rate
// setter's slowest, and their files hold what they run at.
bool cameraSimulatorTakesCachedValue(const Applet& applet, int32_t id, const KeyValue& value) {
    const kelo::features::SimulatorProfile& simulator = applet.profile.simulator;
    // The integer is read as unsigned, so a negative loaded size such as -1 becomes 4294967295 and
    // fails every upper bound.
    const uint32_t size = u32(value.integer);
    if (id == idOf(Param::FG_CAMERASIMULATOR_WIDTH)) {
        return size >= 1 && size <= kelo::features::widestLine(simulator);
    }
    if (id == idOf(Param::FG_CAMERASIMULATOR_LINE_GAP)) {
        return size <= kelo::features::widestLine(simulator);
    }
    if (id == idOf(Param::FG_CAMERASIMULATOR_HEIGHT)) {
        return size >= 1 && size <= simulator.maxFrameLines;
    }
    if (id == idOf(Param::FG_CAMERASIMULATOR_FRAME_GAP)) {
        return size <= simulator.maxFrameLines;
    }
    if (id == idOf(Param::FG_CAMERASIMULATOR_FRAMERATE)) {
        return std::isfinite(value.real) && value.real > 0;
    }
    // The pixel frequency and line rate go through the setters' own checks, which refuse by
    // throwing an int32_t code; it is caught here and returned as false.
    try {
        double rate = value.real;
        if (id == idOf(Param::FG_CAMERASIMULATOR_PIXEL_FREQUENCY)) {
            // A local copy is checked, because requireActivePixels takes the frequency by
            // reference.
            requireActivePixels(simulator, rate);
        } else if (id == idOf(Param::FG_CAMERASIMULATOR_LINERATE)) {
            // Only the minimum is checked. The maximum depends on the width, which loads alongside
            // and is checked only when the select mode takes them together.
            requireComputedRange(rate, kMinSimulatorRate, std::numeric_limits<double>::max());
        }
        // Any id not handled above is taken as it stands.
        return true;
    } catch (int32_t) {
        return false;
    }
}

} // namespace kelo::features
