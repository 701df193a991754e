// The state of the simulated board, shared by the SDK, the package runtime,
// register access and the control interface. One mutex guards all of it.
#pragma once

#include "Package.h"
#include "SdkTree.h"
#include "kelo/fg_applet.h"
#include "kelo/platform/pkgrt.h"
#include "kelo/sim/SimControl.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kelo::sim {

// The value of one design parameter on one board and DMA index. Unset
// numbers (and a missing text) stand for the design's start value.
struct Cell {
    Number scalar;
    bool hasText = false;
    std::string text;
    std::vector<Number> elements;
};

struct Board {
    std::shared_ptr<const Design> design; // of the last init on this board
    std::map<std::pair<std::string, uint32_t>, Cell> cells;
    std::map<std::pair<int32_t, uint32_t>, Number> sdkValues;
    std::map<int32_t, uint64_t> registers;
};

// The inner handle: the applet sees only the leading Fg_Struct.
struct Inner {
    Fg_Struct fg{};
    void* board = nullptr;
    std::shared_ptr<const Design> design;
    int32_t lastError = 0;
    std::map<const char*, std::unique_ptr<char[]>> handouts;
    std::unique_ptr<SdkTree> tree;
};

struct Package {
    std::shared_ptr<const Design> design;
    std::vector<PkgrtEvent> events; // by index; a null name marks a gap
};

struct State {
    std::mutex mutex;
    std::unordered_map<void*, Board> boards;
    std::unordered_map<const Fg_Struct*, std::unique_ptr<Inner>> inners;
    std::unordered_map<const void*, std::unique_ptr<Package>> packages;

    uint64_t callCounter = 0;
    uint64_t failCallAt = 0;
    int32_t failCallCode = 0;
    std::map<std::string, int32_t, std::less<>> failingWrites;
    bool initFails = false;
    int32_t initFailNumber = 0;
    int32_t lastInitError = 0;
    std::map<std::string, int64_t, std::less<>> entryResults;
    std::map<std::string, uint64_t, std::less<>> callCounts;
    std::map<std::string, std::vector<int64_t>, std::less<>> lastArgs;

    std::vector<JournalEntry> journal;
    std::vector<RegisterWrite> registerWrites;

    uint64_t sdkLoads = 0;
    uint64_t sdkUnloads = 0;
    uint64_t packageOpens = 0;
    uint64_t packageReleases = 0;
    std::string lastInitName;
    std::string lastSavedConfig;
    std::string lastLoadedConfig;
    std::string lastPackageError;

    void clear();
    Inner* inner(const Fg_Struct* handle);
    Package* package(const void* handle);
};

// Never destroyed: the SDK library's ELF destructor may report after the
// static objects of the process are gone.
State& state();

// A bounded copy of a caller's text; "" for null.
std::string boundedText(const char* text, size_t limit);

// SDK-owned parameters.
struct SdkParameter {
    int32_t id;
    const char* name;
    bool writable;
    ScalarType type;
    uint64_t start;
};
const SdkParameter* sdkParameter(int32_t id);

// The design value of a parameter on a board, presets and writes applied.
// Nothing when the stored value does not fit the parameter's type.
std::optional<Number> scalarOf(const Board& board, const DesignParameter& p, uint32_t dma);
std::optional<Number> elementOf(const Board& board, const DesignParameter& p, uint32_t dma, uint32_t index);
std::string textOf(const Board& board, const DesignParameter& p, uint32_t dma);
Number sdkValueOf(const Board& board, const SdkParameter& p, uint32_t dma);

} // namespace kelo::sim
