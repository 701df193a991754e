// The set and get dispatch over every id of a started applet: each id
// reaches its handler on every camera port and on none past them. The
// applet's test gives its own read-only ids (written out from the
// parameters' documentation, not taken from the registry) and counts.
#pragma once

#include "FamilyIds.h"

#include <kelo/applet/UserParameters.h>
#include <kelo/testing/AppletLibrary.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <set>
#include <span>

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

} // namespace kelo::features::test
