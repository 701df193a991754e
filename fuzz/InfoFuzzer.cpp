// Info with any query code, index and sub-index, and value and data
// pointers that are null or point to cells of honest size: the value cell
// holds eight bytes or a zero-terminated name, the data cell one pointer.
// What Info hands back (a text, a block) must be readable.
//
// Input: query (4 bytes, little-endian), index (4), sub-index (4), a flag
// byte (bit 0: null value, bit 1: null data), then the name.
#include "FuzzSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

uint32_t word(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

constexpr size_t kHeaderSize = 13;
constexpr size_t kTextBound = 1 << 20;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    kelo::fuzz::ensureSdkOnLibraryPath(argc, argv);
    // Started, so that the handle queries have handles to report.
    kelo::fuzz::startedApplet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHeaderSize) {
        return 0;
    }
    const auto query = static_cast<int32_t>(word(data));
    const uint32_t index = word(data + 4);
    const uint32_t subIndex = word(data + 8);
    const uint8_t flags = data[12];
    const size_t nameLength = size - kHeaderSize;

    std::vector<char> valueCell(std::max<size_t>(sizeof(uint64_t), nameLength + 1), '\0');
    std::memcpy(valueCell.data(), data + kHeaderSize, nameLength);
    std::vector<unsigned char> dataCell(sizeof(void*), 0);
    void* value = (flags & 1) != 0 ? nullptr : valueCell.data();
    void* dataPointer = (flags & 2) != 0 ? nullptr : dataCell.data();

    const int32_t result = kelo::fuzz::appletLibrary().Info(query, index, subIndex, value, dataPointer);
    if (result != 0 || dataPointer == nullptr) {
        return 0;
    }
    const void* handedBack = nullptr;
    std::memcpy(&handedBack, dataCell.data(), sizeof handedBack);
    if (handedBack == nullptr) {
        return 0;
    }
    volatile unsigned char first = *static_cast<const unsigned char*>(handedBack);
    (void)first;
    // With an empty name the value cell starts zeroed, so a size in it
    // tells a block (first and last byte readable) from a text (terminated).
    if (value == nullptr || nameLength != 0) {
        return 0;
    }
    uint64_t blockSize = 0;
    std::memcpy(&blockSize, valueCell.data(), sizeof blockSize);
    if (blockSize > 0) {
        volatile unsigned char last = static_cast<const unsigned char*>(handedBack)[blockSize - 1];
        (void)last;
    } else {
        (void)strnlen(static_cast<const char*>(handedBack), kTextBound);
    }
    return 0;
}
