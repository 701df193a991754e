// Small text helpers under a std::locale; callers pass a default-constructed
// locale, that is the process's global one.
#pragma once

#include <locale>
#include <string>
#include <string_view>

namespace kelo::support {

// Copy without the leading and trailing characters the locale classifies as
// space.
std::string trimCopy(const std::string& text, std::locale locale = std::locale());
// Removes such trailing, then such leading characters from the text itself.
void trimInPlace(std::string& text, std::locale locale = std::locale());
// Each character through the locale's toupper.
std::string toUpperCopy(const std::string& text, std::locale locale = std::locale());
// Same length and equal characters after the locale's toupper.
bool equalsIgnoreCase(const std::string& text, const char* literal, std::locale locale = std::locale());

// The truth rule of "inspect.conf" values and of the switches read from the
// environment: "yes", "true", "on" or "1" in any case; everything else (the
// empty text included) is false.
bool readsAsTrue(const std::string& value, std::locale locale = std::locale());
// The same rule for an environment variable; an unset one is false.
bool environmentReadsAsTrue(const char* name);

} // namespace kelo::support
