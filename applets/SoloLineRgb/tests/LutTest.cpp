// The colour lookup tables: four banks a colour written R, G, B bank by
// bank, the table's switch and type deciding what is writable, slices kept
// inside the table, and the colour files.
#include "SoloLineRgbTest.h"

namespace kelo::sololinergb::test {
namespace {

const Lines kBanks = {"R_0", "G_0", "B_0", "R_1", "G_1", "B_1", "R_2", "G_2", "B_2", "R_3", "G_3", "B_3"};

class LutTest : public SoloLineRgbTest {
  protected:
    void SetUp() override {
        SoloLineRgbTest::SetUp();
        start();
    }
    int32_t setEntry(int32_t id, uint32_t value, uint32_t index) {
        IndexedValue record{value, index};
        return started->set(id, &record, 0, FG_TYPE_INDEXED_VALUE);
    }
    int32_t setSlice(int32_t id, FieldAccess record) { return started->set(id, &record, 0, FG_TYPE_FIELD_ACCESS); }
    static std::string bankWrite(const std::string& name, const std::string& values) {
        return "Device1_Process0_LookupTable_" + name + "_LUTcontent[0..16383]=" + values;
    }
};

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
        ASSERT_EQ(set(FG_LUT_ENABLE, row.enable), 0);
        for (int32_t id : {FG_PROCESSING_OFFSET, FG_PROCESSING_GAIN, FG_PROCESSING_GAMMA, FG_PROCESSING_INVERT}) {
            EXPECT_EQ(node(id)->access, row.processing) << row.enable << "/" << row.type << " " << id;
        }
        EXPECT_EQ(node(FG_LUT_CUSTOM_FILE)->access, row.customFile) << row.enable << "/" << row.type;
    }
    writes();
    ASSERT_EQ(set(FG_LUT_ENABLE, 1), 0);
    EXPECT_EQ(writes(), Lines{camera("LookupTable_EnableLUT_Value=1")});
    EXPECT_EQ(set(FG_LUT_ENABLE, 2), -6000);
    EXPECT_EQ(writes(), Lines{});
}

TEST_F(LutTest, TheProcessorWritesItsTwelveBanksInOrder) {
    ASSERT_EQ(set(FG_PROCESSING_INVERT, 1), 0);
    const Lines lines = writes();
    ASSERT_EQ(lines.size(), kBanks.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].rfind(bankWrite(kBanks[i], "65535,65531,65527,65523,"), 0), 0u) << lines[i];
    }
    EXPECT_EQ(getInt(FG_LUT_IN_BITS, 0), 14);
    EXPECT_EQ(getInt(FG_LUT_OUT_BITS, 0), 16);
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
    ASSERT_EQ(setEntry(FG_LUT_VALUE_RED, 65535, 1), 0);
    ASSERT_EQ(setEntry(FG_LUT_VALUE_BLUE, 777, 16383), 0);
    const std::string path = folder.file("colours.lut");
    ASSERT_EQ(started->set(FG_LUT_SAVE_FILE, path.c_str(), 0, FG_TYPE_CHAR_BUFFER), 0);
    const std::string file = kelo::testing::readBytes(path);
    EXPECT_LT(file.find("[red]"), file.find("[green]"));
    EXPECT_LT(file.find("[green]"), file.find("[blue]"));

    started.reset();
    start();
    ASSERT_EQ(set(FG_LUT_TYPE, 0), 0);
    writes();
    ASSERT_EQ(started->set(FG_LUT_CUSTOM_FILE, path.c_str(), 0, FG_TYPE_CHAR_BUFFER), 0);
    const Lines lines = writes();
    ASSERT_EQ(lines.size(), kBanks.size());
    EXPECT_EQ(lines[0], bankWrite("R_0", "0,65535,0,0,...@0"));
    EXPECT_EQ(cache().lookupTable().FG_LUT_VALUE_BLUE[16383], 777);
}

} // namespace
} // namespace kelo::sololinergb::test
