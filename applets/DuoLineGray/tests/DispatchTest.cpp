// The set and get dispatch over every id of the applet, on both camera ports
// and on a DMA index the applet does not have, with the read-only ids of the
// two-camera line applets.
#include "DuoLineGrayFixture.h"

#include <DispatchSweep.h>

namespace kelo::duolinegray::test {
namespace {

using DuoLineGrayDispatch = DuoLineGrayTest;

TEST_F(DuoLineGrayDispatch, EveryIdReachesItsHandlerOnBothPortsAndNoneOnAThirdDma) {
    start(0);
    kelo::features::test::expectEveryIdDispatchedOnBothLinePorts(*started, userParameters, 7, 101);
}

TEST_F(DuoLineGrayDispatch, ReadOnlyAndUnknownIdsAreReportedByName) {
    start(1);
    int32_t value = 0;
    EXPECT_EQ(started->set(FG_NR_OF_PROCESSES, &value, 0, FG_TYPE_INT32), FG_ERROR_NOT_AVAILABLE);
    EXPECT_EQ(started->set(24114, &value, 1, FG_TYPE_INT32), FG_ERROR_NOT_AVAILABLE);
    EXPECT_EQ(started->set(24012, &value, 1, FG_TYPE_INT32), FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(started->get(24012, &value, 0, FG_TYPE_INT32), FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(started->set(FG_SCALINGFACTOR_RED, &value, 0, FG_TYPE_INT32), FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(warnings(), (std::vector<std::string>{
                              "trying to set read-only SDK parameter 'FG_NR_OF_PROCESSES' on process 0!",
                              "trying to set read-only SDK parameter 'FG_PARAM_DESCR' on process 1!",
                              "trying to set unknown SDK parameter '24012' on process 1!",
                              "trying to get unknown SDK parameter '24012' on process 0!",
                              "trying to set unknown SDK parameter '13000' on process 0!",
                          }));
}

// A route of the shared block set through one camera's DMA is the other's:
// both ports read it, and both write the same design parameters.
TEST_F(DuoLineGrayDispatch, ASharedRouteSetThroughOneDmaReadsBackThroughTheOther) {
    start(0);
    writes();
    ASSERT_EQ(setInt(FG_TRIGGEROUT_GPO_2_SOURCE, 1051, 1), 0); // GPI 5
    EXPECT_EQ(writes(), (std::vector<std::string>{
                            "Device1_Process2_Trigger_OutputMapping_SelectGPO_Select2_SelectSignal_Select=26@1",
                            "Device1_Process2_Trigger_OutputMapping_SelectGPO_Select2_Polarity_Invert=0@1"}));
    EXPECT_EQ(getInt(FG_TRIGGEROUT_GPO_2_SOURCE, 0), 1051);
    EXPECT_EQ(getInt(FG_TRIGGEROUT_GPO_2_SOURCE, 1), 1051);
    // Each camera keeps its own camera trigger.
    ASSERT_EQ(setInt(FG_TRIGGERCAMERA_SOURCE, 1001, 1), 0);
    EXPECT_EQ(getInt(FG_TRIGGERCAMERA_SOURCE, 0), 2000);
}

} // namespace
} // namespace kelo::duolinegray::test
