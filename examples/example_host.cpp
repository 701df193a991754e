// Drives an applet the way the frame-grabber SDK does: loads the applet
// library by path with its symbols kept local, resolves its exports, starts
// it on a (simulated) board, keeps the grabber record whose first field holds
// the wrapper, and then lists its parameters, asks it how many camera
// processes (DMAs) it has, sets and reads a few parameters on each of them,
// reads a description when the applet can hand texts out, saves a
// configuration and writes the XML description of every port. It runs with
// either runtime generation: the string release is taken only when present.
//
//   example_host [applet library] [output folder]
#include "kelo/fg_applet.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace {

struct AppletExports {
    decltype(&::Std_entry) Std_entry = nullptr;
    decltype(&::Fg_FreeGrabber) Fg_FreeGrabber = nullptr;
    decltype(&::Fg_getNrOfParameter) Fg_getNrOfParameter = nullptr;
    decltype(&::Fg_getParameterName) Fg_getParameterName = nullptr;
    decltype(&::Fg_getParameterId) Fg_getParameterId = nullptr;
    decltype(&::Fg_getParameterIdByName) Fg_getParameterIdByName = nullptr;
    decltype(&::Fg_setParameterWithType) Fg_setParameterWithType = nullptr;
    decltype(&::Fg_getParameterWithType) Fg_getParameterWithType = nullptr;
    decltype(&::Fg_freeParameterStringWithType) Fg_freeParameterStringWithType = nullptr;
    decltype(&::Fg_getLastErrorNumber) Fg_getLastErrorNumber = nullptr;
    decltype(&::Fg_saveConfig) Fg_saveConfig = nullptr;
    decltype(&::Fg_getParameterInfoXML) Fg_getParameterInfoXML = nullptr;
    decltype(&::Info) Info = nullptr;
};

// The library stays loaded until the host ends. An applet of the older
// runtime generation has no string release; that entry stays null and the
// host never calls it.
bool loadApplet(const std::string& path, AppletExports& exports, std::string& problem) {
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = dlerror();
        problem = "cannot load " + path + ": " + (reason ? reason : "unknown reason");
        return false;
    }
    bool complete = true;
    auto optional = [&](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
    };
    auto resolve = [&](auto& function, const char* name) {
        optional(function, name);
        if (function == nullptr) {
            problem += std::string(problem.empty() ? "" : ", ") + "missing export " + name;
            complete = false;
        }
    };
    resolve(exports.Std_entry, "Std_entry");
    resolve(exports.Fg_FreeGrabber, "Fg_FreeGrabber");
    resolve(exports.Fg_getNrOfParameter, "Fg_getNrOfParameter");
    resolve(exports.Fg_getParameterName, "Fg_getParameterName");
    resolve(exports.Fg_getParameterId, "Fg_getParameterId");
    resolve(exports.Fg_getParameterIdByName, "Fg_getParameterIdByName");
    resolve(exports.Fg_setParameterWithType, "Fg_setParameterWithType");
    resolve(exports.Fg_getParameterWithType, "Fg_getParameterWithType");
    optional(exports.Fg_freeParameterStringWithType, "Fg_freeParameterStringWithType");
    resolve(exports.Fg_getLastErrorNumber, "Fg_getLastErrorNumber");
    resolve(exports.Fg_saveConfig, "Fg_saveConfig");
    resolve(exports.Fg_getParameterInfoXML, "Fg_getParameterInfoXML");
    resolve(exports.Info, "Info");
    return complete;
}

bool fileExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// The directory of this executable's build: <build>/examples/example_host.
std::string buildFolder(const char* argv0) {
    std::string self = argv0;
    const size_t slash = self.rfind('/');
    const std::string examples = slash == std::string::npos ? std::string(".") : self.substr(0, slash);
    return examples + "/..";
}

int fail(const std::string& message) {
    std::fprintf(stderr, "example_host: %s\n", message.c_str());
    return EXIT_FAILURE;
}

// A parameter the host sets and reads back on every DMA, when the applet has
// it; each DMA gets its own value (base + step * DMA index).
struct Probe {
    const char* name;
    uint32_t base;
    uint32_t step;
};

// The SDK's Info query for the number of camera processes, one DMA each.
constexpr int32_t kInfoProcessCount = 4608;
// The read-only parameter that hands out the description of the parameter
// named in the value buffer.
constexpr int32_t kParameterDescription = 24114;

