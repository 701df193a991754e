// SoloLineGray8's 8-bit gray lookup table and its 20-pixel camera simulator:
// the families' behaviour with this applet's numbers.
#include "SoloLineGray8Fixture.h"

#include <cmath>

namespace kelo::sololinegray8::test {
namespace {

using kelo::sim::Value;

// Returns the table's single gray channel by value, so a copy taken before a change can be
// compared with the table afterwards.
std::vector<int32_t> table(const ProcessCache& cache) {
    return cache.lookupTable().FG_LUT_VALUE_RED;
}

TEST_F(SoloLineGray8Test, TheProcessorComputesTheTable) {
    // A freshly started applet holds the identity table: 256 entries, each equal to its index.
    start();
    ASSERT_EQ(cache().lookupTable().FG_LUT_VALUE_RED.size(), 256u);
    for (int32_t i = 0; i < 256; ++i) {
        ASSERT_EQ(cache().lookupTable().FG_LUT_VALUE_RED[static_cast<size_t>(i)], i);
    }
    // Inversion maps entry i to 255 − i, so entry 0 becomes 255 and entry 200 becomes 55.
    ASSERT_EQ(setInt(Param::FG_PROCESSING_INVERT, 1), 0);
    EXPECT_EQ(cache().lookupTable().FG_LUT_VALUE_RED[0], 255);
    EXPECT_EQ(cache().lookupTable().FG_LUT_VALUE_RED[200], 55);
    ASSERT_EQ(setInt(Param::FG_PROCESSING_INVERT, 0), 0);
    // Gain is applied as trunc(2.0 · i + 0.5), clamped to 255: entry 100 becomes 200, and entry
    // 128 would be 256, so it clamps to 255.
    ASSERT_EQ(setDouble(Param::FG_PROCESSING_GAIN, 2.0), 0);
    for (int32_t i = 0; i < 256; ++i) {
        const auto expected = std::min(255, static_cast<int32_t>(std::trunc(2.0 * i + 0.5)));
        ASSERT_EQ(cache().lookupTable().FG_LUT_VALUE_RED[static_cast<size_t>(i)], expected) << i;
    }
    // Gain has an upper bound below 256.5; a value over it is refused with a range error.
    EXPECT_EQ(setDouble(Param::FG_PROCESSING_GAIN, 256.5), FG_ERROR_VALUE_RANGE);
    // In the user-file type the processor's values are only kept.
    ASSERT_EQ(setInt(Param::FG_LUT_TYPE, 0), 0);
    // Switching to type 0 makes the processor's parameters read-only and opens the user-file name
    // for writing.
    EXPECT_EQ(node(Param::FG_PROCESSING_GAIN)->access, PI_ACCESS_RO);
    EXPECT_EQ(node(Param::FG_LUT_CUSTOM_FILE)->access, PI_ACCESS_RW);
    const std::vector<int32_t> before = table(cache());
    // With type 0 active, a new gain is stored but the table stays exactly as it was.
    ASSERT_EQ(setDouble(Param::FG_PROCESSING_GAIN, 1.0), 0);
    EXPECT_EQ(table(cache()), before);
    // Returning to type 3 recomputes the table from the stored gain of 1.0, so entry 200 reads 200
    // again.
    ASSERT_EQ(setInt(Param::FG_LUT_TYPE, 3), 0);
    EXPECT_EQ(cache().lookupTable().FG_LUT_VALUE_RED[200], 200);
}

TEST_F(SoloLineGray8Test, EntriesAndSlicesStayInsideTheTable) {
    start();
    // Index 255 and value 255 are the highest accepted; index 256 or value 256 is refused.
    IndexedValue entry{255, 255};
    EXPECT_EQ(started->set(idOf(Param::FG_LUT_VALUE), &entry, 0, FG_TYPE_INDEXED_VALUE), 0);
    EXPECT_EQ(cache().lookupTable().FG_LUT_VALUE_RED[255], 255);
    for (IndexedValue refused : {IndexedValue{256, 0}, IndexedValue{0, 256}}) {
        EXPECT_EQ(started->set(idOf(Param::FG_LUT_VALUE), &refused, 0, FG_TYPE_INDEXED_VALUE), FG_ERROR_VALUE_RANGE);
    }
    const struct {
        int32_t kind;
        uint32_t index;
        uint32_t count;
        uint32_t value;
        int32_t result;
    } slices[] = {{2, 250, 6, 9, 0},     {1, 250, 7, 9, -6000}, {2, 256, 0, 9, -6000},
                  {2, 0, 4, 256, -6000}, {3, 0, 4, 9, -2070},   {0x1002, 0, 4, 9, -2070}};
    for (const auto& s : slices) {
        std::vector<uint32_t> values(8, s.value);
        FieldAccess record{s.kind, s.index, s.count, values.data()};
        // Clears the recorded design writes so that the next call shows only the writes this slice
        // made.
        writes();
        EXPECT_EQ(started->set(idOf(Param::FG_LUT_VALUE), &record, 0, FG_TYPE_FIELD_ACCESS), s.result)
            << s.kind << " " << s.index << "+" << s.count;
        // An accepted slice reaches the design in exactly one write, and a refused slice writes
        // nothing.
        EXPECT_EQ(writes().size(), s.result == 0 ? 1u : 0u);
    }
    // Only the accepted slice changed the table: 250..255 are 9, and entry 0 is still 0.
    EXPECT_EQ(cache().lookupTable().FG_LUT_VALUE_RED[250], 9);
    EXPECT_EQ(cache().lookupTable().FG_LUT_VALUE_RED[0], 0);
    std::vector<uint32_t> read(6, 0);
    FieldAccess slice{2, 250, 6, read.data()};
    ASSERT_EQ(started->get(idOf(Param::FG_LUT_VALUE), &slice, 0, FG_TYPE_FIELD_ACCESS), 0);
    EXPECT_EQ(read, std::vector<uint32_t>(6, 9));
    // Reading back follows the same bound as writing: seven entries from 250 run past the end, so
    // the read is refused.
    FieldAccess outside{2, 250, 7, read.data()};
    EXPECT_EQ(started->get(idOf(Param::FG_LUT_VALUE), &outside, 0, FG_TYPE_FIELD_ACCESS), FG_ERROR_INVALID_PARAMETER);
}

TEST_F(SoloLineGray8Test, ASavedTableLoadsAsTheUsersFile) {
    start();
    ASSERT_EQ(setInt(Param::FG_PROCESSING_INVERT, 1), 0);
    // The saved file is written in the table's `[gray]` section. After inversion, its last entry
    // is written as "255,0;".
    const std::string path = folder.file("inverted.lut");
    ASSERT_EQ(setText(Param::FG_LUT_SAVE_FILE, path), 0);
    const std::string saved = kelo::testing::readBytes(path);
    EXPECT_NE(saved.find("[gray]"), std::string::npos);
    EXPECT_NE(saved.find("255,0;"), std::string::npos);

    ASSERT_EQ(setInt(Param::FG_PROCESSING_INVERT, 0), 0);
    // In type 3 only the file name is stored; a missing file goes unnoticed until type 0 asks to
    // read it.
    EXPECT_EQ(setText(Param::FG_LUT_CUSTOM_FILE, folder.file("missing.lut")), 0); // type 3: only the name
    // Switching to type 0 with a missing file is refused with FG_ERROR_FILE_MISSING, and the file
    // is not loaded.
    ASSERT_EQ(setInt(Param::FG_LUT_TYPE, 0), FG_ERROR_FILE_MISSING);
    ASSERT_EQ(setText(Param::FG_LUT_CUSTOM_FILE, path), 0);
    ASSERT_EQ(setInt(Param::FG_LUT_TYPE, 0), 0);
    EXPECT_EQ(cache().lookupTable().FG_LUT_VALUE_RED[0], 255);
    EXPECT_EQ(cache().lookupTable().FG_LUT_VALUE_RED[255], 0);

    // An 8-bit table takes no value above 255: the file is refused whole.
    std::string tooLarge = saved;
    // Rewrites the entry for index 10 as 300, which is above the 8-bit maximum of 255.
    const size_t at = tooLarge.find("\n10,");
    ASSERT_NE(at, std::string::npos);
    tooLarge.replace(at, tooLarge.find(';', at) - at, "\n10,300");
    const std::string badPath = folder.file("too-large.lut");
    kelo::testing::writeFile(badPath, tooLarge);
    // The whole file is refused. The earlier file name remains, and entry 10 keeps its inverted
    // value, 255 − 10 = 245.
    EXPECT_EQ(setText(Param::FG_LUT_CUSTOM_FILE, badPath), FG_ERROR_FILE_WRITE);
    EXPECT_EQ(cache().lookupTable().FG_LUT_CUSTOM_FILE, path);
    EXPECT_EQ(cache().lookupTable().FG_LUT_VALUE_RED[10], 245);
}

TEST_F(SoloLineGray8Test, TheSimulatorWorksInUnitsOfTwentyPixels) {
    start();
    ASSERT_EQ(setInt(Param::FG_CAMERASIMULATOR_SELECT_MODE, 0), 0);
    // At 40 MHz the simulator uses 32 active pixels of 2000 (passive 1968). The frequency step is
    // therefore 2500 / 2000 = 1.25 MHz, and 40 / 1.25 = 32.
    ASSERT_EQ(setDouble(Param::FG_CAMERASIMULATOR_PIXEL_FREQUENCY, 40.0), 0);
    EXPECT_EQ(design("Process0_CameraSimulator_PixelFrequency_ActivePixel_Number"), Value(32u));
    EXPECT_EQ(design("Process0_CameraSimulator_PixelFrequency_RepeatPat_Divisor"), Value(62u));
    EXPECT_EQ(getDouble(Param::FG_CAMERASIMULATOR_PIXEL_FREQUENCY), 40.0);
    EXPECT_EQ(getInt(Param::FG_CAMERASIMULATOR_ACTIVE), 32);
    EXPECT_EQ(getInt(Param::FG_CAMERASIMULATOR_PASSIVE), 1968);
    ASSERT_EQ(setDouble(Param::FG_CAMERASIMULATOR_PIXEL_FREQUENCY, 41.0), 0);
    // 41 / 1.25 = 32.8 becomes 33 active pixels, which reads back as 33 · 1.25 = 41.25.
    EXPECT_EQ(getDouble(Param::FG_CAMERASIMULATOR_PIXEL_FREQUENCY), 41.25);
    // No active pixel, or more than a sequence holds: no repeat divisor.
    EXPECT_EQ(setDouble(Param::FG_CAMERASIMULATOR_PIXEL_FREQUENCY, 0.6), FG_ERROR_VALUE_RANGE);
    // The smallest accepted frequency is 0.625 MHz, one active pixel, and the largest is 2500 MHz,
    // all 2000 pixels active. Values just outside either end are refused, leaving 2000 active
    // pixels set.
    EXPECT_EQ(setDouble(Param::FG_CAMERASIMULATOR_PIXEL_FREQUENCY, 0.625), 0);
    EXPECT_EQ(setDouble(Param::FG_CAMERASIMULATOR_PIXEL_FREQUENCY, 2500.0), 0);
    EXPECT_EQ(setDouble(Param::FG_CAMERASIMULATOR_PIXEL_FREQUENCY, 2500.625), FG_ERROR_VALUE_RANGE);
    EXPECT_EQ(design("Process0_CameraSimulator_PixelFrequency_ActivePixel_Number"), Value(2000u));

    // Widths and gaps are counted in units of 20 pixels. Width 1001 rounds up to 51 units, which
    // reads back as 1020, and the design's count moves from 50 to 51.
    ASSERT_EQ(setInt(Param::FG_CAMERASIMULATOR_WIDTH, 1000), 0);
    ASSERT_EQ(setInt(Param::FG_CAMERASIMULATOR_LINE_GAP, 100), 0);
    EXPECT_EQ(design("Process0_CameraSimulator_Size_ImageWidth"), Value(55u));
    EXPECT_EQ(design("Process0_CameraSimulator_LineGap_Number"), Value(50u));
    ASSERT_EQ(setInt(Param::FG_CAMERASIMULATOR_WIDTH, 1001), 0);
    EXPECT_EQ(design("Process0_CameraSimulator_LineGap_Number"), Value(51u));
    EXPECT_EQ(getInt(Param::FG_CAMERASIMULATOR_WIDTH), 1020);

    ASSERT_EQ(setInt(Param::FG_CAMERASIMULATOR_SELECT_MODE, 1), 0);
    ASSERT_EQ(setInt(Param::FG_CAMERASIMULATOR_WIDTH, 1040), 0);
    // With width 1040 in line-rate mode, the highest rate is 2.5e9 / 1060 lines per second; a rate
    // 0.1 % higher is refused.
    EXPECT_EQ(setDouble(Param::FG_CAMERASIMULATOR_LINERATE, 2.5e9 / 1060 * 1.001), FG_ERROR_VALUE_RANGE);
    EXPECT_EQ(setDouble(Param::FG_CAMERASIMULATOR_LINERATE, 2.5e9 / 1060), 0);
    // Line-rate mode accepts only a frame gap of 0.
    EXPECT_EQ(setInt(Param::FG_CAMERASIMULATOR_FRAME_GAP, 1), FG_ERROR_VALUE_RANGE);
    EXPECT_EQ(setInt(Param::FG_CAMERASIMULATOR_FRAME_GAP, 0), 0);
}

// The frame rate a setter accepted is the one a later switch to the
// frame-rate mode applies again; its bound holds for frames of more than
// 2^32 pixels.
TEST_F(SoloLineGray8Test, TheFrameRateModeKeepsTheRateLastSet) {
    start();
    // Selecting frame-rate mode again applies the stored rate of 5 again, both in the getter and
    // in the cache.
    ASSERT_EQ(setInt(Param::FG_CAMERASIMULATOR_SELECT_MODE, 2), 0);
    ASSERT_EQ(setDouble(Param::FG_CAMERASIMULATOR_FRAMERATE, 5.0), 0);
    ASSERT_EQ(setInt(Param::FG_CAMERASIMULATOR_SELECT_MODE, 2), 0);
    EXPECT_NEAR(getDouble(Param::FG_CAMERASIMULATOR_FRAMERATE), 5.0, 1e-3);
    EXPECT_NEAR(cache().cameraSimulator().FG_CAMERASIMULATOR_FRAMERATE, 5.0, 1e-3);

    ASSERT_EQ(setDouble(Param::FG_CAMERASIMULATOR_FRAMERATE, 0.5), 0);
    // Width 65516 rounds up to 65520, and each line then spans 65540 pixels. With 65536 lines, a
    // frame holds 65540 · 65536 pixels, more than 2^32, so the bound is about 0.582 frames per
    // second.
    ASSERT_EQ(setInt(Param::FG_CAMERASIMULATOR_WIDTH, 65516), 0);
    ASSERT_EQ(setInt(Param::FG_CAMERASIMULATOR_HEIGHT, 65536), 0);
    const double bound = 2.5e9 / (65540.0 * 65536.0);
    EXPECT_DOUBLE_EQ(node(Param::FG_CAMERASIMULATOR_FRAMERATE)->v.dbl.max, bound);
    EXPECT_EQ(setDouble(Param::FG_CAMERASIMULATOR_FRAMERATE, 1.0), FG_ERROR_VALUE_RANGE);
    // A rate just under the bound is accepted, and 1.0 is refused.
    EXPECT_EQ(setDouble(Param::FG_CAMERASIMULATOR_FRAMERATE, 0.58), 0);
}

} // namespace
} // namespace kelo::sololinegray8::test
