// The 256-entry 8-bit lookup table of each camera: entries and runs with
// their bounds, the processing curve, and lookup-table files with theirs.
#include "QuartetAreaGray8Fixture.h"

#include <kelo/testing/ParameterTree.h>

#include <numeric>

namespace kelo::quartetareagray8::test {
namespace {

class QuartetLutTest : public QuartetAreaGray8Test {
  protected:
    // Sets one entry through the single-value form 0x1002, whose record carries the value first
    // and the index second.
    int32_t setEntry(uint32_t value, uint32_t index, uint32_t dma) {
        IndexedValue entry{value, index};
        return started->set(idOf(Param::FG_LUT_VALUE), &entry, dma, 0x1002);
    }
    // Sets count values from index on, with the given kind; values is a copy, so its buffer lives
    // through the call.
    int32_t setRun(int32_t kind, uint32_t index, std::vector<uint32_t> values, uint32_t dma) {
        FieldAccess run{kind, index, static_cast<uint32_t>(values.size()), values.data()};
        return started->set(idOf(Param::FG_LUT_VALUE), &run, dma, FG_TYPE_FIELD_ACCESS);
    }
    int32_t setText(Param parameter, const std::string& text, uint32_t dma) {
        return started->set(idOf(parameter), text.c_str(), dma, FG_TYPE_CHAR_BUFFER);
    }
    // A gray file of `count` declared elements holding `values`.
    std::string grayFile(const std::string& name, uint32_t count, const std::vector<int32_t>& values) {
        std::string text = "# Lut data file v1.1\n\n\n\n[gray]\n\nid=3;\nnrOfElements=" + std::to_string(count) +
                           ";\nformat=0;\nnumber=0;\n";
        for (size_t i = 0; i < values.size(); ++i) {
            text += std::to_string(i) + "," + std::to_string(values[i]) + ";\n";
        }
        const std::string path = folder.file(name);
        kelo::testing::writeFile(path, text);
        return path;
    }
    // Fetches the camera's tree anew on each call, so it sees the access modes left by the latest
    // set.
    int32_t access(uint32_t camera, Param parameter) {
        return kelo::testing::nodeOf(library->Fg_getParameterInfo(started->fg(), camera), idOf(parameter))->access;
    }
};

TEST_F(QuartetLutTest, EntriesAndRunsKeepToTheTable) {
    start(0);
    kelo::sim::clearJournal();
    // Values and indices above 255 are refused.
    EXPECT_EQ(setEntry(256, 0, 1), FG_ERROR_VALUE_RANGE);
    EXPECT_EQ(setEntry(0, 256, 1), FG_ERROR_VALUE_RANGE);
    // Seven values from index 250 would reach index 256, so the whole run is refused; the six
    // below end at 255 and pass.
    EXPECT_EQ(setRun(2, 250, std::vector<uint32_t>(7, 1), 1), FG_ERROR_VALUE_RANGE);
    // One bad value refuses the whole run: the empty journal below shows that even the 1 for entry
    // 0 was never written.
    EXPECT_EQ(setRun(2, 0, {1, 300}, 1), FG_ERROR_VALUE_RANGE);
    // Only 32-bit kinds reach the table: 4098 and the 64-bit kinds are refused.
    EXPECT_EQ(setRun(3, 0, {1}, 1), FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(setRun(4098, 0, {1}, 1), FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(writes(), std::vector<std::string>{});

    EXPECT_EQ(setEntry(255, 255, 1), 0);
    EXPECT_EQ(setRun(1, 250, {9, 8, 7, 6, 5, 4}, 1), 0);
    // The run's last value, 4, overwrote the 255 at index 255; camera 0 keeps its own 255.
    EXPECT_EQ(cache(1).lookupTable().FG_LUT_VALUE_RED[255], 4);
    EXPECT_EQ(cache(0).lookupTable().FG_LUT_VALUE_RED[255], 255);
    std::vector<uint32_t> read(6, 0);
    FieldAccess slice{2, 250, 6, read.data()};
    ASSERT_EQ(started->get(idOf(Param::FG_LUT_VALUE), &slice, 1, FG_TYPE_FIELD_ACCESS), 0);
    EXPECT_EQ(read, (std::vector<uint32_t>{9, 8, 7, 6, 5, 4}));
    uint64_t wide[2] = {};
    FieldAccess wideSlice{3, 0, 2, wide};
    // Reading into 64-bit elements is refused, just as writing them is.
    EXPECT_EQ(started->get(idOf(Param::FG_LUT_VALUE), &wideSlice, 1, FG_TYPE_FIELD_ACCESS), FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(kelo::sim::readElement(started->board(), "Device1_Process1_LookupTable_LookupTable_LUTcontent", 1, 250),
              kelo::sim::Value(uint32_t{9}));
}

TEST_F(QuartetLutTest, TheProcessingCurveAndTheTypesAccessModes) {
    start(0);
    ASSERT_EQ(setDouble(idOf(Param::FG_PROCESSING_GAMMA), 0.5, 2), 0);
    // Gamma 0.5 maps input 128 to 64 on camera 2; inverting then gives 255 − 64 = 191.
    EXPECT_EQ(cache(2).lookupTable().FG_LUT_VALUE_RED[128], 64);
    ASSERT_EQ(setInt(idOf(Param::FG_PROCESSING_INVERT), 1, 2), 0);
    EXPECT_EQ(cache(2).lookupTable().FG_LUT_VALUE_RED[128], 191);
    EXPECT_EQ(setDouble(idOf(Param::FG_PROCESSING_GAIN), 256.5, 2), FG_ERROR_VALUE_RANGE);
    EXPECT_EQ(setDouble(idOf(Param::FG_PROCESSING_GAMMA), std::nan(""), 2), FG_ERROR_VALUE_RANGE);
    // Type 1 is not an offered value.
    EXPECT_EQ(setInt(idOf(Param::FG_LUT_TYPE), 1, 2), FG_ERROR_VALUE_RANGE);

    // A missing file: the type stays, the access modes too.
    ASSERT_EQ(setText(Param::FG_LUT_CUSTOM_FILE, folder.file("none.lut"), 2), 0);
    // Naming a missing file succeeded; only the switch to type 0 reads the file, and that switch
    // fails.
    EXPECT_EQ(setInt(idOf(Param::FG_LUT_TYPE), 0, 2), FG_ERROR_FILE_MISSING);
    EXPECT_EQ(cache(2).lookupTable().FG_LUT_TYPE, 3);
    // The failed switch also leaves the custom-file name read-only, as it was under type 3.
    EXPECT_EQ(access(2, Param::FG_LUT_CUSTOM_FILE), PI_ACCESS_RO);
    // With no file named, the user-file type writes nothing and switches the modes.
    ASSERT_EQ(setText(Param::FG_LUT_CUSTOM_FILE, "", 2), 0);
    kelo::sim::clearJournal();
    // With an empty name, type 0 loads nothing, so nothing reaches the board, yet the access modes
    // still swap: the file becomes writable and gamma read-only.
    EXPECT_EQ(setInt(idOf(Param::FG_LUT_TYPE), 0, 2), 0);
    EXPECT_EQ(writes(), std::vector<std::string>{});
    EXPECT_EQ(access(2, Param::FG_LUT_CUSTOM_FILE), PI_ACCESS_RW);
    EXPECT_EQ(access(2, Param::FG_PROCESSING_GAMMA), PI_ACCESS_RO);
}

TEST_F(QuartetLutTest, FilesAreBoundedAndAGraySaveLoadsBack) {
    start(0);
    ASSERT_EQ(setInt(idOf(Param::FG_LUT_TYPE), 0, 3), 0);
    // Ten elements replace entries 0 to 9; the rest keep theirs.
    ASSERT_EQ(setText(Param::FG_LUT_CUSTOM_FILE, grayFile("ten.lut", 10, std::vector<int32_t>(10, 7)), 3), 0);
    EXPECT_EQ(cache(3).lookupTable().FG_LUT_VALUE_RED[9], 7);
    // Entry 10 keeps its value 10, untouched by the ten-element load.
    EXPECT_EQ(cache(3).lookupTable().FG_LUT_VALUE_RED[10], 10);

    // Before anything is written: no element, too many, a value above 255.
    const struct {
        const char* name;
        uint32_t count;
        std::vector<int32_t> values;
    } refused[] = {{"empty.lut", 0, {}},
                   {"long.lut", 257, std::vector<int32_t>(257, 1)},
                   {"bright.lut", 2, {1, 256}},
                   {"negative.lut", 2, {-1, 0}}};
    for (const auto& r : refused) {
        kelo::sim::clearJournal();
        // Each of these files fails before any write: the journal stays empty and entry 0 keeps
        // the 7 from the ten-element file.
        EXPECT_EQ(setText(Param::FG_LUT_CUSTOM_FILE, grayFile(r.name, r.count, r.values), 3), FG_ERROR_FILE_WRITE)
            << r.name;
        EXPECT_EQ(writes(), std::vector<std::string>{}) << r.name;
        EXPECT_EQ(cache(3).lookupTable().FG_LUT_VALUE_RED[0], 7) << r.name;
    }

    // A saved table is a gray file of 256 elements that loads back.
    ASSERT_EQ(setEntry(200, 5, 3), 0);
    const std::string saved = folder.file("saved.lut");
    // The save writes all 256 entries with "\r\n" line ends, with entry 0 still 7.
    ASSERT_EQ(setText(Param::FG_LUT_SAVE_FILE, saved, 3), 0);
    const std::string text = kelo::testing::readBytes(saved);
    EXPECT_NE(text.find("[gray]\r\n\r\nid=3;\r\nnrOfElements=256;\r\nformat=0;\r\nnumber=0;\r\n0,7;\r\n"),
              std::string::npos);
    // Camera 1 switches to type 0 and loads camera 3's file, so the two tables must then match
    // entry for entry, including the 200 at entry 5.
    ASSERT_EQ(setInt(idOf(Param::FG_LUT_TYPE), 0, 1), 0);
    ASSERT_EQ(setText(Param::FG_LUT_CUSTOM_FILE, saved, 1), 0);
    EXPECT_EQ(cache(1).lookupTable().FG_LUT_VALUE_RED, cache(3).lookupTable().FG_LUT_VALUE_RED);
}

} // namespace
} // namespace kelo::quartetareagray8::test
