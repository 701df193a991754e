// A started DuoAreaBayer on the simulated board, with its level-4 messages
// recorded and, when a test asks for it, a package of the test's own.
#pragma once

#include "DuoAreaBayer.h"

#include <kelo/testing/AppletTest.h>

#include <string>

namespace kelo::duoareabayer::test {

struct DuoAreaBayerLibrary {
    static constexpr const char* kName = "DuoAreaBayer";
    using Wrapper = kelo::duoareabayer::DuoAreaBayer;
};

class DuoAreaBayerTest : public kelo::testing::AppletTest<DuoAreaBayerLibrary> {
  protected:
    // Starts on a package of the test's own under the applet's package name.
    void startWithPackage(const std::string& package, int32_t flags = 1) {
        AppletSession::startWithPackage("Mk2/DuoAreaBayer.hap", package, flags);
    }

    const std::string applet = kelo::testing::appletPath("DuoAreaBayer");
};

} // namespace kelo::duoareabayer::test
