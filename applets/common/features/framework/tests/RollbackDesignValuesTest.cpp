// The setter frame's design values, written through a started test applet's
// wrapper: a failed frame writes back each value it changed once, newest
// first, as it found it, and no pulse; a callee's frame commits into its
// caller's or, failing, leaves to the caller what the caller writes back.
#include <features/framework/SetterFrame.h>

#include <kelo/applet/QvParameters.h>
#include <kelo/sim/SimControl.h>
#include <kelo/testing/AppletTest.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelo::features {
namespace {

constexpr const char* kWidth = "Device1_Process0_Buffer_0_XLength";
constexpr const char* kHeight = "Device1_Process0_Buffer_0_YLength";
constexpr const char* kOffset = "Device1_Process0_Buffer_0_XOffset";
constexpr const char* kDivisor = "Device1_Process0_CameraSimulator_Y_Divisor";
constexpr const char* kTable = "Device1_Process0_LookupTable_R_0_LUTcontent";

class RollbackDesignValues : public ::testing::Test, public kelo::testing::AppletSession {
  protected:
    static void SetUpTestSuite() { openSuite(); }
    static void TearDownTestSuite() { closeSuite(); }
    void SetUp() override {
        open("OneCameraTestApplet");
        start();
    }
    void TearDown() override { close(); }

    kelo::core::FgQvWrapper& wrapper() { return wrapperAs<kelo::core::FgQvWrapper>(); }
    int32_t idOf(const char* name) { return wrapper().sdkGetParameterIdByName(name); }
    void write(const char* name, uint32_t value, uint32_t dma = 0) {
        kelo::applet::writeQvById(wrapper(), idOf(name), &value, dma, FG_TYPE_UINT32, true);
    }
    const kelo::core::DesignValueRecord::Value* recorded(const char* name, uint32_t dma = 0) {
        return wrapper().designValues().find(idOf(name), dma);
    }
};

// Values on DMA indices 0 to n - 1, each with a cell saved beside it, so
// that the frame keeps more entries than it holds inline in the larger case;
// those from the record's DMA limit on, and DMA 1, which the record forgets
// first, are read before the write instead of looked up.
TEST_F(RollbackDesignValues, AFailedFrameWritesEachValueBackOnceNewestFirstAsItFoundIt) {
    for (const uint32_t values : {3U, 12U}) {
        SCOPED_TRACE(values);
        for (uint32_t dma = 0; dma < values; ++dma) {
            write(kWidth, 100 + dma, dma);
        }
        wrapper().designValues().forget(idOf(kWidth), 1);
        write(kOffset, 5);
        wrapper().designValues().markEveryWritePulses(idOf(kDivisor));
        std::vector<uint32_t> cells(values, 0);
        kelo::sim::clearJournal();
        {
            Rollback rollback;
            for (uint32_t dma = 0; dma < values; ++dma) {
                rollback.store(cells[dma], dma + 1);
                write(kWidth, 200 + dma, dma);
            }
            write(kWidth, 300); // changed again: its first entry stays
            write(kOffset, 5);  // unchanged
            write(kDivisor, 1); // a pulse
            const IndexedValue element{9, 3};
            kelo::applet::writeQvById(wrapper(), idOf(kTable), &element, 0, FG_TYPE_INDEXED_VALUE, true);
            kelo::sim::clearJournal();
        }
        std::vector<std::string> expected{std::string(kTable) + "[3]=0@0"};
        for (uint32_t dma = values; dma > 0; --dma) {
            expected.push_back(std::string(kWidth) + "=" + std::to_string(100 + dma - 1) + "@" +
                               std::to_string(dma - 1));
        }
        EXPECT_EQ(kelo::sim::journalLines(), expected);
        EXPECT_EQ(cells, std::vector<uint32_t>(values, 0));
        // The record as the frame found it: what it knew, and not the value
        // it read.
        ASSERT_NE(recorded(kWidth, 0), nullptr);
        EXPECT_EQ(recorded(kWidth, 0)->bytes, 100U);
        EXPECT_EQ(recorded(kWidth, 1), nullptr);
        ASSERT_NE(recorded(kWidth, 2), nullptr);
        EXPECT_EQ(recorded(kWidth, 2)->bytes, 102U);
    }
    EXPECT_EQ(Rollback::open(), nullptr);
}

// A caller writes the width, then calls a setter that writes the width and
// the height; the caller fails afterwards. What each frame writes back, in
// journal order.
TEST_F(RollbackDesignValues, ACalleeCommitsIntoItsCallerOrLeavesItTheValuesItWritesBack) {
    struct Case {
        const char* what;
        bool calleeFails;
        bool failurePassedOn;
        std::vector<std::string> writtenBack;
    };
    const Case cases[] = {
        {"committed: the caller writes both back, the width as it found it",
         false,
         true,
         {"Device1_Process0_Buffer_0_YLength=7@0", "Device1_Process0_Buffer_0_XLength=100@0"}},
        {"failing on to the caller: the callee writes the height back, the caller the width",
         true,
         true,
         {"Device1_Process0_Buffer_0_YLength=7@0", "Device1_Process0_Buffer_0_XLength=100@0"}},
        {"failing alone: the callee writes both back as it found them, the caller its width",
         true,
         false,
         {"Device1_Process0_Buffer_0_YLength=7@0", "Device1_Process0_Buffer_0_XLength=200@0",
          "Device1_Process0_Buffer_0_XLength=100@0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(kWidth, 100);
        write(kHeight, 7);
        kelo::sim::clearJournal();
        {
            Rollback caller;
            caller.passOnFailure(true);
            write(kWidth, 200);
            {
                Rollback callee;
                callee.passOnFailure(c.failurePassedOn);
                write(kWidth, 300);
                write(kHeight, 8);
                kelo::sim::clearJournal();
                if (!c.calleeFails) {
                    callee.commit();
                }
            }
        }
        EXPECT_EQ(kelo::sim::journalLines(), c.writtenBack);
    }
}

} // namespace
} // namespace kelo::features
