/*
 * Tests the SDK library's parameter entries against the fixture's test design. It covers typed and
 * untyped reads and writes, arrays addressed by slice or element, text copies and handed-out
 * strings, the SDK's own parameters, id numbering, injected failures, init errors, the parameter
 * tree, and the recorded acquisition and shading calls. Values are kept per board and DMA index,
 * apart from any handle, so presets, other handles and reopened handles all see the same store.
 * Each write, including one failed on purpose, adds a journal line of the form name=value@dma.
 * Most tests use SimFixture's sdk, inner, package, boardA and boardB; a few build their own
 * package and SdkLibrary.
 */
#include "SimTestSupport.h"

#include "kelo/testing/EnvironmentGuard.h"

#include <bit>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace kelo::sim::testing {
namespace {

// Parameter names of the test design. id() maps each name to the id the entries expect.
constexpr const char* kXLength = "Device1_Process0_Buffer_0_XLength";
constexpr const char* kOffset = "Device1_Process0_Offset";
constexpr const char* kCounter = "Device1_Process0_Counter";
constexpr const char* kMask = "Device1_Process0_Mask";
constexpr const char* kGain = "Device1_Process0_Gain";
constexpr const char* kEntries = "Device1_Process0_Debug_Entries";
constexpr const char* kDebugName = "Device1_Process0_Debug_Name0";
constexpr const char* kLut = "Device1_Process0_LUT";
constexpr const char* kSignedArray = "Device1_Process0_Signed";
constexpr const char* kWideArray = "Device1_Process0_Wide";
constexpr const char* kVoltages = "Device1_Process0_Voltages";

// Copies a scalar's raw bytes, as the SDK reads them through its void pointer, so cases of
// different value types fit one vector type.
template <typename T> std::vector<unsigned char> bytesOf(T v) {
    std::vector<unsigned char> out(sizeof v);
    std::memcpy(out.data(), &v, sizeof v);
    return out;
}

// Keeps the terminating zero, which a char-buffer write reads up to.
std::vector<unsigned char> bytesOf(const char* text) {
    return std::vector<unsigned char>(text, text + std::strlen(text) + 1);
}

using SdkValues = SimFixture;

// Each case writes through the typed entry, then reads back with the same type into a buffer
// filled with 0xee. The value's bytes must come back, and the byte right after them must still be
// 0xee. The int32 12 written into the unsigned XLength is stored and journaled as 12. The text
// "13" is three bytes with its zero, so byte 3 is the one checked.
TEST_F(SdkValues, EveryScalarValueTypeRoundTripsAndIsJournaled) {
    struct Case {
        const char* name;
        int32_t type;
        std::vector<unsigned char> bytes;
        const char* line;
    };
    const Case cases[] = {
        {kXLength, FG_TYPE_UINT32, bytesOf(uint32_t{640}), "Device1_Process0_Buffer_0_XLength=640@0"},
        {kXLength, FG_TYPE_INT32, bytesOf(int32_t{12}), "Device1_Process0_Buffer_0_XLength=12@0"},
        {kXLength, FG_TYPE_UINT64, bytesOf(uint64_t{4294967295u}), "Device1_Process0_Buffer_0_XLength=4294967295@0"},
        {kOffset, FG_TYPE_INT32, bytesOf(int32_t{-7}), "Device1_Process0_Offset=-7@0"},
        {kCounter, FG_TYPE_INT64, bytesOf(int64_t{-1234567890123}), "Device1_Process0_Counter=-1234567890123@0"},
        {kMask, FG_TYPE_UINT64, bytesOf(uint64_t{18446744073709551614u}),
         "Device1_Process0_Mask=18446744073709551614@0"},
        {kGain, FG_TYPE_DOUBLE, bytesOf(2.25), "Device1_Process0_Gain=2.25@0"},
        {kEntries, FG_TYPE_CHAR_BUFFER, bytesOf("13"), "Device1_Process0_Debug_Entries=13@0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        clearJournal();
        ASSERT_EQ(sdk->set(inner, id(c.name), c.bytes.data(), 0, c.type), FG_OK);
        // kTextCopyLimit bytes are enough for every case, including the text one. The 0xee filler
        // marks bytes the read must leave alone.
        std::vector<unsigned char> back(kTextCopyLimit, 0xee);
        ASSERT_EQ(sdk->get(inner, id(c.name), back.data(), 0, c.type), FG_OK);
        EXPECT_TRUE(std::equal(c.bytes.begin(), c.bytes.end(), back.begin()));
        EXPECT_EQ(back[c.bytes.size()], 0xee) << "wrote past the value";
        EXPECT_EQ(journalLines(), std::vector<std::string>{c.line});
    }
}

// Start values come from the package on every DMA index, so DMA 1 reads 1024 without any write.
// Value compares integers of either signedness by their value, but keeps -1 apart from the largest
// uint64 and an integer apart from a double.
TEST_F(SdkValues, StartValuesComeFromThePackage) {
    uint32_t width = 0;
    EXPECT_EQ(sdk->get(inner, id(kXLength), &width, 1, FG_TYPE_UINT32), FG_OK);
    EXPECT_EQ(width, 1024u);
    uint64_t mask = 0;
    EXPECT_EQ(sdk->get(inner, id(kMask), &mask, 0, FG_TYPE_UINT64), FG_OK);
    EXPECT_EQ(mask, std::numeric_limits<uint64_t>::max());
    char text[kTextCopyLimit] = {};
    EXPECT_EQ(sdk->get(inner, id(kDebugName), text, 0, FG_TYPE_CHAR_BUFFER), FG_OK);
    EXPECT_STREQ(text, "Inject \"A\" point");
    EXPECT_EQ(readValue(&boardA, kGain, 3), Value(1.5));
    EXPECT_EQ(readElement(&boardA, kLut, 0, 15), Value(uint64_t{7}));
    EXPECT_EQ(readValue(&boardA, kOffset, 0), Value(int64_t{-5}));
    EXPECT_EQ(readValue(&boardA, kXLength, 0), Value(1024)) << "integers compare by value";
    EXPECT_NE(Value(-1), Value(std::numeric_limits<uint64_t>::max()));
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_TRUE(journal().empty());
}

// Values outlive handles. After board A's handle is freed and reopened, DMA 0 and DMA 1 keep 1 and
// 2, while DMA 2 still holds the start value. Board B's write stays on board B. The journal keeps
// all three writes in order, the third one from board B.
TEST_F(SdkValues, ValuesPersistPerBoardAndDmaAcrossHandles) {
    const uint32_t one = 1, two = 2, three = 3;
    ASSERT_EQ(sdk->set(inner, id(kXLength), &one, 0, FG_TYPE_UINT32), FG_OK);
    ASSERT_EQ(sdk->set(inner, id(kXLength), &two, 1, FG_TYPE_UINT32), FG_OK);
    Fg_Struct* innerB = open(&boardB);
    ASSERT_NE(innerB, nullptr);
    ASSERT_EQ(sdk->set(innerB, id(kXLength), &three, 0, FG_TYPE_UINT32), FG_OK);
    EXPECT_EQ(sdk->freeGrabber(innerB), FG_OK);

    ASSERT_EQ(sdk->freeGrabber(inner), FG_OK);
    inner = open(&boardA);
    ASSERT_NE(inner, nullptr);
    uint32_t value = 0;
    EXPECT_EQ(sdk->get(inner, id(kXLength), &value, 0, FG_TYPE_UINT32), FG_OK);
    EXPECT_EQ(value, 1u);
    EXPECT_EQ(sdk->get(inner, id(kXLength), &value, 1, FG_TYPE_UINT32), FG_OK);
    EXPECT_EQ(value, 2u);
    EXPECT_EQ(sdk->get(inner, id(kXLength), &value, 2, FG_TYPE_UINT32), FG_OK);
    EXPECT_EQ(value, 1024u);
    EXPECT_EQ(readValue(&boardB, kXLength, 0), Value(uint64_t{3}));
    EXPECT_EQ(readValue(&boardB, kXLength, 1), Value(uint64_t{1024}));

    const auto entries = journal();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[2].board, &boardB);
    EXPECT_EQ(entries[2].valueType, FG_TYPE_UINT32);
}

// A handle remembers where the values it reached are kept; what another
// handle or a preset puts there afterwards is what it reads, on every DMA
// index.
TEST_F(SdkValues, AHandleReadsWhatOthersWroteAfterItsFirstCall) {
    Fg_Struct* second = open(&boardA);
    ASSERT_NE(second, nullptr);
    // Checks DMA 0, 3, 4 and the last valid index. Each starts at 1024 because no earlier
    // iteration touched it.
    for (uint32_t dma : {0u, 3u, 4u, kDmaLimit - 1}) {
        SCOPED_TRACE(dma);
        const auto readThrough = [&](Fg_Struct* handle) {
            uint32_t value = 0;
            EXPECT_EQ(sdk->get(handle, id(kXLength), &value, dma, FG_TYPE_UINT32), FG_OK);
            return value;
        };
        EXPECT_EQ(readThrough(inner), 1024u);
        const uint32_t written = 10 + dma;
        ASSERT_EQ(sdk->set(second, id(kXLength), &written, dma, FG_TYPE_UINT32), FG_OK);
        EXPECT_EQ(readThrough(inner), written);
        // The preset overwrites what the second handle wrote, and both handles read the preset, so
        // neither handle serves an older copy.
        presetValue(&boardA, kXLength, dma, 500 + dma);
        EXPECT_EQ(readThrough(inner), 500 + dma);
        EXPECT_EQ(readThrough(second), 500 + dma);
    }
    EXPECT_EQ(sdk->freeGrabber(second), FG_OK);
}

// forgetBoard refuses while a handle is open on the board and leaves its values in place. Once the
// handle is freed, forgetting drops the board's values and journal entries, so a new handle reads
// the package start value again.
TEST_F(SdkValues, AForgottenBoardStartsAnewAndAnOpenOneIsKept) {
    const uint32_t seven = 7;
    ASSERT_EQ(sdk->set(inner, id(kXLength), &seven, 0, FG_TYPE_UINT32), FG_OK);
    EXPECT_FALSE(forgetBoard(&boardA)) << "a handle is open on it";
    EXPECT_EQ(readValue(&boardA, kXLength, 0), Value(uint64_t{7}));

    ASSERT_EQ(sdk->freeGrabber(inner), FG_OK);
    EXPECT_TRUE(forgetBoard(&boardA));
    inner = open(&boardA);
    ASSERT_NE(inner, nullptr);
    uint32_t value = 0;
    EXPECT_EQ(sdk->get(inner, id(kXLength), &value, 0, FG_TYPE_UINT32), FG_OK);
    EXPECT_EQ(value, 1024u) << "the design's start value again";
    EXPECT_TRUE(journal().empty()) << "its entries went with it";
}

// Presets can hold any value type. A text preset is read through a char buffer, and an array
// element through IndexedDouble, whose index field picks element 2.
TEST_F(SdkValues, PresetsAreReadThroughTheSdk) {
    presetValue(&boardA, kXLength, 1, 77);
    presetValue(&boardA, kEntries, 0, "4");
    presetElement(&boardA, kVoltages, 0, 2, 3.5);
    uint32_t width = 0;
    EXPECT_EQ(sdk->get(inner, id(kXLength), &width, 1, FG_TYPE_UINT32), FG_OK);
    EXPECT_EQ(width, 77u);
    char text[kTextCopyLimit];
    EXPECT_EQ(sdk->get(inner, id(kEntries), text, 0, FG_TYPE_CHAR_BUFFER), FG_OK);
    EXPECT_STREQ(text, "4");
    IndexedDouble element{0.0, 2};
    EXPECT_EQ(sdk->get(inner, id(kVoltages), &element, 0, FG_TYPE_INDEXED_DOUBLE), FG_OK);
    EXPECT_EQ(element.value, 3.5);
    // a preset the parameter's type cannot hold is refused on reading
    presetValue(&boardA, kXLength, 0, -1);
    EXPECT_EQ(sdk->get(inner, id(kXLength), &width, 0, FG_TYPE_UINT32), kErrorValueRange);
    EXPECT_TRUE(readValue(&boardA, kXLength, 0).missing());
}

// Here FieldAccess takes an element kind (2 for the 32-bit LUT, 4 for 64-bit arrays, as the
// wrong-kind case shows), a first index, a count and a data pointer. Writing 1,2,3 at 10..12 and
// then 99 at 15 leaves 13 and 14 at the start value 7. Reading 6 elements from index 10 therefore
// gives 1,2,3,7,7,99.
TEST_F(SdkValues, ArraysTakeSlicesAndIndexedElements) {
    uint32_t slice[3] = {1, 2, 3};
    FieldAccess access{2, 10, 3, slice};
    ASSERT_EQ(sdk->set(inner, id(kLut), &access, 0, FG_TYPE_FIELD_ACCESS), FG_OK);
    IndexedValue element{0, 11};
    ASSERT_EQ(sdk->get(inner, id(kLut), &element, 0, FG_TYPE_INDEXED_VALUE), FG_OK);
    EXPECT_EQ(element.value, 2u);
    element = {99, 15};
    ASSERT_EQ(sdk->set(inner, id(kLut), &element, 0, FG_TYPE_INDEXED_VALUE), FG_OK);

    uint32_t back[6] = {};
    FieldAccess readBack{1, 10, 6, back};
    ASSERT_EQ(sdk->get(inner, id(kLut), &readBack, 0, FG_TYPE_FIELD_ACCESS), FG_OK);
    EXPECT_EQ(std::vector<uint32_t>(back, back + 6), (std::vector<uint32_t>{1, 2, 3, 7, 7, 99}));
    EXPECT_EQ(readElement(&boardA, kLut, 1, 10), Value(uint64_t{7})) << "another DMA index is untouched";

    // IndexedValue carries 32 unsigned bits, and on the signed array 0xffffffff is stored as -1.
    IndexedValue minusOne{0xffffffffu, 3};
    ASSERT_EQ(sdk->set(inner, id(kSignedArray), &minusOne, 0, FG_TYPE_INDEXED_VALUE), FG_OK);
    EXPECT_EQ(readElement(&boardA, kSignedArray, 0, 3), Value(int64_t{-1}));

    uint64_t wide[2] = {std::numeric_limits<uint64_t>::max(), 5};
    FieldAccess wideAccess{4, 2, 2, wide};
    ASSERT_EQ(sdk->set(inner, id(kWideArray), &wideAccess, 1, FG_TYPE_FIELD_ACCESS), FG_OK);
    EXPECT_EQ(readElement(&boardA, kWideArray, 1, 2), Value(std::numeric_limits<uint64_t>::max()));

    IndexedDouble voltage{1.25, 1};
    ASSERT_EQ(sdk->set(inner, id(kVoltages), &voltage, 0, FG_TYPE_INDEXED_DOUBLE), FG_OK);
    // A 16-element write shows that the journal shortens long slices: it prints the first four
    // values and then "...".
    uint32_t many[16] = {};
    FieldAccess all{2, 0, 16, many};
    ASSERT_EQ(sdk->set(inner, id(kLut), &all, 1, FG_TYPE_FIELD_ACCESS), FG_OK);

    EXPECT_EQ(journalLines(), (std::vector<std::string>{
                                  "Device1_Process0_LUT[10..12]=1,2,3@0",
                                  "Device1_Process0_LUT[15]=99@0",
                                  "Device1_Process0_Signed[3]=-1@0",
                                  "Device1_Process0_Wide[2..3]=18446744073709551615,5@1",
                                  "Device1_Process0_Voltages[1]=1.25@0",
                                  "Device1_Process0_LUT[0..15]=0,0,0,0,...@1",
                              }));
}

// Each case must fail with its own code, leave that code in lastError, add no journal line and
// change no value. The LUT has 16 elements, so tooFar covers 14..16, one past the end. wraps
// starts at 0xffffffff, so first index plus count overflows 32 bits, and it must still be refused
// as out of range.
TEST_F(SdkValues, BadWritesAreRefusedAndChangeNothing) {
    const uint32_t u32 = 5;
    const int32_t minusOne = -1;
    const uint32_t above = 0x80000000u;
    const double real = 1.0;
    uint32_t lut[4] = {};
    FieldAccess tooFar{2, 14, 3, lut};
    FieldAccess wraps{2, 0xffffffffu, 2, lut};
    FieldAccess wrongKind{4, 0, 1, lut};
    FieldAccess noData{2, 0, 1, nullptr};
    IndexedValue outside{1, 16};
    IndexedDouble doubleOutside{1.0, 3};
    struct Case {
        const char* what;
        int32_t id;
        const void* value;
        uint32_t dma;
        int32_t type;
        int32_t expected;
    };
    const Case cases[] = {
        {"null value", id(kXLength), nullptr, 0, FG_TYPE_UINT32, kErrorNullPointer},
        {"unknown id", 9999, &u32, 0, FG_TYPE_UINT32, kErrorUnknownId},
        {"DMA out of range", id(kXLength), &u32, kDmaLimit, FG_TYPE_UINT32, kErrorDmaRange},
        {"double into integer", id(kXLength), &real, 0, FG_TYPE_DOUBLE, kErrorWrongType},
        {"negative into unsigned", id(kXLength), &minusOne, 0, FG_TYPE_INT32, kErrorValueRange},
        {"too large for int32", id(kOffset), &above, 0, FG_TYPE_UINT32, kErrorValueRange},
        {"integer into double", id(kGain), &u32, 0, FG_TYPE_UINT32, kErrorWrongType},
        {"number into text", id(kEntries), &u32, 0, FG_TYPE_UINT32, kErrorWrongType},
        {"handout type written", id(kEntries), "x", 0, FG_TYPE_STRING_HANDOUT, kErrorWrongType},
        {"scalar into array", id(kLut), &u32, 0, FG_TYPE_UINT32, kErrorWrongType},
        {"slice into scalar", id(kXLength), &tooFar, 0, FG_TYPE_FIELD_ACCESS, kErrorWrongType},
        {"slice past the end", id(kLut), &tooFar, 0, FG_TYPE_FIELD_ACCESS, kErrorIndexRange},
        {"slice index wraps", id(kLut), &wraps, 0, FG_TYPE_FIELD_ACCESS, kErrorIndexRange},
        {"64-bit kind on 32-bit array", id(kLut), &wrongKind, 0, FG_TYPE_FIELD_ACCESS, kErrorWrongType},
        {"slice without data", id(kLut), &noData, 0, FG_TYPE_FIELD_ACCESS, kErrorNullPointer},
        {"element past the end", id(kLut), &outside, 0, FG_TYPE_INDEXED_VALUE, kErrorIndexRange},
        {"indexed value on doubles", id(kVoltages), &outside, 0, FG_TYPE_INDEXED_VALUE, kErrorWrongType},
        {"indexed double past the end", id(kVoltages), &doubleOutside, 0, FG_TYPE_INDEXED_DOUBLE, kErrorIndexRange},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sdk->set(inner, c.id, c.value, c.dma, c.type), c.expected) << c.what;
        EXPECT_EQ(sdk->lastError(inner), c.expected) << c.what;
    }
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(readValue(&boardA, kXLength, 0), Value(uint64_t{1024}));
    EXPECT_EQ(readElement(&boardA, kLut, 0, 15), Value(uint64_t{7}));
}

