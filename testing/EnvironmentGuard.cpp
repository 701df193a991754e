/*
 * Scoped test helpers: one sets or clears an environment variable and restores it, one creates a
 * unique temporary folder and deletes it with its contents, and two read or write a whole file as
 * bytes.
 */
#include "kelo/testing/EnvironmentGuard.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kelo::testing {

EnvironmentGuard::EnvironmentGuard(const char* name, const char* valueOrNull) : name_(name) {
    // The old value is copied, because setenv may invalidate getenv's pointer; with no saved
    // value, the destructor unsets the variable instead of setting it empty.
    if (const char* old = std::getenv(name)) {
        saved_ = old;
    }
    if (valueOrNull) {
        setenv(name, valueOrNull, 1);
    } else {
        unsetenv(name);
    }
}

EnvironmentGuard::~EnvironmentGuard() {
    if (saved_) {
        setenv(name_.c_str(), saved_->c_str(), 1);
    } else {
        unsetenv(name_.c_str());
    }
}

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kelo-test-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, so the buffer then holds the created path.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(path_, ignored);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const std::string& path, const std::string& content) {
    // trunc replaces any earlier content instead of appending to it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

} // namespace kelo::testing
