// The lookup-table runs of the 1024-entry RGB tables: both banks get a run,
// a record outside the table or of a kind the tables cannot keep changes
// nothing.
#include "DuoLineRgbFixture.h"

#include <algorithm>

namespace kelo::duolinergb::test {
namespace {

using DuoLineRgbLut = DuoLineRgbTest;

TEST_F(DuoLineRgbLut, RunsReachBothBanksAndRefusedRunsWriteNothing) {
    struct Case {
        int32_t kind;
        uint32_t start;
        uint32_t count;
        uint32_t third; // the run's third value
        int32_t result;
    };
    // Runs must end by entry 1024: start 1000 with count 24 is accepted, count 25 gives -6000. A
    // third value of 1023 is kept, 1024 gives -6000. Kinds 0x1002 and 3 give -2070.
    const Case cases[] = {
        {1, 1000, 24, 7, 0},    {2, 1021, 3, 1023, 0},    {1, 1023, 0, 0, 0},  {1, 1000, 25, 7, -6000},
        {1, 0, 3, 1024, -6000}, {0x1002, 0, 3, 5, -2070}, {3, 0, 3, 5, -2070},
    };
    start(0);
    for (const Case& c : cases) {
        // At least three entries, so run[2] exists even for a count of 0. The rest are filled with
        // 9.
        std::vector<uint32_t> run(std::max<uint32_t>(c.count, 3), 9);
        run[2] = c.third;
        FieldAccess record{c.kind, c.start, c.count, run.data()};
        // Drains the journal so the check after the set sees only that set's writes.
        writes();
        EXPECT_EQ(started->set(id(Param::FG_LUT_VALUE_BLUE), &record, 1, FG_TYPE_FIELD_ACCESS), c.result)
            << c.kind << " " << c.start << "+" << c.count;
        const std::vector<std::string> lines = writes();
        if (c.result != 0) {
            EXPECT_EQ(lines, std::vector<std::string>{});
            continue;
        }
        // An accepted run writes once to each bank, B_0 then B_1.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_TRUE(lines[0].starts_with("Device1_Process1_LookupTable_B_0_LUTcontent[")) << lines[0];
        EXPECT_TRUE(lines[1].starts_with("Device1_Process1_LookupTable_B_1_LUTcontent[")) << lines[1];
        // Reads back only runs long enough to hold the third value.
        if (c.count >= 3) {
            IndexedValue entry{0, c.start + 2};
            ASSERT_EQ(started->get(id(Param::FG_LUT_VALUE_BLUE), &entry, 1, FG_TYPE_INDEXED_VALUE), 0);
            EXPECT_EQ(entry.value, c.third);
        }
    }
    // Index 1024 is one past the last entry.
    IndexedValue outside{0, 1024};
    EXPECT_EQ(started->get(id(Param::FG_LUT_VALUE_BLUE), &outside, 0, FG_TYPE_INDEXED_VALUE), -2070);
}

} // namespace
} // namespace kelo::duolinergb::test