// Reads into a type that cannot hold the value fail and leave the buffer untouched. The all-ones
// mask does not fit 32 bits, and -5 fits int32 but not uint32.
TEST_F(SdkValues, ReadsIntoATypeTooSmallAreRefusedAndLeaveTheBufferAlone) {
    uint32_t narrow = 0xabcdu;
    EXPECT_EQ(sdk->get(inner, id(kMask), &narrow, 0, FG_TYPE_UINT32), kErrorValueRange);
    EXPECT_EQ(narrow, 0xabcdu);
    int32_t offset = 0;
    EXPECT_EQ(sdk->get(inner, id(kOffset), &offset, 0, FG_TYPE_INT32), FG_OK);
    EXPECT_EQ(offset, -5);
    uint32_t unsignedOffset = 3;
    EXPECT_EQ(sdk->get(inner, id(kOffset), &unsignedOffset, 0, FG_TYPE_UINT32), kErrorValueRange);
    EXPECT_EQ(sdk->get(inner, id(kOffset), nullptr, 0, FG_TYPE_INT32), kErrorNullPointer);
}

// The untyped entries take XLength's own type, uint32, for both the value and the journal entry.
TEST_F(SdkValues, UntypedEntriesUseTheParametersOwnType) {
    const uint32_t width = 320;
    ASSERT_EQ(sdk->setUntyped(inner, id(kXLength), &width, 0), FG_OK);
    uint32_t back = 0;
    ASSERT_EQ(sdk->getUntyped(inner, id(kXLength), &back, 0), FG_OK);
    EXPECT_EQ(back, 320u);
    EXPECT_EQ(journal().at(0).valueType, FG_TYPE_UINT32);
}

