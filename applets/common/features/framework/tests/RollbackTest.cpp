// The setter frame's undo list: every saved cell comes back, in reverse
// order, past the entries kept inline and for values kept on the heap alike.
#include <features/framework/SetterFrame.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace kelo::features {
namespace {

struct Cells {
    std::array<int32_t, 40> numbers{};
    std::string text = "before";
    double real = 1.5;
    struct Pair {
        int64_t a;
        int64_t b;
    } pair{1, 2};
    // A group the frame keeps as one entry, and how often it came back.
    std::array<int32_t, 4> modes{1, 1, 1, 1};
    int modesRestored = 0;
};

void restoreModes(Cells& owner, const std::array<int32_t, 4>& kept) noexcept {
    owner.modes = kept;
    ++owner.modesRestored;
}

// Saves `changes` integer cells (each twice, so the oldest value must win),
// the text, the double, the pair and the group, then changes them all.
void changeAll(Cells& cells, Rollback& rollback, size_t changes) {
    rollback.saveGroup<&restoreModes>(cells, cells.modes);
    cells.modes = {7, 7, 1, 7};
    for (size_t i = 0; i < changes; ++i) {
        rollback.store(cells.numbers[i], static_cast<int32_t>(100 + i));
        rollback.store(cells.numbers[i], static_cast<int32_t>(200 + i));
    }
    rollback.store(cells.text, std::string(100, 'x'));
    rollback.store(cells.real, 2.5);
    rollback.store(cells.pair, Cells::Pair{7, 8});
}

TEST(Rollback, RestoresEveryCellUnlessCommitted) {
    for (const size_t changes : {size_t{1}, size_t{6}, size_t{40}}) {
        SCOPED_TRACE(changes);
        Cells cells;
        { // not committed: everything back
            Rollback rollback;
            changeAll(cells, rollback, changes);
            EXPECT_EQ(cells.numbers[changes - 1], static_cast<int32_t>(200 + changes - 1));
        }
        EXPECT_EQ(cells.numbers, Cells{}.numbers);
        EXPECT_EQ(cells.text, "before");
        EXPECT_EQ(cells.real, 1.5);
        EXPECT_EQ(cells.pair.a, 1);
        EXPECT_EQ(cells.pair.b, 2);
        EXPECT_EQ(cells.modes, Cells{}.modes);
        EXPECT_EQ(cells.modesRestored, 1);
        { // committed: the new values stay
            Rollback rollback;
            changeAll(cells, rollback, changes);
            rollback.commit();
        }
        EXPECT_EQ(cells.numbers[0], 200);
        EXPECT_EQ(cells.text, std::string(100, 'x'));
        EXPECT_EQ(cells.pair.b, 8);
        EXPECT_EQ(cells.modes[0], 7);
        EXPECT_EQ(cells.modesRestored, 1);
    }
}

TEST(Rollback, AThrownCodeLeavesTheFrameWithEveryCellBack) {
    Cells cells;
    kelo::core::ParameterAccess access;
    access.throwOnError = true;
    EXPECT_THROW(runSetter(access,
                           [&](Rollback& rollback) {
                               changeAll(cells, rollback, 20);
                               refuse();
                           }),
                 int32_t);
    EXPECT_EQ(cells.numbers, Cells{}.numbers);
    EXPECT_EQ(cells.text, "before");
}

// A setter that another one calls commits into the caller's frame: when the
// caller fails afterwards, the callee's cells come back too, and a frame
// opened after them both is no longer inside either.
TEST(Rollback, ACalleeThatCommittedIsUndoneWhenItsCallerFails) {
    Cells cells;
    kelo::core::ParameterAccess access;
    access.throwOnError = true;
    EXPECT_THROW(runSetter(access,
                           [&](Rollback& outer) {
                               outer.store(cells.real, 9.5);
                               runSetter(access, [&](Rollback& inner) { changeAll(cells, inner, 20); });
                               EXPECT_EQ(cells.text, std::string(100, 'x'));
                               refuse();
                           }),
                 int32_t);
    EXPECT_EQ(cells.numbers, Cells{}.numbers);
    EXPECT_EQ(cells.text, "before");
    EXPECT_EQ(cells.real, 1.5);
    EXPECT_EQ(cells.modes, Cells{}.modes);
    EXPECT_EQ(cells.modesRestored, 1);
    EXPECT_EQ(Rollback::open(), nullptr);

    runSetter(access, [&](Rollback& outer) {
        outer.store(cells.real, 9.5);
        runSetter(access, [&](Rollback& inner) { changeAll(cells, inner, 3); });
    });
    EXPECT_EQ(cells.real, 2.5);
    EXPECT_EQ(cells.numbers[2], 202);
}

// A double a configuration file rounded to 12 significant digits just
// outside a bound is the bound; anything further out, or not finite, is not.
TEST(Rollback, ADoubleWithinTheWrittenRoundingOfABoundBecomesTheBound) {
    const double maximum = 999.9999999999999;
    double written = 1000.0;
    requireRange(written, 0.0, maximum);
    EXPECT_EQ(written, maximum);
    double below = 4.294967296e-6 * (1 - 5e-12);
    requireRange(below, 4.294967296e-6, 1.0);
    EXPECT_EQ(below, 4.294967296e-6);
    for (double outside : {1000.001, -1e-300, double{NAN}, double{INFINITY}}) {
        EXPECT_THROW(requireRange(outside, 0.0, maximum), int32_t) << outside;
    }
}

} // namespace
} // namespace kelo::features
