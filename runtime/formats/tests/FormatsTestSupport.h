// Shared bits of the format tests: golden files and a fake configuration host.
#pragma once

#include <kelo/formats/ConfigurationFrame.h>
#include <kelo/testing/EnvironmentGuard.h>

#include <functional>
#include <string>

namespace kelo::formats::testing {

inline std::string golden(const std::string& name) {
    return kelo::testing::readFile(std::string(KELO_FORMATS_GOLDEN_DIR) + "/" + name);
}

// Plain text with LF line ends, as a file would read on a host that stores
// LF only; the tests turn it into the on-disk CR LF form.
inline std::string withCrLf(const std::string& text) {
    std::string result;
    for (char c : text) {
        if (c == '\n') {
            result += '\r';
        }
        result += c;
    }
    return result;
}

class FakeHost : public ConfigurationHost {
  public:
    std::string vendor = "MaroviaSystems";
    std::string name = "DuoAreaBayer";
    std::string version = "1.2.3";
    int32_t id = 2646;
    std::function<void(Fg_ConfigFileParser&)> writer = [](Fg_ConfigFileParser&) {};
    std::function<bool(Fg_ConfigFileParser&)> reader = [](Fg_ConfigFileParser&) { return true; };
    int32_t lastError = 1;
    int readCalls = 0;

    std::string vendorName() override { return vendor; }
    std::string appletName() override { return name; }
    std::string appletVersion() override { return version; }
    int32_t appletId() override { return id; }
    void writeParameters(Fg_ConfigFileParser& parser) override { writer(parser); }
    bool readParameters(Fg_ConfigFileParser& parser) override {
        ++readCalls;
        return reader(parser);
    }
    void setLastError(int32_t code) override { lastError = code; }
};

} // namespace kelo::formats::testing
