// The per-camera setters against the journal: a set on camera n writes camera
// n's parameters only, through DMA n (the shared debounce excepted), and a
// refused value writes nothing.
#include "QuartetAreaGray8Fixture.h"

#include <kelo/testing/ParameterTree.h>

#include <variant>

namespace kelo::quartetareagray8::test {
namespace {

using QuartetCameraSetterTest = QuartetAreaGray8Test;

// One row of the table: the value's alternative picks setInt or setDouble, result is the expected
// return code, and writes lists the journal lines in the order the setter must make them. Every
// refused row expects an empty list, so nothing may reach the board before a refusal.
struct SetterCase {
    Param parameter;
    std::variant<int32_t, double> value;
    int32_t result;
    // "C" stands for the camera's number; every line ends in "@<camera>".
    std::vector<std::string> writes;
};

// Prefix of a camera's trigger parameters inside the shared process 4; forCamera swaps the C after
// TriggerCam for the camera number, so camera 3 gives Device1_Process4_Trigger_TriggerCam3_.
const std::string T = "Device1_Process4_Trigger_TriggerCamC_";
// Prefix of the camera's own process; for camera 1 it becomes Device1_Process1_.
const std::string P = "Device1_ProcessC_";

// Worked numbers: a pulse-form width of 1.004 is 125.5 ticks at 125 ticks a microsecond, so
// generator 0 writes 126 and generator 1 writes 125, and a delay of 0.003 is 0.375 ticks and
// writes 0. A y offset of 64511 passes with the default height of 1024 (64511 + 1024 = 65535),
// while 64512 is refused. Lines with no C, such as FG_TIMEOUT and the debounce, only get the
// @camera suffix.
const SetterCase kCases[] = {
    {Param::FG_PIXELFORMAT, 257, 0, {}},
    {Param::FG_PIXELFORMAT, 258, FG_ERROR_VALUE_RANGE, {}},
    {Param::FG_FORMAT, 3, 0, {}},
    {Param::FG_BITALIGNMENT, 2, FG_ERROR_VALUE_RANGE, {}},
    {Param::FG_CXP_TRIGGER_PACKET_MODE, 1, 0, {P + "Camera_Camera_TxTriggerPacketMode=1"}},
    {Param::FG_TIMEOUT, 1, FG_ERROR_VALUE_RANGE, {}},
    {Param::FG_TIMEOUT, 0x7FFFFFFE, 0, {"FG_TIMEOUT=2147483646"}},
    {Param::FG_WIDTH, 1000, -7080, {}},
    {Param::FG_WIDTH, 8, FG_ERROR_VALUE_RANGE, {}},
    {Param::FG_WIDTH, 16384, 0, {P + "Buffer_0_DRAM_A_0_XLength=16384"}},
    {Param::FG_YOFFSET, 64511, 0, {P + "Buffer_0_DRAM_A_0_YOffset=64511"}},
    {Param::FG_YOFFSET, 64512, FG_ERROR_VALUE_RANGE, {}},
    {Param::FG_TRIGGERIN_SRC, 3, 0, {T + "InputSelect_Select_Select=3"}},
    {Param::FG_TRIGGERIN_BYPASS_SRC, 7, 0, {T + "InputSelect_BypassSelect_Select=7"}},
    {Param::FG_TRIGGERIN_BYPASS_SRC, 8, FG_ERROR_VALUE_RANGE, {}},
    {Param::FG_TRIGGERIN_POLARITY, 1, 0, {T + "InputSelect_Polarity_Invert=1"}},
    {Param::FG_TRIGGERIN_DEBOUNCE, 0.047, FG_ERROR_VALUE_RANGE, {}},
    // One debounce for all cameras, written through the camera's DMA.
    {Param::FG_TRIGGERIN_DEBOUNCE, 1.512, 0, {"Device1_Process4_Trigger_TriggerInput_Debounce8_Prescale_Period=63"}},
    {Param::FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR, 1, 0, {T + "InputStatistics_ClearPulses_Mode=2"}},
    {Param::FG_TRIGGER_MULTIPLY_PULSES,
     10,
     0,
     {T + "Generators_Sequence_Downscale=10", T + "Generators_Sequence_SelectedPulse=10",
      T + "Generators_ClearDownscale_Mode=2"}},
    {Param::FG_TRIGGER_MULTIPLY_PULSES, 65536, FG_ERROR_VALUE_RANGE, {}},
    {Param::FG_TRIGGERCAMERA_GPO5,
     5,
     0,
     {T + "CameraControl_Select5_Select_Select=3", T + "CameraControl_Select5_Polarity_Invert=1"}},
    {Param::FG_TRIGGERCAMERA_GPO0,
     11,
     0,
     {T + "CameraControl_Select0_Select_Select=2", T + "CameraControl_Select0_Polarity_Invert=1"}},
    {Param::FG_TRIGGERCAMERA_GPO5, 2, FG_ERROR_VALUE_RANGE, {}},
    {Param::FG_TRIGGERCAMERA_OUT_SELECT,
     7,
     0,
     {T + "CameraControl_SelectTrigger_Select_Select=1", T + "CameraControl_SelectTrigger_Polarity_Invert=1"}},
    {Param::FG_TRIGGEROUT_SELECT0,
     10,
     0,
     {T + "TriggerOutput_Select0_Select_Select=2", T + "TriggerOutput_Select0_Polarity_Invert=0"}},
    {Param::FG_TRIGGEROUT_STATS_SOURCE, 1, 0, {T + "OutputStatistics_Select_Select=1"}},
    {Param::FG_TRIGGEROUT_STATS_SOURCE, 2, FG_ERROR_VALUE_RANGE, {}},
    {Param::FG_CAMERASIMULATOR_ENABLE, 1, 0, {P + "CameraSimulator_Enable_SelectSource=1"}},
    {Param::FG_CAMERASIMULATOR_PATTERN,
     2,
     0,
     {P + "CameraSimulator_EnableX_Enable_Value=0", P + "CameraSimulator_Y_Divisor=256"}},
    {Param::FG_CAMERASIMULATOR_PATTERN_OFFSET, -1, FG_ERROR_VALUE_RANGE, {}},
    {Param::FG_CAMERASIMULATOR_ROLL, 0, 0, {P + "CameraSimulator_Frame_Divisor=1"}},
    {Param::FG_CAMERASIMULATOR_TRIGGER_MODE,
     8,
     0,
     {P + "CameraSimulator_TriggerValve_FreeRun_Select=0", P + "CameraSimulator_TriggerValve_TriggerValve_Mode=1"}},
    // 8 Hz: the double quotient falls just below an integer.
    {Param::FG_TRIGGER_FRAMESPERSECOND, 8.0, 0, {T + "Generators_Generator_MinimumPeriod_Number=15624990"}},
    {Param::FG_TRIGGER_FRAMESPERSECOND, 12500000.1, FG_ERROR_VALUE_RANGE, {}},
    // Generator 0's width rounds, generator 1's is truncated.
    {Param::FG_TRIGGER_PULSEFORMGEN0_WIDTH, 1.004, 0, {T + "PulseFormGenerators_PulseFormGenerator0_Width_Width=126"}},
    {Param::FG_TRIGGER_PULSEFORMGEN1_WIDTH, 1.004, 0, {T + "PulseFormGenerators_PulseFormGenerator1_Width_Width=125"}},
    {Param::FG_TRIGGER_PULSEFORMGEN1_DELAY, 0.003, 0, {T + "PulseFormGenerators_PulseFormGenerator1_Delay_Delay=0"}},
    {Param::FG_TRIGGER_PULSEFORMGEN0_WIDTH, 0.5, FG_ERROR_VALUE_RANGE, {}},
    {Param::FG_CAMERASIMULATOR_PIXEL_FREQUENCY, 1000.01, FG_ERROR_VALUE_RANGE, {}},
    {Param::FG_CAMERASIMULATOR_PIXEL_FREQUENCY, 0.2, FG_ERROR_VALUE_RANGE, {}},
};

// "Process4_Trigger_TriggerCam" is 27 characters long, so its C sits at at + 27, and "Process" is
// 7, so the C of ProcessC_ sits at at + 7. Each replacement removes the match, so searching again
// from the start ends the loop. The appended suffix is the DMA the journal records with each
// write.
std::string forCamera(std::string line, int32_t camera) {
    for (size_t at = line.find("Process4_Trigger_TriggerCamC"); at != std::string::npos;
         at = line.find("Process4_Trigger_TriggerCamC")) {
        line.replace(at + 27, 1, std::to_string(camera));
    }
    for (size_t at = line.find("ProcessC_"); at != std::string::npos; at = line.find("ProcessC_")) {
        line.replace(at + 7, 1, std::to_string(camera));
    }
    return line + "@" + std::to_string(camera);
}

// Only cameras 3 and 1 run, each case on a freshly started applet; clearing the journal after the
// start keeps the start-up writes out of the comparison.
TEST_F(QuartetCameraSetterTest, ASetterOnACameraWritesThatCamerasParametersOnly) {
    for (int32_t camera : {3, 1}) {
        for (const SetterCase& c : kCases) {
            start(0);
            kelo::sim::clearJournal();
            const int32_t id = idOf(c.parameter);
            const int32_t result = std::holds_alternative<int32_t>(c.value)
                                       ? setInt(id, std::get<int32_t>(c.value), camera)
                                       : setDouble(id, std::get<double>(c.value), camera);
            std::vector<std::string> expected;
            for (const std::string& line : c.writes) {
                expected.push_back(forCamera(line, camera));
            }
            EXPECT_EQ(result, c.result) << id << " camera " << camera;
            EXPECT_EQ(writes(), expected) << id << " camera " << camera;
            // Dropping the applet and resetting the simulated board means no case sees a cell or
            // register that the case before it changed.
            started.reset();
            kelo::sim::reset();
        }
    }
}

// The GPO5 setter writes the select before the polarity, as its row in kCases shows, so failing
// only camera 2's polarity register lets the select write of 3 land first.
TEST_F(QuartetCameraSetterTest, AFailingWriteRestoresTheCellAndKeepsEarlierWrites) {
    start(0);
    kelo::sim::failWrites("Device1_Process4_Trigger_TriggerCam2_CameraControl_Select5_Polarity_Invert", -9);
    EXPECT_EQ(setInt(idOf(Param::FG_TRIGGERCAMERA_GPO5), 5, 2), -9);
    // The cache cell goes back to its earlier value 4 although one register was already written.
    EXPECT_EQ(cache(2).areaTrigger().FG_TRIGGERCAMERA_GPO[5], 4);
    // The earlier select write is not undone: the register still holds 3.
    EXPECT_EQ(kelo::sim::readValue(started->board(),
                                   "Device1_Process4_Trigger_TriggerCam2_CameraControl_Select5_Select_Select", 2),
              kelo::sim::Value(uint32_t{3}));
    // The window and its bounds: width and x offset share 16384 columns.
    EXPECT_EQ(setInt(idOf(Param::FG_WIDTH), 1024, 0), 0);
    // 1024 columns from offset 15360 end exactly at column 16384 and pass; 15376 + 1024 = 16400
    // does not fit.
    EXPECT_EQ(setInt(idOf(Param::FG_XOFFSET), 15360, 0), 0);
    EXPECT_EQ(setInt(idOf(Param::FG_XOFFSET), 15376, 0), FG_ERROR_VALUE_RANGE);
    // An offset of 8 lies within the bounds yet is refused, with the same code the table expects
    // for a width of 1000.
    EXPECT_EQ(setInt(idOf(Param::FG_XOFFSET), 8, 0), -7080);
    // With the height at 65535, the y window has no row to spare, so even an offset of 1 is
    // refused.
    EXPECT_EQ(setInt(idOf(Param::FG_HEIGHT), 65535, 1), 0);
    EXPECT_EQ(setInt(idOf(Param::FG_YOFFSET), 1, 1), FG_ERROR_VALUE_RANGE);
}

TEST_F(QuartetCameraSetterTest, ASelectModeThatFailsKeepsTheAccessModesOfTheModeInForce) {
    start(0);
    auto accessOf = [&](Param parameter) {
        // Reads camera 2's tree afresh on each call, so it sees the access modes left by the
        // latest set.
        return kelo::testing::nodeOf(library->Fg_getParameterInfo(started->fg(), 2), idOf(parameter))->access;
    };
    // Only camera 2's pixel clock mode register fails, so setting select mode 0 returns the
    // simulator's -9.
    kelo::sim::failWrites("Device1_Process2_CameraSimulator_ControlPixelClock_Mode", -9);
    EXPECT_EQ(setInt(idOf(Param::FG_CAMERASIMULATOR_SELECT_MODE), 0, 2), -9);
    // The cache keeps mode 2, and the tree keeps mode 2's access modes: frame rate writable, pixel
    // frequency read-only.
    EXPECT_EQ(cache(2).cameraSimulator().FG_CAMERASIMULATOR_SELECT_MODE, 2);
    EXPECT_EQ(accessOf(Param::FG_CAMERASIMULATOR_FRAMERATE), PI_ACCESS_RW);
    EXPECT_EQ(accessOf(Param::FG_CAMERASIMULATOR_PIXEL_FREQUENCY), PI_ACCESS_RO);
    kelo::sim::clearFailWrites("Device1_Process2_CameraSimulator_ControlPixelClock_Mode");
    // Once the failure is lifted, the same set passes and the two access modes swap.
    EXPECT_EQ(setInt(idOf(Param::FG_CAMERASIMULATOR_SELECT_MODE), 0, 2), 0);
    EXPECT_EQ(accessOf(Param::FG_CAMERASIMULATOR_PIXEL_FREQUENCY), PI_ACCESS_RW);
    EXPECT_EQ(accessOf(Param::FG_CAMERASIMULATOR_FRAMERATE), PI_ACCESS_RO);
    // Camera 2's select mode leaves camera 1's nodes alone.
    EXPECT_EQ(
        kelo::testing::nodeOf(library->Fg_getParameterInfo(started->fg(), 1), idOf(Param::FG_CAMERASIMULATOR_FRAMERATE))
            ->access,
        PI_ACCESS_RW);
}

} // namespace
} // namespace kelo::quartetareagray8::test
