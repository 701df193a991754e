// The exported entries run the current table of operations, after the
// injected failures; every image handed out is remembered with the release
// that belongs to it, so that tests can count leaks and a pointer the
// library did not hand out is never freed.
#include "Internal.h"

#include <mutex>
#include <unordered_map>

// Gives the exported entries C linkage, so their names stay unmangled, and default visibility, so
// they stay exported even when the rest of the library is built with hidden symbols.
#define PIXIO_EXPORT extern "C" __attribute__((visibility("default")))

namespace kelo::sim::pixio {

namespace {

// Every field is read and written only under `mutex`. `handedOut` maps each pointer a load
// returned to the release of the table that made it, so a later `setOperations` cannot pair an
// image with the wrong release.
struct State {
    std::mutex mutex;
    Operations operations = defaultOperations();
    uint64_t loads = 0;
    uint64_t writes = 0;
    // Zero means no failure is injected, because the pre-incremented counters are at least 1 when
    // compared. The counters run from `reset`, not from this call: after 2 loads, `failNthLoad(3)`
    // fails the very next load.
    uint64_t failLoadAt = 0;
    uint64_t failWriteAt = 0;
    int32_t failWriteCode = PIXIO_ERROR_WRITE;
    uint64_t foreignReleases = 0;
    std::unordered_map<void*, void (*)(void*)> handedOut;
};

State& state() {
    static State* s = new State; // outlives every caller's static destructors
    return *s;
}

using Guard = std::lock_guard<std::mutex>;

} // namespace

Operations defaultOperations() {
    return Operations{internal::loadTiff, internal::writeTiff, internal::releasePixels};
}

int32_t loadInto(const char* fileName, std::vector<uint8_t>& pixels, int32_t& width, int32_t& height,
                 int32_t& bitsPerSample) {
    return internal::loadTiffInto(fileName, pixels, width, height, bitsPerSample);
}

// A null entry falls back to the TIFF operation, so the table never holds a null pointer. The
// counters and the remembered images are left as they are.
void setOperations(const Operations& operations) {
    const Operations defaults = defaultOperations();
    State& s = state();
    Guard guard(s.mutex);
    s.operations.load = operations.load ? operations.load : defaults.load;
    s.operations.write = operations.write ? operations.write : defaults.write;
    s.operations.release = operations.release ? operations.release : defaults.release;
}

void reset() {
    State& s = state();
    Guard guard(s.mutex);
    s.operations = defaultOperations();
    // `handedOut` is not cleared, so images loaded before the reset still count as outstanding and
    // are still freed by their own release.
    s.loads = s.writes = s.failLoadAt = s.failWriteAt = s.foreignReleases = 0;
    s.failWriteCode = PIXIO_ERROR_WRITE;
}

void failNthLoad(uint64_t n) {
    State& s = state();
    Guard guard(s.mutex);
    s.failLoadAt = n;
}

void failNthWrite(uint64_t n, int32_t code) {
    State& s = state();
    Guard guard(s.mutex);
    s.failWriteAt = n;
    // Replacing `PIXIO_OK` keeps an injected write failure from reading as success.
    s.failWriteCode = code != PIXIO_OK ? code : PIXIO_ERROR_WRITE;
}

// The failure is kept per thread, so this reports only the calling thread's last load or write.
Failure lastFailure() {
    return internal::notedFailure();
}

uint64_t loadCount() {
    State& s = state();
    Guard guard(s.mutex);
    return s.loads;
}

uint64_t writeCount() {
    State& s = state();
    Guard guard(s.mutex);
    return s.writes;
}

uint64_t outstandingImages() {
    State& s = state();
    Guard guard(s.mutex);
    return s.handedOut.size();
}

uint64_t foreignReleases() {
    State& s = state();
    Guard guard(s.mutex);
    return s.foreignReleases;
}

} // namespace kelo::sim::pixio

using namespace kelo::sim::pixio;

namespace {

// The table is copied under the lock and then run outside it. File work does not hold the mutex,
// and this load keeps the release that matches its own load even if `setOperations` runs
// meanwhile.
int32_t loadImage(const char* fileName, void** pixels, int32_t* width, int32_t* height, int32_t* bitsPerSample,
                  int32_t* samplesPerPixel) {
    State& s = state();
    Operations operations;
    {
        Guard guard(s.mutex);
        operations = s.operations;
        // An injected failure still advances the count and clears the outputs as a real failure
        // would.
        if (++s.loads == s.failLoadAt) {
            internal::clearLoadOutputs(pixels, width, height, bitsPerSample, samplesPerPixel);
            internal::noteFailure(Failure::Injected);
            return 0;
        }
    }
    const int32_t loaded = operations.load(fileName, pixels, width, height, bitsPerSample, samplesPerPixel);
    if (loaded == 0 || !pixels || !*pixels)
        return loaded;
    // If remembering the pointer throws, the image is freed at once with its own release, so a
    // caller never holds an image that cannot be released.
    try {
        Guard guard(s.mutex);
        s.handedOut.emplace(*pixels, operations.release);
    } catch (...) {
        operations.release(*pixels);
        *pixels = nullptr;
        internal::noteFailure(Failure::Memory);
        return 0;
    }
    return loaded;
}

int32_t writeImage(const char* fileName, const void* pixels, int32_t width, int32_t height, int32_t bitsPerSample,
                   int32_t samplesPerPixel) {
    State& s = state();
    Operations operations;
    {
        Guard guard(s.mutex);
        operations = s.operations;
        if (++s.writes == s.failWriteAt) {
            internal::noteFailure(Failure::Injected);
            return s.failWriteCode;
        }
    }
    return operations.write(fileName, pixels, width, height, bitsPerSample, samplesPerPixel);
}

// A pointer not in the map is counted and left alone. This includes a second release of the same
// image, since the first release erased its entry.
void releaseImage(void* pixels) {
    State& s = state();
    void (*release)(void*) = nullptr;
    {
        Guard guard(s.mutex);
        const auto found = s.handedOut.find(pixels);
        if (found == s.handedOut.end()) {
            ++s.foreignReleases;
            return;
        }
        release = found->second;
        s.handedOut.erase(found);
    }
    // Runs outside the lock, after the entry is gone.
    release(pixels);
}

} // namespace

// Exceptions must not cross into C callers. Any that reach here are reported as memory failures,
// and the load returns 0.
PIXIO_EXPORT int32_t pixio_loadImage(const char* fileName, void** pixels, int32_t* width, int32_t* height,
                                     int32_t* bitsPerSample, int32_t* samplesPerPixel) {
    try {
        return loadImage(fileName, pixels, width, height, bitsPerSample, samplesPerPixel);
    } catch (...) {
        internal::noteFailure(Failure::Memory);
        return 0;
    }
}

PIXIO_EXPORT int32_t pixio_writeImage(const char* fileName, const void* pixels, int32_t width, int32_t height,
                                      int32_t bitsPerSample, int32_t samplesPerPixel) {
    try {
        return writeImage(fileName, pixels, width, height, bitsPerSample, samplesPerPixel);
    } catch (...) {
        internal::noteFailure(Failure::Memory);
        return PIXIO_ERROR_WRITE;
    }
}

PIXIO_EXPORT void pixio_releaseImage(void* pixels) {
    // A null pointer returns here without being counted as foreign.
    if (!pixels)
        return;
    try {
        releaseImage(pixels);
    } catch (...) {
        // Only locking can throw, before anything was freed or forgotten.
    }
}
