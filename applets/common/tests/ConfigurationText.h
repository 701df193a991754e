// Reading and editing a saved configuration file as text, and the journal's
// last write of a design parameter: what the configuration tests of the
// two-camera applets work with.
#pragma once

#include <gtest/gtest.h>
#include <kelo/testing/ConfigurationKeys.h>

#include <iterator>
#include <string>
#include <vector>

namespace kelo::features::test {

// The file with one key of one section ("[Port A]" or "[Port B]") set to
// another value text.
inline std::string withValue(const std::string& file, const std::string& section, const std::string& key,
                             const std::string& value) {
    const size_t start = file.find(section);
    const size_t at = file.find("\r\n" + key + "=", start);
    EXPECT_NE(at, std::string::npos) << key;
    const size_t from = at + 2 + key.size() + 1;
    return file.substr(0, from) + value + file.substr(file.find(';', from));
}

// The keys in a part of a file.
inline long keysIn(const std::string& part) {
    return static_cast<long>(kelo::testing::configurationKeyCount(part));
}

// The last value the journal shows for a design parameter.
inline std::string lastWrite(const std::vector<std::string>& lines, const std::string& name) {
    std::string value;
    for (const std::string& line : lines) {
        if (line.starts_with(name + "=")) {
            value = line.substr(name.size() + 1);
        }
    }
    return value;
}

} // namespace kelo::features::test
