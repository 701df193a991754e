// Configuration files (".mcf") loaded into a started applet: the parser, the
// applet's key readers and the setters they feed. A file that loads must
// save and load again. Then set calls move the applet to a random state, and
// the file it saves of that state must load into a fresh applet (result 0),
// which saves it again byte for byte: whatever a caller can set, the
// applet's own file keeps.
//
// The input is the ".mcf" file up to its first zero byte; the bytes after it
// are the set calls, each taking what it needs from the front.
#include "FuzzSupport.h"
#include "kelo/core/AppletWrapper.h"
#include "kelo/formats/ConfigFileParser.h"
#include "kelo/sim/SimControl.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using kelo::fuzz::FuzzApplet;

constexpr int kMaxSets = 32;
constexpr size_t kMaxTextLength = 32;

// A parameter the trees describe, the set calls' choice.
struct Parameter {
    int32_t id = 0;
    int32_t nodeType = 0;
};

struct Session {
    FuzzApplet* fuzz = nullptr;
    int32_t ports = 1;
    std::vector<Parameter> parameters;
};

Session& session() {
    static Session* s = [] {
        auto* created = new Session;
        created->fuzz = &kelo::fuzz::startedApplet();
        created->ports = kelo::fuzz::portCount(*created->fuzz);
        auto& library = *created->fuzz->library;
        Fg_Struct* fg = created->fuzz->applet->fg();
        const int32_t count = library.Fg_getNrOfParameter(fg);
        for (int32_t i = 0; i < count; ++i) {
            const int32_t id = library.Fg_getParameterId(fg, i);
            for (int32_t port = 0; port < created->ports; ++port) {
                if (const ParameterInfoNode* node = kelo::testing::nodeOf(library.Fg_getParameterInfo(fg, port), id)) {
                    created->parameters.push_back({id, node->type});
                    break;
                }
            }
        }
        return created;
    }();
    return *s;
}

bool readFileIfPresent(const std::string& path, std::string& content) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    content.clear();
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        content.append(buffer, got);
    }
    std::fclose(file);
    return true;
}

std::string readFile(const std::string& path) {
    std::string content;
    readFileIfPresent(path, content);
    return content;
}

void writeFile(const std::string& path, const std::string& content) {
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(content.data(), 1, content.size(), file);
        std::fclose(file);
    }
}

// Keys a save writes for information only and a load never reads, left out
// of the comparison: a fresh applet saves its own state for them.
constexpr const char* kKeysWrittenForInformation[] = {"FG_DEBUGSOURCE=", "FG_DEBUGINENABLE=", "FG_DEBUGOUTENABLE=",
                                                      "FG_CAMERASIMULATOR_ACTIVE=", "FG_CAMERASIMULATOR_PASSIVE="};

std::string withoutKeysWrittenForInformation(const std::string& file) {
    std::string kept;
    for (size_t begin = 0; begin < file.size();) {
        const size_t end = std::min(file.find('\n', begin), file.size() - 1) + 1;
        const std::string_view line(file.data() + begin, end - begin);
        if (std::none_of(std::begin(kKeysWrittenForInformation), std::end(kKeysWrittenForInformation),
                         [&line](const char* key) { return line.starts_with(key); })) {
            kept.append(line);
        }
        begin = end;
    }
    return kept;
}

// Keeps the round trip's files beside the working folder's other files
// ("round-trip-saved.mcf", "round-trip-again.mcf") before a finding aborts:
// the saved file depends on the whole run's history, so the input alone
// rarely reproduces it.
void keepRoundTripFiles(const std::string& saved, const std::string& again) {
    writeFile("round-trip-saved.mcf", readFile(saved));
    writeFile("round-trip-again.mcf", readFile(again));
}

// Reports the first line where the two saves differ and aborts.
[[noreturn]] void savesDiffer(const std::string& first, const std::string& second) {
    size_t at = 0;
    while (at < first.size() && at < second.size() && first[at] == second[at]) {
        ++at;
    }
    const auto lineAround = [at](const std::string& text) {
        const size_t begin = text.rfind('\n', at == 0 ? 0 : at - 1);
        const size_t from = begin == std::string::npos ? 0 : begin + 1;
        return text.substr(from, text.find('\n', from) - from);
    };
    std::fprintf(stderr, "kelo-fuzz: the fresh applet saves the file it loaded otherwise:\n  saved: %s\n  again: %s\n",
                 lineAround(first).c_str(), lineAround(second).c_str());
    std::abort();
}

// A text for a text parameter: mostly one of a few file names (text
// parameters name files the applet reads or writes, and their number in the
// working folder stays small), else any bytes without a slash, so that the
// files stay in the working folder.
std::string chooseText(FuzzedDataProvider& in) {
    static const char* const kNames[] = {"", "fuzz-a.lut", "fuzz-b.lut", "fuzz.cfg", "fuzz.txt"};
    if (in.ConsumeIntegralInRange<int>(0, 3) != 0) {
        return in.PickValueInArray(kNames);
    }
    std::string text = in.ConsumeRandomLengthString(kMaxTextLength);
    std::replace(text.begin(), text.end(), '/', '_');
    return text;
}