// A char-buffer read copies at most kTextCopyLimit - 1 characters plus a zero, and touches nothing
// past kTextCopyLimit bytes even in a larger buffer. A handout returns the whole 300-character
// text. It must be freed with the handout type, exactly once; a second free gives
// kErrorNotHandedOut, and the outstanding count drops back to 0.
TEST_F(SdkValues, TextReadsAreBoundedAndHandedOutTextsAreReleasedOnce) {
    const std::string longText(300, 'x');
    presetValue(&boardA, kEntries, 0, longText);
    std::vector<char> buffer(kTextCopyLimit + 8, '#');
    ASSERT_EQ(sdk->get(inner, id(kEntries), buffer.data(), 0, FG_TYPE_CHAR_BUFFER), FG_OK);
    EXPECT_EQ(std::string(buffer.data()), std::string(kTextCopyLimit - 1, 'x'));
    EXPECT_EQ(buffer[kTextCopyLimit], '#');

    char* handed = nullptr;
    ASSERT_EQ(sdk->get(inner, id(kEntries), &handed, 0, FG_TYPE_STRING_HANDOUT), FG_OK);
    ASSERT_NE(handed, nullptr);
    EXPECT_EQ(std::string(handed), longText);
    EXPECT_EQ(outstandingSdkStrings(), 1u);
    EXPECT_EQ(sdk->freeString(inner, id(kEntries), handed, 0, FG_TYPE_CHAR_BUFFER), kErrorWrongType);
    EXPECT_EQ(sdk->freeString(inner, id(kEntries), handed, 0, FG_TYPE_STRING_HANDOUT), FG_OK);
    EXPECT_EQ(sdk->freeString(inner, id(kEntries), handed, 0, FG_TYPE_STRING_HANDOUT), kErrorNotHandedOut);
    EXPECT_EQ(sdk->freeString(inner, id(kEntries), nullptr, 0, FG_TYPE_STRING_HANDOUT), kErrorNullPointer);
    EXPECT_EQ(outstandingSdkStrings(), 0u);

    const std::string tooLong(kMaxTextLength + 1, 'y');
    // A text longer than kMaxTextLength is refused on writing.
    EXPECT_EQ(sdk->set(inner, id(kEntries), tooLong.c_str(), 0, FG_TYPE_CHAR_BUFFER), kErrorTextTooLong);
    // a string still handed out when the handle is freed goes with it
    ASSERT_EQ(sdk->get(inner, id(kEntries), &handed, 0, FG_TYPE_STRING_HANDOUT), FG_OK);
}

