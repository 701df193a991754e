#include <kelo/formats/ConfigurationFrame.h>

#include <kelo/fg_applet.h>
#include <kelo/support/SafeFiles.h>

#include <new>

namespace kelo::formats {
namespace {

int32_t writeFile(ConfigurationHost& host, const char* fileName) {
    if (!Fg_ConfigFileParser::checkFileType(fileName)) {
        return FG_ERROR_FILE_WRITE;
    }
    // A failed save keeps the previous file: everything goes to a temporary
    // file that replaces it only once written and closed without error.
    const bool saved = kelo::support::replaceFile(fileName, [&host](const char* temporary) {
        Fg_ConfigFileParser parser(nullptr, nullptr, false);
        if (!parser.setSaveFile(temporary)) {
            return false;
        }
        parser.writeConfigFileHeader();
        parser.writeConfigFile("Hersteller", host.vendorName().c_str());
        parser.writeConfigFile("Typ", host.appletName().c_str());
        parser.writeConfigFile("Version", host.appletVersion().c_str());
        parser.writeConfigFileIntKey("LoadAppletId", host.appletId());
        parser.writeConfigFileIntKey("AktivePort", 0);
        host.writeParameters(parser);
        // A file that lost a line or its final flush would load as a
        // different configuration, so it is reported rather than passed off
        // as saved.
        const bool closed = parser.close() == 0;
        return closed && !parser.writeFailed();
    });
    return saved ? FG_OK : FG_ERROR_FILE_WRITE;
}

int32_t readFile(ConfigurationHost& host, const char* fileName) {
    Fg_ConfigFileParser parser(nullptr, fileName, true);
    if (!parser.isOpen()) {
        return FG_ERROR_FILE_MISSING;
    }
    char value[Fg_ConfigFileParser::ValueSize];
    if (parser.parseKeyFromLine("Hersteller", value) != 0) {
        return FG_ERROR_CONFIG_REJECTED;
    }
    if (parser.parseKeyFromLine("Typ", value) != 0 || host.appletName() != value) {
        return FG_ERROR_CONFIG_REJECTED;
    }
    int32_t activePort = 0;
    if (parser.parseIntKeyFromHeader("AktivePort", &activePort) != 0) {
        return FG_ERROR_CONFIG_REJECTED;
    }
    return host.readParameters(parser) ? FG_OK : FG_ERROR_CONFIG_REJECTED;
}

template <typename Body>
int32_t runFrame(ConfigurationHost& host, const char* fileName, int32_t failure, Body body) noexcept {
    int32_t result = failure;
    try {
        result = body(host, fileName);
    } catch (const std::bad_alloc&) {
        result = FG_ERROR_BUFFER_TOO_SMALL;
    } catch (...) {
        result = failure;
    }
    try {
        host.setLastError(result);
    } catch (...) {
    }
    return result;
}

} // namespace

int32_t saveConfiguration(ConfigurationHost& host, const char* fileName) {
    return runFrame(host, fileName, FG_ERROR_FILE_WRITE, writeFile);
}

int32_t loadConfiguration(ConfigurationHost& host, const char* fileName) {
    return runFrame(host, fileName, FG_ERROR_CONFIG_REJECTED, readFile);
}

} // namespace kelo::formats
