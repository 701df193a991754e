#include "kelo/support/InspectConfig.h"

#include "kelo/support/StringHelpers.h"

#include <fstream>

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
    std::ifstream file(path);
    if (!file.is_open()) {
        return false;
    }
    if (!keepExisting) {
        entries.clear();
    }
    const std::locale locale;
    std::string section;
    std::string line;
    while (std::getline(file, line)) {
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
