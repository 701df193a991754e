#include "kelo/fg_applet.h"
#include "kelo/platform/imgsdk5.h"
#include "kelo/platform/kelo_hw.h"
#include "kelo/platform/pkgrt.h"

#include <gtest/gtest.h>

// The layout itself is checked at compile time in the header; this keeps the
// record's byte positions visible where a reader of the tests looks.
TEST(PublicHeader, ParameterInfoNodeIsTheExchangedLayout) {
    ParameterInfoNode node{};
    auto at = [&](const void* p) { return static_cast<const char*>(p) - reinterpret_cast<const char*>(&node); };
    EXPECT_EQ(sizeof node, 128u);
    EXPECT_EQ(at(&node.id), 36);
    EXPECT_EQ(at(&node.v.enumeration.entrySymbols), 72);
    EXPECT_EQ(at(&node.next), 80);
    EXPECT_EQ(at(&node.port), 120);
}
