// Setters of the debug and inject points.
#include <features/framework/Handlers.h>
#include <features/modules/FeatureBindings.h>
#include <features/modules/ImagePath.h>

namespace kelo::features {

namespace {

using kelo::core::ParameterAccess;

// Each setter builds a DebugBinding for the camera just for this call, reads the value at the
// width its DebugInject setter takes, and passes the caller's throwOnError on, so checking,
// caching and the hardware write all happen in DebugInject.
void setSource(AreaApplet& applet, int32_t camera, const ParameterAccess& access) {
    if (DebugBinding(applet, camera)->setSource(access.read<uint32_t>(), access.throwOnError)) {
        // Only a source change that succeeded refreshes the ranges of the observed pixel
        // parameter; a refused index leaves them as they were.
        updateRanges(applet, applet.camera(camera), {Param::FG_DEBUGOUTPIXEL});
    }
}

void setInEnable(AreaApplet& applet, int32_t camera, const ParameterAccess& access) {
    DebugBinding(applet, camera)->setInEnable(access.read<int32_t>(), access.throwOnError);
}

void setOutEnable(AreaApplet& applet, int32_t camera, const ParameterAccess& access) {
    DebugBinding(applet, camera)->setOutEnable(access.read<int32_t>(), access.throwOnError);
}

void setInsert(AreaApplet& applet, int32_t camera, const ParameterAccess& access) {
    DebugBinding(applet, camera)->setInsert(access.read<int32_t>(), access.throwOnError);
}

void setWritePixel(AreaApplet& applet, int32_t camera, const ParameterAccess& access) {
    // Read as 64 bits because DebugInject accepts write-pixel values of up to 57 bits.
    DebugBinding(applet, camera)->setWritePixel(access.read<uint64_t>(), access.throwOnError);
}

void setWriteFlag(AreaApplet& applet, int32_t camera, const ParameterAccess& access) {
    DebugBinding(applet, camera)->setWriteFlag(access.read<int32_t>(), access.throwOnError);
}

void setFile(AreaApplet& applet, int32_t camera, const ParameterAccess& access) {
    DebugBinding(applet, camera)->setFile(access.text(), access.throwOnError);
}

void setSaveConfig(AreaApplet& applet, int32_t camera, const ParameterAccess& access) {
    DebugBinding(applet, camera)->setSaveConfig(access.text(), access.throwOnError);
}

// The third column is null because the getters of these eight ids are listed in the getter table.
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

// The span views a static array, so it stays valid for the whole program.
std::span<const HandlerRow> debugHandlers() {
    return kSetters;
}

} // namespace kelo::features
