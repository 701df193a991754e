// A started applet's registry as its test expects it: the rows it names by
// index, the texts the description query gives and the package it names.
#pragma once

#include "FamilyIds.h"

#include <kelo/testing/AppletLibrary.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <span>

namespace kelo::features::test {

struct RegistryRow {
    int32_t index;
    const char* name;
    int32_t id;
};

struct DescriptionRow {
    const char* name;
    const char* text;
};

// Each row's name and id at its index, and its id by its name.
inline void expectRegistryRows(kelo::testing::AppletLibrary& library, Fg_Struct* fg,
                               std::span<const RegistryRow> rows) {
    for (const RegistryRow& row : rows) {
        EXPECT_STREQ(library.Fg_getParameterName(fg, row.index), row.name);
        EXPECT_EQ(library.Fg_getParameterId(fg, row.index), row.id) << row.name;
        EXPECT_EQ(library.Fg_getParameterIdByName(fg, row.name), row.id);
    }
}

// The registry's size, then its rows.
inline void expectRegistry(kelo::testing::AppletLibrary& library, Fg_Struct* fg, int32_t count,
                           std::span<const RegistryRow> rows) {
    ASSERT_EQ(library.Fg_getNrOfParameter(fg), count);
    expectRegistryRows(library, fg, rows);
}

// The description query on DMA 0 answers each name with its text.
inline void expectDescriptions(kelo::testing::StartedApplet& started, std::span<const DescriptionRow> rows) {
    for (const DescriptionRow& d : rows) {
        std::array<char, 512> buffer{};
        std::strcpy(buffer.data(), d.name);
        ASSERT_EQ(started.get(24114, buffer.data(), 0, FG_TYPE_CHAR_BUFFER), 0) << d.name;
        EXPECT_STREQ(buffer.data(), d.text);
    }
}

// FG_HAP_FILE names the applet's package.
inline void expectPackageFile(kelo::testing::StartedApplet& started, const char* name) {
    char hap[64] = {};
    ASSERT_EQ(started.get(ids::FG_HAP_FILE, hap, 0, FG_TYPE_CHAR_BUFFER), 0);
    EXPECT_STREQ(hap, name);
}

} // namespace kelo::features::test
