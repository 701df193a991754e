// The lookup table: processing tables, bank order, single entries and
// slices, the table's source, lookup-table files, and the roll-back of a
// failing bank.
#include "ModuleTest.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace kelo::features::test {
namespace {

// The helpers wrap the started applet's set in the record type each parameter takes, and read
// entries back from the simulated board's banks.
class LutTest : public ModuleTest {
  protected:
    // Sets one table entry: value at index, as an IndexedValue record, on camera dma.
    int32_t setIndexed(int32_t id, uint32_t value, uint32_t index, uint32_t dma = 0) {
        IndexedValue record{value, index};
        return started->set(id, &record, dma, FG_TYPE_INDEXED_VALUE);
    }
    // Sets a slice from a FieldAccess record of kind, first index, count and value pointer; only
    // count values are read.
    int32_t setSlice(int32_t id, FieldAccess record, uint32_t dma = 0) {
        return started->set(id, &record, dma, FG_TYPE_FIELD_ACCESS);
    }
    // File-name parameters take the path as a char buffer, so the string is passed by its c_str().
    int32_t setText(int32_t id, const std::string& text, uint32_t dma = 0) {
        return started->set(id, text.c_str(), dma, FG_TYPE_CHAR_BUFFER);
    }
    // Reads one entry of a bank such as "R_0" from the board's LUTcontent element of camera dma.
    int64_t bank(const std::string& name, uint32_t index, uint32_t dma = 0) {
        return kelo::sim::readElement(started->board(),
                                      "Device1_Process" + std::to_string(dma) + "_LookupTable_" + name + "_LUTcontent",
                                      dma, index)
            .unsignedValue;
    }
};

// A whole-table write touches the twelve banks in this order: red, green, blue of bank 0, then of
// banks 1, 2 and 3.
const std::vector<std::string> kBankOrder = {"R_0", "G_0", "B_0", "R_1", "G_1", "B_1",
                                             "R_2", "G_2", "B_2", "R_3", "G_3", "B_3"};

TEST_P(LutTest, ProcessingRowsFillEveryBank) {
    struct Row {
        const char* name;
        double gain, gamma, offset;
        int32_t invert;
        std::vector<std::pair<uint32_t, int32_t>> entries;
    };
    // Tables have 16384 entries with outputs 0..16383. For example, gamma 2 at entry 4096 gives
    // sqrt(4096/16383) * 16383 + 0.5 ≈ 8192.3, which is 8192. Gain 2 at entry 8191 gives 16382,
    // and offset -0.5 at entry 16383 gives 0.5 * 16383 + 0.5, which is 8192.
    const Row rows[] = {
        {"identity", 1, 1, 0, 0, {{0, 0}, {1, 1}, {8191, 8191}, {16383, 16383}}},
        {"invert", 1, 1, 0, 1, {{0, 16383}, {1, 16382}, {16383, 0}}},
        {"gamma 2", 1, 2, 0, 0, {{0, 0}, {1, 128}, {4096, 8192}, {16383, 16383}}},
        {"gamma 0.5", 1, 0.5, 0, 0, {{1, 0}, {8192, 4096}, {16383, 16383}}},
        {"gain 2 saturates", 2, 1, 0, 0, {{100, 200}, {8191, 16382}, {8192, 16383}, {16383, 16383}}},
        {"offset -0.5", 1, 1, -0.5, 0, {{0, 0}, {8192, 0}, {16383, 8192}}},
        {"offset -0.5 inverted", 1, 1, -0.5, 1, {{0, 16383}, {16383, 8191}}},
    };
    // The whole set of rows is repeated on each camera that ends() yields.
    for (uint32_t dma : ends()) {
        for (const Row& row : rows) {
            cache(dma).lookupTable().FG_PROCESSING_GAIN = row.gain;
            cache(dma).lookupTable().FG_PROCESSING_GAMMA = row.gamma;
            cache(dma).lookupTable().FG_PROCESSING_OFFSET = row.offset;
            // A call to writes() drains the log, so the next call returns only the writes of the
            // set that follows.
            writes();
            // The invert set rebuilds the table from the gain, gamma and offset placed in the
            // cache just above.
            ASSERT_EQ(set(FG_PROCESSING_INVERT, row.invert, dma), 0) << row.name;
            const std::vector<std::string> lines = writes();
            ASSERT_EQ(lines.size(), kBankOrder.size()) << row.name;
            for (size_t i = 0; i < lines.size(); ++i) {
                // Each line must begin with its bank's full range in kBankOrder; rfind(..., 0) ==
                // 0 is a prefix test.
                EXPECT_EQ(lines[i].rfind("Device1_Process" + std::to_string(dma) + "_LookupTable_" + kBankOrder[i] +
                                             "_LUTcontent[0..16383]=",
                                         0),
                          0u)
                    << lines[i];
                EXPECT_TRUE(lines[i].ends_with("@" + std::to_string(dma))) << lines[i];
            }
            // Red and blue in the cache and the last green bank on the board all hold the same
            // value, so every colour and bank gets one table.
            for (const auto& [index, value] : row.entries) {
                EXPECT_EQ(cache(dma).lookupTable().FG_LUT_VALUE_RED[index], value) << row.name << " " << index;
                EXPECT_EQ(cache(dma).lookupTable().FG_LUT_VALUE_BLUE[index], value) << row.name << " " << index;
                EXPECT_EQ(bank("G_3", index, dma), value) << row.name << " " << index;
            }
        }
    }
}

// Each value just outside what its parameter takes is refused with -6000 before anything is
// written: an offset above 1, a gain above 16384, a NaN gamma and an invert of 2.
TEST_P(LutTest, ProcessingValuesAreCheckedAndWaitForTheProcessorType) {
    EXPECT_EQ(set(FG_PROCESSING_OFFSET, 1.0000001, 0), -6000);
    EXPECT_EQ(set(FG_PROCESSING_GAIN, 16384.5, 0), -6000);
    EXPECT_EQ(set(FG_PROCESSING_GAMMA, std::numeric_limits<double>::quiet_NaN(), 0), -6000);
    EXPECT_EQ(set(FG_PROCESSING_INVERT, 2, 0), -6000);
    EXPECT_TRUE(writes().empty());
    // Offset -1 and gamma -3 are taken; both are then put back to 0 and 1 for the part below.
    EXPECT_EQ(set(FG_PROCESSING_OFFSET, -1.0, 0), 0);
    EXPECT_EQ(set(FG_PROCESSING_GAMMA, -3.0, 0), 0);
    EXPECT_EQ(set(FG_PROCESSING_OFFSET, 0.0, 0), 0);
    EXPECT_EQ(set(FG_PROCESSING_GAMMA, 1.0, 0), 0);

    // With type 0 in the cache, a processing set only stores the value and writes no bank.
    // Switching to type 3 then computes the table with gain 2, so entry 100 becomes 200.
    cache().lookupTable().FG_LUT_TYPE = 0;
    writes();
    EXPECT_EQ(set(FG_PROCESSING_GAIN, 2.0, 0), 0);
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(set(FG_LUT_TYPE, 3, 0), 0);
    EXPECT_EQ(writes().size(), 12u);
    EXPECT_EQ(cache().lookupTable().FG_LUT_VALUE_GREEN[100], 200);
}

TEST_P(LutTest, SingleEntriesAndSlicesStayInsideTheTable) {
    // One entry is written at the same index of all four red banks. The last index, 16383, with
    // the largest value, 16383, is accepted; a value or an index of 16384 is refused.
    EXPECT_EQ(setIndexed(FG_LUT_VALUE_RED, 16383, 16383), 0);
    EXPECT_EQ(writes(), (std::vector<std::string>{"Device1_Process0_LookupTable_R_0_LUTcontent[16383]=16383@0",
                                                  "Device1_Process0_LookupTable_R_1_LUTcontent[16383]=16383@0",
                                                  "Device1_Process0_LookupTable_R_2_LUTcontent[16383]=16383@0",
                                                  "Device1_Process0_LookupTable_R_3_LUTcontent[16383]=16383@0"}));
    EXPECT_EQ(cache().lookupTable().FG_LUT_VALUE_RED[16383], 16383);
    EXPECT_EQ(setIndexed(FG_LUT_VALUE_RED, 16384, 0), -6000);
    EXPECT_EQ(setIndexed(FG_LUT_VALUE_RED, 0, 16384), -6000);

    // The vector has 385 values, but the count is 384, so the slice covers 16000..16383 and ends
    // exactly at the last entry.
    std::vector<uint32_t> values(385, 7);
    EXPECT_EQ(setSlice(FG_LUT_VALUE_GREEN, {2, 16000, 384, values.data()}, last()), 0);
    EXPECT_EQ(cache(last()).lookupTable().FG_LUT_VALUE_GREEN[16383], 7);
    // A slice makes one ranged write per bank of the colour, G_0 to G_3.
    const std::vector<std::string> sliceWrites = writes();
    ASSERT_EQ(sliceWrites.size(), 4u);
    for (size_t bank = 0; bank < sliceWrites.size(); ++bank) {
        EXPECT_EQ(sliceWrites[bank].rfind("Device1_Process" + std::to_string(last()) + "_LookupTable_G_" +
                                              std::to_string(bank) + "_LUTcontent[16000..16383]=",
                                          0),
                  0u)
            << sliceWrites[bank];
    }
    // Refused records: a count running past 16383, a start at 16384, 16385 entries, and a null
    // value pointer give -6000; kinds 3 and 4098 give -2070.
    const struct {
        FieldAccess record;
        int32_t result;
    } refused[] = {
        {{2, 16000, 385, values.data()}, -6000}, {{2, 16384, 0, values.data()}, -6000},
        {{2, 0, 16385, values.data()}, -6000},   {{3, 0, 4, values.data()}, -2070},
        {{4098, 0, 4, values.data()}, -2070},    {{1, 0, 4, nullptr}, -6000},
    };
    for (const auto& r : refused) {
        EXPECT_EQ(setSlice(FG_LUT_VALUE_GREEN, r.record, last()), r.result) << r.record.kind << " " << r.record.count;
    }
    // One value out of range refuses the whole slice before any write, and entry 16100 keeps the 7
    // from before.
    values[100] = 16384;
    EXPECT_EQ(setSlice(FG_LUT_VALUE_GREEN, {1, 16000, 200, values.data()}, last()), -6000);
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(cache(last()).lookupTable().FG_LUT_VALUE_GREEN[16100], 7);
}

// Writes to bank R_2 fail with -3. The set returns -3, the cache keeps 5, and R_0 and R_1, already
// written with 6, are written back to 5 in the same order.
TEST_P(LutTest, AFailingBankRestoresTheBanksBeforeIt) {
    ASSERT_EQ(setIndexed(FG_LUT_VALUE_RED, 5, 10), 0);
    std::vector<uint32_t> values(3, 9);
    kelo::sim::failWrites("Device1_Process0_LookupTable_R_2_LUTcontent", -3);
    writes();
    EXPECT_EQ(setIndexed(FG_LUT_VALUE_RED, 6, 10), -3);
    EXPECT_EQ(cache().lookupTable().FG_LUT_VALUE_RED[10], 5);
    EXPECT_EQ(bank("R_0", 10), 5);
    EXPECT_EQ(bank("R_1", 10), 5);
    // The "!-3" suffix marks the failing write in the log.
    EXPECT_EQ(writes(), (std::vector<std::string>{"Device1_Process0_LookupTable_R_0_LUTcontent[10]=6@0",
                                                  "Device1_Process0_LookupTable_R_1_LUTcontent[10]=6@0",
                                                  "Device1_Process0_LookupTable_R_2_LUTcontent[10]=6@0 !-3",
                                                  "Device1_Process0_LookupTable_R_0_LUTcontent[10]=5@0",
                                                  "Device1_Process0_LookupTable_R_1_LUTcontent[10]=5@0"}));

    // A slice that fails the same way leaves entry 9, never set, at 0 and entry 10 at 5.
    EXPECT_EQ(setSlice(FG_LUT_VALUE_RED, {2, 9, 3, values.data()}), -3);
    EXPECT_EQ(cache().lookupTable().FG_LUT_VALUE_RED[10], 5);
    EXPECT_EQ(bank("R_1", 9), 0);
    EXPECT_EQ(bank("R_1", 10), 5);

    // A processing table that fails halfway leaves the old tables everywhere.
    writes();
    // The processing table's write also reaches R_2 and fails there, so invert stays 0 and green
    // stays at its old values.
    EXPECT_EQ(set(FG_PROCESSING_INVERT, 1, 0), -3);
    EXPECT_EQ(cache().lookupTable().FG_PROCESSING_INVERT, 0);
    EXPECT_EQ(cache().lookupTable().FG_LUT_VALUE_GREEN[0], 0);
    EXPECT_EQ(bank("G_1", 0), 0);
    EXPECT_EQ(bank("R_0", 10), 5);
}

TEST_P(LutTest, TheTypeSwitchesSourceAndAccess) {
    // Type 1 has no value name and is refused. Type 0 makes the custom file writable and the four
    // processing values read-only; type 3 reverses both.
    EXPECT_EQ(set(FG_LUT_TYPE, 1, 0), -6000);
    EXPECT_EQ(set(FG_LUT_TYPE, 0, 0), 0);
    EXPECT_TRUE(writes().empty()); // no custom file yet
    EXPECT_EQ(node(0, FG_LUT_CUSTOM_FILE)->access, PI_ACCESS_RW);
    for (int32_t id : {FG_PROCESSING_GAIN, FG_PROCESSING_GAMMA, FG_PROCESSING_OFFSET, FG_PROCESSING_INVERT}) {
        EXPECT_EQ(node(0, id)->access, PI_ACCESS_RO) << id;
    }
    EXPECT_EQ(set(FG_LUT_TYPE, 3, 0), 0);
    EXPECT_EQ(node(0, FG_LUT_CUSTOM_FILE)->access, PI_ACCESS_RO);
    EXPECT_EQ(node(0, FG_PROCESSING_GAIN)->access, PI_ACCESS_RW);

    // A file that cannot be opened keeps the type and the access modes.
    cache().lookupTable().FG_LUT_CUSTOM_FILE = folder.file("missing.lut");
    // A custom file that cannot be opened gives -2076 and leaves the type at 3.
    EXPECT_EQ(set(FG_LUT_TYPE, 0, 0), -2076);
    EXPECT_EQ(cache().lookupTable().FG_LUT_TYPE, 3);
    EXPECT_EQ(node(0, FG_LUT_CUSTOM_FILE)->access, PI_ACCESS_RO);
}

TEST_P(LutTest, SavedFileLoadsBackAsTheCustomTable) {
    // The table saved here is the gamma-2 table with green entry 3 set to 77, so its red and green
    // differ from a default table.
    ASSERT_EQ(set(FG_PROCESSING_GAMMA, 2.0, 0), 0);
    ASSERT_EQ(setIndexed(FG_LUT_VALUE_GREEN, 77, 3), 0);
    const auto red = cache().lookupTable().FG_LUT_VALUE_RED;
    const auto green = cache().lookupTable().FG_LUT_VALUE_GREEN;
    const std::string path = folder.file("saved.lut");
    EXPECT_EQ(setText(FG_LUT_SAVE_FILE, path), 0);
    EXPECT_EQ(cache().lookupTable().FG_LUT_SAVE_FILE, path);
    // Written whole under a temporary name, then renamed: nothing else stays.
    size_t files = 0;
    // Counts what the folder holds after the save; only the saved file may be there.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        ++files;
    }
    EXPECT_EQ(files, 1u);
    std::ifstream saved(path, std::ios::binary);
    std::stringstream text;
    text << saved.rdbuf();
    // The saved file's lines end in CRLF.
    EXPECT_NE(text.str().find("\r\n"), std::string::npos);

