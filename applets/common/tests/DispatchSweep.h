// The set and get dispatch over every id of a started applet: each id
// reaches its handler on every camera port and on none past them. The
// applet's test gives its own read-only ids (written out from the
// parameters' documentation, not taken from the registry) and counts.
#pragma once

#include "FamilyIds.h"

#include <kelo/applet/UserParameters.h>
#include <kelo/testing/AppletLibrary.h>
#include <kelo/testing/AppletTest.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace kelo::features::test {

// A get in the parameter's own form, into `value` (zeroed, large enough for
// every form); returns the result.
inline int32_t getInOwnForm(kelo::testing::StartedApplet& started, const kelo::applet::UserParameterRow& row,
                            std::array<char, 2048>& value, uint32_t dma) {
    value.fill(0);
    int32_t type = FG_TYPE_INT32;
    switch (row.form) {
    case kelo::applet::ValueForm::Text:
        type = FG_TYPE_CHAR_BUFFER;
        break;
    case kelo::applet::ValueForm::Double:
        type = FG_TYPE_DOUBLE;
        break;
    case kelo::applet::ValueForm::UInt32Array:
        type = FG_TYPE_INDEXED_VALUE;
        break;
    case kelo::applet::ValueForm::DoubleArray:
        type = FG_TYPE_INDEXED_DOUBLE;
        break;
    case kelo::applet::ValueForm::UInt64:
        type = FG_TYPE_UINT64;
        break;
    case kelo::applet::ValueForm::Int64:
        type = FG_TYPE_INT64;
        break;
    default:
        break;
    }
    return started.get(row.id, value.data(), dma, type);
}

// What the sweep expects of one applet.
struct DispatchSweep {
    std::span<const kelo::applet::UserParameterRow> userParameters;
    std::span<const int32_t> readOnly;
    std::initializer_list<uint32_t> ports;
    // A DMA index past the ports: gets go to the first, sets to the second.
    uint32_t absentGetDma;
    uint32_t absentSetDma;
    // FG_NR_OF_PROCESSES answers on any DMA index with the process count.
    int32_t processCount;
    size_t writable;
};

inline void expectEveryIdDispatched(kelo::testing::StartedApplet& started, const DispatchSweep& sweep) {
    const std::set<int32_t> readOnly(sweep.readOnly.begin(), sweep.readOnly.end());
    size_t writable = 0;
    for (const kelo::applet::UserParameterRow& row : sweep.userParameters) {
        EXPECT_EQ(readOnly.count(row.id) == 1, row.readOnly()) << row.name;
        std::array<char, 2048> value{};
        for (uint32_t dma : sweep.ports) {
            EXPECT_EQ(getInOwnForm(started, row, value, dma), 0) << row.name << " on DMA " << dma;
            const int32_t set = started.set(row.id, value.data(), dma, FG_TYPE_INT32);
            if (row.readOnly()) {
                EXPECT_EQ(set, FG_ERROR_NOT_AVAILABLE) << row.name;
            } else {
                // The setter decides; the dispatch never refuses a writable id.
                EXPECT_NE(set, FG_ERROR_NOT_AVAILABLE) << row.name;
                EXPECT_NE(set, FG_ERROR_INVALID_PARAMETER) << row.name << " on DMA " << dma;
            }
        }
        writable += row.readOnly() ? 0 : 1;
        const int32_t absent = getInOwnForm(started, row, value, sweep.absentGetDma);
        if (row.id == ids::FG_NR_OF_PROCESSES) {
            EXPECT_EQ(absent, 0);
            EXPECT_EQ(*reinterpret_cast<int32_t*>(value.data()), sweep.processCount);
        } else {
            EXPECT_EQ(absent, FG_ERROR_INVALID_PARAMETER) << row.name;
        }
        EXPECT_EQ(started.set(row.id, value.data(), sweep.absentSetDma, FG_TYPE_INT32), FG_ERROR_INVALID_PARAMETER)
            << row.name;
    }
    EXPECT_EQ(writable, sweep.writable);
}

