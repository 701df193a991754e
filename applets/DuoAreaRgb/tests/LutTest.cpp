// The 10-bit colour tables of each camera: the processor's curves, entries
// and slices within 0 .. 1023, the two banks written R, G, B bank by bank,
// and the banks put back when one of them fails.
#include "DuoAreaRgbFixture.h"

#include <limits>

namespace kelo::duoareargb::test {
namespace {

// These are the bank names in the order the journal records them: R, G and B of bank 0, then the
// same three of bank 1.
const Lines kBanks = {"R_0", "G_0", "B_0", "R_1", "G_1", "B_1"};

class RgbLutTest : public DuoAreaRgbTest {
  protected:
    void SetUp() override {
        DuoAreaRgbTest::SetUp();
        start();
    }
    // The value and the index travel in one IndexedValue record, which is passed to set with the
    // indexed type.
    int32_t setEntry(int32_t id, uint32_t value, uint32_t index, uint32_t dma = 0) {
        IndexedValue record{value, index};
        return started->set(id, &record, dma, FG_TYPE_INDEXED_VALUE);
    }
    // The FieldAccess record is used as given: kind, first index, count, and a pointer to the
    // values.
    int32_t setSlice(int32_t id, FieldAccess record, uint32_t dma = 0) {
        return started->set(id, &record, dma, FG_TYPE_FIELD_ACCESS);
    }
    // This reads the element from the simulated board and not from the cache, so tests can check
    // what actually reached the banks.
    int64_t bank(const std::string& name, uint32_t index, uint32_t dma = 0) {
        return kelo::sim::readElement(started->board(),
                                      "Device1_Process" + std::to_string(dma) + "_LookupTable_" + name + "_LUTcontent",
                                      dma, index)
            .unsignedValue;
    }
};

TEST_F(RgbLutTest, ProcessorCurvesFillBothBanksOfEveryColour) {
    const struct {
        const char* what;
        double gain, gamma, offset;
        int32_t invert;
        std::vector<std::pair<uint32_t, int32_t>> entries;
    } rows[] = {
        {"identity", 1, 1, 0, 0, {{0, 0}, {1, 1}, {512, 512}, {1023, 1023}}},
        {"invert", 1, 1, 0, 1, {{0, 1023}, {1, 1022}, {1023, 0}}},
        {"gamma 2", 1, 2, 0, 0, {{1, 32}, {4, 64}, {256, 512}, {1023, 1023}}},
        {"gain 0.5", 0.5, 1, 0, 0, {{1, 1}, {2, 1}, {1023, 512}}},
        {"offset -1", 1, 1, -1, 0, {{0, 0}, {1023, 0}}},
        {"offset 1", 1, 1, 1, 0, {{0, 1023}, {1023, 1023}}},
    };
    for (uint32_t dma : {0u, 1u}) {
        for (const auto& row : rows) {
            // Gain, gamma and offset are written straight into the cache, so only the invert set
            // below recomputes and writes the banks. The rows fit round(1023 · (i/1023)^(1/gamma)
            // · gain): with gamma 2, index 256 gives 512 and index 1 gives 32; with gain 0.5,
            // index 1023 gives 512.
            cache(static_cast<int32_t>(dma)).lookupTable().FG_PROCESSING_GAIN = row.gain;
            cache(static_cast<int32_t>(dma)).lookupTable().FG_PROCESSING_GAMMA = row.gamma;
            cache(static_cast<int32_t>(dma)).lookupTable().FG_PROCESSING_OFFSET = row.offset;
            writes();
            ASSERT_EQ(setInt(FG_PROCESSING_INVERT, row.invert, dma), 0) << row.what;
            const Lines lines = writes();
            // One recompute writes each of the six banks once, each over its whole 0 .. 1023
            // range.
            ASSERT_EQ(lines.size(), kBanks.size()) << row.what;
            for (size_t i = 0; i < lines.size(); ++i) {
                EXPECT_EQ(lines[i].rfind("Device1_Process" + std::to_string(dma) + "_LookupTable_" + kBanks[i] +
                                             "_LUTcontent[0..1023]=",
                                         0),
                          0u)
                    << lines[i];
            }
            // The curve is the same for R, G and B and for both banks, so each entry is checked in
            // every bank.
            for (const auto& [index, value] : row.entries) {
                for (const std::string& name : kBanks) {
                    EXPECT_EQ(bank(name, index, dma), value) << row.what << " " << name << " " << index;
                }
            }
        }
    }
    // Both ports report 10 bits in and 10 bits out.
    EXPECT_EQ(getInt(FG_LUT_IN_BITS, 1), 10);
    EXPECT_EQ(getInt(FG_LUT_OUT_BITS, 0), 10);
}

TEST_F(RgbLutTest, GainStopsAt1024) {
    EXPECT_EQ(setDouble(FG_PROCESSING_GAIN, 1024.0, 0), 0);
    EXPECT_EQ(setDouble(FG_PROCESSING_GAIN, 0.0, 1), 0);
    writes();
    // Above 1024, below 0 and NaN are all refused with -6000. The refusals write nothing, and the
    // accepted 1024 stays.
    EXPECT_EQ(setDouble(FG_PROCESSING_GAIN, 1024.5, 0), -6000);
    EXPECT_EQ(setDouble(FG_PROCESSING_GAIN, -0.1, 0), -6000);
    EXPECT_EQ(setDouble(FG_PROCESSING_GAIN, std::numeric_limits<double>::quiet_NaN(), 0), -6000);
    EXPECT_EQ(writes(), Lines{});
    EXPECT_EQ(getDouble(FG_PROCESSING_GAIN, 0), 1024.0);
    EXPECT_EQ(node(0, FG_PROCESSING_GAIN)->v.dbl.max, 1024.0);
}

TEST_F(RgbLutTest, EntriesAndSlicesStayInsideTheTable) {
    // A single entry goes to both banks of its colour, red bank 0 and bank 1, at index 1023.
    EXPECT_EQ(setEntry(FG_LUT_VALUE_RED, 1023, 1023), 0);
    EXPECT_EQ(writes(), (Lines{"Device1_Process0_LookupTable_R_0_LUTcontent[1023]=1023@0",
                               "Device1_Process0_LookupTable_R_1_LUTcontent[1023]=1023@0"}));
    // Values and indexes must lie within 0 .. 1023. A read at index 1024 fails with -2070, not
    // with the -6000 of a refused set.
    EXPECT_EQ(setEntry(FG_LUT_VALUE_RED, 1024, 5), -6000);
    EXPECT_EQ(setEntry(FG_LUT_VALUE_RED, 5, 1024), -6000);
    IndexedValue read{0, 1024};
    EXPECT_EQ(started->get(FG_LUT_VALUE_RED, &read, 0, FG_TYPE_INDEXED_VALUE), -2070);

    std::vector<uint32_t> values(25, 7);
    // A slice starting at 1000 with 24 values ends exactly at 1023. The journal shows only the
    // first four values.
    EXPECT_EQ(setSlice(FG_LUT_VALUE_GREEN, {2, 1000, 24, values.data()}, 1), 0);
    EXPECT_EQ(writes(), (Lines{"Device1_Process1_LookupTable_G_0_LUTcontent[1000..1023]=7,7,7,7,...@1",
                               "Device1_Process1_LookupTable_G_1_LUTcontent[1000..1023]=7,7,7,7,...@1"}));
    // With 25 values the slice would reach index 1024, so it is refused for both set and get.
    EXPECT_EQ(setSlice(FG_LUT_VALUE_GREEN, {2, 1000, 25, values.data()}, 1), -6000);
    FieldAccess slice{2, 1000, 25, values.data()};
    EXPECT_EQ(started->get(FG_LUT_VALUE_GREEN, &slice, 1, FG_TYPE_FIELD_ACCESS), -2070);
    values[23] = 1024;
    // One value above 1023 refuses the whole slice.
    EXPECT_EQ(setSlice(FG_LUT_VALUE_GREEN, {2, 1000, 24, values.data()}, 1), -6000);
    // Only the 32-bit kinds fit the tables: a 64-bit kind, or the element
    // kind 4098, would reach the banks past what the cache holds.
    for (int32_t kind : {0, 3, 4, 5, 4098}) {
        EXPECT_EQ(setSlice(FG_LUT_VALUE_GREEN, {kind, 0, 1, values.data()}, 1), -2070) << kind;
    }
    // None of the refused sets reached the board.
    EXPECT_EQ(writes(), Lines{});
    EXPECT_EQ(cache(1).lookupTable().FG_LUT_VALUE_GREEN[1023], 7);
    // The accepted slice changed only 1000 .. 1023; entry 0 keeps its 0.
    EXPECT_EQ(cache(1).lookupTable().FG_LUT_VALUE_GREEN[0], 0);
    // An empty slice at the end is a slice still.
    EXPECT_EQ(setSlice(FG_LUT_VALUE_RED, {1, 1023, 0, values.data()}, 0), 0);
    // A slice with a count of 0 at index 1023 is still accepted, and it writes both red banks.
    EXPECT_EQ(writes().size(), 2u);
    // The slice above went to camera 1's green table; camera 0's green table still holds 0.
    EXPECT_EQ(cache(0).lookupTable().FG_LUT_VALUE_GREEN[1023], 0);
}

TEST_F(RgbLutTest, AFailingSecondGreenBankPutsTheOthersBack) {
    ASSERT_EQ(setInt(FG_LUT_TYPE, 3, 0), 0);
    writes();
    // Every write to camera 0's second green bank fails with -3.
    kelo::sim::failWrites("Device1_Process0_LookupTable_G_1_LUTcontent", -3);
    // The -3 from the failed bank write is returned to the caller.
    EXPECT_EQ(setInt(FG_PROCESSING_INVERT, 1, 0), -3);
    const Lines lines = writes();
    // R_0, G_0, B_0, R_1 written, G_1 refused, then the four put back.
    ASSERT_EQ(lines.size(), 9u);
    // The refused bank still shows in the journal with the inverted curve it was meant to receive.
    EXPECT_NE(lines[4].find("G_1_LUTcontent[0..1023]=1023,1022"), std::string::npos) << lines[4];
    for (size_t i = 5; i < 9; ++i) {
        EXPECT_EQ(lines[i].rfind("Device1_Process0_LookupTable_" + kBanks[i - 5] + "_LUTcontent[0..1023]=0,1,2,", 0),
                  0u)
            << lines[i];
    }
    // After the rollback the cache keeps the old invert, and blue entry 0 stays 0 instead of the
    // inverted 1023.
    EXPECT_EQ(cache(0).lookupTable().FG_PROCESSING_INVERT, 0);
    EXPECT_EQ(cache(0).lookupTable().FG_LUT_VALUE_BLUE[0], 0);
    EXPECT_EQ(bank("R_1", 0), 0);
    // R_1 is back on the board as the identity curve at both ends.
    EXPECT_EQ(bank("R_1", 1023), 1023);
}

} // namespace
} // namespace kelo::duoareargb::test
