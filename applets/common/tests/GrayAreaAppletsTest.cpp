// What the gray applets of the newer generation share (the two gray area
// applets and DuoLineGray), on each of their cameras: the table's switch and
// the access it gives the processing values, the gray table in its banks (8
// or 16), its bounds and files, the window's steps and the mirror, and the
// camera simulator's unit, limits and frame-rate bound. Each table of cases
// runs once for every applet.
#include "FamilyIds.h"

#include <features/families/ComposedApplet.h>

#include <kelo/testing/AppletTest.h>
#include <kelo/testing/EnvironmentGuard.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelo::features::test {
namespace {

using namespace ids;

// The code failWrites makes a simulated write return. The setters are expected to pass it back
// unchanged.
constexpr int32_t kFailure = -77;

// One applet's row: the DMAs swept (one per camera), the number of LUT banks, the window's width
// step and minimum, the simulator's width unit, its longest line in pixels, and its pixel clock in
// Hz.
struct GrayApplet {
    const char* name;
    std::vector<uint32_t> dmas;
    int32_t banks;
    uint32_t horizontalStep;
    uint32_t minWidth;
    uint32_t simulatorUnit;
    uint32_t maxLinePixels;
    double pixelClock;
};

// gtest prints a parameter through PrintTo, so failures name the applet instead of dumping the
// struct's bytes.
void PrintTo(const GrayApplet& applet, std::ostream* out) {
    *out << applet.name;
}

// DuoAreaGray and DuoLineGray share every value. SoloAreaGray has one camera, 16 banks and larger
// steps, unit and clock.
const GrayApplet kApplets[] = {
    {"DuoAreaGray", {0, 1}, 8, 16, 32, 12, 65412, 1.5e9},
    {"SoloAreaGray", {0}, 16, 32, 64, 20, 65420, 2.5e9},
    {"DuoLineGray", {0, 1}, 8, 16, 32, 12, 65412, 1.5e9},
};

// Each test opens the named applet, starts it, and calls writes() once so the journal of design
// writes it reads later holds only the test's own writes.
class GrayAreaTest : public ::testing::TestWithParam<GrayApplet>, public kelo::testing::AppletSession {
  protected:
    static void SetUpTestSuite() { openSuite(); }
    static void TearDownTestSuite() { closeSuite(); }
    void SetUp() override {
        open(GetParam().name);
        start(0);
        writes();
    }
    void TearDown() override { close(); }

    Applet& applet() { return *static_cast<Applet*>(static_cast<kelo::core::FgQvWrapper*>(started->fg()->applet)); }
    // The DMA number is used directly as the index into the applet's cameras.
    ProcessCache& cache(uint32_t dma) { return applet().cameras[dma].cache; }
    int32_t access(uint32_t dma, int32_t id) {
        // at() throws when the DMA or the id has no node, rather than reading a missing entry.
        return applet().parameterNodeIndex.at(static_cast<int32_t>(dma)).at(id)->access;
    }
    std::string qv(uint32_t dma, const std::string& rest) {
        // A design value's full name, e.g. qv(1, "Buffer_0_XMirror") gives
        // "Device1_Process1_Buffer_0_XMirror".
        return "Device1_Process" + std::to_string(dma) + "_" + rest;
    }
    uint64_t design(uint32_t dma, const std::string& rest) {
        return kelo::sim::readValue(started->board(), qv(dma, rest), dma).unsignedValue;
    }
    int64_t bank(uint32_t dma, int32_t k, uint32_t index) {
        // Reads one element of bank k's LUT content as the simulated board holds it, not as the
        // cache does.
        return kelo::sim::readElement(started->board(), qv(dma, "LookupTable_LUT_" + std::to_string(k) + "_LUTcontent"),
                                      dma, index)
            .unsignedValue;
    }
    int32_t setEntry(uint32_t dma, uint32_t value, uint32_t index) {
        // Writes a single table entry through FG_LUT_VALUE as an indexed value.
        IndexedValue record{value, index};
        return started->set(FG_LUT_VALUE, &record, dma, FG_TYPE_INDEXED_VALUE);
    }
    int32_t setRun(uint32_t dma, FieldAccess run) {
        // Writes a run through FG_LUT_VALUE. The cases build it as {kind, first index, count,
        // values}.
        return started->set(FG_LUT_VALUE, &run, dma, FG_TYPE_FIELD_ACCESS);
    }
    // The prefix of each bank's line in the journal, LUT_0 first.
    std::vector<std::string> bankPrefixes(uint32_t dma, const std::string& after) {
        // With 8 banks this gives the prefixes of LUT_0 to LUT_7, in that order.
        std::vector<std::string> prefixes;
        for (int32_t k = 0; k < GetParam().banks; ++k) {
            prefixes.push_back(qv(dma, "LookupTable_LUT_" + std::to_string(k) + "_LUTcontent") + after);
        }
        return prefixes;
    }
    void expectBankLines(const std::vector<std::string>& lines, const std::vector<std::string>& prefixes) {
        // One line per bank, in bank order. rfind(prefix, 0) == 0 is a starts-with check.
        ASSERT_EQ(lines.size(), prefixes.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].rfind(prefixes[i], 0), 0u) << lines[i];
        }
    }
};

