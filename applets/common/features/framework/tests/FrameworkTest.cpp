// The applet framework on small tables of its own.
#include <kelo/applet/DesignDescription.h>
#include <kelo/applet/InfoAnswers.h>
#include <kelo/applet/ParameterInfoBuilder.h>
#include <kelo/applet/ParameterInfoRows.h>
#include <kelo/formats/ParameterInfoTree.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace kelo::applet {
namespace {

// Port 1 gets the three-value list, kModesWithAuto, which extends kModes by one value; every other
// node keeps kModes.
constexpr ValueNameRow kModes[] = {{"Off", 0, "MODE_OFF"}, {"On", 1, "MODE_ON"}};
constexpr ValueNameRow kModesWithAuto[] = {{"Off", 0, "MODE_OFF"}, {"On", 1, "MODE_ON"}, {"Auto", 2, "MODE_AUTO"}};

// Node rows refer to these by position: 0 is FG_MODE, 1 is FG_GAIN and 2 is the read-only
// FG_STATUS.
constexpr UserParameterRow kParameters[] = {
    {"FG_MODE", 10, ValueForm::Int32, Access::ReadWrite, "Mode."},
    {"FG_GAIN", 20, ValueForm::Double, Access::ReadWrite, "Gain."},
    {"FG_STATUS", 30, ValueForm::UInt32, Access::ReadOnly, "Status."},
};

// The second field is the parent category's position or kTopLevel. Here Inner (1) sits under Top
// (0), while Top and Other are top level.
constexpr CategoryRow kCategories[] = {{"Top", kTopLevel}, {"Inner", 0}, {"Other", kTopLevel}};

// Every node is named "Display" and gets kModes as its entries, whatever its kind; the caller
// chooses the category, the parameter, the kind and the access.
constexpr NodeRow node(int16_t category, int16_t parameter, NodeKind kind, int32_t access) {
    NodeRow row{category, parameter, kind, "Display"};
    row.access = access;
    row.entries = kModes;
    return row;
}

// FG_MODE is an enumeration in Inner, FG_GAIN a double in Top, and FG_STATUS an unsigned value in
// Other with access 1. Walking the nodes creates Top, then Inner, then Other, which is the order
// these categories are listed in.
constexpr NodeRow kNodes[] = {node(1, 0, NodeKind::Enumeration, 7), node(0, 1, NodeKind::Double, 7),
                              node(2, 2, NodeKind::UInt32, 1)};
// Gives port 1 the three-value list for parameter 0, FG_MODE, so the tree test expects 3 entries
// there and 2 on port 0.
constexpr PortEntries kPortEntries[] = {{1, 0, kModesWithAuto}};
constexpr ParameterInfoTables kTables{kCategories, kNodes, kParameters, kPortEntries};

// The tables used by the tests below must pass both compile-time checks.
static_assert(categoriesAppearInCreationOrder(kTables));
static_assert(nodesMatchParameters(kTables));

// A category listed after one that is created later.
constexpr CategoryRow kCategoriesOutOfOrder[] = {{"Other", kTopLevel}, {"Top", kTopLevel}, {"Inner", 1}};
// The first node needs Inner, which creates Top first; the second then creates Other. The creation
// order is Top, Inner, Other, but the list starts with Other.
constexpr NodeRow kNodesForOutOfOrder[] = {node(2, 0, NodeKind::Enumeration, 7), node(0, 1, NodeKind::Double, 7)};
static_assert(!categoriesAppearInCreationOrder({kCategoriesOutOfOrder, kNodesForOutOfOrder, kParameters}));
// A read-only parameter published writable, and a kind that misses the form.
constexpr NodeRow kWritableStatus[] = {node(0, 2, NodeKind::UInt32, 7)};
// FG_STATUS is ReadOnly in kParameters but is published here with access 7.
static_assert(!nodesMatchParameters({kCategories, kWritableStatus, kParameters}));
constexpr NodeRow kWrongKind[] = {node(0, 1, NodeKind::UInt32, 7)};
// FG_GAIN is a Double parameter, given a UInt32 node here.
static_assert(!nodesMatchParameters({kCategories, kWrongKind, kParameters}));
// The same parameter twice on one port.
constexpr NodeRow kTwice[] = {node(0, 1, NodeKind::Double, 7), node(0, 1, NodeKind::Double, 7)};
// A parameter with two nodes on one port must be refused even when both rows are identical.
static_assert(!nodesMatchParameters({kCategories, kTwice, kParameters}));

// Both ports are built into one tree, each with its own index looked up by parameter id, so each
// port's nodes can be checked apart.
TEST(UserParameterNodes, CategoriesComeBeforeTheirFirstNodeAndPortsGetTheirOwnEntries) {
    ParameterInfoTree tree(2);
    NodeIndex index[2];
    for (int32_t port = 0; port < 2; ++port) {
        buildUserParameterNodes(tree, index[port], port, kTables);
    }
    for (int32_t port = 0; port < 2; ++port) {
        // The first top-level node is Other, the category created last, followed by Top.
        const ParameterInfoNode* other = tree.firstTopLevelNode(port);
        ASSERT_NE(other, nullptr);
        EXPECT_STREQ(other->displayName, "Other");
        const ParameterInfoNode* top = other->next;
        ASSERT_NE(top, nullptr);
        EXPECT_STREQ(top->displayName, "Top");
        // Top holds Inner, created when FG_MODE first needed it, and the FG_GAIN node, which came
        // after.
        ASSERT_EQ(top->v.category.childCount, 2);
        // "Inner" was needed first, so it precedes the gain node.
        EXPECT_STREQ(top->v.category.children[0]->displayName, "Inner");
        EXPECT_EQ(top->v.category.children[1], index[port][20]);
        const ParameterInfoNode* mode = index[port][10];
        ASSERT_NE(mode, nullptr);
        EXPECT_STREQ(mode->name, "FG_MODE");
        EXPECT_EQ(mode->port, port);
        EXPECT_EQ(mode->v.enumeration.entryCount, port == 0 ? 2 : 3);
        EXPECT_STREQ(mode->v.enumeration.entrySymbols[1], "MODE_ON");
        // FG_STATUS keeps the access its row gives. The index holds exactly one node for each of
        // the three parameters.
        EXPECT_EQ(index[port][30]->access, 1);
        EXPECT_EQ(index[port].size(), 3u);
    }
}

// A value passes only if the list has a row for it: 2 is valid only in the list that has Auto, and
// -1 is in neither.
TEST(ValueNames, AcceptExactlyTheirValues) {
    EXPECT_TRUE(acceptsValue(kModesWithAuto, 2));
    EXPECT_FALSE(acceptsValue(kModes, 2));
    EXPECT_FALSE(acceptsValue(kModes, -1));
}

constexpr EnumNameRow kNames[] = {{"ALPHA", 1}, {"BETA", 2}, {"GAMMA", 3}};

// The index is not built when constructed. Sixteen threads spin until go is set, so their first
// finds race to build it. Each must map BETA to 2 and find no "beta", since lookups match case
// exactly. Afterwards the index reports itself built.
TEST(EnumValueIndex, IsBuiltOnceWhenManyThreadsAskFirst) {
    const EnumValueIndex index(kNames);
    EXPECT_FALSE(index.built());
    std::atomic<bool> go{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 16; ++t) {
        threads.emplace_back([&] {
            while (!go.load()) {
            }
            if (index.find("BETA") != 2 || index.find("beta").has_value()) {
                ++wrong;
            }
        });
    }
    go = true;
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_TRUE(index.built());
    EXPECT_EQ(wrong.load(), 0);
}

// An id without a row answers FG_ERROR_NOT_SUPPORTED. An EnumValue query with a null text answers
// FG_ERROR_INVALID_PARAMETER instead of reading through the pointer, and "GAMMA" answers its value
// 3.
TEST(InfoAnswers, UnknownQueriesAndMissingCellsAreSafe) {
    const InfoRow rows[] = {{1, InfoAnswer::Text, 0, "text"}, {2, InfoAnswer::PortIndex}, {3, InfoAnswer::EnumValue}};
    const EnumValueIndex names(kNames);
    const InfoTable table{rows, 2, &names};
    EXPECT_EQ(answerInfo(table, 9, 0, 0, nullptr, nullptr), FG_ERROR_NOT_SUPPORTED);
    EXPECT_EQ(answerInfo(table, 1, 0, 0, nullptr, nullptr), 0);
    EXPECT_EQ(answerInfo(table, 2, 1, 0, nullptr, nullptr), 1);
    EXPECT_EQ(answerInfo(table, 2, 1, 1, nullptr, nullptr), FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(answerInfo(table, 3, 0, 0, const_cast<char*>("GAMMA"), nullptr), 3);
    EXPECT_EQ(answerInfo(table, 3, 0, 0, nullptr, nullptr), FG_ERROR_INVALID_PARAMETER);
}

// ---- the design's texts and the register nodes' bounds ------------------

TEST(DesignNumber, AcceptsOnlyDecimalDigitsUpToTheLimit) {
    // Only plain decimal digits up to the limit 16 pass. A leading zero is allowed, but an empty
    // text, trailing or leading characters, a sign, 17 and a number far past the int32_t range all
    // give no value.
    const std::pair<const char*, std::optional<int32_t>> cases[] = {{"0", 0},
                                                                    {"2", 2},
                                                                    {"16", 16},
                                                                    {"016", 16},
                                                                    {"17", std::nullopt},
                                                                    {"", std::nullopt},
                                                                    {"x", std::nullopt},
                                                                    {"2x", std::nullopt},
                                                                    {" 2", std::nullopt},
                                                                    {"-1", std::nullopt},
                                                                    {"+1", std::nullopt},
                                                                    {"99999999999999", std::nullopt}};
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(parseDesignNumber(text, 16), value) << text;
    }
}

// Names match exactly and with case, so neither a lower-case name nor an added suffix finds a
// format; the table holds 15 names.
TEST(DesignNumber, FormatTableMatchesExactly) {
    EXPECT_EQ(findOutputFormat("FG_COL48")->formatCode, 6);
    EXPECT_EQ(findOutputFormat("FG_GRAY")->bitWidth, 8);
    EXPECT_EQ(findOutputFormat("fg_gray"), nullptr);
    EXPECT_EQ(findOutputFormat("FG_GRAY8"), nullptr);
    EXPECT_EQ(outputFormatNames().size(), 15u);
}

// The maximum is 2^width − 1; for example 12 gives 4095. A width of 0 or less gives 0, and 64 or
// more gives all 64 bits set.
TEST(RegisterMaximum, IsAllBitsOfTheWidth) {
    const std::pair<int32_t, uint64_t> cases[] = {{-1, 0},
                                                  {0, 0},
                                                  {1, 1},
                                                  {12, 4095},
                                                  {32, 0xFFFFFFFFu},
                                                  {33, 0x1FFFFFFFFu},
                                                  {63, 0x7FFFFFFFFFFFFFFFu},
                                                  {64, UINT64_MAX},
                                                  {65, UINT64_MAX}};
    for (const auto& [width, maximum] : cases) {
        EXPECT_EQ(registerMaximum(width), maximum) << width;
    }
}

} // namespace
} // namespace kelo::applet
