// What a failed set must leave on the simulated board: the design cells the
// set wrote, each holding what it held before.
#pragma once

#include "kelo/sim/SimControl.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace kelo::testing::sweep {

inline uint64_t writeCalls() {
    return kelo::sim::sdkCallCount("Fg_setParameterWithType") + kelo::sim::sdkCallCount("Fg_setParameter");
}

// The design cells one set wrote, with what they held before it: a set that
// fails writes back every value it wrote before the failing call, so after
// it each of these cells must hold what it held before the set. Slices are
// left out: they are lookup-table banks, which no getter reads back (the
// tables answer from the applet's cache) and which the table module
// rewrites itself after a failure; comparing thousands of elements at every
// failing call would cost more than the whole sweep.
class BoardCells {
  public:
    explicit BoardCells(void* board) : board(board) {}

    // Remembers the present value of every cell the entries wrote.
    void remember(const std::vector<kelo::sim::JournalEntry>& entries) {
        for (const kelo::sim::JournalEntry& entry : entries) {
            for (const Cell& cell : cellsOf(entry)) {
                if (!previous.contains(cell)) {
                    previous.emplace(cell, read(cell));
                }
            }
        }
    }

    // The cells the entries wrote that do not hold what they held before,
    // and those not remembered (the failing set wrote somewhere the learning
    // set did not), as "name[index]@dma before -> now" texts.
    std::string changed(const std::vector<kelo::sim::JournalEntry>& entries) const {
        std::string out;
        std::set<Cell> reported;
        for (const kelo::sim::JournalEntry& entry : entries) {
            if (entry.result != 0) {
                continue;
            }
            for (const Cell& cell : cellsOf(entry)) {
                if (!reported.insert(cell).second) {
                    continue;
                }
                const auto& [name, dma, index] = cell;
                const std::string label =
                    name + (index < 0 ? "" : "[" + std::to_string(index) + "]") + "@" + std::to_string(dma);
                const auto it = previous.find(cell);
                if (it == previous.end()) {
                    out += label + " not written by the learning move; ";
                    continue;
                }
                const kelo::sim::Value now = read(cell);
                if (!(now == it->second)) {
                    out += label + " " + it->second.toString() + " -> " + now.toString() + "; ";
                }
            }
        }
        return out;
    }

  private:
    using Cell = std::tuple<std::string, uint32_t, int64_t>; // name, dma, element (-1: the whole value)

    // The SDK's own parameters that an applet writes through the inner
    // handle.
    static std::optional<int32_t> sdkId(const std::string& name) {
        return name == "FG_TIMEOUT" ? std::optional<int32_t>(600) : std::nullopt;
    }

    // "5" is the whole value, "[3]=7" one element, "[0..3]=1,2,3,4" a slice.
    static std::vector<Cell> cellsOf(const kelo::sim::JournalEntry& entry) {
        if (entry.value.empty() || entry.value[0] != '[') {
            return {Cell{entry.name, entry.dma, -1}};
        }
        const std::string span = entry.value.substr(1, entry.value.find(']') - 1);
        if (span.find("..") != std::string::npos) {
            return {};
        }
        return {Cell{entry.name, entry.dma, std::stoll(span)}};
    }

    kelo::sim::Value read(const Cell& cell) const {
        const auto& [name, dma, index] = cell;
        if (const auto sdk = sdkId(name)) {
            return kelo::sim::readSdkValue(board, *sdk, dma);
        }
        return index < 0 ? kelo::sim::readValue(board, name, dma)
                         : kelo::sim::readElement(board, name, dma, static_cast<uint32_t>(index));
    }

    void* board;
    std::map<Cell, kelo::sim::Value> previous;
};

inline bool sameWrite(const kelo::sim::JournalEntry& a, const kelo::sim::JournalEntry& b) {
    return a.name == b.name && a.dma == b.dma && a.value == b.value && a.valueType == b.valueType;
}

} // namespace kelo::testing::sweep
