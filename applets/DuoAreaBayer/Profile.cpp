// DuoAreaBayer as values: its process layout, its tables, its settings and
// the numbers of its modules.
#include "BayerPhase.h"
#include "FgQvWrapperImpl.h"

namespace kelo::duoareabayer {

namespace {

using kelo::features::CacheCell;
using kelo::features::ConfigurationKey;
using kelo::features::KeyKind;
using kelo::features::OnLoad;
using kelo::features::SettingRow;

constexpr int32_t kCameraProcesses[kCameraCount] = {0, 1};
constexpr int32_t kTriggerProcess = 2;

#define KELO_SETTING(name, kind, onLoad, cellExpression, place, value)                                                 \
    SettingRow{{#name, kelo::features::idOf(kelo::features::Param::name), KeyKind::kind, OnLoad::onLoad},              \
               [](kelo::features::AreaApplet& applet, ProcessCache& c) -> CacheCell {                                  \
                   (void)applet;                                                                                       \
                   (void)c;                                                                                            \
                   return KELO_CELL_##cellExpression;                                                                  \
               },                                                                                                      \
               place,                                                                                                  \
               KELO_NUMBER_##kind(value),                                                                              \
               KELO_TEXT_##kind(value)},
#define KELO_DEFAULT_ONLY(name, kind, place, value)                                                                    \
    SettingRow{{nullptr, kelo::features::idOf(kelo::features::Param::name), KeyKind::kind, OnLoad::NotRead},           \
               [](kelo::features::AreaApplet&, ProcessCache&) -> CacheCell { return std::monostate{}; },               \
               place,                                                                                                  \
               KELO_NUMBER_##kind(value),                                                                              \
               KELO_TEXT_##kind(value)},
#define KELO_CELL_c &c
#define KELO_CELL_applet &applet
#define KELO_CELL_NoCell                                                                                               \
    std::monostate {}
#define KELO_NUMBER_Int(value) static_cast<double>(value)
#define KELO_NUMBER_Double(value) static_cast<double>(value)
#define KELO_NUMBER_Text(value) 0.0
#define KELO_TEXT_Int(value) nullptr
#define KELO_TEXT_Double(value) nullptr
#define KELO_TEXT_Text(value) value

const SettingRow kSettings[] = {
#include "Settings.def"
};

#undef KELO_TEXT_Text
#undef KELO_TEXT_Double
#undef KELO_TEXT_Int
#undef KELO_NUMBER_Text
#undef KELO_NUMBER_Double
#undef KELO_NUMBER_Int
#undef KELO_CELL_NoCell
#undef KELO_CELL_applet
#undef KELO_CELL_c
#undef KELO_DEFAULT_ONLY
#undef KELO_SETTING

static_assert(std::size(kSettings) == 92);

} // namespace

const kelo::features::AppletProfile& appletProfile() {
    static const kelo::features::AppletProfile applet{
        .cameraProcesses = kCameraProcesses,
        .triggerProcess = kTriggerProcess,
        .followingCamera = 1,
        .packageFileName = "Mk2/DuoAreaBayer.hap",
        .qvNames = qvNames,
        .cameraRoleNames = kCameraRoleNames,
        .userParameters = userParameters,
        .parameterInfo = &parameterInfoTables,
        .settings = kSettings,
        .pixelFormats = pixelFormatRows,
        .geometry = {},
        .simulator = {},
        .lookupTable = {16384, 14, 14, 3, 4, {"[red]", "[green]", "[blue]"}, 16384.0},
        .triggerOutputs = {},
        // GPO 0 and 1 show camera A's inverted pulse generators 0 and 1, the rest stay low.
        .gpoStartSources = {60, 61, 5, 5, 5, 5, 5, 5},
        .appletVersion = 2,
        .appletRevision = 1,
        .pipelineBits = 14,
        .colour = {&acceptBayerPixelFormat, &bayerWindowChanged, 2},
    };
    return applet;
}

} // namespace kelo::duoareabayer
