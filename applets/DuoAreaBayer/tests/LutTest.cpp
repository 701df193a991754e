// DuoAreaBayer's lookup table as its profile has it: 14-bit entries in four
// banks per colour. The module's behaviour is tested in the common module
// tests.
#include "ImagePathFixture.h"

namespace kelo::duoareabayer::test {
namespace {

constexpr int32_t FG_LUT_VALUE_RED = 300009;

class LutTest : public ImagePathTest {
  protected:
    int32_t setIndexed(int32_t id, uint32_t value, uint32_t index, uint32_t dma = 0) {
        IndexedValue record{value, index};
        return started->set(id, &record, dma, FG_TYPE_INDEXED_VALUE);
    }
};

TEST_F(LutTest, FourteenBitEntriesInFourBanks) {
    EXPECT_EQ(setIndexed(FG_LUT_VALUE_RED, 16383, 16383, 1), 0);
    EXPECT_EQ(writes(), (std::vector<std::string>{"Device1_Process1_LookupTable_R_0_LUTcontent[16383]=16383@1",
                                                  "Device1_Process1_LookupTable_R_1_LUTcontent[16383]=16383@1",
                                                  "Device1_Process1_LookupTable_R_2_LUTcontent[16383]=16383@1",
                                                  "Device1_Process1_LookupTable_R_3_LUTcontent[16383]=16383@1"}));
    EXPECT_EQ(setIndexed(FG_LUT_VALUE_RED, 16384, 0), -6000);
    EXPECT_EQ(setIndexed(FG_LUT_VALUE_RED, 0, 16384), -6000);
    EXPECT_EQ(getInt(300007, 0), 14);
    EXPECT_EQ(getInt(300008, 1), 14);
}

} // namespace
} // namespace kelo::duoareabayer::test
