// The behaviour behind the simulated package runtime and register access.
#include "Internal.h"
#include "State.h"

#include <cstdio>
#include <fstream>
#include <shared_mutex>
#include <string>
#include <utility>
#include <vector>

namespace kelo::sim::internal {

namespace {

using Guard = std::lock_guard<std::mutex>;
using ReadGuard = std::shared_lock<RegistryLock>;
using WriteGuard = std::unique_lock<RegistryLock>;

// Registers a parsed design as a new package and returns the package's address as its handle, or,
// when parsing failed, records and prints the parser's error and returns null. The registry is
// held for writing throughout, so the package map and lastPackageError change together.
void* adopt(ParseResult parsed) {
    State& s = state();
    WriteGuard registry(s.registry);
    if (!parsed.design) {
        s.lastPackageError = parsed.error;
        std::fprintf(stderr, "kelo-sim: package refused: %s\n", parsed.error.c_str());
        return nullptr;
    }
    auto package = std::make_unique<Package>();
    package->design = std::move(parsed.design);
    // Events are laid out in a table indexed directly by their own index and sized by the last
    // key. For example, events 0 and 3 give four slots, with 1 and 2 left as {nullptr, 0}, which
    // designEvent reports as absent.
    const auto& events = package->design->events;
    if (!events.empty()) {
        package->events.resize(static_cast<size_t>(events.rbegin()->first) + 1, PkgrtEvent{nullptr, 0});
        for (const auto& [index, event] : events)
            package->events[static_cast<size_t>(index)] = {event.name.c_str(), event.kind};
    }
    void* handle = package.get();
    s.packages.emplace(handle, std::move(package));
    ++s.packageOpens;
    // A successful open clears the error left by an earlier refused one.
    s.lastPackageError.clear();
    return handle;
}

// An applet opens the same embedded package at every start; a design is
// never changed once parsed, so the last few are kept by their text and
// shared.
ParseResult parseRemembered(std::string_view text) {
    // Lookups and insertions take this mutex, but parsing runs outside it, so parses of different
    // texts do not wait on one another. Only successful parses are kept. Once four are held, the
    // oldest insertion is dropped first, and a hit does not move an entry.
    static std::mutex mutex;
    static std::vector<std::pair<std::string, std::shared_ptr<const Design>>> recent;
    constexpr size_t kRemembered = 4;
    {
        Guard guard(mutex);
        for (const auto& [remembered, design] : recent)
            if (remembered == text)
                return {design, {}};
    }
    ParseResult parsed = parsePackage(text);
    if (parsed.design) {
        Guard guard(mutex);
        if (recent.size() == kRemembered)
            recent.erase(recent.begin());
        recent.emplace_back(std::string(text), parsed.design);
    }
    return parsed;
}

// Records why an open was refused, under the registry write lock as adopt does, and prints it.
void refuse(std::string error) {
    State& s = state();
    WriteGuard registry(s.registry);
    std::fprintf(stderr, "kelo-sim: package refused: %s\n", error.c_str());
    s.lastPackageError = std::move(error);
}

// Runs body on the package's design under the registry read lock, so a concurrent releasePackage
// cannot remove the package during the call. An unknown handle returns fallback without calling
// body.
template <typename Result, typename Body> Result onPackage(void* handle, Result fallback, Body&& body) noexcept {
    State& s = state();
    ReadGuard registry(s.registry);
    const Package* p = s.package(handle);
    return p ? body(*p->design, *p) : fallback;
}

// Width 12 gives 0xFFF. Widths of 64 and above get all ones directly, because shifting a 64-bit
// value by 64 is undefined.
uint64_t widthMask(int32_t width) {
    return width >= 64 ? ~uint64_t{0} : (uint64_t{1} << width) - 1u;
}

} // namespace

void* openPackageFromMemory(const void* bytes, size_t size, int32_t) noexcept {
    try {
        // A null pointer is accepted only with size zero, which is parsed as empty text.
        if (!bytes && size > 0) {
            refuse("no package bytes");
            return nullptr;
        }
        if (size > kMaxPackageBytes) {
            refuse("package larger than " + std::to_string(kMaxPackageBytes) + " bytes");
            return nullptr;
        }
        // Goes through the parse cache, so repeated opens of the same bytes share one design.
        return adopt(parseRemembered(std::string_view(static_cast<const char*>(bytes), size)));
    } catch (...) {
        // An exception here returns null without recording an error.
        return nullptr;
    }
}

void* openPackageFromFile(const char* fileName, int32_t, int32_t) noexcept {
    try {
        if (!fileName) {
            refuse("no package file name");
            return nullptr;
        }
        const std::string name = boundedText(fileName, kMaxTextLength);
        std::ifstream file(name, std::ios::binary);
        if (!file) {
            refuse("cannot open package file '" + name + "'");
            return nullptr;
        }
        // The buffer is one byte longer than the limit, so a file over the limit shows up in
        // gcount instead of being silently cut off.
        std::string content(kMaxPackageBytes + 1, '\0');
        file.read(content.data(), static_cast<std::streamsize>(content.size()));
        // A short read sets eofbit and failbit but not badbit, so only a real stream error is
        // refused here.
        if (file.bad()) {
            refuse("cannot read package file '" + name + "'");
            return nullptr;
        }
        content.resize(static_cast<size_t>(file.gcount()));
        if (content.size() > kMaxPackageBytes) {
            refuse("package file '" + name + "' larger than " + std::to_string(kMaxPackageBytes) + " bytes");
            return nullptr;
        }
        // Parsed directly, not through the parse cache.
        return adopt(parsePackage(content));
    } catch (...) {
        return nullptr;
    }
}

void releasePackage(void* package) noexcept {
    State& s = state();
    WriteGuard registry(s.registry);
    // A release is counted only when the handle was registered, so unknown or repeated releases
    // change nothing.
    if (s.packages.erase(package))
        ++s.packageReleases;
}

int32_t registerCount(void* package) noexcept {
    return onPackage(package, 0,
                     [](const Design& d, const Package&) { return static_cast<int32_t>(d.registers.size()); });
}

const char* registerName(void* package, int32_t index) noexcept {
    return onPackage(package, static_cast<const char*>(nullptr), [&](const Design& d, const Package&) -> const char* {
        // Register indices here are 1-based: index 1 names registers[0].
        if (index < 1 || static_cast<size_t>(index) > d.registers.size())
            return nullptr;
        return d.registers[static_cast<size_t>(index) - 1].name.c_str();
    });
}

int32_t registerId(void* package, const char* name) noexcept {
    try {
        return onPackage(package, -1, [&](const Design& d, const Package&) -> int32_t {
            if (!name)
                return -1;
            // Reading one character past kMaxNameLength keeps an overlong name from being cut down
            // to a shorter name that might exist. The map yields a position in registers, and the
            // register's id is returned from it.
            auto it = d.registerByName.find(boundedText(name, kMaxNameLength + 1));
            return it == d.registerByName.end() ? -1 : d.registers[it->second].id;
        });
    } catch (...) {
        return -1;
    }
}

int32_t registerWidth(void* package, int32_t registerId) noexcept {
    return onPackage(package, -1, [&](const Design& d, const Package&) {
        const DesignRegister* r = d.registerWithId(registerId);
        return r ? r->width : -1;
    });
}

int32_t registerWritable(void* package, int32_t registerId) noexcept {
    return onPackage(package, 0, [&](const Design& d, const Package&) {
        const DesignRegister* r = d.registerWithId(registerId);
        return r && r->writable ? 1 : 0;
    });
}

const PkgrtEvent* designEvent(void* package, int32_t index) noexcept {
    return onPackage(package, static_cast<const PkgrtEvent*>(nullptr),
                     [&](const Design&, const Package& p) -> const PkgrtEvent* {
                         if (index < 0 || static_cast<size_t>(index) >= p.events.size())
                             return nullptr;
                         const PkgrtEvent& e = p.events[static_cast<size_t>(index)];
                         return e.name ? &e : nullptr;
                     });
}

// Every call, including refused ones, is appended to registerWrites with the value as the caller
// gave it, unmasked, and the result it got.
int32_t writeRegister(void* board, int32_t registerNumber, uint64_t value) noexcept {
    try {
        State& s = state();
        ReadGuard registry(s.registry);
        int32_t result = FG_OK;
        auto it = s.boards.find(board);
        // The register is looked up only for a board that is known and has a design. A non-null
        // board missing from s.boards therefore ends in kErrorUnknownRegister.
        const DesignRegister* r = board && it != s.boards.end() && it->second.design
                                      ? it->second.design->registerWithId(registerNumber)
                                      : nullptr;
        // The board's lock, where there is a board, spans the write and its
        // record, so that the record keeps the board's order.
        std::unique_lock<std::mutex> boardLock;
        if (board && it != s.boards.end())
            boardLock = std::unique_lock<std::mutex>(it->second.mutex);
        // Checks run in this order, so a null board is reported before an unknown register, and an
        // unknown register before a read-only one.
        if (!board)
            result = kErrorInvalidHandle;
        else if (!r)
            result = kErrorUnknownRegister;
        else if (!r->writable)
            result = kErrorReadOnly;
        else
            it->second.registers[registerNumber] = value & widthMask(r->width);
        // Taken while the board's lock is still held, so records for one board appear in the order
        // its writes were applied.
        Guard writes(s.registerWritesMutex);
        s.registerWrites.push_back({board, registerNumber, value, result});
        return result;
    } catch (...) {
        return kErrorInternal;
    }
}

// Reads are not recorded. A null board, a null output pointer and an unknown register are refused
// in that order.
int32_t readRegister(void* board, int32_t registerNumber, uint64_t* value) noexcept {
    State& s = state();
    ReadGuard registry(s.registry);
    if (!board)
        return kErrorInvalidHandle;
    if (!value)
        return kErrorNullPointer;
    auto it = s.boards.find(board);
    const DesignRegister* r =
        it != s.boards.end() && it->second.design ? it->second.design->registerWithId(registerNumber) : nullptr;
    if (!r)
        return kErrorUnknownRegister;
    Guard boardLock(it->second.mutex);
    auto stored = it->second.registers.find(registerNumber);
    *value = stored == it->second.registers.end() ? 0 : stored->second & widthMask(r->width);
    return FG_OK;
}

} // namespace kelo::sim::internal
