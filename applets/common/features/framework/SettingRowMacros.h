// The row makers an applet's Settings.def is expanded with: a key of the
// port section with its cache cell and, marked `Default`, its default
// (KELO_SETTING_PER_CAMERA: the default plus step times the camera index), or
// a default without a key. Defaults are applied in row order. A row's default
// is also its cell's start value, which an applet started without its
// defaults shows.
// Include this, then the applet's Settings.def inside an array of SettingRow.
//
// KELO_SETTING(name, kind, load policy, cache cell, Default or NoDefault, default)
//   kind: Int, Double, Text or Int64
//   load policy: CachedThenSet, CachedOnly, SetOnly or NotRead
//   cache cell: an expression of the camera's cache `c` (or of the applet
//     `applet`), or NoCell for a key the cache does not hold
// KELO_SETTING_PER_CAMERA(..., default, step): default + step x camera index.
// KELO_DEFAULT_ONLY(name, kind, default): a default with no key.
// Every user of a list defines the makers before including it.
// The rows other designs share are written once, in their family's or
// design's list under common/features, and an applet's Settings.def
// includes them in its design's order; a definition before an include gives
// that list the design's default or says what the design's part has.
#pragma once

#include <features/framework/Applet.h>
#include <features/framework/ConfigurationKeys.h>

#include <variant>

#define KELO_SETTING_PER_CAMERA(name, kind, onLoad, cellExpression, applied, value, step)                              \
    kelo::features::SettingRow{                                                                                        \
        {#name, kelo::features::idOf(kelo::features::Param::name), kelo::features::KeyKind::kind,                      \
         kelo::features::OnLoad::onLoad},                                                                              \
        [](kelo::features::Applet& applet, kelo::features::ProcessCache& c) -> kelo::features::CacheCell {             \
            (void)applet;                                                                                              \
            (void)c;                                                                                                   \
            return KELO_CELL_##cellExpression;                                                                         \
        },                                                                                                             \
        KELO_APPLIED_##applied,                                                                                        \
        KELO_NUMBER_##kind(value),                                                                                     \
        KELO_TEXT_##kind(value),                                                                                       \
        step},
#define KELO_SETTING(name, kind, onLoad, cellExpression, applied, value)                                               \
    KELO_SETTING_PER_CAMERA(name, kind, onLoad, cellExpression, applied, value, 0.0)
#define KELO_DEFAULT_ONLY(name, kind, value)                                                                           \
    kelo::features::SettingRow{                                                                                        \
        {nullptr, kelo::features::idOf(kelo::features::Param::name), kelo::features::KeyKind::kind,                    \
         kelo::features::OnLoad::NotRead},                                                                             \
        [](kelo::features::Applet&, kelo::features::ProcessCache&) -> kelo::features::CacheCell {                      \
            return std::monostate{};                                                                                   \
        },                                                                                                             \
        true,                                                                                                          \
        KELO_NUMBER_##kind(value),                                                                                     \
        KELO_TEXT_##kind(value)},
#define KELO_APPLIED_Default true
#define KELO_APPLIED_NoDefault false
#define KELO_CELL_c &c
#define KELO_CELL_applet &applet
#define KELO_CELL_NoCell                                                                                               \
    std::monostate {}
#define KELO_NUMBER_Int(value) static_cast<double>(value)
#define KELO_NUMBER_Int64(value) static_cast<double>(value)
#define KELO_NUMBER_Double(value) static_cast<double>(value)
#define KELO_NUMBER_Text(value) 0.0
#define KELO_TEXT_Int(value) nullptr
#define KELO_TEXT_Int64(value) nullptr
#define KELO_TEXT_Double(value) nullptr
#define KELO_TEXT_Text(value) value

namespace kelo::features {

// Settings rows with a default, for static_assert.
constexpr size_t defaultCount(std::span<const SettingRow> rows) {
    size_t count = 0;
    for (const SettingRow& row : rows) {
        count += row.hasDefault ? 1 : 0;
    }
    return count;
}

} // namespace kelo::features