// The timeout starts at 1000000 and is the writable SDK id; its writes are journaled under its own
// name. The other SDK ids change only through presets, and writing them gives kErrorReadOnly.
// Numbers can also be read as text, by handout or by buffer, and a transfer length of 2^40 cannot
// be read into a uint32.
TEST_F(SdkValues, SdkOwnedParametersArePresetReadAndTimeoutIsWritable) {
    uint32_t value = 0;
    ASSERT_EQ(sdk->get(inner, SDK_FG_TIMEOUT, &value, 0, FG_TYPE_UINT32), FG_OK);
    EXPECT_EQ(value, 1000000u);
    const uint32_t timeout = 5000;
    ASSERT_EQ(sdk->set(inner, SDK_FG_TIMEOUT, &timeout, 1, FG_TYPE_UINT32), FG_OK);
    EXPECT_EQ(journalLines(), std::vector<std::string>{"FG_TIMEOUT=5000@1"});
    EXPECT_EQ(readSdkValue(&boardA, SDK_FG_TIMEOUT, 1), Value(uint64_t{5000}));

    presetSdkValue(&boardA, SDK_FG_NR_OF_DMAS, 0, 4);
    presetSdkValue(&boardA, SDK_FG_DMASTATUS, 1, 0x11);
    presetSdkValue(&boardA, SDK_FG_TRANSFER_LEN, 0, uint64_t{1} << 40);
    ASSERT_EQ(sdk->get(inner, SDK_FG_NR_OF_DMAS, &value, 0, FG_TYPE_UINT32), FG_OK);
    EXPECT_EQ(value, 4u);
    ASSERT_EQ(sdk->get(inner, SDK_FG_DMASTATUS, &value, 1, FG_TYPE_UINT32), FG_OK);
    EXPECT_EQ(value, 0x11u);
    uint64_t length = 0;
    ASSERT_EQ(sdk->get(inner, SDK_FG_TRANSFER_LEN, &length, 0, FG_TYPE_UINT64), FG_OK);
    EXPECT_EQ(length, uint64_t{1} << 40);
    EXPECT_EQ(sdk->get(inner, SDK_FG_TRANSFER_LEN, &value, 0, FG_TYPE_UINT32), kErrorValueRange);

    char* text = nullptr;
    ASSERT_EQ(sdk->get(inner, SDK_FG_NR_OF_DMAS, &text, 0, FG_TYPE_STRING_HANDOUT), FG_OK);
    EXPECT_STREQ(text, "4");
    EXPECT_EQ(sdk->freeString(inner, SDK_FG_NR_OF_DMAS, text, 0, FG_TYPE_STRING_HANDOUT), FG_OK);
    char buffer[kTextCopyLimit];
    ASSERT_EQ(sdk->get(inner, SDK_FG_APC_STOP_TIMEOUT, buffer, 0, FG_TYPE_CHAR_BUFFER), FG_OK);
    EXPECT_STREQ(buffer, "5");

    EXPECT_EQ(sdk->set(inner, SDK_FG_NR_OF_DMAS, &timeout, 0, FG_TYPE_UINT32), kErrorReadOnly);
    EXPECT_EQ(sdk->set(inner, SDK_FG_TIMEOUT, &timeout, 0, FG_TYPE_DOUBLE), kErrorWrongType);
}