// The processing values whose access the table's switch and type decide.
constexpr int32_t kProcessingIds[] = {FG_PROCESSING_GAIN, FG_PROCESSING_GAMMA, FG_PROCESSING_OFFSET,
                                      FG_PROCESSING_INVERT};

TEST_P(GrayAreaTest, SwitchAndTypeDecideTheProcessingAccess) {
    // Each row gives a switch and a type, then the access expected for the processing values and
    // for the custom file. Only switch 1 with type 3 opens the processing values, and type 0 opens
    // the custom file whatever the switch.
    const struct {
        int32_t enable, type;
        int32_t processing, customFile;
    } rows[] = {
        {0, 3, PI_ACCESS_RO, PI_ACCESS_RO},
        {1, 3, PI_ACCESS_RW, PI_ACCESS_RO},
        {1, 0, PI_ACCESS_RO, PI_ACCESS_RW},
        {0, 0, PI_ACCESS_RO, PI_ACCESS_RW},
    };
    for (uint32_t dma : GetParam().dmas) {
        // The defaults leave the table off and computed.
        EXPECT_EQ(getInt(FG_LUT_ENABLE, dma), 0);
        EXPECT_EQ(access(dma, FG_PROCESSING_GAIN), PI_ACCESS_RO);
        // Both write orders must end in the same access, so the access depends only on the final
        // pair.
        for (bool enableFirst : {true, false}) {
            for (const auto& row : rows) {
                SCOPED_TRACE(std::to_string(dma) + " " + std::to_string(row.enable) + "/" + std::to_string(row.type) +
                             (enableFirst ? " switch first" : " type first"));
                if (enableFirst) {
                    ASSERT_EQ(setInt(FG_LUT_ENABLE, row.enable, dma), 0);
                    ASSERT_EQ(setInt(FG_LUT_TYPE, row.type, dma), 0);
                } else {
                    ASSERT_EQ(setInt(FG_LUT_TYPE, row.type, dma), 0);
                    ASSERT_EQ(setInt(FG_LUT_ENABLE, row.enable, dma), 0);
                }
                for (int32_t id : kProcessingIds) {
                    EXPECT_EQ(access(dma, id), row.processing) << id;
                }
                EXPECT_EQ(access(dma, FG_LUT_CUSTOM_FILE), row.customFile);
                EXPECT_EQ(design(dma, "LookupTable_EnableLUT_Value"), static_cast<uint64_t>(row.enable));
            }
        }
        // The switch takes only 0 and 1.
        EXPECT_EQ(setInt(FG_LUT_ENABLE, 2, dma), FG_ERROR_VALUE_RANGE);
        // The switch alone touches no bank.
        ASSERT_EQ(setInt(FG_LUT_TYPE, 3, dma), 0);
        writes();
        ASSERT_EQ(setInt(FG_LUT_ENABLE, 1, dma), 0);
        // Exactly one write: the switch's design value, "=1" at this DMA.
        EXPECT_EQ(writes(),
                  std::vector<std::string>{qv(dma, "LookupTable_EnableLUT_Value") + "=1@" + std::to_string(dma)});
    }
}

