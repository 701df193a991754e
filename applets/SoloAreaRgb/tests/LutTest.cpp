// The colour lookup tables: 16384 entries of 16 bits per colour in four
// banks written R, G, B bank by bank, the banks put back when one fails, the
// table's switch with the table type deciding what is writable, and the
// colour lookup-table files.
#include "SoloAreaRgbTest.h"

#include <limits>

namespace kelo::soloareargb::test {
namespace {

const Lines kBanks = {"R_0", "G_0", "B_0", "R_1", "G_1", "B_1", "R_2", "G_2", "B_2", "R_3", "G_3", "B_3"};

class LutTest : public SoloAreaRgbTest {
  protected:
    void SetUp() override {
        SoloAreaRgbTest::SetUp();
        start();
    }
    int32_t setEntry(int32_t id, uint32_t value, uint32_t index) {
        IndexedValue record{value, index};
        return started->set(id, &record, 0, FG_TYPE_INDEXED_VALUE);
    }
    int32_t setSlice(int32_t id, FieldAccess record) { return started->set(id, &record, 0, FG_TYPE_FIELD_ACCESS); }
    uint64_t bank(const std::string& name, uint32_t index) {
        return kelo::sim::readElement(started->board(), "Device1_Process0_LookupTable_" + name + "_LUTcontent", 0,
                                      index)
            .unsignedValue;
    }
    static std::string bankWrite(const std::string& name, const std::string& values) {
        return "Device1_Process0_LookupTable_" + name + "_LUTcontent[0..16383]=" + values;
    }
};

TEST_F(LutTest, TheProcessorWritesItsTwelveBanksInOrder) {
    ASSERT_EQ(set(FG_PROCESSING_INVERT, 1), 0);
    const Lines lines = writes();
    ASSERT_EQ(lines.size(), kBanks.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].rfind(bankWrite(kBanks[i], "65535,65531,65527,65523,"), 0), 0u) << lines[i];
    }
    for (const std::string& name : kBanks) {
        EXPECT_EQ(bank(name, 16383), 0u) << name;
    }
    EXPECT_EQ(getInt(FG_LUT_IN_BITS, 0), 14);
    EXPECT_EQ(getInt(FG_LUT_OUT_BITS, 0), 16);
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
        EXPECT_EQ(lines[i], bankWrite(kBanks[i - 8], "0,4,8,12,...@0")) << i;
    }
    EXPECT_EQ(cache().FG_PROCESSING_INVERT, 0);
    EXPECT_EQ(cache().FG_LUT_VALUE_RED[16383], 65535);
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
    EXPECT_EQ(cache().FG_LUT_VALUE_BLUE[0], 0);
    EXPECT_EQ(cache().FG_LUT_VALUE_BLUE[16383], 9);

    std::vector<uint32_t> whole(16384, 0);
    FieldAccess all{2, 0, 16384, whole.data()};
    ASSERT_EQ(started->get(FG_LUT_VALUE_BLUE, &all, 0, FG_TYPE_FIELD_ACCESS), 0);
    EXPECT_EQ(whole[16000], 9u);
    EXPECT_EQ(whole[15999], 0u);
}

// The processing values are writable only with the table switched on and
// computed by the processor; the custom file only with the type "User file".
TEST_F(LutTest, SwitchAndTypeDecideWhatIsWritable) {
    const struct {
        int32_t enable, type;
        int32_t processing, customFile;
    } rows[] = {{0, 3, PI_ACCESS_RO, PI_ACCESS_RO},
                {1, 3, PI_ACCESS_RW, PI_ACCESS_RO},
                {1, 0, PI_ACCESS_RO, PI_ACCESS_RW},
                {0, 0, PI_ACCESS_RO, PI_ACCESS_RW}};
    for (const auto& row : rows) {
        ASSERT_EQ(set(FG_LUT_ENABLE, row.enable), 0);
        ASSERT_EQ(set(FG_LUT_TYPE, row.type), 0);
        // Either order of the two sets ends in the same modes.
        ASSERT_EQ(set(FG_LUT_ENABLE, row.enable), 0);
        for (int32_t id : {FG_PROCESSING_OFFSET, FG_PROCESSING_GAIN, FG_PROCESSING_GAMMA, FG_PROCESSING_INVERT}) {
            EXPECT_EQ(node(id)->access, row.processing) << row.enable << "/" << row.type << " " << id;
        }
        EXPECT_EQ(node(FG_LUT_CUSTOM_FILE)->access, row.customFile) << row.enable << "/" << row.type;
        EXPECT_EQ(getInt(FG_LUT_ENABLE, 0), row.enable);
    }
    writes();
    ASSERT_EQ(set(FG_LUT_ENABLE, 1), 0);
    EXPECT_EQ(writes(), Lines{camera("LookupTable_EnableLUT_Value=1")});
    EXPECT_EQ(set(FG_LUT_ENABLE, 2), -6000);
    EXPECT_EQ(writes(), Lines{});
}

TEST_F(LutTest, ColourFilesRoundTrip) {
    ASSERT_EQ(setEntry(FG_LUT_VALUE_RED, 65535, 1), 0);
    ASSERT_EQ(setEntry(FG_LUT_VALUE_BLUE, 777, 16383), 0);
    const std::string path = folder.file("colours.lut");
    ASSERT_EQ(started->set(FG_LUT_SAVE_FILE, path.c_str(), 0, FG_TYPE_CHAR_BUFFER), 0);
    const std::string file = kelo::testing::readBytes(path);
    const size_t red = file.find("[red]");
    const size_t green = file.find("[green]");
    const size_t blue = file.find("[blue]");
    EXPECT_LT(red, green);
    EXPECT_LT(green, blue);
    EXPECT_NE(blue, std::string::npos);

    started.reset();
    start();
    ASSERT_EQ(set(FG_LUT_TYPE, 0), 0);
    writes();
    ASSERT_EQ(started->set(FG_LUT_CUSTOM_FILE, path.c_str(), 0, FG_TYPE_CHAR_BUFFER), 0);
    const Lines lines = writes();
    ASSERT_EQ(lines.size(), kBanks.size());
    EXPECT_EQ(lines[0], bankWrite("R_0", "0,65535,0,0,...@0"));
    EXPECT_EQ(cache().FG_LUT_VALUE_BLUE[16383], 777);
    EXPECT_EQ(bank("B_3", 16383), 777u);
}

} // namespace
} // namespace kelo::soloareargb::test
