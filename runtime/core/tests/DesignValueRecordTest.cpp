// The record of what a wrapper last wrote to each design value: numbers by
// id and DMA index, forgotten by a write of another type, pulse marks, and
// the direct QV writes of a started wrapper.
#include "kelo/core/DesignValueRecord.h"
#include "kelo/core/FgQvWrapper.h"
#include "kelo/sim/SimControl.h"
#include "kelo/testing/AppletLibrary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <tuple>

namespace {

using kelo::core::DesignValueRecord;

template <typename T> DesignValueRecord::Value valueOf(int32_t type, T v) {
    return DesignValueRecord::valueOf(type, &v);
}

// A record as a wrapper holds one: made elsewhere, so that the compiler does
// not track its tables' sizes into the test (and warn of accesses its own
// checks rule out).
[[gnu::noinline]] std::unique_ptr<DesignValueRecord> freshRecord() {
    return std::make_unique<DesignValueRecord>();
}

TEST(DesignValueRecordTest, KeepsTheLastNumberOfEachIdAndDma) {
    const std::unique_ptr<DesignValueRecord> owned = freshRecord();
    DesignValueRecord& record = *owned;
    EXPECT_EQ(record.find(7, 0), nullptr);
    const uint32_t five = 5;
    const double half = 0.5;
    const int64_t wide = -1;
    record.noteWrite(7, 0, FG_TYPE_UINT32, &five);
    record.noteWrite(7, 1, FG_TYPE_DOUBLE, &half);
    record.noteWrite(9000, 3, FG_TYPE_INT64, &wide);
    ASSERT_NE(record.find(7, 0), nullptr);
    EXPECT_EQ(*record.find(7, 0), valueOf(FG_TYPE_UINT32, five));
    EXPECT_EQ(*record.find(7, 1), valueOf(FG_TYPE_DOUBLE, half));
    EXPECT_EQ(*record.find(9000, 3), valueOf(FG_TYPE_INT64, wide));
    EXPECT_EQ(record.find(7, 2), nullptr);
    // The type goes with the value: 5 written as an int32 is another value.
    const int32_t signedFive = 5;
    record.noteWrite(7, 0, FG_TYPE_INT32, &signedFive);
    EXPECT_EQ(*record.find(7, 0), valueOf(FG_TYPE_INT32, signedFive));
    EXPECT_FALSE(*record.find(7, 0) == valueOf(FG_TYPE_UINT32, five));

    // A text, a slice or a table element leaves the value unknown, on that
    // DMA index only.
    for (const int32_t other :
         {int32_t{FG_TYPE_CHAR_BUFFER}, int32_t{FG_TYPE_FIELD_ACCESS}, int32_t{FG_TYPE_INDEXED_VALUE}}) {
        const uint64_t element = 0;
        record.noteWrite(7, 0, FG_TYPE_UINT32, &five);
        record.noteWrite(7, 0, other, &element);
        EXPECT_EQ(record.find(7, 0), nullptr) << other;
        EXPECT_NE(record.find(7, 1), nullptr) << other;
    }

    // Ids and DMA indices the table does not cover are never recorded.
    for (const auto& [id, dma] : {std::pair<int32_t, uint32_t>{0, 0},
                                  {-3, 0},
                                  {DesignValueRecord::kIdLimit, 0},
                                  {8, DesignValueRecord::kDmaLimit}}) {
        record.noteWrite(id, dma, FG_TYPE_UINT32, &five);
        EXPECT_EQ(record.find(id, dma), nullptr) << id << "@" << dma;
    }
    record.clear();
    EXPECT_EQ(record.find(9000, 3), nullptr);
}

// A place found once answers as the lookups by id do, for every id: one the
// record keeps (its row made by the place, or there already), and one it
// does not keep (an empty place, which leaves the id unrecorded).
TEST(DesignValueRecordTest, APlaceAnswersAsTheLookupsById) {
    const std::unique_ptr<DesignValueRecord> owned = freshRecord();
    DesignValueRecord& record = *owned;
    const uint32_t five = 5;
    record.noteWrite(4, 1, FG_TYPE_UINT32, &five);
    record.markEveryWritePulses(12);
    const int32_t farId = DesignValueRecord::kIdLimit + 1;
    for (const auto& [id, dma, kept] : {std::tuple<int32_t, uint32_t, bool>{4, 1, true},
                                        {12, 0, true},
                                        {30, 2, true},
                                        {-1, 0, false},
                                        {farId, 0, false},
                                        {6, DesignValueRecord::kDmaLimit, false}}) {
        const DesignValueRecord::Place place = record.placeOf(id, dma);
        EXPECT_EQ(record.find(place, id, dma), record.find(id, dma)) << id;
        const double half = 0.5;
        record.noteWrite(place, id, dma, FG_TYPE_DOUBLE, &half);
        const DesignValueRecord::Value* found = record.find(id, dma);
        ASSERT_EQ(found != nullptr, kept) << id;
        if (kept) {
            EXPECT_EQ(*found, valueOf(FG_TYPE_DOUBLE, half)) << id;
            EXPECT_EQ(record.find(place, id, dma), found) << id;
        }
        EXPECT_EQ(record.pulses(place, id, valueOf(FG_TYPE_UINT32, five)), id == 12) << id;
    }
    // A row added after a place was found leaves the place where it was.
    const DesignValueRecord::Place place = record.placeOf(4, 1);
    for (int32_t id = 100; id < 400; ++id) {
        record.noteWrite(id, 0, FG_TYPE_UINT32, &five);
    }
    record.noteWrite(place, 4, 1, FG_TYPE_UINT32, &five);
    EXPECT_EQ(*record.find(4, 1), valueOf(FG_TYPE_UINT32, five));
}

TEST(DesignValueRecordTest, KnowsTheValuesThatPulse) {
    const std::unique_ptr<DesignValueRecord> owned = freshRecord();
    DesignValueRecord& record = *owned;
    const int32_t farId = DesignValueRecord::kIdLimit + 5;
    record.markPulse(3, 2);
    record.markEveryWritePulses(4);
    record.markPulse(farId, 1);
    struct Case {
        int32_t id;
        DesignValueRecord::Value value;
        bool pulses;
    };
    const Case cases[] = {
        {3, valueOf(FG_TYPE_UINT32, uint32_t{2}), true},
        {3, valueOf(FG_TYPE_INT64, int64_t{2}), true},
        {3, valueOf(FG_TYPE_UINT32, uint32_t{1}), false}, // a level
        {3, valueOf(FG_TYPE_DOUBLE, 2.0), false},
        {4, valueOf(FG_TYPE_UINT32, uint32_t{0}), true},
        {4, DesignValueRecord::Value{}, true},
        {farId, valueOf(FG_TYPE_INT32, int32_t{1}), true},
        {farId, valueOf(FG_TYPE_INT32, int32_t{0}), false},
        {5, valueOf(FG_TYPE_UINT32, uint32_t{2}), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(record.pulses(c.id, c.value), c.pulses) << c.id << " type " << c.value.valueType;
    }
    // A marked register keeps its values like any other.
    const uint32_t two = 2;
    record.noteWrite(3, 0, FG_TYPE_UINT32, &two);
    EXPECT_NE(record.find(3, 0), nullptr);
}

// Direct QV access goes through the same forwarder as the applet's own
// writes: the record follows it, and a write the SDK refuses leaves it.
TEST(DesignValueRecordTest, DirectQvWritesOfAStartedWrapperAreRecorded) {
    kelo::sim::reset();
    kelo::testing::AppletLibrary library(kelo::testing::appletPath("TestApplet"));
    kelo::testing::StartedApplet applet(library);
    ASSERT_TRUE(applet.started());
    const auto& wrapper = *static_cast<const kelo::core::FgQvWrapper*>(applet.fg()->applet);
    const int32_t gain = 1; // Device1_Process0_Gain, the package's first parameter
    const uint32_t value = 42;
    ASSERT_EQ(applet.set(DirectQvIdOffset + gain, &value, 1, FG_TYPE_UINT32), 0);
    ASSERT_NE(wrapper.designValues().find(gain, 1), nullptr);
    EXPECT_EQ(*wrapper.designValues().find(gain, 1), valueOf(FG_TYPE_UINT32, value));
    kelo::sim::failWrites("Device1_Process0_Gain", -9);
    const uint32_t refused = 43;
    EXPECT_EQ(applet.set(DirectQvIdOffset + gain, &refused, 1, FG_TYPE_UINT32), -9);
    kelo::sim::clearFailWrites("Device1_Process0_Gain");
    EXPECT_EQ(*wrapper.designValues().find(gain, 1), valueOf(FG_TYPE_UINT32, value));
}

} // namespace