// Ids start at 1, follow package order and match names case-sensitively. Unknown or null names
// give 0 or less.
TEST_F(SdkValues, IdsFollowPackageOrderAndUnknownNamesAreRefused) {
    EXPECT_EQ(id(kXLength), 1);
    EXPECT_EQ(id(kOffset), 2);
    EXPECT_EQ(id(kVoltages), 11);
    EXPECT_LE(id("Device1_Process0_Unknown"), 0);
    EXPECT_LE(id(nullptr), 0);
    EXPECT_LE(id("device1_process0_buffer_0_xlength"), 0);
}

// With 620 params, P0..P598 get ids 1..599. Ids 600 and 601 are then stepped over, so P599 gets
// 602 and P619 gets 622.
TEST(SdkIds, DesignIdsStepOverTheSdksOwnIds) {
    reset();
    std::string text = "kelo-package 1\n";
    for (int k = 0; k < 620; ++k)
        text += "param P" + std::to_string(k) + " uint32 0\n";
    void* package = pkgrt_openFromMemory(text.data(), text.size(), 1);
    ASSERT_NE(package, nullptr) << lastPackageError();
    SdkLibrary sdk;
    int board = 0;
    Fg_Struct* inner = sdk.initSlaveAware("many.hap", &board, package, 0);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(sdk.idByName(inner, "P598"), 599);
    EXPECT_EQ(sdk.idByName(inner, "P599"), 602);
    EXPECT_EQ(sdk.idByName(inner, "P619"), 622);
    sdk.freeGrabber(inner);
    pkgrt_release(package);
}

