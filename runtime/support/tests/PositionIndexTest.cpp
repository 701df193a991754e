#include <kelo/support/PositionIndex.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>

namespace {

using kelo::support::PositionIndex;

// Keys in runs, in far apart blocks, sharing their low or their high bits,
// and the extremes: each finds the position it was given last, through
// every growth of the table; a key never given finds none.
TEST(PositionIndex, FindsTheLastPositionOfEveryKey) {
    const struct {
        const char* name;
        uint32_t first;
        uint32_t step;
    } runs[] = {
        {"a run", 100, 1},
        {"far apart blocks", 300200, 100000},
        {"same low bits", 7, 1u << 20},
        {"same high bits", 0x80000000u, 1},
        {"from zero down, wrapping", 0, 0xFFFFFFF9u},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        PositionIndex index;
        std::map<uint32_t, uint32_t> expected;
        EXPECT_EQ(index.find(run.first), PositionIndex::kNone);
        for (uint32_t i = 0; i < 700; ++i) {
            const uint32_t key = run.first + i * run.step;
            index.insert(key, i);
            expected[key] = i;
        }
        // A key given again keeps its slot and takes the new position.
        index.insert(run.first, 5000);
        expected[run.first] = 5000;
        for (const auto& [key, position] : expected) {
            EXPECT_EQ(index.find(key), position) << key;
        }
        EXPECT_EQ(index.find(run.first + 700 * run.step), PositionIndex::kNone);
    }
}

} // namespace
