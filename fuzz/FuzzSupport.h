// What the fuzz targets share: inputs written to temporary files, the
// applet library under test started once per process, and the oracle for
// result codes.
#pragma once

#include "kelo/testing/AppletLibrary.h"
#include "kelo/testing/ParameterTree.h"
#include "kelo/testing/ResultCodes.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace kelo::fuzz {

// Makes the simulated SDK loadable by name: when the library path lacks its
// folder, sets it and runs the program again. Call from
// LLVMFuzzerInitialize before anything loads an applet.
void ensureSdkOnLibraryPath(int* argc, char*** argv);

// A file in a folder of this process, rewritten for every input and removed
// at exit. The name ends in the given suffix (".mcf", ".lut", ...).
class InputFile {
  public:
    explicit InputFile(const std::string& name);
    const std::string& path() const { return path_; }
    // Aborts when the file cannot be written: a harness failure, not a
    // finding.
    void write(const uint8_t* data, size_t size) const;

  private:
    std::string path_;
};

// The applet of a target built once per applet of the harness list
// (fuzz_<target>_<Applet>); call from LLVMFuzzerInitialize before anything
// loads an applet.
void selectApplet(const char* name);

// The applet such a target is built for. Its harness is compiled once for
// every applet; each target links it with TargetApplet.cpp compiled with the
// applet's name.
extern const char* const kTargetApplet;

// The applet under test: the selected one; for the other targets
// $KELO_FUZZ_APPLET when set, else DuoAreaBayer when its library is built,
// else the test applet. Loaded and started on first use and kept for the
// life of the process.
struct FuzzApplet {
    std::string name;
    kelo::testing::AppletLibrary* library = nullptr;
    kelo::testing::StartedApplet* applet = nullptr;
};
// Loaded only (Info needs no started applet).
kelo::testing::AppletLibrary& appletLibrary();
// Loaded and started; aborts when the start fails.
FuzzApplet& startedApplet();

// The ports of a started applet: those with a parameter-info tree.
int32_t portCount(FuzzApplet& fuzz);

using kelo::testing::isKnownResult;
// Reports an unexpected result with its context and aborts, so that the
// input is kept as a crash.
[[noreturn]] void unexpectedResult(const char* what, int64_t code, int32_t id, uint32_t dma, int32_t type);

} // namespace kelo::fuzz
