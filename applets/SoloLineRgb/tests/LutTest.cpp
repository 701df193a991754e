// The colour lookup tables: four banks a colour written R, G, B bank by
// bank, the table's switch and type deciding what is writable, slices kept
// inside the table, and the colour files.
#include "ColourLutTest.h"
#include "SoloLineRgbFixture.h"

namespace kelo::sololinergb::test {
namespace {

using LutTest = kelo::features::test::ColourLutTest<SoloLineRgbLibrary>;

TEST_F(LutTest, SwitchAndTypeDecideWhatIsWritable) {
    expectSwitchAndTypeDecideWhatIsWritable();
}

TEST_F(LutTest, TheProcessorWritesItsTwelveBanksInOrder) {
    expectTheProcessorWritesItsTwelveBanksInOrder();
    EXPECT_EQ(getInt(FG_PIXELDEPTH, 0), 16);
}

// A slice that leaves the table is a value outside the range, like an
// element outside it.
TEST_F(LutTest, SlicesAndEntriesStayInsideTheTable) {
    std::vector<uint32_t> values(385, 9);
    EXPECT_EQ(setSlice(FG_LUT_VALUE_GREEN, {2, 16000, 384, values.data()}), 0);
    EXPECT_EQ(writes().size(), 4u);
    EXPECT_EQ(setSlice(FG_LUT_VALUE_GREEN, {2, 16001, 384, values.data()}), -6000);
    EXPECT_EQ(setSlice(FG_LUT_VALUE_GREEN, {2, 16384, 0, values.data()}), -6000);
    EXPECT_EQ(setEntry(FG_LUT_VALUE_GREEN, 0, 16384), -6000);
    EXPECT_EQ(setEntry(FG_LUT_VALUE_GREEN, 65536, 0), -6000);
    EXPECT_EQ(writes(), Lines{});
    EXPECT_EQ(cache().lookupTable().FG_LUT_VALUE_GREEN[16383], 9);
}

TEST_F(LutTest, ColourFilesRoundTrip) {
    expectColourFilesRoundTrip();
}

} // namespace
} // namespace kelo::sololinergb::test
