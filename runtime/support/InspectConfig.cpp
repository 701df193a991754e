#include "kelo/support/InspectConfig.h"

#include "kelo/support/StringHelpers.h"

#include "kelo/support/SafeFiles.h"

#include <algorithm>
#include <string_view>

namespace kelo::support {

using kelo::templates::platform::RecursiveMutexGuard;

namespace {
constexpr std::string_view SectionSeparator = "::";
} // namespace

InspectConfig::InspectConfig(bool sectionedStore, bool keepCaseOfKeys)
    : sectioned(sectionedStore), keepCase(keepCaseOfKeys) {}

void InspectConfig::setKeepCase(bool keep) {
    RecursiveMutexGuard guard(mutex);
    keepCase.store(keep);
}

bool InspectConfig::keepsCase() const {
    return keepCase.load();
}

std::string InspectConfig::convertKey(const std::string& key) const {
    return keepCase.load() ? key : toUpperCopy(key, std::locale());
}

bool InspectConfig::load(const std::string& path, bool keepExisting, bool overwrite) {
    RecursiveMutexGuard guard(mutex);
    // Every wrapper reads the file while it starts, under no lock of the
    // host's: the file is read only when it is a regular file of sane size.
    // A larger one is no hand-kept list of names; reading only part of it
    // would switch on an arbitrary subset, so it reads as absent.
    std::string content;
    if (readRegularFile(path.c_str(), MaxFileBytes, content) != ReadResult::Read) {
        return false;
    }
    if (!keepExisting) {
        entries.clear();
    }
    const std::locale locale;
    std::string section;
    size_t keysAdded = 0;
    size_t position = 0;
    while (position < content.size()) {
        const size_t end = std::min(content.find('\n', position), content.size());
        const std::string_view raw(content.data() + position, end - position);
        position = end + 1;
        if (raw.size() > MaxLineLength) {
            // A line this long is no name of a design; it may have been a
            // section line, so what follows belongs to no known section.
            const size_t first = raw.find_first_not_of(" \t");
            if (first != std::string_view::npos && raw[first] == '[') {
                section.clear();
            }
            continue;
        }
        std::string line(raw);
        if (const auto hash = line.find('#'); hash != std::string::npos) {
            line.erase(hash);
        }
        trimInPlace(line, locale);
        if (line.empty()) {
            continue;
        }
        if (sectioned) {
            if (line.front() == '[' && line.size() <= 2) {
                continue;
            }
            if (line.front() == '[' && line.back() == ']') {
                section = trimCopy(line.substr(1, line.size() - 2), locale);
                if (section.size() > MaxSectionLength) {
                    section.clear(); // no applet has such a name: its keys are passed over
                }
                if (!keepCase.load()) {
                    section = toUpperCopy(section, locale);
                }
                continue;
            }
            if (section.empty()) {
                continue;
            }
        }
        const auto equals = line.find('=');
        if (equals == std::string::npos) {
            continue;
        }
        const std::string name = trimCopy(line.substr(0, equals), locale);
        std::string value = trimCopy(line.substr(equals + 1), locale);
        std::string fullKey = sectioned ? section + std::string(SectionSeparator) + name : name;
        fullKey = convertKey(fullKey);
        if (!overwrite && entries.contains(fullKey)) {
            continue;
        }
        // Each key carries its section's name: with the file size, the count
        // of keys and the length of a section name bound the store to about
        // MaxFileBytes + MaxKeys * MaxSectionLength bytes.
        if (!entries.contains(fullKey)) {
            if (keysAdded == MaxKeys) {
                continue;
            }
            ++keysAdded;
        }
        entries[std::move(fullKey)] = std::move(value);
    }
    return true;
}

bool InspectConfig::setValue(const std::string& key, const std::string& value) {
    RecursiveMutexGuard guard(mutex);
    if (key.empty()) {
        return false;
    }
    if (sectioned) {
        const auto separator = key.find(SectionSeparator);
        if (separator == std::string::npos || separator == 0 || separator + SectionSeparator.size() == key.size()) {
            return false;
        }
    }
    entries[convertKey(key)] = value;
    return true;
}

std::string InspectConfig::getValue(const std::string& key, bool* found) {
    RecursiveMutexGuard guard(mutex);
    const auto entry = entries.find(convertKey(key));
    const bool present = entry != entries.end();
    if (found != nullptr) {
        *found = present;
    }
    return present ? entry->second : std::string();
}

std::set<std::string> InspectConfig::getKeysOfSection(const std::string& sectionName) {
    // Takes the mutex as well: it costs nothing and keeps a late caller safe.
    RecursiveMutexGuard guard(mutex);
    std::set<std::string> keys;
    if (!sectioned) {
        return keys;
    }
    const std::string wanted = convertKey(sectionName);
    for (const auto& [key, value] : entries) {
        const auto separator = key.find(SectionSeparator);
        if (separator == std::string::npos) {
            continue;
        }
        if (key.compare(0, separator, wanted) == 0) {
            keys.insert(key.substr(separator + SectionSeparator.size()));
        }
    }
    return keys;
}

} // namespace kelo::support
