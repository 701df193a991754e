// "inspect.conf" files loaded into the stores the applets use: sectioned,
// with and without case keeping, loaded twice to merge.
#include "FuzzSupport.h"

#include "kelo/support/InspectConfig.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// The first section name the file names, so that its keys are listed too.
std::string firstSection(const uint8_t* data, size_t size) {
    // memchr stays within size, so the input needs no terminator. "x[ab]y" gives "ab"; no '[', or
    // a '[' with no later ']', gives an empty name.
    const char* text = reinterpret_cast<const char*>(data);
    const void* open = std::memchr(text, '[', size);
    if (open == nullptr) {
        return {};
    }
    const char* begin = static_cast<const char*>(open) + 1;
    const size_t rest = size - static_cast<size_t>(begin - text);
    const void* close = std::memchr(begin, ']', rest);
    return close != nullptr ? std::string(begin, static_cast<const char*>(close)) : std::string();
}

void exercise(kelo::support::InspectConfig& config, const std::string& path, const std::string& section) {
    // The second call loads the same file into a store that is already filled, which is the merge
    // the file's header names.
    config.load(path, true, true);
    config.load(path, true, false);
    // An empty name from firstSection is looked up like any other section.
    for (const std::string& name : {section, std::string("DuoAreaBayer"), std::string("TestApplet")}) {
        for (const std::string& key : config.getKeysOfSection(name)) {
            bool found = false;
            // Keys are read back as "section::key"; found is never checked, because only the
            // lookup itself is exercised.
            config.getValue(name + "::" + key, &found);
        }
    }
    config.load(path, false, true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The object is static, so one path serves every input and each input overwrites the same
    // file.
    static const kelo::fuzz::InputFile input("inspect.conf");
    input.write(data, size);
    const std::string section = firstSection(data, size);

    kelo::support::InspectConfig keepingCase(true, false);
    keepingCase.setKeepCase(true);
    exercise(keepingCase, input.path(), section);

    kelo::support::InspectConfig upperCase(true, false);
    exercise(upperCase, input.path(), section);

    kelo::support::InspectConfig flat(false, false);
    exercise(flat, input.path(), section);
    return 0;
}