// The read-only ids of the two-camera line applets, written out from the
// parameters' documentation.
inline constexpr int32_t kTwoCameraLineReadOnly[] = {
    601,    2000,   2050,   3050,   3060,   3070,   3080,   3090,   4000,   5210,   14010,  24010,  24011,
    24020,  24030,  24092,  24108,  24114,  30100,  30101,  110066, 110086, 110087, 200341, 200342, 200343,
    200344, 200345, 200346, 200347, 200348, 200349, 200350, 200351, 200422, 200423, 200424, 200425, 200432,
    200433, 200434, 200435, 200439, 300006, 300007, 300008, 900006, 900007, 900008, 900009, 900012,
};
static_assert(std::size(kTwoCameraLineReadOnly) == 51);

// A two-camera line applet's sweep: both ports, gets past them on
// `absentGetDma`, sets on DMA 2, two processes.
inline void expectEveryIdDispatchedOnBothLinePorts(kelo::testing::StartedApplet& started,
                                                   std::span<const kelo::applet::UserParameterRow> userParameters,
                                                   uint32_t absentGetDma, size_t writable) {
    expectEveryIdDispatched(started, {.userParameters = userParameters,
                                      .readOnly = kTwoCameraLineReadOnly,
                                      .ports = {0u, 1u},
                                      .absentGetDma = absentGetDma,
                                      .absentSetDma = 2,
                                      .processCount = 2,
                                      .writable = writable});
}

// A one-camera applet's fixture (Base, started with its defaults) with the
// raw sweep of every user parameter and FG_PARAM_DESCR through a 32-bit
// value: DMA 0 answers, any other DMA index only the process count.
template <class Base> class OneCameraIdSweepTest : public Base {
  protected:
    void SetUp() override {
        Base::SetUp();
        this->start();
    }
    void prepare(int32_t id) {
        buffer.fill(0);
        if (id == 24114) {
            std::strcpy(buffer.data(), "FG_WIDTH");
        }
    }

    void expectEveryIdAnswersOnDmaZeroOnly(std::span<const kelo::applet::UserParameterRow> userParameters, size_t count,
                                           std::initializer_list<uint32_t> otherDmas) {
        std::vector<int32_t> all;
        for (const kelo::applet::UserParameterRow& row : userParameters) {
            all.push_back(row.id);
        }
        all.push_back(24114); // FG_PARAM_DESCR: answered, not published
        ASSERT_EQ(all.size(), count);
        kelo::testing::StartedApplet& started = *this->started;
        for (int32_t id : all) {
            prepare(id);
            EXPECT_NE(started.get(id, buffer.data(), 0, FG_TYPE_UINT32), FG_ERROR_INVALID_PARAMETER) << id;
            for (uint32_t dma : otherDmas) {
                prepare(id);
                EXPECT_EQ(started.get(id, buffer.data(), dma, FG_TYPE_UINT32),
                          id == ids::FG_NR_OF_PROCESSES ? 0 : FG_ERROR_INVALID_PARAMETER)
                    << id;
                prepare(id);
                EXPECT_EQ(started.set(id, buffer.data(), dma, FG_TYPE_UINT32), FG_ERROR_INVALID_PARAMETER) << id;
            }
        }
        EXPECT_EQ(this->warnings(), std::vector<std::string>{});
    }

    // Each read-only user parameter is refused on process 0 with its name;
    // their count.
    size_t expectReadOnlyIdsRefusedByName(std::span<const kelo::applet::UserParameterRow> userParameters) {
        size_t readOnly = 0;
        for (const kelo::applet::UserParameterRow& row : userParameters) {
            if (!row.readOnly()) {
                continue;
            }
            ++readOnly;
            this->dispatcher->clear();
            prepare(row.id);
            EXPECT_EQ(this->started->set(row.id, buffer.data(), 0, FG_TYPE_UINT32), FG_ERROR_NOT_AVAILABLE) << row.name;
            EXPECT_EQ(this->warnings(),
                      std::vector<std::string>{std::string("trying to set read-only SDK parameter '") + row.name +
                                               "' on process 0!"});
        }
        return readOnly;
    }

    alignas(8) std::array<char, 4096> buffer{};
};

} // namespace kelo::features::test
