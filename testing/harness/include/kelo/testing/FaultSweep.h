// The fault-injection sweep of an applet's setters, for any applet: every
// writable parameter of the registry, on each port, set while the simulated
// SDK fails each call the set makes in turn, once to the value it reads and
// once moved to another value its parameter-info node offers. Whatever the
// set returns, every getter, every access mode and range of the trees, the
// applet's own cells, the string counts and the file a save writes must be
// as before, and every design value a failed move wrote must hold what it
// held before the move.
//
// The sweep drives the applet through its exported interface, its
// parameter-info trees and the simulated board's control header; what it
// needs to know beyond that is the applet's description below. An applet
// gets the sweep with one line in its tests:
//
//   KELO_FAULT_SWEEP(DuoAreaBayer, duoAreaBayerSweep());
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace kelo::testing {

// One cell of the applet's own state, as a text; `dma` is the port whose
// cell it is, -1 for a cell the ports share. A cell named after a parameter
// holds that parameter's cached value (integers in decimal, doubles with 17
// digits, texts in double quotes): the sweep uses it as the way back where
// the getter reports the value rounded.
struct SweepCell {
    int32_t dma = -1;
    std::string name;
    std::string value;
};

// A state some parameters move only from (a range that is empty, or a mode
// that takes no other value, at the start): the (parameter, value) sets that
// lead there, applied in order after a start, and the parameters moved from
// it. Texts are file names in the test's folder.
struct SweepPreset {
    std::string what;
    std::vector<std::pair<std::string, std::string>> settings;
    std::vector<std::string> parameters;
};

struct AppletSweep {
    // The library under <build>/applets/, without ".so".
    std::string library = {};
    // The DMA indices whose setters are swept, one test each.
    std::vector<uint32_t> dmas = {};
    // The ports whose parameter-info trees are compared.
    std::vector<int32_t> ports = {};
    std::vector<SweepPreset> presets = {};
    // Parameters no state moves, and why (each takes a single value).
    std::map<std::string, std::string> unmovable = {};
    // Parameters that the start-up state refuses to set to the value they
    // read, with the code they give.
    std::vector<std::pair<std::string, int32_t>> notSwept = {};
    // Parts of design parameter names whose failed write the applet reports
    // as the library's failure (-2031) rather than the board's code.
    std::vector<std::string> libraryFailureWrites = {};
    // Texts set under a file of the test's folder rather than to what they
    // read at the start (a file written on set is not written under "").
    std::map<std::string, std::string> startTexts = {};
    // Texts moved to a file of the test's folder other than
    // "moved-<parameter>.txt" (a table a preset saved, ...).
    std::map<std::string, std::string> movedTexts = {};
    // Floors of the counts, so that a sweep that stopped reaching the
    // setters does not pass quietly.
    size_t minWritesFailed = 1;       // setting what each reads
    size_t minRowsMoved = 1;          // moves from the start
    size_t minMoveWritesFailed = 1;   // moves from the start
    size_t minPresetWritesFailed = 0; // moves from the presets
    // The applet's own cells, read from its wrapper (the first field of the
    // SDK's grabber record); optional.
    std::function<std::vector<SweepCell>(void* wrapper)> cells = {};
};

struct SweepCase {
    const AppletSweep* applet = nullptr;
    uint32_t dma = 0;
};

// Test names and failure reports show the applet and the DMA index.
void PrintTo(const SweepCase& sweepCase, std::ostream* out);

// One case per swept DMA index; the description must outlive the tests.
std::vector<SweepCase> sweepCases(const AppletSweep& applet);
std::string sweepCaseName(const ::testing::TestParamInfo<SweepCase>& info);

class AppletFaultSweep : public ::testing::TestWithParam<SweepCase> {};

} // namespace kelo::testing

#define KELO_FAULT_SWEEP(Applet, description)                                                                          \
    using ::kelo::testing::AppletFaultSweep;                                                                           \
    INSTANTIATE_TEST_SUITE_P(Applet, AppletFaultSweep, ::testing::ValuesIn(::kelo::testing::sweepCases(description)),  \
                             ::kelo::testing::sweepCaseName)