TEST_P(GrayAreaTest, ARefusedSwitchWriteChangesNothing) {
    for (uint32_t dma : GetParam().dmas) {
        ASSERT_EQ(setInt(FG_LUT_TYPE, 3, dma), 0);
        ASSERT_EQ(setInt(FG_LUT_ENABLE, 0, dma), 0);
        // Writes to this design name return kFailure until cleared, so enabling fails at the
        // board.
        kelo::sim::failWrites(qv(dma, "LookupTable_EnableLUT_Value"), kFailure);
        EXPECT_EQ(setInt(FG_LUT_ENABLE, 1, dma), kFailure);
        // Cleared at once, so the reads below and later DMAs see normal writes.
        kelo::sim::clearFailWrites(qv(dma, "LookupTable_EnableLUT_Value"));
        // After the refused write, the cached switch, the design value and the processing access
        // all stay as they were.
        EXPECT_EQ(getInt(FG_LUT_ENABLE, dma), 0);
        EXPECT_EQ(design(dma, "LookupTable_EnableLUT_Value"), 0u);
        for (int32_t id : kProcessingIds) {
            EXPECT_EQ(access(dma, id), PI_ACCESS_RO) << id;
        }
    }
}

TEST_P(GrayAreaTest, TheTableGoesToEveryBankInOrderAndComesBackWhenLut3Fails) {
    for (uint32_t dma : GetParam().dmas) {
        SCOPED_TRACE(dma);
        // Inverting recomputes the whole 16384-entry table and writes it to every bank in order,
        // starting 65535,65531 and ending at 0.
        ASSERT_EQ(setInt(FG_PROCESSING_INVERT, 1, dma), 0);
        expectBankLines(writes(), bankPrefixes(dma, "[0..16383]=65535,65531,"));
        EXPECT_EQ(bank(dma, GetParam().banks - 1, 16383), 0);
        EXPECT_EQ(getInt(FG_LUT_OUT_BITS, dma), 16);
        EXPECT_EQ(getInt(FG_LUT_IN_BITS, dma), 14);
        EXPECT_EQ(getInt(FG_PIXELDEPTH, dma), 16);

        // Bank 3 refuses the next table, part way through the bank sequence.
        kelo::sim::failWrites(qv(dma, "LookupTable_LUT_3_LUTcontent"), kFailure);
        EXPECT_EQ(setInt(FG_PROCESSING_INVERT, 0, dma), kFailure);
        kelo::sim::clearFailWrites(qv(dma, "LookupTable_LUT_3_LUTcontent"));
        // The refused write leaves the cached parameter and table at the inverted values.
        EXPECT_EQ(getInt(FG_PROCESSING_INVERT, dma), 1);
        EXPECT_EQ(cache(dma).lookupTable().FG_LUT_VALUE_RED[0], 65535);
        // Banks 0 to 2 took the new table and got the old one back.
        const std::vector<std::string> lines = writes();
        // Seven lines: four for the new table (LUT_0 to LUT_3, the refused one included), then
        // three that write the old table back to banks 0 to 2.
        ASSERT_EQ(lines.size(), 7u);
        for (int32_t k = 0; k < 3; ++k) {
            // Banks 0 to 2 hold the old inverted entry 65535 again.
            EXPECT_EQ(bank(dma, k, 0), 65535) << k;
            EXPECT_EQ(
                lines[4 + k].rfind(qv(dma, "LookupTable_LUT_" + std::to_string(k) + "_LUTcontent[0..16383]=65535,"), 0),
                0u)
                << lines[4 + k];
        }
    }
}

TEST_P(GrayAreaTest, EntriesAndRunsStayWithinTheTable) {
    for (uint32_t dma : GetParam().dmas) {
        SCOPED_TRACE(dma);
        writes();
        // The top index with the largest 16-bit value is accepted and written to every bank at
        // that index.
        EXPECT_EQ(setEntry(dma, 65535, 16383), 0);
        expectBankLines(writes(), bankPrefixes(dma, "[16383]=65535@"));
        // A value above 65535 or an index past 16383 is refused.
        EXPECT_EQ(setEntry(dma, 65536, 0), FG_ERROR_VALUE_RANGE);
        EXPECT_EQ(setEntry(dma, 0, 16384), FG_ERROR_VALUE_RANGE);

        // 385 values, so the over-long run below still reads only this buffer.
        std::vector<uint32_t> values(385, 7);
        // 384 entries from 16000 end exactly at index 16383, one write per bank.
        EXPECT_EQ(setRun(dma, {2, 16000, 384, values.data()}), 0);
        EXPECT_EQ(cache(dma).lookupTable().FG_LUT_VALUE_RED[16383], 7);
        EXPECT_EQ(writes().size(), static_cast<size_t>(GetParam().banks));
        // 16000 + 385 would reach index 16384, one past the table.
        EXPECT_EQ(setRun(dma, {2, 16000, 385, values.data()}), FG_ERROR_VALUE_RANGE);
        values[383] = 70000;
        // One value above 65535 inside the run refuses the whole run.
        EXPECT_EQ(setRun(dma, {1, 16000, 384, values.data()}), FG_ERROR_VALUE_RANGE);
        // Kinds the 32-bit table cannot take, 0x1002 among them, are refused.
        for (int32_t kind : {3, 4, 5, 0x1002}) {
            EXPECT_EQ(setRun(dma, {kind, 0, 2, values.data()}), FG_ERROR_INVALID_PARAMETER) << kind;
        }
        // None of the refused runs wrote to a bank or changed the cache.
        EXPECT_EQ(writes(), std::vector<std::string>{});
        EXPECT_EQ(cache(dma).lookupTable().FG_LUT_VALUE_RED[16383], 7);

        // A run a later bank refuses leaves the cache as it was.
        kelo::sim::failWrites(qv(dma, "LookupTable_LUT_3_LUTcontent"), kFailure);
        std::vector<uint32_t> two{1, 2};
        // A two-entry run at 100 fails when it reaches bank 3.
        EXPECT_EQ(setRun(dma, {2, 100, 2, two.data()}), kFailure);
        kelo::sim::clearFailWrites(qv(dma, "LookupTable_LUT_3_LUTcontent"));
        // The cache keeps its old entry. Bank 0, written back, agrees with bank 4, which the run
        // never reached.
        EXPECT_NE(cache(dma).lookupTable().FG_LUT_VALUE_RED[100], 1);
        EXPECT_EQ(bank(dma, 0, 100), bank(dma, 4, 100));
    }
}

