/*
 * Builds the shared settings table of the Bayer area applets and hands it out as a span. It
 * expands each row of AreaSettings.def into a SettingRow, using two row macros and small helper
 * macros. A KELO_SETTING row carries the key name, parameter id, key kind and load mode, a lambda
 * that picks the row's cache cell (the ProcessCache, the applet or no cell), and its default split
 * by kind into a number and a text. A KELO_DEFAULT_ONLY row has no key name, is marked NotRead and
 * has no cell, so it supplies only a start-up default. Every helper macro is undefined right after
 * the table.
 */
#include <features/framework/AreaSettings.h>

#include <features/framework/AreaApplet.h>

namespace kelo::features {

namespace {

// The cell expression is pasted onto KELO_CELL_, so a row names c, applet or NoCell. Both lambda
// arguments are voided because each lambda uses at most one of them.
#define KELO_SETTING(name, kind, onLoad, cellExpression, place, value)                                                 \
    SettingRow{{#name, idOf(Param::name), KeyKind::kind, OnLoad::onLoad},                                              \
               [](AreaApplet& applet, ProcessCache& c) -> CacheCell {                                                  \
                   (void)applet;                                                                                       \
                   (void)c;                                                                                            \
                   return KELO_CELL_##cellExpression;                                                                  \
               },                                                                                                      \
               place,                                                                                                  \
               KELO_NUMBER_##kind(value),                                                                              \
               KELO_TEXT_##kind(value)},
#define KELO_DEFAULT_ONLY(name, kind, place, value)                                                                    \
    SettingRow{{nullptr, idOf(Param::name), KeyKind::kind, OnLoad::NotRead},                                           \
               [](AreaApplet&, ProcessCache&) -> CacheCell { return std::monostate{}; },                               \
               place,                                                                                                  \
               KELO_NUMBER_##kind(value),                                                                              \
               KELO_TEXT_##kind(value)},
#define KELO_CELL_c &c
#define KELO_CELL_applet &applet
#define KELO_CELL_NoCell                                                                                               \
    std::monostate {}
// The kind chooses which default field the value fills. Int and Double fill the number and leave
// the text null; Text fills the text and leaves the number at 0.0. For example, kind Int with
// value 5 gives number 5.0 and text nullptr.
#define KELO_NUMBER_Int(value) static_cast<double>(value)
#define KELO_NUMBER_Double(value) static_cast<double>(value)
#define KELO_NUMBER_Text(value) 0.0
#define KELO_TEXT_Int(value) nullptr
#define KELO_TEXT_Double(value) nullptr
#define KELO_TEXT_Text(value) value

const SettingRow kSettings[] = {
#include <features/framework/AreaSettings.def>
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

// Pins the table at 92 rows, so adding or dropping a .def row without changing this count stops
// the build.
static_assert(std::size(kSettings) == 92);

} // namespace

std::span<const SettingRow> bayerAreaSettings() {
    return kSettings;
}

} // namespace kelo::features
