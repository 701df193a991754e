// The two runtime generations as profiles of one runtime: their wrapper
// interfaces, their SDK entry tables and their trees.
#include "kelo/core/RuntimeProfile.h"
#include "kelo/core/AppletWrapper.h"
#include "kelo/formats/ParameterInfoTree.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using kelo::core::kNoSdkSlot;
using kelo::core::kRuntime2017;
using kelo::core::kRuntime2019;
using kelo::core::SdkEntry;
using kelo::core::WrapperOperation;

// The older wrapper interface must be the newer slot list with getLogger and
// freeParameterStringWithType removed and the order kept, 34 − 2 = 32 slots.
TEST(RuntimeProfileTest, OlderInterfaceIsThe2019OneWithoutLoggerAndStringRelease) {
    EXPECT_EQ(kRuntime2019.wrapperSlots.size(), 34u);
    EXPECT_EQ(kRuntime2017.wrapperSlots.size(), 32u);
    std::vector<WrapperOperation> expected;
    for (WrapperOperation operation : kRuntime2019.wrapperSlots) {
        if (operation != WrapperOperation::getLogger && operation != WrapperOperation::freeParameterStringWithType) {
            expected.push_back(operation);
        }
    }
    EXPECT_EQ(std::vector<WrapperOperation>(kRuntime2017.wrapperSlots.begin(), kRuntime2017.wrapperSlots.end()),
              expected);

    // Slot numbers the exported functions reach, in each generation.
    struct Case {
        WrapperOperation operation;
        std::optional<size_t> slot2019;
        std::optional<size_t> slot2017;
    };
    // Each older slot is the newer slot minus the removed operations before it: one (getLogger at
    // 0) up to slot 10, so readParameters goes 1 → 0 and getParameterWithType 10 → 9; two after
    // slot 11, so getParameterIdByName goes 12 → 10 and getAppletId 33 → 31.
    const Case cases[] = {
        {WrapperOperation::getLogger, 0, std::nullopt},
        {WrapperOperation::readParameters, 1, 0},
        {WrapperOperation::deletingDestructor, 7, 6},
        {WrapperOperation::getParameterWithType, 10, 9},
        {WrapperOperation::freeParameterStringWithType, 11, std::nullopt},
        {WrapperOperation::getParameterIdByName, 12, 10},
        {WrapperOperation::saveConfig, 16, 14},
        {WrapperOperation::loadConfig, 17, 15},
        {WrapperOperation::getEventMask, 28, 26},
        {WrapperOperation::getEventName, 29, 27},
        {WrapperOperation::getAppletName, 31, 29},
        {WrapperOperation::getAppletId, 33, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.operation));
        EXPECT_EQ(kRuntime2019.slotOf(c.operation), c.slot2019);
        EXPECT_EQ(kRuntime2017.slotOf(c.operation), c.slot2017);
    }
    EXPECT_TRUE(kRuntime2019.logs());
    EXPECT_TRUE(kRuntime2019.releasesStrings());
    EXPECT_FALSE(kRuntime2017.logs());
    EXPECT_FALSE(kRuntime2017.releasesStrings());
}

TEST(RuntimeProfileTest, EntryTablePositionsOfBothGenerations) {
    struct Case {
        SdkEntry entry;
        size_t position2017; // kNoSdkSlot: no slot
    };
    // One row per SdkEntry with its older table position; the string release is the only row with
    // no slot.
    const Case cases[] = {
        {SdkEntry::Fg_getAppletId, 4},
        {SdkEntry::Fg_setParameter, 5},
        {SdkEntry::Fg_setParameterWithType, 6},
        {SdkEntry::Fg_getParameter, 7},
        {SdkEntry::Fg_getParameterWithType, 8},
        {SdkEntry::Fg_freeParameterStringWithType, kNoSdkSlot},
        {SdkEntry::Fg_saveConfig, 10},
        {SdkEntry::Fg_loadConfig, 11},
        {SdkEntry::Fg_Acquire, 12},
        {SdkEntry::Fg_stopAcquire, 13},
        {SdkEntry::Fg_getLastPicNumberEx, 14},
        {SdkEntry::Fg_getLastPicNumberBlockingEx, 15},
        {SdkEntry::Fg_FreeGrabber, 18},
        {SdkEntry::Fg_getLastErrorNumber, 19},
        {SdkEntry::Fg_getStatusEx, 28},
        {SdkEntry::Fg_AcquireEx, 29},
        {SdkEntry::Fg_stopAcquireEx, 30},
        {SdkEntry::Fg_getParameterInfo, 31},
        {SdkEntry::Fg_AllocShading, 32},
        {SdkEntry::Fg_FreeShading, 33},
        {SdkEntry::Shad_GetMaxLine, 34},
        {SdkEntry::Shad_SetSubValueLine, 35},
        {SdkEntry::Shad_SetMultValueLine, 36},
        {SdkEntry::Shad_SetFixedPatternNoiseLine, 37},
        {SdkEntry::Shad_GetAccess, 38},
        {SdkEntry::Shad_FreeAccess, 39},
        {SdkEntry::Shad_WriteActLine, 40},
    };
    // Adding an SdkEntry breaks the build until a row for it is added here.
    static_assert(std::size(cases) == kelo::core::kSdkEntryCount);
    kelo::core::SdkEntryTable older(kRuntime2017);
    kelo::core::SdkEntryTable newer(kRuntime2019);
    EXPECT_EQ(older.slotCount(), 108u);
    EXPECT_EQ(newer.slotCount(), 109u);
    size_t bound2017 = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(kelo::core::sdkEntryName(c.entry));
        EXPECT_EQ(older.positionOf(c.entry), c.position2017);
        EXPECT_EQ(kRuntime2017.bindsSdkEntry(c.entry), c.position2017 != kNoSdkSlot);
        EXPECT_TRUE(kRuntime2019.bindsSdkEntry(c.entry));
        // The newer table puts the entry the older one lacks at position 9.
        if (c.position2017 == kNoSdkSlot) {
            EXPECT_EQ(newer.positionOf(c.entry), 9u);
            continue;
        }
        // Positions below 9 are equal in both tables, and from 9 on the newer one is one higher:
        // Fg_setParameter stays at 5, while Fg_saveConfig goes 10 → 11 and Shad_WriteActLine 40 →
        // 41.
        ++bound2017;
        // 4 to 8 agree; from Fg_saveConfig on the 2019 table is one higher.
        EXPECT_EQ(newer.positionOf(c.entry), c.position2017 < 9 ? c.position2017 : c.position2017 + 1);
    }
    // 27 rows minus the one unbound entry leaves 26 bound in the older table.
    EXPECT_EQ(bound2017, 26u);

    // An entry without a slot is neither stored nor answered.
    int marker = 0;
    // Storing an address for an entry without a slot is dropped: has() stays false and the table
    // stays empty.
    older.setRaw(SdkEntry::Fg_freeParameterStringWithType, &marker);
    EXPECT_FALSE(older.has(SdkEntry::Fg_freeParameterStringWithType));
    EXPECT_TRUE(older.empty());
}

TEST(RuntimeProfileTest, OlderTreeHasFourPortsWhateverTheApplet) {
    for (int32_t ports : {1, 2, 4}) {
        // The older profile builds a tree of OlderRuntimePortCount ports for 1, 2 or 4 applet
        // ports; the newer one uses the applet's own count.
        EXPECT_EQ(kRuntime2017.treePortsFor(ports), ParameterInfoTree::OlderRuntimePortCount);
        EXPECT_EQ(kRuntime2019.treePortsFor(ports), ports);
    }
}

} // namespace