using SdkFailures = SimFixture;

// failNthSdkCall counts on the SDK-wide call counter. After before calls, call before+1 is the id
// lookup and call before+2 is the first set, which returns -77 and leaves it in lastError; the
// next set succeeds. The id lookup, the failed set, lastError and the second set make four calls.
// Two sets are counted, but only the successful one is journaled.
TEST_F(SdkFailures, TheNthCallFailsWithTheChosenCode) {
    const uint64_t before = sdkCallCount();
    failNthSdkCall(before + 2, -77);
    const uint32_t width = 8;
    EXPECT_EQ(id(kXLength), 1);
    EXPECT_EQ(sdk->set(inner, 1, &width, 0, FG_TYPE_UINT32), -77);
    EXPECT_EQ(sdk->lastError(inner), -77);
    EXPECT_EQ(sdk->set(inner, 1, &width, 0, FG_TYPE_UINT32), FG_OK);
    EXPECT_EQ(journalLines(), std::vector<std::string>{"Device1_Process0_Buffer_0_XLength=8@0"});
    EXPECT_EQ(sdkCallCount("Fg_setParameterWithType"), 2u);
    EXPECT_EQ(sdkCallCount(), before + 4);

    // An injected failure on parameterInfo gives null once. A failure injected on init gives a
    // null handle and puts the code in lastError(nullptr).
    failNthSdkCall(sdkCallCount() + 1, -78);
    EXPECT_EQ(sdk->parameterInfo(inner, 0), nullptr);
    EXPECT_NE(sdk->parameterInfo(inner, 0), nullptr);
    failNthSdkCall(sdkCallCount() + 1, -79);
    EXPECT_EQ(open(&boardB), nullptr);
    EXPECT_EQ(sdk->lastError(nullptr), -79);
}

// A board counts its calls by entry however many entries take turns.
TEST_F(SdkFailures, EveryEntryIsCountedWhenManyTakeTurns) {
    const char* entries[] = {"Fg_setParameterWithType", "Fg_getParameterWithType", "Fg_setParameter",
                             "Fg_getParameter", "Fg_getParameterIdByName", "Fg_getParameterInfo"};
    const int32_t xLength = id(kXLength);
    uint64_t before[std::size(entries)] = {};
    for (size_t e = 0; e < std::size(entries); ++e)
        before[e] = sdkCallCount(entries[e]);
    const uint64_t total = sdkCallCount();
    uint32_t width = 8;
    for (int round = 0; round < 3; ++round) {
        // Six entries, then the first four again in reverse order.
        sdk->set(inner, xLength, &width, 0, FG_TYPE_UINT32);
        sdk->get(inner, xLength, &width, 0, FG_TYPE_UINT32);
        sdk->setUntyped(inner, xLength, &width, 0);
        sdk->getUntyped(inner, xLength, &width, 0);
        sdk->idByName(inner, kXLength);
        sdk->parameterInfo(inner, 0);
        sdk->getUntyped(inner, xLength, &width, 0);
        sdk->setUntyped(inner, xLength, &width, 0);
        sdk->get(inner, xLength, &width, 0, FG_TYPE_UINT32);
        sdk->set(inner, xLength, &width, 0, FG_TYPE_UINT32);
    }
    // Each round makes 10 calls: set, get, setUntyped and getUntyped twice each, and the name
    // lookup and tree once each. Three rounds give 6,6,6,6,3,3 and 30 calls in total.
    const uint64_t expected[] = {6, 6, 6, 6, 3, 3};
    for (size_t e = 0; e < std::size(entries); ++e)
        EXPECT_EQ(sdkCallCount(entries[e]) - before[e], expected[e]) << entries[e];
    EXPECT_EQ(sdkCallCount(), total + 30);
}

// failWrites affects only writes to the named parameter. The failing write keeps the start value
// but is journaled with " !-5" appended, and reads still succeed. journalNames lists the parameter
// of each entry in order.
TEST_F(SdkFailures, WritesOfANamedParameterFailUntilCleared) {
    failWrites(kXLength, -5);
    const uint32_t width = 9;
    const double gain = 3.0;
    EXPECT_EQ(sdk->set(inner, id(kXLength), &width, 0, FG_TYPE_UINT32), -5);
    EXPECT_EQ(sdk->set(inner, id(kGain), &gain, 1, FG_TYPE_DOUBLE), FG_OK);
    EXPECT_EQ(readValue(&boardA, kXLength, 0), Value(uint64_t{1024}));
    uint32_t back = 0;
    EXPECT_EQ(sdk->get(inner, id(kXLength), &back, 0, FG_TYPE_UINT32), FG_OK) << "reads are not affected";
    clearFailWrites(kXLength);
    EXPECT_EQ(sdk->set(inner, id(kXLength), &width, 0, FG_TYPE_UINT32), FG_OK);
    EXPECT_EQ(journalLines(),
              (std::vector<std::string>{"Device1_Process0_Buffer_0_XLength=9@0 !-5", "Device1_Process0_Gain=3@1",
                                        "Device1_Process0_Buffer_0_XLength=9@0"}));
    EXPECT_EQ(journalNames(), (std::vector<std::string>{kXLength, kGain, kXLength}));
    clearJournal();
    EXPECT_TRUE(journalLines().empty());
}