    // Another table on the last camera, then the file as its custom table.
    EXPECT_EQ(set(FG_LUT_TYPE, 0, last()), 0);
    writes();
    // Loading the file on the last camera writes all twelve of its banks, and red and green equal
    // the saved table.
    EXPECT_EQ(setText(FG_LUT_CUSTOM_FILE, path, last()), 0);
    EXPECT_EQ(cache(last()).lookupTable().FG_LUT_VALUE_RED, red);
    EXPECT_EQ(cache(last()).lookupTable().FG_LUT_VALUE_GREEN, green);
    const std::vector<std::string> loaded = writes();
    EXPECT_EQ(loaded.size(), 12u);
    for (const std::string& line : loaded) {
        EXPECT_TRUE(line.starts_with("Device1_Process" + std::to_string(last()) + "_LookupTable_")) << line;
    }

    // A file that cannot be written is -5001 and the old save path stays.
    EXPECT_EQ(setText(FG_LUT_SAVE_FILE, folder.file("no/such/dir.lut")), -5001);
    EXPECT_EQ(cache().lookupTable().FG_LUT_SAVE_FILE, path);
    // An empty save path is accepted with 0.
    EXPECT_EQ(setText(FG_LUT_SAVE_FILE, ""), 0);
}

// Files that are not a whole table are refused at the setter: the table,
// the banks and the custom file keep what they had. A device or a FIFO
// never blocks the wrapper.
TEST_P(LutTest, CutAndEndlessCustomFilesChangeNothing) {
    ASSERT_EQ(set(FG_PROCESSING_GAMMA, 2.0, 0), 0);
    const std::string whole = folder.file("whole.lut");
    ASSERT_EQ(setText(FG_LUT_SAVE_FILE, whole), 0);
    const std::string bytes = kelo::testing::readFile(whole);
    ASSERT_EQ(set(FG_PROCESSING_GAMMA, 1.0, 0), 0);
    ASSERT_EQ(set(FG_LUT_TYPE, 0, 0), 0);
    const auto red = cache().lookupTable().FG_LUT_VALUE_RED;

    const std::string cut = folder.file("cut.lut");
    // The cut file stops just before the line of entry 9000, so it holds only part of a table.
    kelo::testing::writeFile(cut, bytes.substr(0, bytes.find("\r\n9000,")));
    const std::string empty = folder.file("empty.lut");
    kelo::testing::writeFile(empty, "");
    const std::string foreign = folder.file("foreign.lut");
    kelo::testing::writeFile(foreign, "not a table\r\n");
    const std::string fifo = folder.file("fifo.lut");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        int32_t result;
    } refused[] = {{cut, -5001}, {empty, -5001}, {foreign, -5001}, {fifo, -2076}, {"/dev/zero", -2076}};
    for (const auto& r : refused) {
        writes();
        EXPECT_EQ(setText(FG_LUT_CUSTOM_FILE, r.path), r.result) << r.path;
        EXPECT_TRUE(writes().empty()) << r.path;
        // After each refusal the custom file name stays empty and the red table keeps its values.
        EXPECT_EQ(cache().lookupTable().FG_LUT_CUSTOM_FILE, "") << r.path;
        EXPECT_EQ(cache().lookupTable().FG_LUT_VALUE_RED, red) << r.path;
    }
    // The whole file is still accepted afterwards and replaces the red table.
    EXPECT_EQ(setText(FG_LUT_CUSTOM_FILE, whole), 0);
    EXPECT_NE(cache().lookupTable().FG_LUT_VALUE_RED, red);

    // A configuration file naming an endless file loads and returns.
    const std::string config = folder.file("endless.mcf");
    // The configuration is saved, and then every occurrence of the whole file's path in it is
    // replaced by /dev/zero.
    ASSERT_EQ(library->Fg_saveConfig(started->fg(), config.c_str()), 0);
    std::string text = kelo::testing::readFile(config);
    for (size_t at = text.find(whole); at != std::string::npos; at = text.find(whole)) {
        text.replace(at, whole.size(), "/dev/zero");
    }
    kelo::testing::writeFile(config, text);
    // Loading that configuration returns a non-zero result instead of hanging.
    EXPECT_NE(library->Fg_loadConfig(started->fg(), config.c_str()), 0);
}

