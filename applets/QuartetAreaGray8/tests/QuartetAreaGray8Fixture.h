// A started QuartetAreaGray8 on the simulated board, with a package of the
// test's own when a test asks for one, and the journal as text.
#pragma once

#include "QuartetAreaGray8.h"

#include <kelo/testing/AppletTest.h>

#include <string>
#include <vector>

namespace kelo::quartetareagray8::test {

using kelo::features::idOf;
using kelo::features::Param;
using kelo::features::ProcessCache;

struct QuartetAreaGray8Library {
    static constexpr const char* kName = "QuartetAreaGray8";
    using Wrapper = kelo::quartetareagray8::QuartetAreaGray8;
};

class QuartetAreaGray8Test : public kelo::testing::AppletTest<QuartetAreaGray8Library> {
  protected:
    // Starts with the start-up defaults unless a test asks otherwise.
    void start(int32_t flags = 0) { AppletTest::start(flags); }

    // Starts on the embedded package with one text replaced, opened by file
    // name from a folder of the test's own.
    void startWithPackageChange(const std::string& from, const std::string& to, int32_t flags = 0) {
        startWithPackage("QuartetAreaGray8.hap", packageWith(from, to), flags);
    }

    ProcessCache& cache(int32_t camera) { return wrapper().cameras[static_cast<size_t>(camera)].cache; }

    // The journal since the last clear, one "name=value@dma" line each.
    static std::vector<std::string> writes() { return kelo::sim::journalLines(); }
    static std::string joined(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) {
            text += line + "\n";
        }
        return text;
    }

    static void expectGolden(const std::string& name, const std::string& actual) {
        kelo::testing::expectGoldenIn(KELO_QUARTET_GOLDEN_DIR, name, actual);
    }

    const std::string applet = kelo::testing::appletPath("QuartetAreaGray8");
};

} // namespace kelo::quartetareagray8::test