// Even failInit(0) fails the open, leaving 0 in lastError, so the code 0 alone does not mean
// success.
TEST_F(SdkFailures, InitFailsOnCommandAndOnBadArguments) {
    failInit(-123);
    EXPECT_EQ(open(&boardB), nullptr);
    EXPECT_EQ(sdk->init("TestDesign.hap", &boardB, package), nullptr);
    EXPECT_EQ(sdk->lastError(nullptr), -123);
    failInit(0);
    EXPECT_EQ(open(&boardB), nullptr);
    EXPECT_EQ(sdk->lastError(nullptr), 0);
    clearFailInit();

    // A null board gives kErrorInvalidHandle, while a null package gives kErrorInitFailed.
    EXPECT_EQ(sdk->initSlaveAware("x", nullptr, package, 0), nullptr);
    EXPECT_EQ(sdk->lastError(nullptr), kErrorInvalidHandle);
    EXPECT_EQ(sdk->initSlaveAware("x", &boardB, nullptr, 0), nullptr);
    EXPECT_EQ(sdk->lastError(nullptr), kErrorInitFailed);

    // Plain init leaves applet null and records the package name and the board pointer. Two
    // handles are then live, the fixture's and this one.
    Fg_Struct* second = sdk->init("Mk2/TestDesign.hap", &boardB, package);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->applet, nullptr);
    EXPECT_EQ(lastInitPackageName(), "Mk2/TestDesign.hap");
    EXPECT_EQ(lastArguments("Fg_InitHandle").at(0), static_cast<int64_t>(reinterpret_cast<intptr_t>(&boardB)));
    EXPECT_EQ(liveInnerHandles(), 2u);
    EXPECT_EQ(sdk->freeGrabber(second), FG_OK);
    // A freed handle is refused by every later call, freeGrabber included.
    EXPECT_EQ(sdk->freeGrabber(second), kErrorInvalidHandle);
    const uint32_t width = 1;
    EXPECT_EQ(sdk->set(second, 1, &width, 0, FG_TYPE_UINT32), kErrorInvalidHandle);
    EXPECT_EQ(sdk->lastError(second), kErrorInvalidHandle);
}

using SdkTree = SimFixture;

