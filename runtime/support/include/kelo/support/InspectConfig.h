// The key/value store filled from "inspect.conf": optional "[section]" lines
// prefix keys with "section::"; keys are upper-cased unless the store keeps
// their case. Values keep their case.
#pragma once

#include "kelo/templates/platform/RecursiveMutex.h"

#include <atomic>
#include <cstddef>
#include <map>
#include <set>
#include <string>

namespace kelo::support {

class InspectConfig {
  public:
    InspectConfig(bool sectioned, bool keepCase);
    InspectConfig(const InspectConfig&) = delete;
    InspectConfig& operator=(const InspectConfig&) = delete;
    ~InspectConfig() = default;

    // The applets switch case keeping on after construction, before anything
    // is stored.
    void setKeepCase(bool keep);
    bool keepsCase() const;
    bool isSectioned() const noexcept { return sectioned; }

    // Bounds of a load: longer lines are passed over, keys past MaxKeys new
    // ones are ignored, and a larger file (or one that is not a regular file)
    // reads as absent. A list of design names fits well within them.
    static constexpr size_t MaxLineLength = 4096;
    // Sections are named after applets; keys of a longer section are passed over.
    static constexpr size_t MaxSectionLength = 256;
    static constexpr size_t MaxKeys = 4096;
    static constexpr size_t MaxFileBytes = size_t{1} << 20;

    // False, with the store unchanged, when the file cannot be opened.
    bool load(const std::string& path, bool keepExisting, bool overwrite);
    // Full key ("section::name" in a sectioned store); false for a rejected key.
    bool setValue(const std::string& key, const std::string& value);
    // A copy of the stored value, or the empty text; found (when given) tells
    // which.
    std::string getValue(const std::string& key, bool* found = nullptr);
    // Key names (the text after the first "::") of one section, byte-ordered.
    std::set<std::string> getKeysOfSection(const std::string& sectionName);

  private:
    std::string convertKey(const std::string& key) const;

    std::map<std::string, std::string> entries;
    const bool sectioned;
    // Switched once after construction; read by every key conversion.
    std::atomic<bool> keepCase;
    kelo::templates::platform::RecursiveMutex mutex;
};

} // namespace kelo::support
