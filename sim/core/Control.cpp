#include "State.h"
#include "kelo/sim/SimControl.h"

namespace kelo::sim {

namespace {

using Guard = std::lock_guard<std::mutex>;

Number numberOf(const Value& v) {
    switch (v.kind) {
    case Value::Kind::Signed:
        return Number::fromSigned(v.signedValue);
    case Value::Kind::Unsigned:
        return Number::fromUnsigned(v.unsignedValue);
    case Value::Kind::Double:
        return Number::fromReal(v.doubleValue);
    default:
        return {};
    }
}

Value valueOf(const Number& n) {
    switch (n.kind) {
    case Number::Kind::Signed:
        return Value(n.s);
    case Number::Kind::Unsigned:
        return Value(n.u);
    case Number::Kind::Real:
        return Value(n.d);
    default:
        return {};
    }
}

template <typename Fn> auto locked(Fn&& fn) noexcept -> decltype(fn(state())) {
    try {
        State& s = state();
        Guard guard(s.mutex);
        return fn(s);
    } catch (...) {
        return decltype(fn(state()))();
    }
}

const DesignParameter* designParameter(const State& s, void* board, std::string_view name, const Board** out) {
    auto it = s.boards.find(board);
    if (it == s.boards.end() || !it->second.design)
        return nullptr;
    *out = &it->second;
    return it->second.design->parameter(name);
}

} // namespace

std::string Value::toString() const {
    switch (kind) {
    case Kind::Text:
        return text;
    case Kind::Missing:
        return "<missing>";
    default:
        return formatNumber(numberOf(*this));
    }
}

void reset() {
    locked([](State& s) { s.clear(); });
}

void failNthSdkCall(uint64_t n, int32_t code) {
    locked([&](State& s) {
        s.failCallAt = n;
        s.failCallCode = code;
    });
}

void failWrites(std::string_view parameterName, int32_t code) {
    locked([&](State& s) { s.failingWrites[std::string(parameterName)] = code; });
}

void clearFailWrites(std::string_view parameterName) {
    locked([&](State& s) {
        if (auto it = s.failingWrites.find(parameterName); it != s.failingWrites.end())
            s.failingWrites.erase(it);
    });
}

void failInit(int32_t errorNumber) {
    locked([&](State& s) {
        s.initFails = true;
        s.initFailNumber = errorNumber;
    });
}

void clearFailInit() {
    locked([](State& s) { s.initFails = false; });
}

void setEntryResult(std::string_view entryName, int64_t result) {
    locked([&](State& s) { s.entryResults[std::string(entryName)] = result; });
}

void presetValue(void* board, std::string_view parameterName, uint32_t dma, const Value& value) {
    locked([&](State& s) {
        Cell& cell = s.boards[board].cells[{std::string(parameterName), dma}];
        if (value.kind == Value::Kind::Text) {
            cell.text = value.text.substr(0, kMaxTextLength);
            cell.hasText = true;
        } else {
            cell.scalar = numberOf(value);
        }
    });
}

void presetElement(void* board, std::string_view parameterName, uint32_t dma, uint32_t index, const Value& value) {
    if (index >= kMaxElementCount)
        return;
    locked([&](State& s) {
        Cell& cell = s.boards[board].cells[{std::string(parameterName), dma}];
        if (cell.elements.size() <= index)
            cell.elements.resize(static_cast<size_t>(index) + 1);
        cell.elements[index] = numberOf(value);
    });
}

void presetSdkValue(void* board, int32_t id, uint32_t dma, const Value& value) {
    locked([&](State& s) {
        if (sdkParameter(id))
            s.boards[board].sdkValues[{id, dma}] = numberOf(value);
    });
}

Value readValue(void* board, std::string_view parameterName, uint32_t dma) {
    return locked([&](State& s) -> Value {
        const Board* b = nullptr;
        const DesignParameter* p = designParameter(s, board, parameterName, &b);
        if (!p || p->elementCount > 0)
            return {};
        if (p->type == ScalarType::Text)
            return Value(textOf(*b, *p, dma));
        const auto n = scalarOf(*b, *p, dma);
        return n ? valueOf(*n) : Value();
    });
}

Value readElement(void* board, std::string_view parameterName, uint32_t dma, uint32_t index) {
    return locked([&](State& s) -> Value {
        const Board* b = nullptr;
        const DesignParameter* p = designParameter(s, board, parameterName, &b);
        if (!p)
            return {};
        const auto n = elementOf(*b, *p, dma, index);
        return n ? valueOf(*n) : Value();
    });
}

Value readSdkValue(void* board, int32_t id, uint32_t dma) {
    return locked([&](State& s) -> Value {
        const SdkParameter* p = sdkParameter(id);
        if (!p)
            return {};
        auto it = s.boards.find(board);
        return valueOf(it == s.boards.end() ? Number::fromUnsigned(p->start) : sdkValueOf(it->second, *p, dma));
    });
}

void presetRegister(void* board, int32_t registerNumber, uint64_t value) {
    locked([&](State& s) { s.boards[board].registers[registerNumber] = value; });
}

Value readRegister(void* board, int32_t registerNumber) {
    return locked([&](State& s) -> Value {
        auto it = s.boards.find(board);
        if (it == s.boards.end())
            return {};
        auto reg = it->second.registers.find(registerNumber);
        return reg == it->second.registers.end() ? Value() : Value(reg->second);
    });
}

std::vector<RegisterWrite> registerWrites() {
    return locked([](State& s) { return s.registerWrites; });
}

std::vector<JournalEntry> journal() {
    return locked([](State& s) { return s.journal; });
}

void clearJournal() {
    locked([](State& s) {
        s.journal.clear();
        s.registerWrites.clear();
    });
}

std::vector<std::string> journalLines() {
    std::vector<std::string> lines;
    for (const JournalEntry& e : journal()) {
        std::string line = e.name;
        if (e.value.empty() || e.value.front() != '[')
            line += '=';
        line += e.value + "@" + std::to_string(e.dma);
        if (e.result != 0)
            line += " !" + std::to_string(e.result);
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> journalNames() {
    std::vector<std::string> names;
    for (JournalEntry& e : journal())
        names.push_back(std::move(e.name));
    return names;
}

uint64_t sdkLibraryLoads() {
    return locked([](State& s) { return s.sdkLoads; });
}
uint64_t sdkLibraryUnloads() {
    return locked([](State& s) { return s.sdkUnloads; });
}
uint64_t packageOpens() {
    return locked([](State& s) { return s.packageOpens; });
}
uint64_t packageReleases() {
    return locked([](State& s) { return s.packageReleases; });
}
uint64_t openPackageCount() {
    return locked([](State& s) { return static_cast<uint64_t>(s.packages.size()); });
}
uint64_t liveInnerHandles() {
    return locked([](State& s) { return static_cast<uint64_t>(s.inners.size()); });
}
uint64_t outstandingSdkStrings() {
    return locked([](State& s) {
        uint64_t count = 0;
        for (const auto& [handle, inner] : s.inners)
            count += inner->handouts.size();
        return count;
    });
}
uint64_t sdkCallCount(std::string_view entryName) {
    return locked([&](State& s) -> uint64_t {
        auto it = s.callCounts.find(entryName);
        return it == s.callCounts.end() ? 0 : it->second;
    });
}
uint64_t sdkCallCount() {
    return locked([](State& s) { return s.callCounter; });
}
std::vector<int64_t> lastArguments(std::string_view entryName) {
    return locked([&](State& s) -> std::vector<int64_t> {
        auto it = s.lastArgs.find(entryName);
        return it == s.lastArgs.end() ? std::vector<int64_t>() : it->second;
    });
}
std::string lastInitPackageName() {
    return locked([](State& s) { return s.lastInitName; });
}
std::string lastSavedConfig() {
    return locked([](State& s) { return s.lastSavedConfig; });
}
std::string lastLoadedConfig() {
    return locked([](State& s) { return s.lastLoadedConfig; });
}
std::string lastPackageError() {
    return locked([](State& s) { return s.lastPackageError; });
}

} // namespace kelo::sim
