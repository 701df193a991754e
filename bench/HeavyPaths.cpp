// The paths where a user waits longest, each beside its floor measured in
// the same run: the shading apply of full-size reference images in every
// gain mode, the manual shading line writes, the write-out of the buffers
// (`Shad_FreeAccess`), and one port's XML per byte. The shading rows run
// for every applet that hands out a shading handle.
#include "BenchSupport.h"
#include "IoFloor.h"

#include <kelo/fg_applet.h>
#include <kelo/sim/SimControl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace kelo::bench {

namespace {

using kelo::testing::StartedApplet;

// The design's shading buffers: 8192 lines of 16384 coefficients.
constexpr int32_t kWidth = 16384;
constexpr int32_t kLines = 8192;
constexpr size_t kPixels = static_cast<size_t>(kWidth) * kLines;
constexpr size_t kImageBytes = kPixels / 2;
constexpr int kCoefficientImages = 4;

constexpr int32_t kShadingGrayFileName = 300101;
constexpr int32_t kShadingBlackFileName = 300103;
constexpr int32_t kShadingGainCorrectionMode = 300106;
constexpr int32_t kShadingApplySettings = 300107;
constexpr int32_t kShadingGainNormalizationValue = 300108;

struct ReferencePair {
    std::string black;
    std::string gray;
};

// Black levels of 0 to 31 and gray levels of 140 to 251, with one pixel in
// a thousand of each out of line (dead pixels for a threshold of 40).
const ReferencePair& fullSizeReferences() {
    static const ReferencePair pair = [] {
        ReferencePair made{benchFolder() + "/black.tif", benchFolder() + "/gray.tif"};
        std::vector<uint8_t> black(kPixels);
        std::vector<uint8_t> gray(kPixels);
        uint32_t state = 12345;
        for (size_t i = 0; i < kPixels; ++i) {
            state = state * 1664525u + 1013904223u;
            const uint32_t r = state >> 8;
            black[i] = static_cast<uint8_t>(r % 1000 == 0 ? 200 : (r >> 10) & 31);
            gray[i] = static_cast<uint8_t>(r % 1000 == 1 ? 20 : 140 + (r >> 12) % 112);
        }
        if (!writeGrayTiff(made.black, black.data(), kWidth, kLines) ||
            !writeGrayTiff(made.gray, gray.data(), kWidth, kLines)) {
            std::fprintf(stderr, "the reference images cannot be written\n");
        }
        return made;
    }();
    return pair;
}

// The tests' size: 4 x 2 pixels.
const ReferencePair& smallReferences() {
    static const ReferencePair pair = [] {
        ReferencePair made{benchFolder() + "/black-small.tif", benchFolder() + "/gray-small.tif"};
        const uint8_t black[8] = {1, 2, 3, 4, 5, 6, 7, 200};
        const uint8_t gray[8] = {200, 210, 220, 230, 240, 250, 20, 180};
        writeGrayTiff(made.black, black, 4, 2);
        writeGrayTiff(made.gray, gray, 4, 2);
        return made;
    }();
    return pair;
}

double median(std::vector<double> samples) {
    if (samples.empty()) {
        return 0;
    }
    std::nth_element(samples.begin(), samples.begin() + static_cast<long>(samples.size() / 2), samples.end());
    return samples[samples.size() / 2];
}

// Seconds of each repetition of the two I/O floors.
std::vector<double> applyFloorSamples;
std::vector<double> writeOutFloorSamples;

void reportAgainst(benchmark::State& state, const std::vector<double>& floorSamples, double seconds) {
    const double floor = median(floorSamples);
    if (floor > 0) {
        state.counters["floorMs"] = floor * 1e3;
        state.counters["xFloor"] = seconds / floor;
    }
}

double secondsOf(const std::function<void()>& body) {
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Memory the floors keep between repetitions, touched before the first.
struct FloorMemory {
    std::vector<uint8_t> black;
    std::vector<uint8_t> gray;
    std::vector<uint8_t> offsets = std::vector<uint8_t>(kPixels, 1);
    std::vector<uint8_t> gains = std::vector<uint8_t>(kPixels, 1);
    std::vector<uint8_t> readBack[kCoefficientImages];
};

FloorMemory& floorMemory() {
    static FloorMemory memory;
    return memory;
}

// The four coefficient images written, read back as the design reads them,
// and removed.
bool writeAndReadCoefficientImages(FloorMemory& memory) {
    for (int image = 0; image < kCoefficientImages; ++image) {
        const std::string path = benchFolder() + "/coefficients-" + std::to_string(image) + ".tif";
        const uint8_t* source = (image < 2 ? memory.offsets : memory.gains).data() + (image % 2) * kImageBytes;
        int32_t width = 0;
        int32_t height = 0;
        if (!writeGrayTiff(path, source, kWidth / 2, kLines) ||
            !readGrayTiff(path, memory.readBack[image], width, height)) {
            return false;
        }
        ::unlink(path.c_str());
    }
    return true;
}

// What an apply of the full-size references cannot do without: read both
// references, one pass over their 256 MiB making the 256 MiB of
// coefficients, the coefficient images' write, read-back and removal; all
// into memory kept from the repetition before.
bool applyFloorOnce(FloorMemory& memory) {
    const ReferencePair& references = fullSizeReferences();
    int32_t width = 0;
    int32_t height = 0;
    if (!readGrayTiff(references.black, memory.black, width, height) ||
        !readGrayTiff(references.gray, memory.gray, width, height)) {
        return false;
    }
    const uint8_t* black = memory.black.data();
    const uint8_t* gray = memory.gray.data();
    uint8_t* offsets = memory.offsets.data();
    uint8_t* gains = memory.gains.data();
    for (size_t i = 0; i < kPixels; ++i) {
        offsets[i] = black[i];
        gains[i] = static_cast<uint8_t>(gray[i] - black[i]);
    }
    return writeAndReadCoefficientImages(memory);
}

void shadingApplyFloor(benchmark::State& state) {
    FloorMemory& memory = floorMemory();
    if (!applyFloorOnce(memory)) { // touches the kept memory
        state.SkipWithError("the floor's I/O fails");
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        seconds = secondsOf([&] { applyFloorOnce(memory); });
    }
    applyFloorSamples.push_back(seconds);
}

void shadingWriteOutFloor(benchmark::State& state) {
    FloorMemory& memory = floorMemory();
    if (!writeAndReadCoefficientImages(memory)) {
        state.SkipWithError("the floor's I/O fails");
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        seconds = secondsOf([&] { writeAndReadCoefficientImages(memory); });
    }
    writeOutFloorSamples.push_back(seconds);
}

bool setShading(StartedApplet& applet, int32_t id, const void* value, int32_t type) {
    return applet.set(id, value, 0, type) == 0;
}

// Names the references and sets the gain mode (the custom mode with a
// normalization value of 200).
bool prepareApply(StartedApplet& applet, const ReferencePair& references, int32_t mode) {
    const double normalization = 200;
    return setShading(applet, kShadingBlackFileName, references.black.c_str(), FG_TYPE_CHAR_BUFFER) &&
           setShading(applet, kShadingGrayFileName, references.gray.c_str(), FG_TYPE_CHAR_BUFFER) &&
           setShading(applet, kShadingGainCorrectionMode, &mode, FG_TYPE_INT32) &&
           (mode != 3 || setShading(applet, kShadingGainNormalizationValue, &normalization, FG_TYPE_DOUBLE));
}

void shadingApply(benchmark::State& state, Subject& subject, const ReferencePair& references, bool againstFloor) {
    StartedApplet& applet = *subject.applets[0];
    const auto mode = static_cast<int32_t>(state.range(0));
    if (!prepareApply(applet, references, mode)) {
        state.SkipWithError("the shading settings are refused");
        return;
    }
    const int32_t apply = 1;
    double seconds = 0;
    for (auto _ : state) {
        int32_t result = 0;
        seconds = secondsOf([&] { result = applet.set(kShadingApplySettings, &apply, 0, FG_TYPE_INT32); });
        if (result != 0) {
            state.SkipWithError("the apply fails");
            break;
        }
        kelo::sim::clearJournal();
    }
    if (againstFloor) {
        reportAgainst(state, applyFloorSamples, seconds);
    }
}

// A held shading handle of the applet's wrapper, or null.
void* heldShadingHandle(Subject& subject) {
    Fg_Struct* fg = subject.applets[0]->fg();
    void* handle = subject.library->Fg_AllocShading(fg, 0, 0, 0);
    if (handle != nullptr && subject.library->Shad_GetAccess(fg, reinterpret_cast<uintptr_t>(handle), 0, 0) != 0) {
        subject.library->Fg_FreeShading(fg, reinterpret_cast<uintptr_t>(handle), 0, 0);
        return nullptr;
    }
    return handle;
}

// Shad_SetSubValueLine and Shad_SetMultValueLine of each pixel along the
// lines, each line closed by Shad_WriteActLine. The per-call floor is timed
// in turn with them: after each chunk of 1024 pixels (with the benchmark's
// clock paused) as many stores of the floor's table as set calls were made,
// so that a loaded machine slows both alike. `setNs` is the time of a set
// call, `floorNs` that of a floor store, `writeLineUs` that of a line write
// (not in `setNs`).
void shadingLineWrites(benchmark::State& state, Subject& subject) {
    using Clock = std::chrono::steady_clock;
    constexpr int64_t kChunk = 1024; // pixels; a line is a whole number of chunks
    static_assert(kWidth % kChunk == 0);
    Fg_Struct* fg = subject.applets[0]->fg();
    void* handle = heldShadingHandle(subject);
    if (handle == nullptr) {
        state.SkipWithError("no shading handle");
        return;
    }
    const auto h = reinterpret_cast<uintptr_t>(handle);
    kelo::testing::AppletLibrary& library = *subject.library;
    FloorTable table;
    int32_t id = 77007;
    uint32_t value = 0;
    benchmark::DoNotOptimize(&id);
    uintptr_t x = 0;
    uintptr_t line = 0;
    int64_t inChunk = 0;
    int64_t chunks = 0;
    int64_t lines = 0;
    Clock::duration setTime{};
    Clock::duration floorTime{};
    Clock::duration lineTime{};
    Clock::time_point chunkStart = Clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(library.Shad_SetSubValueLine(fg, h, x, 0, 3.0f));
        benchmark::DoNotOptimize(library.Shad_SetMultValueLine(fg, h, x, 0, 1.25f));
        ++x;
        if (++inChunk == kChunk) {
            setTime += Clock::now() - chunkStart;
            state.PauseTiming();
            if (x == kWidth) {
                const Clock::time_point start = Clock::now();
                library.Shad_WriteActLine(fg, h, line, 0);
                lineTime += Clock::now() - start;
                line = (line + 1) % kLines;
                x = 0;
                ++lines;
            }
            const Clock::time_point floorStart = Clock::now();
            for (int64_t i = 0; i < 2 * kChunk; ++i) {
                benchmark::DoNotOptimize(table.store(id, value));
                value ^= 1;
            }
            floorTime += Clock::now() - floorStart;
            state.ResumeTiming();
            inChunk = 0;
            ++chunks;
            chunkStart = Clock::now();
        }
    }
    library.Fg_FreeShading(fg, h, 0, 0);
    if (chunks > 0) {
        const auto perCall = [&](Clock::duration total) {
            return std::chrono::duration<double, std::nano>(total).count() / static_cast<double>(2 * kChunk * chunks);
        };
        state.counters["setNs"] = perCall(setTime);
        state.counters["floorNs"] = perCall(floorTime);
        state.counters["xFloor"] = perCall(setTime) / perCall(floorTime);
    }
    if (lines > 0) {
        state.counters["writeLineUs"] = std::chrono::duration<double, std::micro>(lineTime).count() / lines;
    }
}

void shadingFreeAccess(benchmark::State& state, Subject& subject) {
    Fg_Struct* fg = subject.applets[0]->fg();
    void* handle = heldShadingHandle(subject);
    if (handle == nullptr) {
        state.SkipWithError("no shading handle");
        return;
    }
    const auto h = reinterpret_cast<uintptr_t>(handle);
    kelo::testing::AppletLibrary& library = *subject.library;
    double seconds = 0;
    for (auto _ : state) {
        int32_t result = 0;
        seconds = secondsOf([&] { result = library.Shad_FreeAccess(fg, h, 0, 0); });
        state.PauseTiming();
        if (result != 0 || library.Shad_GetAccess(fg, h, 0, 0) != 0) {
            state.SkipWithError("the write-out fails");
            state.ResumeTiming();
            break;
        }
        kelo::sim::clearJournal();
        state.ResumeTiming();
    }
    library.Fg_FreeShading(fg, h, 0, 0);
    reportAgainst(state, writeOutFloorSamples, seconds);
}

// The applet's document of port A, or empty.
std::string documentOf(Subject& subject) {
    Fg_Struct* fg = subject.applets[0]->fg();
    uint64_t size = 0;
    if (subject.library->Fg_getParameterInfoXML(fg, 0, nullptr, &size) != 0 || size == 0) {
        return {};
    }
    std::string xml(size, '\0');
    if (subject.library->Fg_getParameterInfoXML(fg, 0, xml.data(), &size) != 0) {
        return {};
    }
    xml.resize(size - 1);
    return xml;
}

// What a size query and a fill cannot do without: the same document put
// together from its lines in kept memory, once, and copied to the caller.
void parameterInfoXmlFloor(benchmark::State& state, Subject& subject) {
    const std::string document = documentOf(subject);
    if (document.empty()) {
        state.SkipWithError("no document");
        return;
    }
    std::vector<std::string_view> lines;
    for (size_t start = 0; start < document.size();) {
        const size_t end = std::min(document.find('\n', start), document.size() - 1) + 1;
        lines.push_back(std::string_view(document).substr(start, end - start));
        start = end;
    }
    std::string built;
    built.reserve(document.size());
    std::string buffer(document.size() + 1, '\0');
    const double nanoseconds = nanosecondsPer(state.max_iterations, [&] {
        for (auto _ : state) {
            built.clear();
            for (const std::string_view line : lines) {
                built.append(line);
            }
            std::memcpy(buffer.data(), built.data(), built.size());
            benchmark::DoNotOptimize(buffer.data());
        }
    });
    state.counters["bytes"] = static_cast<double>(document.size());
    state.counters["nsPerByte"] = nanoseconds / static_cast<double>(document.size());
}

bool hasShading(Subject& subject) {
    Fg_Struct* fg = subject.applets[0]->fg();
    void* handle = subject.library->Fg_AllocShading(fg, 0, 0, 0);
    if (handle == nullptr) {
        return false;
    }
    subject.library->Fg_FreeShading(fg, reinterpret_cast<uintptr_t>(handle), 0, 0);
    return true;
}

} // namespace

