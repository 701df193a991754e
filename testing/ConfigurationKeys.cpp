/*
 * Collects the keys of configuration lines shaped "FG_NAME=...;", looking only at lines that
 * directly follow a CR LF pair.
 */
#include "kelo/testing/ConfigurationKeys.h"

namespace kelo::testing {

namespace {

bool isKeyCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

} // namespace

std::vector<std::string> configurationKeys(std::string_view text) {
    std::vector<std::string> keys;
    // Lines are found by their preceding CR LF, so the text's first line is never examined.
    for (size_t at = text.find("\r\n"); at != std::string_view::npos; at = text.find("\r\n", at + 1)) {
        // The line after the CR LF: it ends at the next CR or LF.
        const size_t start = at + 2;
        const size_t end = text.find_first_of("\r\n", start);
        // With no later line break, the line runs to the end of the text.
        const std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (!line.starts_with("FG_")) {
            continue;
        }
        size_t name = 3;
        while (name < line.size() && isKeyCharacter(line[name])) {
            ++name;
        }
        // The key needs a character after "FG_", then '=', and a ';' later on the line:
        // "FG_WIDTH=1024;" gives "FG_WIDTH", while "FG_=1;" and "FG_width=1;" give nothing, since
        // lowercase stops the scan before '='.
        if (name > 3 && name < line.size() && line[name] == '=' && line.find(';', name) != std::string_view::npos) {
            keys.emplace_back(line.substr(0, name));
        }
    }
    return keys;
}

} // namespace kelo::testing
