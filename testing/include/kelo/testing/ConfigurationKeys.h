// The keys of a saved configuration file as the tests read them: a line
// "FG_NAME=...;" after a CR LF, in file order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelo::testing {

// The key names of every such line in a text (a file or a part of one).
std::vector<std::string> configurationKeys(std::string_view text);

inline size_t configurationKeyCount(std::string_view text) {
    return configurationKeys(text).size();
}

} // namespace kelo::testing
