// Setters of the debug and inject points.
#include "FeatureBindings.h"
#include "Handlers.h"
#include "ImagePath.h"

namespace kelo::duoareabayer {

namespace {

using kelo::core::ParameterAccess;

// Only when the binding's setSource returns true is the range of FG_DEBUGOUTPIXEL recomputed for
// this camera; a false return leaves that range as it was.
void setSource(FgQvWrapperImpl& applet, int32_t camera, const ParameterAccess& access) {
    // Read as uint32_t, while setWritePixel reads uint64_t and the remaining numeric setters read
    // int32_t.
    if (DebugBinding(applet, camera)->setSource(access.read<uint32_t>(), access.throwOnError)) {
        updateRanges(applet, applet.camera(camera), {Param::FG_DEBUGOUTPIXEL});
    }
}

void setInEnable(FgQvWrapperImpl& applet, int32_t camera, const ParameterAccess& access) {
    DebugBinding(applet, camera)->setInEnable(access.read<int32_t>(), access.throwOnError);
}

void setOutEnable(FgQvWrapperImpl& applet, int32_t camera, const ParameterAccess& access) {
    DebugBinding(applet, camera)->setOutEnable(access.read<int32_t>(), access.throwOnError);
}

void setInsert(FgQvWrapperImpl& applet, int32_t camera, const ParameterAccess& access) {
    DebugBinding(applet, camera)->setInsert(access.read<int32_t>(), access.throwOnError);
}

void setWritePixel(FgQvWrapperImpl& applet, int32_t camera, const ParameterAccess& access) {
    DebugBinding(applet, camera)->setWritePixel(access.read<uint64_t>(), access.throwOnError);
}

void setWriteFlag(FgQvWrapperImpl& applet, int32_t camera, const ParameterAccess& access) {
    DebugBinding(applet, camera)->setWriteFlag(access.read<int32_t>(), access.throwOnError);
}

// The file and save-config setters pass the parameter's text; every setter forwards throwOnError,
// so the binding decides whether a failure throws.
void setFile(FgQvWrapperImpl& applet, int32_t camera, const ParameterAccess& access) {
    DebugBinding(applet, camera)->setFile(access.text(), access.throwOnError);
}

void setSaveConfig(FgQvWrapperImpl& applet, int32_t camera, const ParameterAccess& access) {
    DebugBinding(applet, camera)->setSaveConfig(access.text(), access.throwOnError);
}

// Setters only: the third entry is null in every row, and each row ties one Param id to one setter
// above.
const HandlerRow kSetters[] = {
    {idOf(Param::FG_DEBUGSOURCE), &setSource, nullptr},
    {idOf(Param::FG_DEBUGINENABLE), &setInEnable, nullptr},
    {idOf(Param::FG_DEBUGOUTENABLE), &setOutEnable, nullptr},
    {idOf(Param::FG_DEBUGINSERT), &setInsert, nullptr},
    {idOf(Param::FG_DEBUGWRITEPIXEL), &setWritePixel, nullptr},
    {idOf(Param::FG_DEBUGWRITEFLAG), &setWriteFlag, nullptr},
    {idOf(Param::FG_DEBUGFILE), &setFile, nullptr},
    {idOf(Param::FG_DEBUGSAVECONFIG), &setSaveConfig, nullptr},
};

} // namespace

// The span views the static table, so it stays valid for the program's life.
std::span<const HandlerRow> debugHandlers() {
    return kSetters;
}

} // namespace kelo::duoareabayer
