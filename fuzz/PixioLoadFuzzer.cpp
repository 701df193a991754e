// Image files through the image I/O library's loader. An image that loads
// keeps within the stated caps, every sample it announces is readable, and
// an 8-bit one writes and loads back unchanged; a refused one hands out
// nothing.
#include "FuzzSupport.h"
#include "kelo/platform/pixio.h"
#include "kelo/sim/PixioControl.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Round trips stay small so that the fuzzer keeps its pace.
constexpr uint64_t kRoundTripBytes = 1 << 20;

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "kelo-fuzz: pixio: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const kelo::fuzz::InputFile input("input.tif");
    static const kelo::fuzz::InputFile written("written.tif");
    input.write(data, size);

    void* pixels = nullptr;
    int32_t width = -1, height = -1, bits = -1, samples = -1;
    if (pixio_loadImage(input.path().c_str(), &pixels, &width, &height, &bits, &samples) == 0) {
        if (pixels != nullptr || width != 0 || height != 0 || bits != 0 || samples != 0)
            broken("a refused load left outputs set");
        if (kelo::sim::pixio::outstandingImages() != 0)
            broken("a refused load left an image out");
        return 0;
    }
    if (pixels == nullptr || width < 1 || height < 1 || width > PIXIO_MAX_DIMENSION || height > PIXIO_MAX_DIMENSION ||
        (bits != 8 && bits != 16) || samples != 1)
        broken("a loaded image is outside the caps");
    const uint64_t bytes = uint64_t(width) * uint64_t(height) * uint64_t(bits / 8);
    if (bytes > PIXIO_MAX_IMAGE_BYTES)
        broken("a loaded image is larger than the cap");
    volatile uint8_t last = static_cast<const uint8_t*>(pixels)[bytes - 1];
    (void)last;

    if (bits == 8 && bytes <= kRoundTripBytes) {
        if (pixio_writeImage(written.path().c_str(), pixels, width, height, 8, 1) != PIXIO_OK)
            broken("a loaded 8-bit image cannot be written");
        void* again = nullptr;
        int32_t w = 0, h = 0, b = 0, s = 0;
        if (pixio_loadImage(written.path().c_str(), &again, &w, &h, &b, &s) == 0)
            broken("a written image does not load");
        if (w != width || h != height || b != 8 || s != 1 || std::memcmp(again, pixels, bytes) != 0)
            broken("a written image loads back different");
        pixio_releaseImage(again);
    }
    pixio_releaseImage(pixels);
    if (kelo::sim::pixio::outstandingImages() != 0)
        broken("an image is left out after its release");
    return 0;
}
