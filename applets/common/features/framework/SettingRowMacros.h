// The macros an applet's Settings.def rows expand with into SettingRow
// values (see a Settings.def for the columns). Include this header, then
// the list, inside an array of SettingRow:
//
//   const SettingRow kSettings[] = {
//   #include "Settings.def"
//   };
//
// The cell expression sees the camera's cache as `c` and the applet as
// `applet`.
#pragma once

#include <features/framework/AreaApplet.h>
#include <features/framework/ConfigurationKeys.h>

#include <variant>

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
