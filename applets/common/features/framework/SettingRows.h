// The macros an applet's Settings.def is expanded with into SettingRow
// initialisers: include this header in the one source that builds the
// applet's settings table, then include Settings.def inside the table.
//
// KELO_SETTING(name, kind, load policy, cell, default place, default)
// KELO_SETTING_PER_CAMERA(name, kind, load policy, cell, default place, default, step)
// KELO_DEFAULT_ONLY(name, kind, default place, default): a default with no key.
// The cell is `c.<field>` of the camera's cache, `applet.<member>`, or NoCell.
#pragma once

#include <features/framework/AreaApplet.h>
#include <features/framework/ConfigurationKeys.h>

#include <variant>

// Builds one SettingRow from a Settings.def line. The key part holds the name as text (#name), the
// id from idOf(Param::name), the kind and the load policy. A capture-less lambda finds the row's
// cell for a given applet and camera cache. Then come the place, a numeric and a text default
// chosen by pasting the kind word, and the per-camera step. The kind must be Int, Int64, Double or
// Text, and the cell must start with c, applet or be NoCell, or the paste names no macro. The
// (void) casts keep a cell that uses only one parameter free of unused warnings.
#define KELO_SETTING_PER_CAMERA(name, kind, onLoad, cellExpression, place, value, step)                                \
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
        KELO_TEXT_##kind(value),                                                                                       \
        step},
// Same row with step 0.0, so every camera gets the same default.
#define KELO_SETTING(name, kind, onLoad, cellExpression, place, value)                                                 \
    KELO_SETTING_PER_CAMERA(name, kind, onLoad, cellExpression, place, value, 0.0)
// No key name and NotRead, so a configuration load has nothing to read for it, and its lambda
// always answers an empty cell. The step is left out, so that member of the aggregate takes its
// default initializer or zero.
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
// Pasting keeps the rest of the expression: a cell written c.FG_WIDTH becomes
// KELO_CELL_c.FG_WIDTH, which expands to &c.FG_WIDTH, a pointer into the camera's cache.
#define KELO_CELL_c &c
#define KELO_CELL_applet &applet
// A key whose cache holds no cell gives an empty std::monostate in the CacheCell variant.
#define KELO_CELL_NoCell                                                                                               \
    std::monostate {}
// Numeric defaults of Int, Int64 and Double rows are all held as double; a Text row carries 0.0.
#define KELO_NUMBER_Int(value) static_cast<double>(value)
#define KELO_NUMBER_Int64(value) static_cast<double>(value)
#define KELO_NUMBER_Double(value) static_cast<double>(value)
#define KELO_NUMBER_Text(value) 0.0
// Only a Text row carries its default as a text; every numeric row has nullptr there.
#define KELO_TEXT_Int(value) nullptr
#define KELO_TEXT_Int64(value) nullptr
#define KELO_TEXT_Double(value) nullptr
#define KELO_TEXT_Text(value) value