TEST_P(GrayAreaTest, AShortGrayFileChangesOnlyItsEntries) {
    const std::string path = folder.file("short.lut");
    // A [gray] file of 1024 entries mapping i to 65535 - i, so entry 1023 is 65535 - 1023 = 64512.
    std::string text = "# Lut data file v1.1\n\n\n\n[gray]\n\nid=3;\nnrOfElements=1024;\nformat=0;\nnumber=0;\n";
    for (int i = 0; i < 1024; ++i) {
        text += std::to_string(i) + "," + std::to_string(65535 - i) + ";\n";
    }
    kelo::testing::writeFile(path, text);
    std::string large = text;
    // The nine characters "\n5,65530;" become "\n5,65536;", one past what a 16-bit bank holds.
    large.replace(large.find("\n5,65530;"), 9, "\n5,65536;");
    kelo::testing::writeFile(folder.file("large.lut"), large);
    for (uint32_t dma : GetParam().dmas) {
        SCOPED_TRACE(dma);
        ASSERT_EQ(setInt(FG_LUT_TYPE, 0, dma), 0);
        // Entry 1024 lies outside the file and must keep this value.
        const int32_t kept = cache(dma).lookupTable().FG_LUT_VALUE_RED[1024];
        writes();
        ASSERT_EQ(started->set(FG_LUT_CUSTOM_FILE, path.c_str(), dma, FG_TYPE_CHAR_BUFFER), 0);
        // Every bank gets the full table, starting with the file's first two values.
        expectBankLines(writes(), bankPrefixes(dma, "[0..16383]=65535,65534,"));
        EXPECT_EQ(cache(dma).lookupTable().FG_LUT_VALUE_RED[1023], 64512);
        EXPECT_EQ(cache(dma).lookupTable().FG_LUT_VALUE_RED[1024], kept);
        EXPECT_EQ(bank(dma, GetParam().banks - 1, 1023), 64512);

        // A value the banks cannot hold refuses the file; the path stays.
        EXPECT_EQ(started->set(FG_LUT_CUSTOM_FILE, folder.file("large.lut").c_str(), dma, FG_TYPE_CHAR_BUFFER),
                  FG_ERROR_FILE_WRITE);
        EXPECT_EQ(cache(dma).lookupTable().FG_LUT_CUSTOM_FILE, path);
        EXPECT_EQ(cache(dma).lookupTable().FG_LUT_VALUE_RED[5], 65530);

        // The table saved as a "[gray]" file reads back the same.
        const std::string saved = folder.file("saved" + std::to_string(dma) + ".lut");
        ASSERT_EQ(started->set(FG_LUT_SAVE_FILE, saved.c_str(), dma, FG_TYPE_CHAR_BUFFER), 0);
        // Read as raw bytes, so the CR LF line ends are compared too.
        const std::string bytes = kelo::testing::readBytes(saved);
        // Written with the system's line ends, as every file it writes.
        const std::string head = "# Lut data file v1.1\r\n\r\n\r\n\r\n[gray]\r\n\r\nid=3;\r\nnrOfElements=16384;\r\n"
                                 "format=0;\r\nnumber=0;\r\n0,65535;\r\n";
        EXPECT_EQ(bytes.substr(0, head.size()), head);
        // Round trip: the saved file is set as the custom file while type 3 is set, type 0 is
        // restored, and the cached table must equal this copy.
        const std::vector<int32_t> table = cache(dma).lookupTable().FG_LUT_VALUE_RED;
        ASSERT_EQ(setInt(FG_LUT_TYPE, 3, dma), 0);
        ASSERT_EQ(started->set(FG_LUT_CUSTOM_FILE, saved.c_str(), dma, FG_TYPE_CHAR_BUFFER), 0);
        ASSERT_EQ(setInt(FG_LUT_TYPE, 0, dma), 0);
        EXPECT_EQ(cache(dma).lookupTable().FG_LUT_VALUE_RED, table);
    }
}

