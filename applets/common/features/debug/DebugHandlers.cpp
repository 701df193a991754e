// Setters and getters of the debug and inject points. The getters read the
// selected point's values from the design through the names it described.
#include <features/debug/DebugInject.h>
#include <features/families/ComposedApplet.h>
#include <features/framework/CameraAccess.h>
#include <features/framework/CellHandlers.h>

#include <cstdio>
#include <cstring>

namespace kelo::features {

namespace {

using kelo::core::ParameterAccess;

// The range of FG_DEBUGOUTPIXEL is refreshed only when the setter reports the new source applied,
// because its maximum comes from the selected point (updateDebugRange). A refused index keeps the
// old range.
void setSource(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    if (setDebugSource(applet, camera, access.read<uint32_t>(), access.throwOnError)) {
        updateRanges(applet, camera, {Param::FG_DEBUGOUTPIXEL});
    }
}

// ---- getters -------------------------------------------------------------------------

constexpr int32_t kDebugFailure = FG_ERROR_LIBRARY;

// Reads one value of the selected debug point; every failure is the debug
// points' code.
void readDebugPoint(Applet& applet, const Camera& camera, const char* suffix, void* value, int32_t type) {
    // With no selected entry there is no path to build a name from, so the getter fails with the
    // debug points' code and never asks the SDK.
    const kelo::applet::DebugEntry* entry = selectedDebugEntry(camera);
    if (entry == nullptr) {
        throw int32_t{kDebugFailure};
    }
    // The name is this camera's process prefix, then at most kDesignTextFieldSize characters of
    // the entry's path (the field need not be terminated), then the suffix. snprintf cuts anything
    // past 2047 characters.
    char name[2048];
    std::snprintf(name, sizeof name, "%s%.*s%s", applet.processPrefixes[static_cast<size_t>(camera.index)].c_str(),
                  static_cast<int>(kelo::applet::kDesignTextFieldSize), entry->path, suffix);
    const int32_t id = applet.sdkGetParameterIdByName(name);
    // Any non-zero SDK result becomes the same single failure code, whatever the SDK itself
    // returned.
    if (applet.sdkGetParameterWithType(id, value, camera.dma, type) != 0) {
        throw int32_t{kDebugFailure};
    }
}

// Only a point of type 1 has the observation side (output enable, positions, pixel). For any other
// point, those getters report 0 without touching the SDK.
bool monitorSelected(const Camera& camera) {
    const kelo::applet::DebugEntry* entry = selectedDebugEntry(camera);
    return entry != nullptr && entry->type == 1;
}

uint32_t debugOperationMode(Applet& applet, const Camera& camera) {
    uint32_t mode = 0;
    readDebugPoint(applet, camera, "_OperationMode", &mode, FG_TYPE_UINT32);
    return mode;
}

void getInEnable(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    requireOut(access);
    // Bit 0 of the operation mode is the input enable. For example, mode 3 reads as 1 and mode 2
    // reads as 0.
    access.write(static_cast<int32_t>(debugOperationMode(applet, camera) & 1u));
}

void getOutEnable(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    requireOut(access);
    // Bit 1 is the output enable, and it is read only for a monitor point. Mode 2 gives 1; mode 1
    // gives 0.
    const int32_t enabled =
        monitorSelected(camera) ? static_cast<int32_t>((debugOperationMode(applet, camera) >> 1) & 1u) : 0;
    access.write(enabled);
}

// The suffix is a template argument, so it must be one of the named constexpr arrays below rather
// than a string literal.
template <const char* Suffix> void getObservation(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    requireOut(access);
    uint32_t value = 0;
    if (monitorSelected(camera)) {
        readDebugPoint(applet, camera, Suffix, &value, FG_TYPE_UINT32);
    }
    access.write(value);
}

constexpr char kXPosition[] = "_XPosition";
constexpr char kYPosition[] = "_YPosition";
constexpr char kPixelValue[] = "_PixelValue";

void getReady(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    requireOut(access);
    int32_t ready = 0;
    // Unlike the observation getters, this reads for any selected point, so it throws when nothing
    // is selected.
    readDebugPoint(applet, camera, "_Inject_ReadyForInjection", &ready, FG_TYPE_UINT32);
    access.write(ready);
}

void getFile(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    requireOut(access);
    // The buffer is zeroed and its length is capped at 255 below, so a name the SDK left
    // unterminated still ends inside the buffer.
    char file[256] = {};
    readDebugPoint(applet, camera, "_DebugFile", file, FG_TYPE_CHAR_BUFFER);
    access.writeText(std::string_view(file, strnlen(file, sizeof file - 1)));
}

void getSourceName(Applet&, const Camera& camera, const ParameterAccess& access) {
    requireOut(access);
    const kelo::applet::DebugEntry* entry = selectedDebugEntry(camera);
    // The name field is fixed-size and bounded by strnlen. With no selection the getter returns an
    // empty text rather than an error.
    access.writeText(entry != nullptr ? std::string_view(entry->name, strnlen(entry->name, sizeof entry->name))
                                      : std::string_view());
}

// Each row pairs a parameter id with its setter and getter. getCached rows return what the setter
// last stored, while the other getters read live from the design. KELO_GETTER_ROW rows have a
// getter only.
const HandlerRow kRows[] = {
    {idOf(Param::FG_DEBUGSOURCE), &setSource, &getCached<&DebugCells::FG_DEBUGSOURCE>},
    {idOf(Param::FG_DEBUGINENABLE), &setThrough<int32_t, &setDebugInEnable>, &getInEnable},
    {idOf(Param::FG_DEBUGOUTENABLE), &setThrough<int32_t, &setDebugOutEnable>, &getOutEnable},
    {idOf(Param::FG_DEBUGINSERT), &setThrough<int32_t, &setDebugInsert>, &getCached<&DebugCells::FG_DEBUGINSERT>},
    {idOf(Param::FG_DEBUGWRITEPIXEL), &setThrough<uint64_t, &setDebugWritePixel>,
     &getCached<&DebugCells::FG_DEBUGWRITEPIXEL>},
    {idOf(Param::FG_DEBUGWRITEFLAG), &setThrough<int32_t, &setDebugWriteFlag>,
     &getCached<&DebugCells::FG_DEBUGWRITEFLAG>},
    {idOf(Param::FG_DEBUGFILE), &setThrough<const char*, &setDebugFile>, &getFile},
    {idOf(Param::FG_DEBUGSAVECONFIG), &setThrough<const char*, &setDebugSaveConfig>,
     &getCachedText<&DebugCells::FG_DEBUGSAVECONFIG>},
    KELO_GETTER_ROW(FG_DEBUGOUTXPOS, &getObservation<kXPosition>),
    KELO_GETTER_ROW(FG_DEBUGOUTYPOS, &getObservation<kYPosition>),
    KELO_GETTER_ROW(FG_DEBUGOUTPIXEL, &getObservation<kPixelValue>),
    KELO_GETTER_ROW(FG_DEBUGREADY, &getReady),
    KELO_GETTER_ROW(FG_DEBUGSOURCENAME, &getSourceName),
};

} // namespace

std::span<const HandlerRow> debugHandlers() {
    return kRows;
}

} // namespace kelo::features
