// Configuration files (".mcf") loaded into a started applet: the parser, the
// applet's key readers and the setters they feed. A file that loads must
// save and load again.
#include "FuzzSupport.h"
#include "kelo/sim/SimControl.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

using kelo::fuzz::FuzzApplet;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    kelo::fuzz::ensureSdkOnLibraryPath(argc, argv);
    kelo::fuzz::startedApplet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const kelo::fuzz::InputFile input("input.mcf");
    static const kelo::fuzz::InputFile saved("saved.mcf");
    FuzzApplet& fuzz = kelo::fuzz::startedApplet();
    // The simulated board journals every write; one input's worth is enough.
    kelo::sim::clearJournal();
    auto& library = *fuzz.library;
    Fg_Struct* fg = fuzz.applet->fg();

    // File names in the keys stay inside the working folder (a scratch
    // folder under scripts/fuzz.sh): a load may write files it names.
    std::vector<uint8_t> bytes(data, data + size);
    std::replace(bytes.begin(), bytes.end(), uint8_t{'/'}, uint8_t{'_'});
    input.write(bytes.data(), bytes.size());
    const int32_t loaded = library.Fg_loadConfig(fg, input.path().c_str());
    if (!kelo::fuzz::isKnownResult(loaded)) {
        kelo::fuzz::unexpectedResult("Fg_loadConfig", loaded, 0, 0, 0);
    }
    if (loaded != 0) {
        return 0;
    }
    // Whatever a file set, the applet's own file of that state is accepted.
    const int32_t written = library.Fg_saveConfig(fg, saved.path().c_str());
    if (written != 0) {
        kelo::fuzz::unexpectedResult("Fg_saveConfig after a load", written, 0, 0, 0);
    }
    const int32_t reloaded = library.Fg_loadConfig(fg, saved.path().c_str());
    if (reloaded != 0) {
        kelo::fuzz::unexpectedResult("Fg_loadConfig of the saved file", reloaded, 0, 0, 0);
    }
    return 0;
}