TEST_P(GrayAreaTest, TheWindowTakesItsStepAndRangeInTheirOrder) {
    const GrayApplet& a = GetParam();
    const uint32_t step = a.horizontalStep;
    // The rows run in order on the same camera, so each starts from what the rows before left.
    // Width 1024 is in place before the offset rows, which therefore bound the offset at 32704 -
    // 1024.
    const struct {
        int32_t id;
        uint32_t value;
        int32_t result;
    } rows[] = {
        {FG_WIDTH, 32704, 0},
        {FG_WIDTH, 32704 + step, FG_ERROR_VALUE_RANGE},
        // Outside the range and off the step: the range is checked first.
        {FG_WIDTH, 32705, FG_ERROR_VALUE_RANGE},
        {FG_WIDTH, a.minWidth - step / 2, FG_ERROR_VALUE_RANGE},
        {FG_WIDTH, 1024 + step / 2, -7080},
        {FG_WIDTH, a.minWidth + step, 0},
        {FG_WIDTH, 1024, 0},
        {FG_XOFFSET, 32704 - 1024, 0},
        {FG_XOFFSET, 32704 - 1024 + step, FG_ERROR_VALUE_RANGE},
        {FG_XOFFSET, step / 2, -7080},
        {FG_XOFFSET, 0, 0},
        {FG_SENSORWIDTH, a.minWidth - 1, FG_ERROR_VALUE_RANGE},
        {FG_SENSORWIDTH, a.minWidth, 0},
        {FG_SENSORWIDTH, 32704, 0},
        {FG_SENSORWIDTH, 32705, FG_ERROR_VALUE_RANGE},
        {FG_HEIGHT, 0, FG_ERROR_VALUE_RANGE},
        {FG_HEIGHT, 1, 0},
    };
    // Every row is checked on every DMA of the applet.
    for (uint32_t dma : a.dmas) {
        for (const auto& row : rows) {
            EXPECT_EQ(setInt(row.id, static_cast<int32_t>(row.value), dma), row.result)
                << dma << " " << row.id << " " << row.value;
        }
    }
}

TEST_P(GrayAreaTest, TopRightKeepsTheMirrorAndTheWindowOnTheSensor) {
    const uint32_t step = GetParam().horizontalStep;
    for (uint32_t dma : GetParam().dmas) {
        SCOPED_TRACE(dma);
        // A 2048-pixel sensor with a 1024-pixel window, mirrored with vantage point 1. Offset 1024
        // puts the window's edge on the sensor's edge, and one step more leaves it.
        ASSERT_EQ(setInt(FG_SENSORWIDTH, 2048, dma), 0);
        ASSERT_EQ(setInt(FG_WIDTH, 1024, dma), 0);
        ASSERT_EQ(setInt(FG_VANTAGEPOINT, 1, dma), 0);
        EXPECT_EQ(setInt(FG_XOFFSET, 1024, dma), 0);
        EXPECT_EQ(setInt(FG_XOFFSET, 1024 + static_cast<int32_t>(step), dma), FG_ERROR_VALUE_RANGE);
        // The mirror stays through the width and the pixel format.
        ASSERT_EQ(setInt(FG_WIDTH, 512, dma), 0);
        ASSERT_EQ(setInt(FG_PIXELFORMAT, 261, dma), 0);
        EXPECT_EQ(design(dma, "Buffer_0_XMirror"), 1u);
        EXPECT_EQ(design(dma, "Buffer_0_SensorWidth"), 2048u);
        EXPECT_EQ(design(dma, "Buffer_0_PixelFormat"), 16u);
        // A mirrored window may not leave the sensor.
        EXPECT_EQ(setInt(FG_SENSORWIDTH, 1024, dma), FG_ERROR_VALUE_RANGE);
        EXPECT_EQ(getInt(FG_SENSORWIDTH, dma), 2048);
        ASSERT_EQ(setInt(FG_VANTAGEPOINT, 0, dma), 0);
        EXPECT_EQ(design(dma, "Buffer_0_XMirror"), 0u);
        // Unmirrored, the design's sensor width is offset plus width: 1024 + 512 = 1536.
        EXPECT_EQ(design(dma, "Buffer_0_SensorWidth"), 1536u);
    }
}

