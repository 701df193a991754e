/*
 * Trims, upper-cases and compares text through the std::ctype<char> facet of the locale passed in,
 * so what counts as space or as a letter's upper case follows that locale. readsAsTrue matches a
 * value against fixed words through equalsIgnoreCase, and environmentReadsAsTrue applies it to an
 * environment value from the platform layer.
 */
#include "kelo/support/StringHelpers.h"

#include "kelo/os/Platform.h"

#include <cstring>

namespace kelo::support {

namespace {
bool isSpace(const std::ctype<char>& ctype, char c) {
    return ctype.is(std::ctype_base::space, c);
}
} // namespace

std::string trimCopy(const std::string& text, std::locale locale) {
    const auto& ctype = std::use_facet<std::ctype<char>>(locale);
    size_t end = text.size();
    // The trailing scan runs first; the leading scan then stops at end, so an all-space text
    // yields begin == end and an empty copy. For "  a " end falls to 3, begin rises to 2, and
    // substr(2, 1) is "a".
    while (end > 0 && isSpace(ctype, text[end - 1])) {
        --end;
    }
    size_t begin = 0;
    while (begin < end && isSpace(ctype, text[begin])) {
        ++begin;
    }
    return text.substr(begin, end - begin);
}

void trimInPlace(std::string& text, std::locale locale) {
    const auto& ctype = std::use_facet<std::ctype<char>>(locale);
    size_t end = text.size();
    while (end > 0 && isSpace(ctype, text[end - 1])) {
        --end;
    }
    // Erasing the tail first keeps the leading scan within the shortened text, so an all-space
    // text ends up empty.
    text.erase(end);
    size_t begin = 0;
    while (begin < text.size() && isSpace(ctype, text[begin])) {
        ++begin;
    }
    text.erase(0, begin);
}

std::string toUpperCopy(const std::string& text, std::locale locale) {
    const auto& ctype = std::use_facet<std::ctype<char>>(locale);
    std::string upper;
    upper.reserve(text.size());
    for (char c : text) {
        upper.push_back(ctype.toupper(c));
    }
    return upper;
}

bool equalsIgnoreCase(const std::string& text, const char* literal, std::locale locale) {
    if (literal == nullptr) {
        return false;
    }
    const auto& ctype = std::use_facet<std::ctype<char>>(locale);
    const size_t length = std::strlen(literal);
    // The length check comes before any per-character work, and it is what makes an empty text
    // unequal to every non-empty literal.
    if (text.size() != length) {
        return false;
    }
    for (size_t i = 0; i < length; ++i) {
        // Both sides go through toupper, so "On" and "ON" both match "on".
        if (ctype.toupper(text[i]) != ctype.toupper(literal[i])) {
            return false;
        }
    }
    return true;
}

bool readsAsTrue(const std::string& value, std::locale locale) {
    // Each word is tried in turn; the first match returns true.
    for (const char* word : {"yes", "true", "on", "1"}) {
        if (equalsIgnoreCase(value, word, locale)) {
            return true;
        }
    }
    return false;
}

bool environmentReadsAsTrue(const char* name) {
    const auto value = kelo::os::environmentValue(name);
    return value.has_value() && readsAsTrue(*value);
}

} // namespace kelo::support