TEST_P(LutTest, ACustomFileOutsideTheOutputRangeIsRefused) {
    std::ostringstream file;
    file << "# Lut data file v1.1\r\n";
    for (const char* section : {"[red]", "[green]", "[blue]"}) {
        // Each colour section declares 20000 entries, and all values but one stay within 0..16383.
        file << section << "\r\nid=0\r\nnrOfElements=20000\r\nformat=0\r\nnumber=0\r\n";
        for (int i = 0; i < 20000; ++i) {
            // Only blue entry 5 is 16384, one past the 14-bit maximum, yet the whole file is
            // refused.
            file << i << "," << (i == 5 && std::string(section) == "[blue]" ? 16384 : i % 16384) << "\r\n";
        }
    }
    const std::string path = folder.file("outside.lut");
    kelo::testing::writeFile(path, file.str());
    cache().lookupTable().FG_LUT_TYPE = 0;
    writes();
    EXPECT_EQ(setText(FG_LUT_CUSTOM_FILE, path), -5001);
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(cache().lookupTable().FG_LUT_CUSTOM_FILE, "");
    // Red entry 1 keeps 0 rather than the file's 1, so no colour of a refused file is taken, even
    // one that came before the bad entry.
    EXPECT_EQ(cache().lookupTable().FG_LUT_VALUE_RED[1], 0);
}

// The fixture's tests run on every layout.
KELO_ON_EVERY_LAYOUT(LutTest);

} // namespace
} // namespace kelo::features::test
