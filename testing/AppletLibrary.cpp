/*
 * Loads an applet shared library, resolves its exports into same-named members, and offers helpers
 * to list the expected export names, split a comma-separated applet list, build an applet's path,
 * and start and free an applet through its exports. StartedApplet keeps a reference to its
 * AppletLibrary, so the library must outlive it.
 */
#include "kelo/testing/AppletLibrary.h"

#include "kelo/os/Platform.h"

#include <dlfcn.h>

#include <algorithm>
#include <stdexcept>

namespace kelo::testing {

// An applet's process-wide state (the logging singleton, the last board and
// package handles) lives until the process ends, as it does in a host that
// keeps the applet loaded; keeping the library mapped after the last close
// gives the tests that host's life cycle.
AppletLibrary::AppletLibrary(const std::string& path)
    : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)) {
    // Nothing was loaded, so there is no handle to release before throwing.
    if (handle_ == nullptr) {
        throw std::runtime_error("cannot load applet library " + path);
    }
// Each required export is bound with the pointer type of the global declaration of the same name;
// if one is missing, the library is unloaded before the throw, because a throwing constructor
// never runs the destructor. The 2019-only exports below are bound without a check and may stay
// null.
#define KELO_RESOLVE_EXPORT(exportName)                                                                                \
    exportName = kelo::os::findFunction<decltype(&::exportName)>(handle_, #exportName);                                \
    if (exportName == nullptr) {                                                                                       \
        kelo::os::unloadLibrary(handle_);                                                                              \
        throw std::runtime_error("applet library lacks " #exportName);                                                 \
    }
    KELO_APPLET_EXPORTS_COMMON(KELO_RESOLVE_EXPORT)
#undef KELO_RESOLVE_EXPORT
#define KELO_RESOLVE_OPTIONAL_EXPORT(exportName)                                                                       \
    exportName = kelo::os::findFunction<decltype(&::exportName)>(handle_, #exportName);
    KELO_APPLET_EXPORTS_2019_ONLY(KELO_RESOLVE_OPTIONAL_EXPORT)
#undef KELO_RESOLVE_OPTIONAL_EXPORT
}

// olderGeneration leaves out the 2019-only names.
std::vector<std::string> appletExportNames(bool olderGeneration) {
    std::vector<std::string> names;
#define KELO_NAME_OF_EXPORT(exportName) names.emplace_back(#exportName);
    KELO_APPLET_EXPORTS_COMMON(KELO_NAME_OF_EXPORT)
    if (!olderGeneration) {
        KELO_APPLET_EXPORTS_2019_ONLY(KELO_NAME_OF_EXPORT)
    }
#undef KELO_NAME_OF_EXPORT
    // Sorting makes the result independent of the order in the export macros.
    std::sort(names.begin(), names.end());
    return names;
}

AppletLibrary::~AppletLibrary() {
    kelo::os::unloadLibrary(handle_);
}

// Empty pieces are dropped and spaces are kept: "a,,b," gives "a" and "b", and an empty string
// gives no names.
std::vector<std::string> appletList(const std::string& commaSeparated) {
    std::vector<std::string> names;
    for (size_t begin = 0; begin <= commaSeparated.size();) {
        // With no comma left, find returns npos, so min clamps it to the end and the last piece is
        // taken.
        const size_t comma = std::min(commaSeparated.find(',', begin), commaSeparated.size());
        if (comma > begin) {
            names.push_back(commaSeparated.substr(begin, comma - begin));
        }
        begin = comma + 1;
    }
    return names;
}

std::string appletPath(const std::string& name) {
    const auto buildDir = kelo::os::environmentValue("KELO_BUILD_DIR");
    // With KELO_BUILD_DIR unset, the name "demo" gives "./applets/demo.so".
    return (buildDir ? *buildDir : std::string(".")) + "/applets/" + name + ".so";
}

StartedApplet::StartedApplet(AppletLibrary& library, int32_t flags) : library_(library) {
    // Std_entry writes into boardCell and startResult_; a null applet means the start failed, and
    // the destructor then skips freeing.
    record.applet = library_.Std_entry(&boardCell, &startResult_, flags);
}

StartedApplet::~StartedApplet() {
    if (record.applet != nullptr) {
        library_.Fg_FreeGrabber(&record);
    }
}

int32_t StartedApplet::free() {
    return library_.Fg_FreeGrabber(&record);
}

} // namespace kelo::testing
