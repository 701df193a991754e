// The colour lookup tables: 16384 entries of 16 bits per colour in four
// banks written R, G, B bank by bank, the banks put back when one fails, the
// table's switch with the table type deciding what is writable, and the
// colour lookup-table files.
#include "ColourLutTest.h"
#include "SoloAreaRgbFixture.h"

#include <limits>

namespace kelo::soloareargb::test {
namespace {

using LutTest = kelo::features::test::ColourLutTest<SoloAreaRgbLibrary>;
using kelo::features::test::kColourBanks;

TEST_F(LutTest, TheProcessorWritesItsTwelveBanksInOrder) {
    expectTheProcessorWritesItsTwelveBanksInOrder();
    EXPECT_EQ(getInt(FG_LUT_IMPLEMENTATION_TYPE, 0), 0);
    // The gain stops at 16384.
    EXPECT_EQ(set(FG_PROCESSING_GAIN, 16384.0), 0);
    EXPECT_EQ(set(FG_PROCESSING_GAIN, 16384.5), -6000);
    EXPECT_EQ(set(FG_PROCESSING_GAIN, std::numeric_limits<double>::infinity()), -6000);
    EXPECT_EQ(getDouble(FG_PROCESSING_GAIN, 0), 16384.0);
}

TEST_F(LutTest, AFailingThirdGreenBankPutsTheOthersBack) {
    ASSERT_EQ(set(FG_PROCESSING_GAMMA, 1.0), 0);
    writes();
    kelo::sim::failWrites("Device1_Process0_LookupTable_G_2_LUTcontent", -3);
    EXPECT_EQ(set(FG_PROCESSING_INVERT, 1), -3);
    const Lines lines = writes();
    // R_0 to R_2 written, G_2 refused, then the seven before it put back.
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[7], bankWrite("G_2", "65535,65531,65527,65523,...@0 !-3"));
    for (size_t i = 8; i < 15; ++i) {
        EXPECT_EQ(lines[i], bankWrite(kColourBanks[i - 8], "0,4,8,12,...@0")) << i;
    }
    EXPECT_EQ(cache().lookupTable().FG_PROCESSING_INVERT, 0);
    EXPECT_EQ(cache().lookupTable().FG_LUT_VALUE_RED[16383], 65535);
    EXPECT_EQ(bank("R_2", 16383), 65535u);
}

TEST_F(LutTest, EntriesAndSlicesStayInsideTheTable) {
    EXPECT_EQ(setEntry(FG_LUT_VALUE_GREEN, 65535, 16383), 0);
    EXPECT_EQ(writes(), (Lines{"Device1_Process0_LookupTable_G_0_LUTcontent[16383]=65535@0",
                               "Device1_Process0_LookupTable_G_1_LUTcontent[16383]=65535@0",
                               "Device1_Process0_LookupTable_G_2_LUTcontent[16383]=65535@0",
                               "Device1_Process0_LookupTable_G_3_LUTcontent[16383]=65535@0"}));
    EXPECT_EQ(setEntry(FG_LUT_VALUE_GREEN, 65536, 0), -6000);
    EXPECT_EQ(setEntry(FG_LUT_VALUE_GREEN, 0, 16384), -6000);
    IndexedValue read{0, 16384};
    EXPECT_EQ(started->get(FG_LUT_VALUE_GREEN, &read, 0, FG_TYPE_INDEXED_VALUE), -2070);

    std::vector<uint32_t> values(385, 9);
    EXPECT_EQ(setSlice(FG_LUT_VALUE_BLUE, {2, 16000, 384, values.data()}), 0);
    const Lines slice = writes();
    ASSERT_EQ(slice.size(), 4u);
    EXPECT_EQ(slice[3], "Device1_Process0_LookupTable_B_3_LUTcontent[16000..16383]=9,9,9,9,...@0");
    EXPECT_EQ(setSlice(FG_LUT_VALUE_BLUE, {2, 16001, 384, values.data()}), -6000);
    EXPECT_EQ(setSlice(FG_LUT_VALUE_BLUE, {2, 16384, 0, values.data()}), -6000);
    values[100] = 65536;
    EXPECT_EQ(setSlice(FG_LUT_VALUE_BLUE, {2, 0, 384, values.data()}), -6000);
    values[100] = 9;
    // Only the 32-bit kinds reach the table: the element kind 0x1002 would
    // write the banks while the table kept its values.
    for (int32_t kind : {3, 0x1002}) {
        EXPECT_EQ(setSlice(FG_LUT_VALUE_BLUE, {kind, 0, 1, values.data()}), -2070) << kind;
    }
    // Out of range wins over the kind.
    EXPECT_EQ(setSlice(FG_LUT_VALUE_BLUE, {0x1002, 16384, 1, values.data()}), -6000);
    EXPECT_EQ(writes(), Lines{});
    EXPECT_EQ(cache().lookupTable().FG_LUT_VALUE_BLUE[0], 0);
    EXPECT_EQ(cache().lookupTable().FG_LUT_VALUE_BLUE[16383], 9);

    std::vector<uint32_t> whole(16384, 0);
    FieldAccess all{2, 0, 16384, whole.data()};
    ASSERT_EQ(started->get(FG_LUT_VALUE_BLUE, &all, 0, FG_TYPE_FIELD_ACCESS), 0);
    EXPECT_EQ(whole[16000], 9u);
    EXPECT_EQ(whole[15999], 0u);
}

TEST_F(LutTest, SwitchAndTypeDecideWhatIsWritable) {
    expectSwitchAndTypeDecideWhatIsWritable();
}

TEST_F(LutTest, ColourFilesRoundTrip) {
    expectColourFilesRoundTrip();
}

} // namespace
} // namespace kelo::soloareargb::test
