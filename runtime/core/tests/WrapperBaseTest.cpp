// The wrapper base on its own: array copies, the process-wide handle cells
// and a fresh wrapper's state.
#include "kelo/core/AppletWrapper.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

using kelo::core::FgQvWrapper;

// Kinds 1 and 2 copy 4-byte elements, kinds 3 to 5 copy 8-byte elements, and kinds 6 and 0 copy
// nothing.
TEST(ArrayCopyTest, FieldAccessCopiesByKindWidth) {
    struct Case {
        int32_t kind;
        uint32_t elementSize;
    };
    for (const Case c : {Case{1, 4}, Case{2, 4}, Case{3, 8}, Case{4, 8}, Case{5, 8}, Case{6, 0}, Case{0, 0}}) {
        SCOPED_TRACE(c.kind);
        std::array<uint64_t, 16> table{};
        std::array<uint64_t, 3> source = {0x1111111111111111ull, 0x2222222222222222ull, 0x3333333333333333ull};
        // Judged by the checks, the record holds kind, start index 10, count 3 and the source
        // pointer.
        FieldAccess record{c.kind, 10, 3, source.data()};
        // The 32-bit kinds read the table as 32-bit elements: 10..12 of 32.
        auto* table32 = reinterpret_cast<uint32_t*>(table.data());
        FgQvWrapper::storeFieldAccess(table.data(), &record);
        if (c.elementSize == 4) {
            const auto* source32 = reinterpret_cast<const uint32_t*>(source.data());
            EXPECT_EQ(table32[10], source32[0]);
            EXPECT_EQ(table32[12], source32[2]);
            // Element 13 stays 0, so exactly three 32-bit elements were written.
            EXPECT_EQ(table32[13], 0u);
        } else if (c.elementSize == 8) {
            EXPECT_EQ(table[10], source[0]);
            EXPECT_EQ(table[12], source[2]);
        } else {
            // An unknown kind must leave the whole table zero.
            EXPECT_EQ(table, (std::array<uint64_t, 16>{}));
        }
        std::array<uint64_t, 3> back{};
        FieldAccess reader{c.kind, 10, 3, back.data()};
        FgQvWrapper::loadFieldAccess(table.data(), &reader);
        // Only the 8-byte kinds fill all 24 bytes of back, so only they can be compared whole with
        // source.
        if (c.elementSize == 8) {
            EXPECT_EQ(back, source);
        }
    }
    std::array<uint32_t, 4> untouched{};
    // A null record is a no-op in both directions and leaves the table zero.
    FgQvWrapper::storeFieldAccess(untouched.data(), nullptr);
    FgQvWrapper::loadFieldAccess(untouched.data(), nullptr);
    EXPECT_EQ(untouched, (std::array<uint32_t, 4>{}));
}

TEST(ArrayCopyTest, IndexedValuesCopyOneElement) {
    std::array<uint32_t, 8> table{};
    // Value 7 is stored at index 3, and reading index 3 back gives 7.
    IndexedValue element{7, 3};
    FgQvWrapper::storeIndexedValue(table.data(), &element);
    EXPECT_EQ(table[3], 7u);
    IndexedValue back{0, 3};
    FgQvWrapper::loadIndexedValue(table.data(), &back);
    EXPECT_EQ(back.value, 7u);
    std::array<uint64_t, 8> wide{};
    // 1 << 40 needs more than 32 bits, so the 64-bit pair must keep the high half.
    IndexedValue64 element64{1ull << 40, 5};
    FgQvWrapper::storeIndexedValue64(wide.data(), &element64);
    IndexedValue64 back64{0, 5};
    FgQvWrapper::loadIndexedValue64(wide.data(), &back64);
    EXPECT_EQ(back64.value, 1ull << 40);
    FgQvWrapper::storeIndexedValue(table.data(), nullptr);
}

// The cells are process-wide and persist across tests; a null argument returns the remembered
// handle and does not overwrite it.
TEST(HandleCellsTest, NullKeepsTheLastHandle) {
    int first = 0;
    int second = 0;
    EXPECT_EQ(kelo::core::rememberBoardHandle(&first), &first);
    EXPECT_EQ(kelo::core::rememberBoardHandle(nullptr), &first);
    EXPECT_EQ(kelo::core::rememberBoardHandle(&second), &second);
    EXPECT_EQ(kelo::core::rememberPackageHandle(&first), &first);
    EXPECT_EQ(kelo::core::rememberPackageHandle(nullptr), &first);
}

// The overrides do nothing, so the base can be built from a descriptor without any parameter file
// or info tree.
class BareWrapper final : public kelo::core::AppletWrapper {
  public:
    using AppletWrapper::AppletWrapper;
    bool readParameters(Fg_ConfigFileParser&) override { return true; }
    void writeParameters(Fg_ConfigFileParser&) override {}
    void initParameterInfo() override {}
};

// A minimal descriptor: two ports and camera processes 0 and 1, on the kRuntime2019 profile.
kelo::core::AppletDescriptor bareDescriptor() {
    kelo::core::AppletDescriptor d{};
    d.appletName = "Bare";
    d.vendorName = "v";
    d.appletVersion = "1";
    d.profile = &kelo::core::kRuntime2019;
    d.portCount = 2;
    d.cameraProcesses = {0, 1};
    return d;
}

TEST(FreshWrapperTest, HasNothingBoundAndNoError) {
    const kelo::core::AppletDescriptor descriptor = bareDescriptor();
    BareWrapper wrapper(descriptor);
    // Before any start, the wrapper has no error, no SDK module, an empty entry table and no inner
    // handle.
    EXPECT_EQ(wrapper.getLastErrorCell().get(), 0);
    EXPECT_EQ(wrapper.getSdkModule(), nullptr);
    EXPECT_TRUE(wrapper.getSdkEntryTable().empty());
    EXPECT_EQ(wrapper.getInnerHandle(), nullptr);
    // No entry, no call: the forwarders answer for the SDK.
    uint32_t value = 0;
    EXPECT_EQ(wrapper.sdkSetParameterWithType(1, &value, 0, FG_TYPE_UINT32), FG_ERROR_NOT_AVAILABLE);
    EXPECT_EQ(wrapper.sdkGetLastErrorNumber(), FG_ERROR_NOT_AVAILABLE);
    // The name lookup answers 0, not an error code, when no entry is bound.
    EXPECT_EQ(wrapper.sdkGetParameterIdByName("x"), 0);
    EXPECT_EQ(wrapper.sdkGetParameterInfoRoot(), nullptr);
    // This call reports failure by throwing std::runtime_error rather than by returning a code.
    EXPECT_THROW(wrapper.processChannelToDma(0, 0), std::runtime_error);
    // Even on an empty table, Fg_freeParameterStringWithType has fixed position 9, so the order of
    // the entry table is pinned.
    EXPECT_EQ(wrapper.getSdkEntryTable().positionOf(kelo::core::SdkEntry::Fg_freeParameterStringWithType), 9u);
}

} // namespace