TEST_P(GrayAreaTest, GrayFormatsSelectTheirInputAndRefuseOthersWithoutWriting) {
    for (uint32_t dma : GetParam().dmas) {
        SCOPED_TRACE(dma);
        const struct {
            int32_t format;
            uint32_t input;
        } rows[] = {{3, 0}, {21, 1}, {22, 2}, {23, 3}, {1, 4}};
        for (const auto& row : rows) {
            ASSERT_EQ(setInt(FG_FORMAT, row.format, dma), 0) << row.format;
            EXPECT_EQ(design(dma, "OutputFormat_FG_FORMAT_SelectSource"), row.input);
        }
        writes();
        // These formats and pixel format 785 are refused without a write, and the format stays 1,
        // the last one accepted.
        for (int32_t other : {2, 5, 6, 0}) {
            EXPECT_EQ(setInt(FG_FORMAT, other, dma), FG_ERROR_VALUE_RANGE) << other;
        }
        EXPECT_EQ(setInt(FG_PIXELFORMAT, 785, dma), FG_ERROR_VALUE_RANGE);
        EXPECT_EQ(writes(), std::vector<std::string>{});
        EXPECT_EQ(getInt(FG_FORMAT, dma), 1);
    }
}

TEST_P(GrayAreaTest, TheSimulatorWorksInItsUnitWithinItsLine) {
    const GrayApplet& a = GetParam();
    const uint32_t unit = a.simulatorUnit;
    // Rounds up to a whole unit: with unit 12, 1001 becomes 1008; with unit 20, 1020.
    const auto roundedUp = [&](uint32_t v) { return (v + unit - 1) / unit * unit; };
    for (uint32_t dma : a.dmas) {
        SCOPED_TRACE(dma);
        ASSERT_EQ(setInt(FG_CAMERASIMULATOR_SELECT_MODE, 0, dma), 0);
        ASSERT_EQ(setInt(FG_CAMERASIMULATOR_LINE_GAP, 0, dma), 0);
        ASSERT_EQ(setInt(FG_CAMERASIMULATOR_WIDTH, 1001, dma), 0);
        EXPECT_EQ(getInt(FG_CAMERASIMULATOR_WIDTH, dma), static_cast<int32_t>(roundedUp(1001)));
        // The design holds the width in units, e.g. 1008 / 12 = 84.
        EXPECT_EQ(design(dma, "CameraSimulator_Size_ImageWidth"), roundedUp(1001) / unit);
        ASSERT_EQ(setInt(FG_CAMERASIMULATOR_LINE_GAP, 1, dma), 0);
        // A gap of 1 reads back as one whole unit.
        EXPECT_EQ(getInt(FG_CAMERASIMULATOR_LINE_GAP, dma), static_cast<int32_t>(unit));
        // With the gap, the design's image width grows by a unit (85 for unit 12), while the gap
        // number holds the width alone in units (84).
        EXPECT_EQ(design(dma, "CameraSimulator_Size_ImageWidth"), (roundedUp(1001) + unit) / unit);
        EXPECT_EQ(design(dma, "CameraSimulator_LineGap_Number"), roundedUp(1001) / unit);
        // With a gap of one unit the line ends a unit earlier.
        EXPECT_EQ(setInt(FG_CAMERASIMULATOR_WIDTH, static_cast<int32_t>(a.maxLinePixels - unit + 1), dma),
                  FG_ERROR_VALUE_RANGE);
        ASSERT_EQ(setInt(FG_CAMERASIMULATOR_LINE_GAP, 0, dma), 0);
        // Without a gap the full line is accepted and one pixel more is refused. At the full line,
        // even a one-unit gap is then refused.
        EXPECT_EQ(setInt(FG_CAMERASIMULATOR_WIDTH, static_cast<int32_t>(a.maxLinePixels), dma), 0);
        EXPECT_EQ(setInt(FG_CAMERASIMULATOR_WIDTH, static_cast<int32_t>(a.maxLinePixels + 1), dma),
                  FG_ERROR_VALUE_RANGE);
        EXPECT_EQ(setInt(FG_CAMERASIMULATOR_LINE_GAP, 1, dma), FG_ERROR_VALUE_RANGE);
        ASSERT_EQ(setInt(FG_CAMERASIMULATOR_WIDTH, 1024, dma), 0);

        // In frame-rate mode the line has no gap, and the frame rate bounds
        // the width by the pixel clock.
        ASSERT_EQ(setInt(FG_CAMERASIMULATOR_SELECT_MODE, 2, dma), 0);
        EXPECT_EQ(setInt(FG_CAMERASIMULATOR_LINE_GAP, 1, dma), FG_ERROR_VALUE_RANGE);
        ASSERT_EQ(setInt(FG_CAMERASIMULATOR_HEIGHT, 1024, dma), 0);
        ASSERT_EQ(setDouble(FG_CAMERASIMULATOR_FRAMERATE, 1000.0, dma), 0);
        // For DuoAreaGray, 1.5e9 / (1024 * 1000) - 12 is about 1452.8, truncated to 1452: 1453 is
        // refused and 1440 is accepted.
        const auto bound = static_cast<int32_t>(a.pixelClock / (1024.0 * 1000.0) - unit);
        EXPECT_EQ(setInt(FG_CAMERASIMULATOR_WIDTH, bound + 1, dma), FG_ERROR_VALUE_RANGE);
        EXPECT_EQ(setInt(FG_CAMERASIMULATOR_WIDTH, bound - static_cast<int32_t>(unit), dma), 0);
        // The pixel frequency outside this mode reads as the clock.
        EXPECT_EQ(getDouble(FG_CAMERASIMULATOR_PIXEL_FREQUENCY, dma), a.pixelClock / 1e6);
        EXPECT_EQ(
            applet().parameterNodeIndex.at(static_cast<int32_t>(dma)).at(FG_CAMERASIMULATOR_PIXEL_FREQUENCY)->v.dbl.max,
            a.pixelClock / 1e6);
        // A frequency giving no active pixel, or more than the sequence's
        // 2000, is refused; the clock itself gives all 2000.
        ASSERT_EQ(setInt(FG_CAMERASIMULATOR_SELECT_MODE, 0, dma), 0);
        EXPECT_EQ(setDouble(FG_CAMERASIMULATOR_PIXEL_FREQUENCY, 0.1, dma), FG_ERROR_VALUE_RANGE);
        EXPECT_EQ(setDouble(FG_CAMERASIMULATOR_PIXEL_FREQUENCY, a.pixelClock / 1e6 + 1, dma), FG_ERROR_VALUE_RANGE);
        EXPECT_EQ(setDouble(FG_CAMERASIMULATOR_PIXEL_FREQUENCY, a.pixelClock / 1e6, dma), 0);
        // At the full clock, all 2000 pixels of the sequence are active.
        EXPECT_EQ(design(dma, "CameraSimulator_PixelFrequency_ActivePixel_Number"), 2000u);
    }
}

