// The line-scan modules' tables and bounds, independent of any applet: the
// exposure bound per line-trigger mode, the signal tables against the rule
// their codes follow, and the roles expanded per camera.
#include <features/families/CameraRoles.h>
#include <features/linescan/LineScan.h>
#include <features/linescan/LineScanValueNames.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <set>
#include <string>

namespace kelo::features {
namespace {

TEST(LineScanBounds, TheExposureBoundFollowsTheModeAndThePeriod) {
    struct Case {
        int32_t mode;
        double period;
        double maximum;
    };
    const Case cases[] = {
        {1, 100.0, 100.0},    {6, 100.0, 100.0},       {1, 2000.0, 1048.568}, {6, 1048.568, 1048.568},
        {2, 100.0, 1048.568}, {5, 0.512, 1048.568},    {1, 0.0, DBL_MIN},     {1, std::nan(""), DBL_MIN},
        {1, -5.0, DBL_MIN},   {1, INFINITY, 1048.568},
    };
    for (const Case& c : cases) {
        ProcessCache cache({FamilyId::LineScan});
        cache.lineScan().FG_LINETRIGGERMODE = c.mode;
        cache.lineScan().FG_LINEPERIODE = c.period;
        EXPECT_EQ(lineExposureMaximum(cache), c.maximum) << c.mode << " " << c.period;
    }
}

// Camera c's signals are 2000 + 10c + k and 2100 + 10c + k, GPI g is
// 1001 + 10g; the outputs take every signal but the transfers, in the same
// order; every signal but the two levels has a select of its own.
TEST(LineScanTables, SignalCodesFollowTheirRule) {
    std::set<uint32_t> selects;
    size_t output = 0;
    for (const TriggerSignal& signal : triggerSignals) {
        const int32_t code = signal.row.value;
        const bool level = code == kSignalGnd || code == kSignalVcc;
        const bool gpi = code >= 1001 && code <= 1071 && (code - 1001) % 10 == 0;
        const int32_t k = code % 10;
        const bool cameraSignal = (code / 100 == 20 && (k <= 2 || k == 7 || k == 8)) || (code / 100 == 21 && k <= 3);
        EXPECT_TRUE(level || gpi || cameraSignal) << code;
        EXPECT_EQ(signal.transfer, code / 100 == 21) << code;
        if (!level) {
            EXPECT_TRUE(selects.insert(signal.select).second) << code;
        }
        if (!signal.transfer) {
            ASSERT_LT(output, outputSignalRows.size());
            EXPECT_EQ(outputSignalRows[output++].value, code);
        }
    }
    EXPECT_EQ(output, outputSignalRows.size());
    EXPECT_EQ(std::string(imageTriggerSourceRows[8].symbol), "TRGINSOFTWARE");
    for (size_t i = 0; i < std::size(triggerInputSourceRows); ++i) {
        EXPECT_EQ(imageTriggerSourceRows[i].value, triggerInputSourceRows[i].value);
    }
}

// A design routes the signals of the cameras it has: one camera's block
// offers camera 0's signals and the board's, in the table's order; a camera
// count beyond the table's keeps the two cameras' rows.
TEST(LineScanTables, TheSignalRowsFollowTheCameraCount) {
    struct Case {
        size_t cameras;
        size_t outputs;
        size_t analyzers;
    };
    for (const Case& c : {Case{1, 15, 19}, Case{2, 20, 28}, Case{4, 20, 28}}) {
        const TriggerIoSignals signals = triggerIoSignalsOf(c.cameras);
        EXPECT_EQ(signals.output.size(), c.outputs) << c.cameras;
        EXPECT_EQ(signals.analyzer.size(), c.analyzers) << c.cameras;
        size_t output = 0;
        size_t analyzer = 0;
        for (const TriggerSignal& signal : triggerSignals) {
            if (signal.camera >= 0 && static_cast<size_t>(signal.camera) >= c.cameras) {
                continue;
            }
            EXPECT_EQ(signals.analyzer[analyzer++].value, signal.row.value) << c.cameras;
            if (!signal.transfer) {
                EXPECT_EQ(signals.output[output++].value, signal.row.value) << c.cameras;
            }
        }
    }
    const TriggerIoSignals one = triggerIoSignalsOf(1);
    EXPECT_EQ(one.analyzer[7].value, 2100);
    EXPECT_EQ(one.output[7].value, 1001);
}

// A camera's roles name its own process and its own route in the trigger
// block; the shared block's roles name the trigger process only.
TEST(LineScanRoles, RolesExpandPerCamera) {
    std::set<std::string> names;
    for (int32_t camera : {0, 1}) {
        for (size_t role = 0; role < kCameraQvCount; ++role) {
            if (cameraRoleFamilies[role] != FamilyId::LineScan) {
                continue;
            }
            const std::string name = expandRole(cameraQvRoles[role], camera + 4, 7, camera);
            EXPECT_TRUE(name.find("Process" + std::to_string(camera + 4) + "_") != std::string::npos ||
                        name.find("Process7_Trigger_OutputMapping_CamTrigger" + std::to_string(camera) + "_") !=
                            std::string::npos)
                << name;
            EXPECT_TRUE(names.insert(name).second) << name;
        }
    }
    for (size_t role = 0; role < kBoardQvCount; ++role) {
        if (boardRoleFamilies[role] != FamilyId::LineScan) {
            continue;
        }
        const std::string name = expandRole(boardQvRoles[role], 0, 7, 0);
        EXPECT_EQ(name.rfind("Device1_Process7_Trigger_", 0), 0u) << name;
        EXPECT_TRUE(names.insert(name).second) << name;
    }
}

} // namespace
} // namespace kelo::features
