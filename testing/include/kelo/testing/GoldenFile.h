// Golden files of the behaviour tests: compared byte for byte; rewritten
// from the actual output when KELO_UPDATE_GOLDEN is set (then review the
// difference before committing it).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace kelo::testing {

inline std::string readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

inline void expectGoldenIn(const std::string& directory, const std::string& name, const std::string& actual) {
    const std::string path = directory + "/" + name;
    if (std::getenv("KELO_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(path, std::ios::binary) << actual;
        return;
    }
    const std::string expected = readBytes(path);
    ASSERT_FALSE(expected.empty()) << "missing golden file " << path;
    EXPECT_EQ(actual, expected) << "differs from " << path;
}

} // namespace kelo::testing