// parameterInfo index 0 gives the first top-level category, and index 1 gives null. The top-level
// categories form a list linked through next and previous. A category holds its children in an
// array, with depth, parent name and child index set on each child. The XLength feature's current
// value is the parameter's start value, 1024.
TEST_F(SdkTree, TheDesignTreeIsBuiltFromThePackage) {
    ParameterInfoNode* camera = sdk->parameterInfo(inner, 0);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(sdk->parameterInfo(inner, 1), nullptr);
    EXPECT_EQ(camera->type, PI_NODE_CATEGORY);
    EXPECT_STREQ(camera->displayName, "Camera");
    EXPECT_EQ(camera->name, nullptr);
    ParameterInfoNode* misc = camera->next;
    ASSERT_NE(misc, nullptr);
    EXPECT_STREQ(misc->displayName, "Misc");
    EXPECT_EQ(misc->previous, camera);
    EXPECT_EQ(misc->next, nullptr);

    ASSERT_EQ(camera->v.category.childCount, 2);
    EXPECT_EQ(camera->v.category.nextChildIndex, 2);
    const ParameterInfoNode* region = camera->v.category.children[0];
    EXPECT_EQ(region->type, PI_NODE_CATEGORY);
    EXPECT_EQ(region->depth, 1);
    EXPECT_STREQ(region->parentName, "Camera");
    EXPECT_STREQ(region->name, "RoiCategory");
    const ParameterInfoNode* width = region->v.category.children[0];
    EXPECT_EQ(width->type, PI_NODE_UINT32);
    EXPECT_EQ(width->id, id(kXLength));
    EXPECT_STREQ(width->name, kXLength);
    EXPECT_STREQ(width->unit, "pixel");
    EXPECT_EQ(width->v.u32.max, 4096u);
    EXPECT_EQ(width->v.u32.inc, 8u);
    EXPECT_EQ(width->v.u32.value, 1024u);
    EXPECT_EQ(width->access, 7);

    const ParameterInfoNode* mode = camera->v.category.children[1];
    EXPECT_EQ(mode->childIndex, 1);
    EXPECT_EQ(mode->type, PI_NODE_ENUMERATION);
    EXPECT_EQ(mode->id, 77);
    EXPECT_EQ(mode->access, 3);
    ASSERT_EQ(mode->v.enumeration.entryCount, 2);
    EXPECT_STREQ(mode->v.enumeration.entryTexts[1], "On");
    EXPECT_EQ(mode->v.enumeration.entryValues[1], 1);
    EXPECT_STREQ(mode->v.enumeration.entrySymbols[0], "FG_OFF");
    // Entry symbols are optional, and an entry without one gives null.
    EXPECT_EQ(mode->v.enumeration.entrySymbols[1], nullptr);
    EXPECT_EQ(mode->v.enumeration.value, 1);

    ASSERT_EQ(misc->v.category.childCount, 5);
    const ParameterInfoNode* const* features = misc->v.category.children;
    EXPECT_EQ(features[0]->type, PI_NODE_STRING);
    EXPECT_STREQ(features[0]->v.string.text, "Inject point");
    EXPECT_EQ(features[0]->access, 1);
    EXPECT_EQ(features[1]->type, PI_NODE_DOUBLE);
    EXPECT_EQ(features[1]->v.dbl.inc, 0.25);
    EXPECT_EQ(features[2]->type, PI_NODE_UINT64);
    EXPECT_EQ(features[2]->v.u64.max, std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(features[3]->type, PI_NODE_INT32);
    EXPECT_EQ(features[3]->v.i32.min, -100);
    EXPECT_EQ(features[4]->type, PI_NODE_INT64);
    EXPECT_EQ(features[4]->v.i64.min, -9000000000);
    EXPECT_EQ(features[4]->visible, 0);
    EXPECT_EQ(features[4]->aux, 2);
}

// A package with parameters but no categories or features gives no tree.
TEST(SdkTreeAbsent, APackageWithoutTreeGivesNull) {
    reset();
    const std::string text = "kelo-package 1\nparam A uint32 0\n";
    void* package = pkgrt_openFromMemory(text.data(), text.size(), 1);
    SdkLibrary sdk;
    int board = 0;
    Fg_Struct* inner = sdk.initSlaveAware("x", &board, package, 0);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(sdk.parameterInfo(inner, 0), nullptr);
    sdk.freeGrabber(inner);
    pkgrt_release(package);
}

using SdkCalls = SimFixture;

// saveConfig writes a file that names the design, and fails with kErrorFile when the folder does
// not exist. After setEntryResult it returns the chosen result. A null path is still refused with
// kErrorNullPointer after that, so the argument check comes before the chosen result.
TEST_F(SdkCalls, SaveConfigWritesItsFileAndTakesAResult) {
    kelo::testing::TemporaryFolder folder;
    const std::string file = folder.file("design.cfg");
    ASSERT_EQ(sdk->saveConfig(inner, file.c_str()), FG_OK);
    EXPECT_EQ(lastSavedConfig(), file);
    EXPECT_NE(kelo::testing::readFile(file).find("design=TestDesign"), std::string::npos);
    EXPECT_EQ(sdk->saveConfig(inner, folder.file("missing/x.cfg").c_str()), kErrorFile);
    setEntryResult("Fg_saveConfig", -5001);
    EXPECT_EQ(sdk->saveConfig(inner, file.c_str()), -5001);
    EXPECT_EQ(sdk->saveConfig(inner, nullptr), kErrorNullPointer);
}

// These entries record their arguments as int64 values: pointers as their address (0 for null) and
// floats by their bit pattern. They return whatever setEntryResult chose, which may exceed 32 bits
// as for getStatusEx, and a negative result also lands in lastError. Fg_AllocShading gives a
// non-null pointer until its result is set to 0. An entry never called, such as Fg_stopAcquireEx,
// has an empty argument list, and a null handle is refused.
TEST_F(SdkCalls, AcquisitionStatusAndShadingRecordArgumentsAndReturnTheSetResult) {
    auto acquireEx = reinterpret_cast<Fg_AcquireEx_fn>(sdk->symbol("Fg_AcquireEx"));
    auto statusEx = reinterpret_cast<Fg_getStatusEx_fn>(sdk->symbol("Fg_getStatusEx"));
    auto allocShading = reinterpret_cast<Fg_AllocShading_fn>(sdk->symbol("Fg_AllocShading"));
    auto subValue = reinterpret_cast<Shad_SetSubValueLine_fn>(sdk->symbol("Shad_SetSubValueLine"));
    auto appletId = reinterpret_cast<Fg_getAppletId_fn>(sdk->symbol("Fg_getAppletId"));
    ASSERT_TRUE(acquireEx && statusEx && allocShading && subValue && appletId);

    EXPECT_EQ(acquireEx(inner, 1, 100, 2, nullptr), FG_OK);
    EXPECT_EQ(lastArguments("Fg_AcquireEx"), (std::vector<int64_t>{1, 100, 2, 0}));
    setEntryResult("Fg_AcquireEx", -3);
    EXPECT_EQ(acquireEx(inner, 0, -1, 0, nullptr), -3);
    EXPECT_EQ(sdk->lastError(inner), -3);

    setEntryResult("Fg_getStatusEx", int64_t{1} << 40);
    EXPECT_EQ(statusEx(inner, 7, 8, 1, nullptr), int64_t{1} << 40);
    EXPECT_EQ(lastArguments("Fg_getStatusEx"), (std::vector<int64_t>{7, 8, 1, 0}));
    setEntryResult("Fg_getAppletId", 2646);
    EXPECT_EQ(appletId(inner, nullptr), 2646);

    EXPECT_NE(allocShading(inner, 1, 2, 3), nullptr);
    setEntryResult("Fg_AllocShading", 0);
    EXPECT_EQ(allocShading(inner, 1, 2, 3), nullptr);
    EXPECT_EQ(subValue(inner, 4, 5, 6, 1.5f), FG_OK);
    EXPECT_EQ(lastArguments("Shad_SetSubValueLine"), (std::vector<int64_t>{4, 5, 6, std::bit_cast<int32_t>(1.5f)}));
    EXPECT_TRUE(lastArguments("Fg_stopAcquireEx").empty());
    EXPECT_EQ(acquireEx(nullptr, 0, 1, 0, nullptr), kErrorInvalidHandle);
}

} // namespace
} // namespace kelo::sim::testing
