// The set and get dispatch over every id of the applet, on both camera ports
// and on a DMA index the applet does not have. The read-only ids are written
// out here from the parameters' documentation, not taken from the registry.
#include "DuoLineGrayTest.h"

#include <array>
#include <set>

namespace kelo::duolinegray::test {
namespace {

constexpr int32_t kReadOnly[] = {
    601,    2000,   2050,   3050,   3060,   3070,   3080,   3090,   4000,   5210,   14010,  24010,  24011,
    24020,  24030,  24092,  24108,  24114,  30100,  30101,  110066, 110086, 110087, 200341, 200342, 200343,
    200344, 200345, 200346, 200347, 200348, 200349, 200350, 200351, 200422, 200423, 200424, 200425, 200432,
    200433, 200434, 200435, 200439, 300006, 300007, 300008, 900006, 900007, 900008, 900009, 900012,
};
static_assert(std::size(kReadOnly) == 51);

class DuoLineGrayDispatch : public DuoLineGrayTest {
  protected:
    // A get in the parameter's own form, into `value` (zeroed, large enough
    // for every form); returns the result.
    int32_t getAny(const kelo::applet::UserParameterRow& row, std::array<char, 2048>& value, uint32_t dma) {
        value.fill(0);
        int32_t type = FG_TYPE_INT32;
        switch (row.form) {
        case kelo::applet::ValueForm::Text:
            type = FG_TYPE_CHAR_BUFFER;
            break;
        case kelo::applet::ValueForm::Double:
            type = FG_TYPE_DOUBLE;
            break;
        case kelo::applet::ValueForm::UInt32Array:
            type = FG_TYPE_INDEXED_VALUE;
            break;
        case kelo::applet::ValueForm::DoubleArray:
            type = FG_TYPE_INDEXED_DOUBLE;
            break;
        case kelo::applet::ValueForm::UInt64:
            type = FG_TYPE_UINT64;
            break;
        case kelo::applet::ValueForm::Int64:
            type = FG_TYPE_INT64;
            break;
        default:
            break;
        }
        return started->get(row.id, value.data(), dma, type);
    }
};

TEST_F(DuoLineGrayDispatch, EveryIdReachesItsHandlerOnBothPortsAndNoneOnAThirdDma) {
    start(0);
    const std::set<int32_t> readOnly(std::begin(kReadOnly), std::end(kReadOnly));
    size_t writable = 0;
    for (const kelo::applet::UserParameterRow& row : userParameters) {
        EXPECT_EQ(readOnly.count(row.id) == 1, row.readOnly()) << row.name;
        std::array<char, 2048> value{};
        for (uint32_t dma : {0u, 1u}) {
            EXPECT_EQ(getAny(row, value, dma), 0) << row.name << " on DMA " << dma;
            const int32_t set = started->set(row.id, value.data(), dma, FG_TYPE_INT32);
            if (row.readOnly()) {
                EXPECT_EQ(set, FG_ERROR_NOT_AVAILABLE) << row.name;
            } else {
                // The setter decides; the dispatch never refuses a writable id.
                EXPECT_NE(set, FG_ERROR_NOT_AVAILABLE) << row.name;
                EXPECT_NE(set, FG_ERROR_INVALID_PARAMETER) << row.name << " on DMA " << dma;
            }
        }
        writable += row.readOnly() ? 0 : 1;
        const int32_t third = getAny(row, value, 7);
        if (row.id == FG_NR_OF_PROCESSES) {
            EXPECT_EQ(third, 0);
            EXPECT_EQ(*reinterpret_cast<int32_t*>(value.data()), 2);
        } else {
            EXPECT_EQ(third, FG_ERROR_INVALID_PARAMETER) << row.name;
        }
        EXPECT_EQ(started->set(row.id, value.data(), 2, FG_TYPE_INT32), FG_ERROR_INVALID_PARAMETER) << row.name;
    }
    EXPECT_EQ(writable, 101u);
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
