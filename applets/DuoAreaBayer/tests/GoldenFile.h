// Golden files of the behaviour tests: compared byte for byte; rewritten
// from the actual output when KELO_UPDATE_GOLDEN is set (then review the
// difference before committing it).
#pragma once

#include <kelo/testing/AppletTest.h>

#include <string>

namespace kelo::duoareabayer::test {

inline std::string goldenPath(const std::string& name) {
    return std::string(KELO_DAB_GOLDEN_DIR) + "/" + name;
}

using kelo::testing::readBytes;

inline void expectGolden(const std::string& name, const std::string& actual) {
    kelo::testing::expectGolden(goldenPath(name), actual);
}

} // namespace kelo::duoareabayer::test
