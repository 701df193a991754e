/*
 * Checks how ParameterInfoTree builds per-port node trees. addCategory puts a top-level category
 * at the front of its port's chain and appends a nested one to its parent's children array. The
 * typed add...Node calls append features under a category and fill the matching member of the
 * node's v union. In the cases shown, additions with a bad or locked port, a wrong parent kind or
 * a negative count return nullptr and leave the tree as it was. setEnumEntry fills enumeration
 * slots in place, and lockPort and resetPort control which ports accept additions.
 */
#include <kelo/formats/ParameterInfoTree.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Each new top-level category goes to the front of its port's chain, so adding A and then B gives
// the chain B, A, linked both ways through next and previous.
TEST(ParameterInfoTree, TopLevelChainRunsFromTheNewestCategory) {
    ParameterInfoTree tree(2);
    EXPECT_EQ(tree.firstTopLevelNode(0), nullptr);
    ParameterInfoNode* a = tree.addCategory(0, nullptr, "A");
    ParameterInfoNode* b = tree.addCategory(0, nullptr, "B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(tree.firstTopLevelNode(0), b);
    // A null start asks for the first node, the same answer as firstTopLevelNode.
    EXPECT_EQ(tree.nextTopLevelNode(nullptr, 0), b);
    EXPECT_EQ(tree.nextTopLevelNode(b, 0), a);
    EXPECT_EQ(b->next, a);
    EXPECT_EQ(a->previous, b);
    EXPECT_EQ(a->next, nullptr);
    EXPECT_EQ(b->previous, nullptr);
    EXPECT_EQ(a->depth, 0);
    EXPECT_EQ(a->parentName, nullptr);
    EXPECT_EQ(a->name, nullptr);
    EXPECT_STREQ(a->displayName, "A");
    EXPECT_EQ(tree.firstTopLevelNode(1), nullptr); // ports are separate
    // Port 2 equals the count of 2 and, like the negative port below, answers nullptr instead of
    // failing.
    EXPECT_EQ(tree.firstTopLevelNode(2), nullptr);
    EXPECT_EQ(tree.nextTopLevelNode(nullptr, -1), nullptr);
}

// Children land in the parent's children array in call order, features and categories alike; each
// records its position as childIndex and takes the parent's port.
TEST(ParameterInfoTree, ChildrenKeepCreationOrderAndTheirIndex) {
    ParameterInfoTree tree(1);
    ParameterInfoNode* root = tree.addCategory(0, nullptr, "Sensor");
    char displayName[] = "Width";
    // After the symbol come min 32, max 16384, inc 8, access 3 and aux 1, then a further flag, the
    // unit, id 100 and port 0, as the checks below read them back.
    ParameterInfoNode* width =
        tree.addUInt32Node(root, displayName, "FG_WIDTH", 32, 16384, 8, 3, 1, 1, "pixel", 100, 0);
    ParameterInfoNode* sub = tree.addCategory(0, root, "Sub");
    ParameterInfoNode* text = tree.addStringNode(root, "File", "FG_FILE", nullptr, 7, 2, 1, nullptr, 400, 0);
    ASSERT_TRUE(width && sub && text);
    std::strcpy(displayName, "Xxxxx"); // the node holds its own copy

    // childCount includes the nested category, and nextChildIndex stays equal to it after three
    // appends.
    EXPECT_EQ(root->v.category.childCount, 3);
    EXPECT_EQ(root->v.category.nextChildIndex, 3);
    ParameterInfoNode* expected[] = {width, sub, text};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(root->v.category.children[i], expected[i]);
        EXPECT_EQ(expected[i]->childIndex, i);
        EXPECT_EQ(expected[i]->port, 0);
    }
    EXPECT_STREQ(width->displayName, "Width");
    EXPECT_STREQ(width->unit, "pixel");
    EXPECT_EQ(width->v.u32.min, 32u);
    EXPECT_EQ(width->v.u32.max, 16384u);
    EXPECT_EQ(width->v.u32.inc, 8u);
    EXPECT_EQ(width->access, 3);
    EXPECT_EQ(width->aux, 1);
    EXPECT_EQ(width->id, 100);
    EXPECT_EQ(width->next, nullptr); // features are not in the top-level chain
    // A nested category takes its parent's depth plus one and keeps the parent's display name as
    // parentName.
    EXPECT_EQ(sub->depth, 1);
    EXPECT_STREQ(sub->parentName, "Sensor");
    EXPECT_EQ(text->unit, nullptr);
    // A null initial text stays null; it does not become an empty string.
    EXPECT_EQ(text->v.string.text, nullptr);
    EXPECT_EQ(tree.firstTopLevelNode(0), root);
}

