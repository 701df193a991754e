// The set and get dispatch over every id of the applet, on both camera ports
// and on a DMA index the applet does not have. The read-only ids are written
// out here from the parameters' documentation, not taken from the registry.
#include "DuoLineRgbFixture.h"

#include <array>
#include <cstring>
#include <set>

namespace kelo::duolinergb::test {
namespace {

constexpr int32_t kReadOnly[] = {
    601,    2000,   2050,   3050,   3060,   3070,   3080,   3090,   4000,   5210,   14010,  24010,  24011,
    24020,  24030,  24092,  24108,  24114,  30100,  30101,  110066, 110086, 110087, 200341, 200342, 200343,
    200344, 200345, 200346, 200347, 200348, 200349, 200350, 200351, 200422, 200423, 200424, 200425, 200432,
    200433, 200434, 200435, 200439, 300006, 300007, 300008, 900006, 900007, 900008, 900009, 900012,
};
static_assert(std::size(kReadOnly) == 51);

class DuoLineRgbDispatch : public DuoLineRgbTest {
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

TEST_F(DuoLineRgbDispatch, EveryIdReachesItsHandlerOnBothPortsAndNoneOnAThirdDma) {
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
        const int32_t third = getAny(row, value, 2);
        if (row.id == id(Param::FG_NR_OF_PROCESSES)) {
            EXPECT_EQ(third, 0);
            EXPECT_EQ(*reinterpret_cast<int32_t*>(value.data()), 2);
        } else {
            EXPECT_EQ(third, FG_ERROR_INVALID_PARAMETER) << row.name;
        }
        EXPECT_EQ(started->set(row.id, value.data(), 2, FG_TYPE_INT32), FG_ERROR_INVALID_PARAMETER) << row.name;
    }
    EXPECT_EQ(writable, 105u);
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
