// Turns the rows of an applet's Settings.def into SettingRow values: include
// this header, then the rows inside an array of kelo::features::SettingRow,
// then SettingRowsEnd.h. A cell expression starts with `c` (the camera's
// cache), `applet` (the area applet) or is NoCell; an applet may define
// KELO_CELL_<word> for a start of its own.
//
// The including file has included features/framework/AreaApplet.h. No
// include guard: each use defines the macros afresh.

#define KELO_SETTING(name, kind, onLoad, cellExpression, place, value)                                                 \
    kelo::features::SettingRow{                                                                                        \
        {#name, kelo::features::idOf(kelo::features::Param::name), kelo::features::KeyKind::kind,                      \
         kelo::features::OnLoad::onLoad},                                                                              \
        [](kelo::features::AreaApplet& applet, kelo::features::ProcessCache& c) -> kelo::features::CacheCell {         \
            (void)applet;                                                                                              \
            (void)c;                                                                                                   \
            return KELO_CELL_##cellExpression;                                                                         \
        },                                                                                                             \
        place,                                                                                                         \
        KELO_NUMBER_##kind(value),                                                                                     \
        KELO_TEXT_##kind(value)},
#define KELO_DEFAULT_ONLY(name, kind, place, value)                                                                    \
    kelo::features::SettingRow{                                                                                        \
        {nullptr, kelo::features::idOf(kelo::features::Param::name), kelo::features::KeyKind::kind,                    \
         kelo::features::OnLoad::NotRead},                                                                             \
        [](kelo::features::AreaApplet&, kelo::features::ProcessCache&) -> kelo::features::CacheCell {                  \
            return std::monostate{};                                                                                   \
        },                                                                                                             \
        place,                                                                                                         \
        KELO_NUMBER_##kind(value),                                                                                     \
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
