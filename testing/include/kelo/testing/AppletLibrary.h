// Loads an applet library the way the SDK does (by path, symbols kept local)
// and starts it on a simulated board: the started-applet fixture of the
// tests that drive an applet through its exported interface.
#pragma once

#include "kelo/fg_applet.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelo::testing {

// The exports every applet has, with their C types.
#define KELO_APPLET_EXPORTS_COMMON(X)                                                                                  \
    X(Std_entry)                                                                                                       \
    X(Info)                                                                                                            \
    X(Fg_getAppletId)                                                                                                  \
    X(Fg_setParameterWithType)                                                                                         \
    X(Fg_getParameterWithType)                                                                                         \
    X(Fg_getNrOfParameter)                                                                                             \
    X(Fg_getParameterName)                                                                                             \
    X(Fg_getParameterId)                                                                                               \
    X(Fg_getParameterIdByName)                                                                                         \
    X(Fg_getStatusEx)                                                                                                  \
    X(Fg_saveConfig)                                                                                                   \
    X(Fg_loadConfig)                                                                                                   \
    X(Fg_AcquireEx)                                                                                                    \
    X(Fg_stopAcquireEx)                                                                                                \
    X(Fg_getLastPicNumberEx)                                                                                           \
    X(Fg_getLastPicNumberBlockingEx)                                                                                   \
    X(Fg_FreeGrabber)                                                                                                  \
    X(Fg_getLastErrorNumber)                                                                                           \
    X(Fg_getParameterInfo)                                                                                             \
    X(Fg_getParameterInfoXML)                                                                                          \
    X(Fg_AllocShading)                                                                                                 \
    X(Fg_FreeShading)                                                                                                  \
    X(Shad_SetSubValueLine)                                                                                            \
    X(Shad_SetMultValueLine)                                                                                           \
    X(Shad_SetFixedPatternNoiseLine)                                                                                   \
    X(Shad_GetMaxLine)                                                                                                 \
    X(Shad_GetAccess)                                                                                                  \
    X(Shad_FreeAccess)                                                                                                 \
    X(Shad_WriteActLine)                                                                                               \
    X(Fg_getEventMask)                                                                                                 \
    X(Fg_getEventName)

// The exports only an applet of the 2019 runtime generation has.
#define KELO_APPLET_EXPORTS_2019_ONLY(X) X(Fg_freeParameterStringWithType)

#define KELO_APPLET_EXPORTS(X) KELO_APPLET_EXPORTS_COMMON(X) KELO_APPLET_EXPORTS_2019_ONLY(X)

inline constexpr int kAppletExportCount = 32;

// The exports of one loaded applet library (kept loaded for the process).
class AppletLibrary {
  public:
    // Throws std::runtime_error when the library or one of the exports every
    // applet has is missing; a 2019-only export that an older applet lacks
    // stays null.
    explicit AppletLibrary(const std::string& path);
    ~AppletLibrary();
    AppletLibrary(const AppletLibrary&) = delete;
    AppletLibrary& operator=(const AppletLibrary&) = delete;

    void* handle() const { return handle_; }

#define KELO_DECLARE_EXPORT(name) decltype(&::name) name = nullptr;
    KELO_APPLET_EXPORTS(KELO_DECLARE_EXPORT)
#undef KELO_DECLARE_EXPORT

  private:
    void* handle_ = nullptr;
};

// The names of the exports an applet of the generation has, sorted.
std::vector<std::string> appletExportNames(bool olderGeneration);

// "<build>/applets/<name>.so", the build folder taken from $KELO_BUILD_DIR.
std::string appletPath(const std::string& name);

// The applet names of a comma-separated list (the harness list the build
// passes as KELO_HARNESS_APPLETS).
std::vector<std::string> appletList(const std::string& commaSeparated);

// One applet started through Std_entry on its own board, with the SDK's
// grabber record holding the wrapper; freed with the object when the test
// did not free it.
class StartedApplet {
  public:
    StartedApplet(AppletLibrary& library, int32_t flags = 0);
    ~StartedApplet();
    StartedApplet(const StartedApplet&) = delete;
    StartedApplet& operator=(const StartedApplet&) = delete;

    bool started() const { return record.applet != nullptr; }
    Fg_Struct* fg() { return &record; }
    void* board() { return &boardCell; }
    int32_t startResult() const { return startResult_; }

    int32_t set(int32_t id, const void* value, uint32_t dma, int32_t type) {
        return library_.Fg_setParameterWithType(&record, id, value, dma, type);
    }
    int32_t get(int32_t id, void* value, uint32_t dma, int32_t type) {
        return library_.Fg_getParameterWithType(&record, id, value, dma, type);
    }
    int32_t lastError() { return library_.Fg_getLastErrorNumber(&record); }
    int32_t free();

  private:
    AppletLibrary& library_;
    int boardCell = 0;
    Fg_Struct record{nullptr};
    int32_t startResult_ = 0;
};

} // namespace kelo::testing
