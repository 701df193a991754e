// The set and get dispatch over every id of the applet, on both camera ports
// and on a DMA index the applet does not have, with the read-only ids of the
// two-camera line applets.
#include "DuoLineRgbFixture.h"

#include <DispatchSweep.h>

#include <cstring>

namespace kelo::duolinergb::test {
namespace {

using DuoLineRgbDispatch = DuoLineRgbTest;

TEST_F(DuoLineRgbDispatch, EveryIdReachesItsHandlerOnBothPortsAndNoneOnAThirdDma) {
    start(0);
    kelo::features::test::expectEveryIdDispatchedOnBothLinePorts(*started, userParameters, 2, 105);
}

TEST_F(DuoLineRgbDispatch, TheDescriptionQueryIsReadOnlyAndTheAreaTriggerUnknown) {
    start(1);
    for (uint32_t dma : {0u, 1u}) {
        int32_t value = 0;
        EXPECT_EQ(started->set(24114, &value, dma, FG_TYPE_INT32), FG_ERROR_NOT_AVAILABLE);
        char text[1024] = "FG_LINEPERIODE";
        EXPECT_EQ(started->get(24114, text, dma, FG_TYPE_CHAR_BUFFER), 0);
        EXPECT_EQ(std::string(text).rfind("Length of the ExSync period.", 0), 0u) << text;
        EXPECT_EQ(started->set(300200, &value, dma, FG_TYPE_INT32), FG_ERROR_INVALID_PARAMETER);
        EXPECT_EQ(started->get(300200, &value, dma, FG_TYPE_INT32), FG_ERROR_INVALID_PARAMETER);
    }
    const std::vector<std::string> logged = warnings();
    EXPECT_NE(std::find(logged.begin(), logged.end(), "trying to set unknown SDK parameter '300200' on process 1!"),
              logged.end());
    EXPECT_NE(
        std::find(logged.begin(), logged.end(), "trying to set read-only SDK parameter 'FG_PARAM_DESCR' on process 0!"),
        logged.end());
}

} // namespace
} // namespace kelo::duolinergb::test