// One set call of a described parameter: mostly a value its node offers,
// sometimes any value of its type.
void doSet(FuzzedDataProvider& in, Session& s) {
    const Parameter& parameter = s.parameters[in.ConsumeIntegralInRange<size_t>(0, s.parameters.size() - 1)];
    const auto dma = in.ConsumeIntegralInRange<uint32_t>(0, static_cast<uint32_t>(s.ports - 1));
    auto& library = *s.fuzz->library;
    const ParameterInfoNode* node = kelo::testing::nodeOf(
        library.Fg_getParameterInfo(s.fuzz->applet->fg(), static_cast<int32_t>(dma)), parameter.id);
    const bool offered = node != nullptr && in.ConsumeIntegralInRange<int>(0, 7) != 0;
    unsigned char cell[16] = {};
    int32_t type = FG_TYPE_INT32;
    std::string text;
    const void* value = cell;
    const auto put = [&cell](auto v) { std::memcpy(cell, &v, sizeof v); };
    switch (parameter.nodeType) {
    case PI_NODE_ENUMERATION:
        if (offered && node->v.enumeration.entryCount > 0) {
            put(node->v.enumeration
                    .entryValues[in.ConsumeIntegralInRange<int32_t>(0, node->v.enumeration.entryCount - 1)]);
        } else {
            put(in.ConsumeIntegral<int32_t>());
        }
        break;
    case PI_NODE_UINT32:
        type = FG_TYPE_UINT32;
        put(offered && node->v.u32.min <= node->v.u32.max
                ? in.ConsumeIntegralInRange<uint32_t>(node->v.u32.min, node->v.u32.max)
                : in.ConsumeIntegral<uint32_t>());
        break;
    case PI_NODE_INT32:
        put(offered && node->v.i32.min <= node->v.i32.max
                ? in.ConsumeIntegralInRange<int32_t>(node->v.i32.min, node->v.i32.max)
                : in.ConsumeIntegral<int32_t>());
        break;
    case PI_NODE_UINT64:
        type = FG_TYPE_UINT64;
        put(offered && node->v.u64.min <= node->v.u64.max
                ? in.ConsumeIntegralInRange<uint64_t>(node->v.u64.min, node->v.u64.max)
                : in.ConsumeIntegral<uint64_t>());
        break;
    case PI_NODE_INT64:
        type = FG_TYPE_INT64;
        put(offered && node->v.i64.min <= node->v.i64.max
                ? in.ConsumeIntegralInRange<int64_t>(node->v.i64.min, node->v.i64.max)
                : in.ConsumeIntegral<int64_t>());
        break;
    case PI_NODE_DOUBLE:
        type = FG_TYPE_DOUBLE;
        // Any bits, infinities and NaN among them, or a value in range.
        put(offered && node->v.dbl.min <= node->v.dbl.max
                ? in.ConsumeFloatingPointInRange<double>(node->v.dbl.min, node->v.dbl.max)
                : in.ConsumeFloatingPoint<double>());
        break;
    case PI_NODE_STRING:
        type = FG_TYPE_CHAR_BUFFER;
        text = chooseText(in);
        value = text.c_str();
        break;
    case PI_NODE_UINT32_FIELD:
    case PI_NODE_DOUBLE_FIELD: {
        type = FG_TYPE_INDEXED_VALUE;
        const int32_t elements = parameter.nodeType == PI_NODE_UINT32_FIELD
                                     ? node != nullptr ? node->v.u32Field.elementCount : 0
                                 : node != nullptr ? node->v.dblField.elementCount
                                                   : 0;
        IndexedValue element{};
        element.index = offered && elements > 0
                            ? in.ConsumeIntegralInRange<uint32_t>(0, static_cast<uint32_t>(elements - 1))
                            : in.ConsumeIntegral<uint32_t>();
        element.value = in.ConsumeIntegral<uint32_t>();
        put(element);
        break;
    }
    default:
        return;
    }
    // A set that writes a file (a debug configuration, a saved table) may
    // overwrite a file another parameter read and still names; the applet's
    // own file would then name a file that no longer loads. The file goes
    // back to what it held, so files once read stay as they were read.
    std::string before;
    const bool existed = type == FG_TYPE_CHAR_BUFFER && !text.empty() && readFileIfPresent(text, before);
    const int32_t result = s.fuzz->applet->set(parameter.id, value, dma, type);
    if (!kelo::fuzz::isKnownResult(result)) {
        kelo::fuzz::unexpectedResult("set", result, parameter.id, dma, type);
    }
    if (std::string after; existed && (!readFileIfPresent(text, after) || after != before)) {
        writeFile(text, before);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    kelo::fuzz::selectApplet(kelo::fuzz::kTargetApplet);
    kelo::fuzz::ensureSdkOnLibraryPath(argc, argv);
    session();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const kelo::fuzz::InputFile input("input.mcf");
    static const kelo::fuzz::InputFile saved("saved.mcf");
    static const kelo::fuzz::InputFile again("again.mcf");
    Session& s = session();
    // The simulated board journals every write; one input's worth is enough.
    kelo::sim::clearJournal();
    auto& library = *s.fuzz->library;
    Fg_Struct* fg = s.fuzz->applet->fg();

    const uint8_t* const end = data + size;
    const uint8_t* const fileEnd = std::find(data, end, uint8_t{0});
    // File names in the keys stay inside the working folder (a scratch
    // folder under scripts/fuzz.sh): a load may write files it names.
    std::vector<uint8_t> bytes(data, fileEnd);
    std::replace(bytes.begin(), bytes.end(), uint8_t{'/'}, uint8_t{'_'});
    input.write(bytes.data(), bytes.size());
    const int32_t loaded = library.Fg_loadConfig(fg, input.path().c_str());
    if (!kelo::fuzz::isKnownResult(loaded)) {
        kelo::fuzz::unexpectedResult("Fg_loadConfig", loaded, 0, 0, 0);
    }
    if (loaded == 0) {
        // Whatever a file set, the applet's own file of that state is
        // accepted.
        const int32_t written = library.Fg_saveConfig(fg, saved.path().c_str());
        if (written != 0) {
            kelo::fuzz::unexpectedResult("Fg_saveConfig after a load", written, 0, 0, 0);
        }
        const int32_t reloaded = library.Fg_loadConfig(fg, saved.path().c_str());
        if (reloaded != 0) {
            kelo::fuzz::unexpectedResult("Fg_loadConfig of the saved file", reloaded, 0, 0, 0);
        }
    }

    if (fileEnd != end && !s.parameters.empty()) {
        FuzzedDataProvider in(fileEnd + 1, static_cast<size_t>(end - fileEnd - 1));
        for (int sets = 0; sets < kMaxSets && in.remaining_bytes() > 0; ++sets) {
            doSet(in, s);
        }
    }

    // The round trip through a fresh applet on a board of its own.
    if (const int32_t written = library.Fg_saveConfig(fg, saved.path().c_str()); written != 0) {
        kelo::fuzz::unexpectedResult("Fg_saveConfig", written, 0, 0, 0);
    }
    // Started without writing the defaults (flags bit 0): its cache holds
    // them all the same, the load sets every key, and the start stays cheap.
    // An applet that refuses the flag (the older single-camera one) starts
    // with its defaults.
    // The fresh applet's board sits where the last input's did: it is
    // forgotten once the applet is freed, so the next one starts on a board
    // whose design is loaded anew, as a real board is.
    struct ForgetBoards {
        std::vector<void*> boards;
        ~ForgetBoards() {
            for (void* board : boards) {
                kelo::sim::forgetBoard(board);
            }
        }
    } forget;
    std::optional<kelo::testing::StartedApplet> cheap(std::in_place, library, 1);
    forget.boards.push_back(cheap->board());
    std::optional<kelo::testing::StartedApplet> withDefaults;
    if (!cheap->started() && cheap->startResult() == FG_ERROR_INVALID_PARAMETER) {
        cheap.reset();
        withDefaults.emplace(library, 0);
        forget.boards.push_back(withDefaults->board());
    }
    kelo::testing::StartedApplet& fresh = cheap ? *cheap : *withDefaults;
    if (!fresh.started()) {
        kelo::fuzz::unexpectedResult("Std_entry of the fresh applet", fresh.startResult(), 0, 0, 0);
    }
    if (const int32_t reloaded = library.Fg_loadConfig(fresh.fg(), saved.path().c_str()); reloaded != 0) {
        library.Fg_saveConfig(fresh.fg(), again.path().c_str());
        keepRoundTripFiles(saved.path(), again.path());
        kelo::fuzz::unexpectedResult("Fg_loadConfig of the saved file into a fresh applet", reloaded, 0, 0, 0);
    }
    if (const int32_t written = library.Fg_saveConfig(fresh.fg(), again.path().c_str()); written != 0) {
        kelo::fuzz::unexpectedResult("Fg_saveConfig of the fresh applet", written, 0, 0, 0);
    }
    const std::string first = withoutKeysWrittenForInformation(readFile(saved.path()));
    const std::string second = withoutKeysWrittenForInformation(readFile(again.path()));
    if (first != second) {
        keepRoundTripFiles(saved.path(), again.path());
        savesDiffer(first, second);
    }
    return 0;
}