void registerHeavyPaths(std::vector<std::unique_ptr<Subject>>& subjects) {
    for (auto& owned : subjects) {
        registerFor("ParameterInfoXmlOnePortFloor", *owned, parameterInfoXmlFloor)->Unit(benchmark::kMicrosecond);
    }
    std::vector<Subject*> shading;
    for (auto& owned : subjects) {
        if (hasShading(*owned)) {
            shading.push_back(owned.get());
        }
    }
    if (shading.empty()) {
        return;
    }
    // The floors run before the rows that are compared with them; one
    // iteration each is a quarter to several seconds.
    benchmark::RegisterBenchmark("ShadingApplyFloor", shadingApplyFloor)->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ShadingWriteOutFloor", shadingWriteOutFloor)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    for (Subject* subject : shading) {
        registerFor("ShadingApplyFullSize", *subject,
                    [](benchmark::State& s, Subject& t) { shadingApply(s, t, fullSizeReferences(), true); })
            ->ArgName("mode")
            ->DenseRange(0, 3)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        registerFor("ShadingApplySmallReferences", *subject,
                    [](benchmark::State& s, Subject& t) { shadingApply(s, t, smallReferences(), false); })
            ->ArgName("mode")
            ->Arg(0)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        registerFor("ShadingLineWrites", *subject, shadingLineWrites);
        registerFor("ShadingFreeAccess", *subject, shadingFreeAccess)->Iterations(1)->Unit(benchmark::kMillisecond);
    }
}

} // namespace kelo::bench