// Each case calls its add function while the array is initialized, so all eight refusals have run
// before the loop checks them; the counts afterwards show no refused call left a node behind.
TEST(ParameterInfoTree, RefusedAdditionsChangeNothing) {
    ParameterInfoTree tree(2);
    ParameterInfoNode* root = tree.addCategory(0, nullptr, "Root");
    ParameterInfoNode* choice = tree.addEnumerationNode(root, "Choice", "FG_CHOICE", 2, 3, 1, 1, nullptr, 10, 0);
    ASSERT_NE(choice, nullptr);
    // Port 1 is in range but locked from here on, which the third case relies on.
    tree.lockPort(1);
    struct Case {
        const char* what;
        ParameterInfoNode* node;
    } cases[] = {
        {"negative port", tree.addCategory(-1, nullptr, "X")},
        {"port beyond the count", tree.addCategory(2, nullptr, "X")},
        {"locked port", tree.addCategory(1, nullptr, "X")},
        {"category under an enumeration", tree.addCategory(0, choice, "X")},
        {"feature without a parent", tree.addUInt32Node(nullptr, "X", "FG_X", 0, 1, 1, 3, 1, 1, nullptr, 1, 0)},
        {"feature under a feature", tree.addInt32Node(choice, "X", "FG_X", 0, 1, 1, 3, 1, 1, nullptr, 1, 0)},
        {"feature on a port out of range", tree.addDoubleNode(root, "X", "FG_X", 0, 1, 1, 3, 1, 1, nullptr, 1, 5)},
        {"negative entry count", tree.addEnumerationNode(root, "X", "FG_X", -1, 3, 1, 1, nullptr, 1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.node, nullptr);
    }
    // The one child is the enumeration added before the lock; the refused category under it did
    // not change its entryCount either.
    EXPECT_EQ(root->v.category.childCount, 1);
    EXPECT_EQ(choice->v.enumeration.entryCount, 2);
    EXPECT_EQ(tree.firstTopLevelNode(0), root);
    EXPECT_EQ(tree.firstTopLevelNode(1), nullptr);
    EXPECT_EQ(root->next, nullptr);
}

// An enumeration created with two entries starts with empty slots: null text, null symbol and
// value 0.
TEST(ParameterInfoTree, EnumerationEntriesAreReplacedAndBounded) {
    ParameterInfoTree tree(1);
    ParameterInfoNode* root = tree.addCategory(0, nullptr, "Root");
    ParameterInfoNode* choice = tree.addEnumerationNode(root, "Choice", "FG_CHOICE", 2, 3, 1, 1, nullptr, 10, 0);
    ASSERT_NE(choice, nullptr);
    auto& e = choice->v.enumeration;
    EXPECT_EQ(e.entryCount, 2);
    EXPECT_EQ(e.entryTexts[1], nullptr);
    EXPECT_EQ(e.entrySymbols[1], nullptr);
    EXPECT_EQ(e.entryValues[1], 0);

    EXPECT_EQ(tree.setEnumEntry(choice, 0, "First", 4, "FG_FIRST"), 0);
    // Writing slot 0 again replaces text and value, and the null symbol clears FG_FIRST instead of
    // keeping it.
    EXPECT_EQ(tree.setEnumEntry(choice, 0, "Second", 9, nullptr), 0);
    EXPECT_STREQ(e.entryTexts[0], "Second");
    EXPECT_EQ(e.entryValues[0], 9);
    EXPECT_EQ(e.entrySymbols[0], nullptr);

    // A plain feature on a valid port, so that a case below can check refusal by node kind alone.
    ParameterInfoNode* width = tree.addUInt32Node(root, "Width", "FG_WIDTH", 0, 1, 1, 3, 1, 1, nullptr, 100, 0);
    struct Case {
        const char* what;
        ParameterInfoNode* node;
        int32_t index;
    } refused[] = {{"index at the count", choice, 2},
                   {"negative index", choice, -1},
                   {"not an enumeration", width, 0},
                   {"no node", nullptr, 0}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        // Out-of-range slots, a non-enumeration and a null node all return
        // FG_ERROR_INVALID_PARAMETER and leave the stored entries as they were.
        EXPECT_EQ(tree.setEnumEntry(c.node, c.index, "X", 1, "FG_X"), FG_ERROR_INVALID_PARAMETER);
    }
    EXPECT_STREQ(e.entryTexts[0], "Second");
    EXPECT_EQ(e.entryTexts[1], nullptr);

    // Zero entries are accepted at creation, but then no index is in range, so even slot 0 is
    // refused.
    ParameterInfoNode* none = tree.addEnumerationNode(root, "None", "FG_NONE", 0, 3, 1, 1, nullptr, 11, 0);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(tree.setEnumEntry(none, 0, "X", 1, nullptr), FG_ERROR_INVALID_PARAMETER);
}

// Field nodes record elementCount and start at index 0 with value equal to their min: T13 with min
// 2 reads 2 and Volt with min -1.5 reads -1.5. The Type13 field uses the same u32Field member.
TEST(ParameterInfoTree, ValueAreasOfTheOtherTypes) {
    ParameterInfoTree tree(1);
    ParameterInfoNode* root = tree.addCategory(0, nullptr, "Root");
    // After the symbol come elementCount 16384, min 0, max 16383 and inc 1, followed by access and
    // the rest as for single values.
    ParameterInfoNode* lut =
        tree.addUInt32FieldNode(root, "Lut", "FG_LUT_VALUE_RED", 16384, 0, 16383, 1, 7, 1, 1, nullptr, 500, 0);
    ParameterInfoNode* t13 = tree.addType13FieldNode(root, "T13", "FG_T13", 4, 2, 9, 1, 7, 1, 1, nullptr, 501, 0);
    ParameterInfoNode* volts = tree.addDoubleFieldNode(root, "Volt", "FG_V", 8, -1.5, 2.5, 0.1, 1, 1, 1, "V", 502, 0);
    ParameterInfoNode* dna = tree.addUInt64Node(root, "DNA", "FG_DNA", 1, UINT64_MAX, 1, 1, 1, 1, nullptr, 503, 0);
    ParameterInfoNode* i64 = tree.addInt64Node(root, "I64", "DQVA_X", INT64_MIN, -1, 2, 7, 1, 1, nullptr, 504, 0);
    ParameterInfoNode* text = tree.addStringNode(root, "Text", "FG_TEXT", "abc", 7, 1, 1, nullptr, 505, 0);
    ASSERT_TRUE(lut && t13 && volts && dna && i64 && text);
    EXPECT_EQ(lut->type, PI_NODE_UINT32_FIELD);
    EXPECT_EQ(lut->v.u32Field.elementCount, 16384);
    EXPECT_EQ(lut->v.u32Field.max, 16383u);
    EXPECT_EQ(lut->v.u32Field.index, 0);
    EXPECT_EQ(lut->v.u32Field.value, 0u);
    EXPECT_EQ(t13->type, PI_NODE_TYPE13_FIELD);
    EXPECT_EQ(t13->v.u32Field.value, 2u); // equal to min at creation
    EXPECT_EQ(volts->v.dblField.elementCount, 8);
    EXPECT_EQ(volts->v.dblField.value, -1.5);
    EXPECT_EQ(dna->v.u64.max, UINT64_MAX);
    EXPECT_EQ(i64->v.i64.min, INT64_MIN);
    EXPECT_STREQ(text->v.string.text, "abc");
    EXPECT_EQ(text->v.string.zero, 0);
}

// OlderRuntimePortCount yields four ports, so 3 is the last valid one and 4 is refused.
TEST(ParameterInfoTree, ResetAndLockPorts) {
    ParameterInfoTree tree(ParameterInfoTree::OlderRuntimePortCount);
    EXPECT_EQ(tree.portCount(), 4);
    ASSERT_NE(tree.addCategory(3, nullptr, "Last"), nullptr);
    EXPECT_EQ(tree.addCategory(4, nullptr, "Beyond"), nullptr);
    EXPECT_NE(tree.getFirstNode(3), nullptr);

    ParameterInfoNode* c = tree.addCategory(0, nullptr, "C");
    tree.addUInt32Node(c, "W", "FG_W", 0, 1, 1, 3, 1, 1, nullptr, 1, 0);
    // Locking port 0 refuses further categories there; resetPort then empties its chain and lifts
    // the lock, while port 3's category stays.
    tree.lockPort(0);
    EXPECT_EQ(tree.addCategory(0, nullptr, "D"), nullptr);
    tree.resetPort(0);
    EXPECT_EQ(tree.firstTopLevelNode(0), nullptr);
    EXPECT_NE(tree.addCategory(0, nullptr, "E"), nullptr); // unlocked again
    EXPECT_NE(tree.firstTopLevelNode(3), nullptr);         // other ports untouched
    tree.resetPort(-1);                                    // ignored
    // The test only requires this out-of-range lock to return.
    tree.lockPort(9);
}

} // namespace
