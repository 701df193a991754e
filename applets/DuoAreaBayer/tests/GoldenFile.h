// DuoAreaBayer's golden files, in its tests' golden folder.
#pragma once

#include <kelo/testing/GoldenFile.h>

#include <string>

namespace kelo::duoareabayer::test {

using kelo::testing::readBytes;

inline std::string goldenPath(const std::string& name) {
    return std::string(KELO_DAB_GOLDEN_DIR) + "/" + name;
}

inline void expectGolden(const std::string& name, const std::string& actual) {
    kelo::testing::expectGoldenIn(KELO_DAB_GOLDEN_DIR, name, actual);
}

} // namespace kelo::duoareabayer::test