// The frame rate is bounded below by 0.1 frames a second, whatever the
// mode, and gives the line period in 8 ns ticks over the simulator's
// height: 10 frames of 1024 lines a second are 12207 ticks a line.
TEST_P(GrayAreaTest, TheFrameRateFromItsLowerBoundToItsLinePeriod) {
    for (uint32_t dma : GetParam().dmas) {
        SCOPED_TRACE(dma);
        ASSERT_EQ(setInt(FG_CAMERASIMULATOR_HEIGHT, 1024, dma), 0);
        writes();
        // A rate just under 0.1 is refused before anything is written.
        EXPECT_EQ(setDouble(FG_CAMERASIMULATOR_FRAMERATE, 0.099, dma), FG_ERROR_VALUE_RANGE);
        EXPECT_EQ(writes(), std::vector<std::string>{});
        EXPECT_EQ(setDouble(FG_CAMERASIMULATOR_FRAMERATE, 0.1, dma), 0);
        ASSERT_EQ(setDouble(FG_CAMERASIMULATOR_FRAMERATE, 10.0, dma), 0);
        EXPECT_EQ(design(dma, "CameraSimulator_PixelFrequency_SequenceLength_ImageWidth"), 12207u);
        // At this rate the design counts one active pixel.
        EXPECT_EQ(design(dma, "CameraSimulator_PixelFrequency_ActivePixel_Number"), 1u);
        // The rate reads back as the period gives it.
        EXPECT_NEAR(getDouble(FG_CAMERASIMULATOR_FRAMERATE, dma), 10.0, 1e-4);
    }
}

