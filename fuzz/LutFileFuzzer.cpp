// Lookup-table files through every reader: gray (one channel), colour
// (three channels) and knee (three channels of doubles). The readers must
// keep within the caller's table whatever count the file states.
#include "FuzzSupport.h"

#include "kelo/formats/LutFile.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Table sizes of the callers: the largest integer LUT and knee table an
// applet reads.
constexpr uint32_t kTableSize = 4096;
constexpr int32_t kKneeCount = 1024;

template <typename Value> void checkAndFree(LutChannelOf<Value>& channel, uint32_t limit) {
    if (channel.nrOfElements > limit) {
        std::abort();
    }
    if (channel.values != nullptr && channel.nrOfElements > 0) {
        // Every entry the count announces is readable.
        volatile Value last = channel.values[channel.nrOfElements - 1];
        (void)last;
    }
    freeLutValues(channel);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const kelo::fuzz::InputFile input("input.lut");
    input.write(data, size);
    const char* path = input.path().c_str();

    {
        LutFile file;
        LutChannel gray;
        gray.nrOfElements = kTableSize;
        file.readChannel(path, &gray, "[gray]");
        checkAndFree(gray, kTableSize);
    }
    {
        LutFile file;
        LutChannel red, green, blue;
        for (LutChannel* channel : {&red, &green, &blue}) {
            channel->nrOfElements = kTableSize;
        }
        file.readColorLut(path, &red, &green, &blue);
        for (LutChannel* channel : {&red, &green, &blue}) {
            checkAndFree(*channel, kTableSize);
        }
    }
    {
        LutFile file;
        KneeLutChannel red, green, blue;
        for (KneeLutChannel* channel : {&red, &green, &blue}) {
            channel->number = kKneeCount;
        }
        file.readColorKneeLut(path, &red, &green, &blue);
        for (KneeLutChannel* channel : {&red, &green, &blue}) {
            if (channel->values != nullptr) {
                volatile double last = channel->values[kKneeCount - 1];
                (void)last;
            }
            freeLutValues(*channel);
        }
    }
    {
        // The single-channel knee form and the key readers on their own.
        LutFile file;
        KneeLutChannel knee;
        knee.number = kKneeCount;
        file.readKneeChannel(path, &knee, "[knee]");
        freeLutValues(knee);
        int32_t value = 0;
        double real = 0.0;
        file.readIntKey("nrOfElements", &value, "=");
        file.readDoubleKey("gamma", &real, "=;");
    }
    return 0;
}
