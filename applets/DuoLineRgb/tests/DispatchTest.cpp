// The set and get dispatch over every id of the applet, on both camera ports
// and on a DMA index the applet does not have. The read-only ids are written
// out here from the parameters' documentation, not taken from the registry.
#include "DuoLineRgbFixture.h"

#include <DispatchSweep.h>

#include <cstring>
#include <iterator>

namespace kelo::duolinergb::test {
namespace {

constexpr int32_t kReadOnly[] = {
    601,    2000,   2050,   3050,   3060,   3070,   3080,   3090,   4000,   5210,   14010,  24010,  24011,
    24020,  24030,  24092,  24108,  24114,  30100,  30101,  110066, 110086, 110087, 200341, 200342, 200343,
    200344, 200345, 200346, 200347, 200348, 200349, 200350, 200351, 200422, 200423, 200424, 200425, 200432,
    200433, 200434, 200435, 200439, 300006, 300007, 300008, 900006, 900007, 900008, 900009, 900012,
};
static_assert(std::size(kReadOnly) == 51);

using DuoLineRgbDispatch = DuoLineRgbTest;

TEST_F(DuoLineRgbDispatch, EveryIdReachesItsHandlerOnBothPortsAndNoneOnAThirdDma) {
    start(0);
    kelo::features::test::expectEveryIdDispatched(*started, {.userParameters = userParameters,
                                                             .readOnly = kReadOnly,
                                                             .ports = {0u, 1u},
                                                             .absentGetDma = 2,
                                                             .absentSetDma = 2,
                                                             .processCount = 2,
                                                             .writable = 105});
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