// A value a setter refuses while a file loads keeps the previous one; the
// rest of the file still applies and the load reports it.
TEST_P(GrayAreaTest, ARefusedLoadedValueKeepsThePreviousOne) {
    // A valid saved file is edited to hold an out-of-range switch value of 5 and a timeout of 77.
    const std::string saved = save("good.mcf");
    std::string bad = saved;
    bad.replace(bad.find("FG_LUT_ENABLE=0;"), 16, "FG_LUT_ENABLE=5;");
    bad.replace(bad.find("FG_TIMEOUT=1000000;"), 19, "FG_TIMEOUT=77;");
    // The load reports the refused line with an error code, yet still applies the other lines.
    EXPECT_EQ(load("bad.mcf", bad), -5000);
    // The switch keeps its previous 0 while the timeout takes 77.
    EXPECT_EQ(getInt(FG_LUT_ENABLE, 0), 0);
    EXPECT_EQ(getInt(FG_TIMEOUT, 0), 77);
}

// A "DQVA_" name is listed by index; its name never gives its id, and its
// index only where the applet's profile says so (DirectQvIndexTest.cpp).
TEST_P(GrayAreaTest, DirectQvNamesAreListedButNotFoundByIndex) {
    // The variable is set before start(1), so the applet started there sees it.
    kelo::testing::EnvironmentGuard dqva("KELO_ENABLE_DQVA", "1");
    start(1);
    Fg_Struct* fg = started->fg();
    // Parameter 151 must exist and be a DQVA_ name.
    ASSERT_GT(library->Fg_getNrOfParameter(fg), 151);
    const char* name = library->Fg_getParameterName(fg, 151);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string(name).rfind("DQVA_", 0), 0u) << name;
    // Index 151 gives the name's id only when the profile's indexFindsDirectQvNames is set;
    // otherwise it is refused.
    EXPECT_EQ(library->Fg_getParameterId(fg, 151), applet().profile.base.indexFindsDirectQvNames
                                                       ? applet().qvParameterIdByName.at(name)
                                                       : FG_ERROR_INVALID_PARAMETER);
    // Looking up the DQVA_ name itself is refused in either case.
    EXPECT_EQ(library->Fg_getParameterIdByName(fg, name), FG_ERROR_INVALID_PARAMETER);
    // Index 71 is still FG_LUT_ENABLE, so the parameters before the DQVA_ names are listed as
    // before.
    EXPECT_EQ(library->Fg_getParameterId(fg, 71), FG_LUT_ENABLE);
}

// The line gap is saved as its getter reports it (0 outside the
// pixel-frequency mode): the file loads into a fresh applet and saves back
// the same bytes in every mode.
TEST_P(GrayAreaTest, SavedSimulatorLinesLoadBackTheSame) {
    // In each mode every camera gets width 1001. Mode 2 takes no gap, so there the gap is left
    // unset.
    for (int32_t mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        for (uint32_t dma : GetParam().dmas) {
            ASSERT_EQ(setInt(FG_CAMERASIMULATOR_SELECT_MODE, mode, dma), 0);
            ASSERT_EQ(setInt(FG_CAMERASIMULATOR_WIDTH, 1001, dma), 0);
            if (mode != 2) {
                ASSERT_EQ(setInt(FG_CAMERASIMULATOR_LINE_GAP, 30, dma), 0);
            }
        }
        const std::string saved = save("simulator.mcf");
        // start(0) gives a fresh applet. The loaded file must save back byte for byte and restore
        // every camera's mode.
        start(0);
        ASSERT_EQ(load("simulator.mcf", saved), 0);
        EXPECT_EQ(save("again.mcf"), saved);
        for (uint32_t dma : GetParam().dmas) {
            EXPECT_EQ(getInt(FG_CAMERASIMULATOR_SELECT_MODE, dma), mode);
        }
    }
}

// Instances are named after the applet, so each case's failures name their design.
INSTANTIATE_TEST_SUITE_P(GrayArea, GrayAreaTest, ::testing::ValuesIn(kApplets),
                         [](const ::testing::TestParamInfo<GrayApplet>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kelo::features::test