// The XML description of one port; the size the applet asks for is
// checked before it sizes the buffer.
bool readXml(const AppletExports& applet, Fg_Struct& record, int32_t port, std::vector<char>& xml) {
    constexpr uint64_t kLargestDescription = uint64_t{256} << 20;
    uint64_t size = 0;
    if (applet.Fg_getParameterInfoXML(&record, port, nullptr, &size) != 0 || size == 0 || size > kLargestDescription) {
        return false;
    }
    xml.assign(size, '\0');
    return applet.Fg_getParameterInfoXML(&record, port, xml.data(), &size) == 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string build = buildFolder(argv[0]);
    const bool defaultApplet = argc <= 1 || argv[1][0] == '\0';
    std::string appletPath = defaultApplet ? build + "/applets/DuoAreaBayer.so" : std::string(argv[1]);
    if (defaultApplet && !fileExists(appletPath)) {
        appletPath = build + "/applets/TestApplet.so";
    }
    const std::string output = argc > 2 ? argv[2] : "example-output";
    if (mkdir(output.c_str(), 0755) != 0 && !fileExists(output)) {
        return fail("cannot create the output folder " + output);
    }

    AppletExports applet;
    std::string problem;
    if (!loadApplet(appletPath, applet, problem)) {
        return fail(problem);
    }
    std::printf("applet: %s\n", appletPath.c_str());

    int board = 0; // the simulated board takes any distinct address
    int32_t startResult = 0;
    Fg_Struct record{applet.Std_entry(&board, &startResult, 0)};
    if (record.applet == nullptr) {
        return fail("Std_entry failed with " + std::to_string(startResult) +
                    " (is the SDK folder on LD_LIBRARY_PATH?)");
    }

    const int32_t count = applet.Fg_getNrOfParameter(&record);
    std::printf("%d parameters\n", count);
    std::printf("%6s %9s  %s\n", "index", "id", "name");
    for (int32_t index = 0; index < count; ++index) {
        const char* name = applet.Fg_getParameterName(&record, index);
        std::printf("%6d %9d  %s\n", index, applet.Fg_getParameterId(&record, index), name ? name : "(none)");
    }

    int failures = 0;
    // The applet tells how many DMAs it has; the host touches no other.
    const int32_t processes = applet.Info(kInfoProcessCount, 0, 0, nullptr, nullptr);
    std::printf("%d camera processes\n", processes);
    if (processes <= 0) {
        ++failures;
    }

    int probed = 0;
    const char* described = nullptr;
    const Probe probes[] = {{"FG_WIDTH", 512, 0}, {"FG_HEIGHT", 256, 0}, {"FG_GAIN", 9, 2}};
    for (uint32_t dma = 0; processes > 0 && dma < static_cast<uint32_t>(processes); ++dma) {
        for (const Probe& probe : probes) {
            const int32_t id = applet.Fg_getParameterIdByName(&record, probe.name);
            if (id < 0) {
                continue;
            }
            ++probed;
            described = described != nullptr ? described : probe.name;
            const uint32_t value = probe.base + probe.step * dma;
            uint32_t back = 0;
            const int32_t setResult = applet.Fg_setParameterWithType(&record, id, &value, dma, FG_TYPE_UINT32);
            const int32_t getResult = applet.Fg_getParameterWithType(&record, id, &back, dma, FG_TYPE_UINT32);
            std::printf("set %s=%u on DMA %u: %d, read back %u: %d\n", probe.name, value, dma, setResult, back,
                        getResult);
            if (setResult != 0 || getResult != 0 || back != value) {
                ++failures;
            }
        }
    }

    // A handed-out text needs the string release, which only the newer
    // runtime generation exports.
    if (applet.Fg_freeParameterStringWithType == nullptr) {
        std::printf("no string release: descriptions are not read\n");
    } else if (described != nullptr) {
        char request[64] = {};
        std::snprintf(request, sizeof request, "%s", described);
        const int32_t getResult =
            applet.Fg_getParameterWithType(&record, kParameterDescription, request, 0, FG_TYPE_STRING_HANDOUT);
        char* text = nullptr;
        std::memcpy(&text, request, sizeof text);
        if (getResult != 0 || text == nullptr) {
            std::printf("description of %s: %d\n", described, getResult);
            ++failures;
        } else {
            std::printf("description of %s: %s\n", described, text);
            failures += applet.Fg_freeParameterStringWithType(&record, kParameterDescription, text, 0,
                                                              FG_TYPE_STRING_HANDOUT) != 0;
        }
    }

    const std::string configuration = output + "/example.mcf";
    const int32_t saveResult = applet.Fg_saveConfig(&record, configuration.c_str());
    std::printf("saved %s: %d\n", configuration.c_str(), saveResult);
    failures += saveResult != 0;

    int ports = 0;
    for (int32_t port = 0; port < processes; ++port) {
        std::vector<char> xml;
        if (!readXml(applet, record, port, xml)) {
            std::printf("no XML description of port %d\n", port);
            ++failures;
            continue;
        }
        const size_t length = strnlen(xml.data(), xml.size());
        const std::string file = output + "/port" + std::to_string(port) + ".xml";
        FILE* out = std::fopen(file.c_str(), "wb");
        if (out == nullptr || std::fwrite(xml.data(), 1, length, out) != length) {
            ++failures;
        }
        if (out != nullptr && std::fclose(out) != 0) {
            ++failures;
        }
        std::printf("wrote %s\n", file.c_str());
        ++ports;
    }

    const int32_t freeResult = applet.Fg_FreeGrabber(&record);
    failures += freeResult != 0;
    std::printf("summary: %d parameters, %d probed, %d XML ports, %d failures, freed with %d\n", count, probed, ports,
                failures, freeResult);
    if (failures != 0 || ports == 0) {
        return fail("the run had failures");
    }
    return EXIT_SUCCESS;
}
