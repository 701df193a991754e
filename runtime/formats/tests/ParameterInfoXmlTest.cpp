/*
 * Checks the GenICam-style XML that getParameterInfoXML builds from one port of a
 * ParameterInfoTree, and the ParameterInfoXmlDocument that keeps a built document between calls.
 * XmlFixture builds a three-port tree in SetUp. Its document helper uses the two-call size
 * protocol: a null buffer first asks for the size, then a buffer of that size is filled. The
 * output is compared with a golden file and, after each tree change, with a fresh build; where
 * libxml2 and Aravis are found, those libraries parse and load it. The escaping, identifier and
 * category helpers behind the document are tested on their own.
 */
#include "FormatsTestSupport.h"

#include <kelo/formats/ParameterInfoBuilderXML.h>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#if KELO_HAVE_LIBXML2
#include <libxml/parser.h>
#include <libxml/tree.h>
#endif
#if KELO_HAVE_ARAVIS
#include <arv.h>
#endif

using kelo::formats::testing::golden;

namespace {

// A small tree with every node type, hidden features, a category of direct
// register access, two categories that filter to one identifier, a category
// without a name, a nested category and texts that need escaping.
class XmlFixture : public ::testing::Test {
  protected:
    // Port 0 gets every node kind, port 1 holds a single hidden feature, and port 2 stays empty
    // for the size-protocol cases.
    void SetUp() override {
        ParameterInfoNode* geometry = tree.addCategory(0, nullptr, "Sensor Geometry");
        tree.addUInt32Node(geometry, "Width", "FG_WIDTH", 32, 16384, 8, 3, 1, 1, "pixel", 100, 0);
        tree.addInt32Node(geometry, "Offset & <Shift>", "FG_OFFSET", -5, 5, 0, 1, 1, 1, nullptr, 110, 0);
        ParameterInfoNode* sub = tree.addCategory(0, geometry, "Sub Geometry");
        tree.addUInt32Node(sub, "Height", "FG_HEIGHT", 1, 8192, 1, 7, 1, 1, nullptr, 200, 0);

        ParameterInfoNode* roi = tree.addCategory(0, nullptr, "ROI");
        tree.addDoubleNode(roi, "Exposure", "FG_EXPOSURE", 0.048, 50000.12345678, 0.001, 7, 1, 1, "us", 300, 0);
        ParameterInfoNode* format =
            tree.addEnumerationNode(roi, "Pixel \"Format\"", "FG_FORMAT", 4, 7, 1, 1, nullptr, 310, 0);
        tree.setEnumEntry(format, 0, "B", 1, "FG_B");
        tree.setEnumEntry(format, 1, "A", 0, "FG_A");
        tree.setEnumEntry(format, 2, "C", 1, "FG_C");
        // This last entry has no symbol, and entries B and C share the value 1.
        tree.setEnumEntry(format, 3, "No symbol", 5, nullptr);
        tree.addStringNode(roi, "Custom file", "FG_LUT_CUSTOM_FILE", "x.lut", 2, 1, 1, nullptr, 400, 0);
        tree.addStringNode(roi, "", "FG_NOTE", nullptr, 0, 1, 1, nullptr, 0, 0);
        // The 0 after access and aux hides this feature, and FG_HIDDEN is missing from the names
        // the parse test expects.
        tree.addUInt32Node(roi, "Hidden", "FG_HIDDEN", 0, 1, 1, 3, 1, 0, nullptr, 410, 0);
        tree.addUInt64Node(roi, "DNA", "FG_DNA", 0, UINT64_MAX, 1, 1, 1, 1, nullptr, 420, 0);
        tree.addUInt32FieldNode(roi, "Lut", "FG_LUT_VALUE_RED", 16, 0, 15, 1, 7, 1, 1, nullptr, 430, 0);
        tree.addDoubleFieldNode(roi, "Volt", "FG_VOLT", 2, 0, 1, 0, 1, 1, 1, nullptr, 440, 0);
        tree.addInt64Node(roi, "I64", "FG_I64", -1, 1, 1, 1, 1, 1, nullptr, 450, 0);
        tree.addType13FieldNode(roi, "T13", "FG_T13", 2, 0, 1, 1, 1, 1, 1, nullptr, 460, 0);
        tree.addUInt32Node(roi, "Transfer length", "FG_TRANSFER_LEN", 0, 100, 0, 1, 1, 1, nullptr, 5000, 0);

        ParameterInfoNode* dra = tree.addCategory(0, nullptr, "Direct Register Access");
        tree.addUInt32Node(dra, "Register", "DRA_CONTROL", 0, 1, 1, 3, 1, 1, nullptr, 1000001, 0);
        ParameterInfoNode* dqva = tree.addCategory(0, nullptr, "Direct QV Access");
        tree.addInt32Node(dqva, "QV", "DQVA_Process0_Gain", -100, 100, 1, 3, 1, 1, nullptr, 2000001, 0);

        ParameterInfoNode* again = tree.addCategory(0, nullptr, "Sensor-Geometry");
        tree.addDoubleNode(again, "Gain", "FG_GAIN", 1, 4, 0, 3, 1, 1, nullptr, 500, 0);
        ParameterInfoNode* empty = tree.addCategory(0, nullptr, "Empty");
        tree.addUInt32Node(empty, "Quiet", "FG_QUIET", 0, 1, 1, 3, 1, 0, nullptr, 510, 0);
        ParameterInfoNode* unnamed = tree.addCategory(0, nullptr, "");
        // A category with an empty display name still carries its feature: FG_LOOSE is among the
        // expected names.
        tree.addUInt32Node(unnamed, "Loose", "FG_LOOSE", 0, 4294967295u, 1, 3, 1, 1, nullptr, 520, 0);

        ParameterInfoNode* hiddenOnly = tree.addCategory(1, nullptr, "Port B");
        // The trailing port 1 matches the parent's port; this hidden feature is the only one on
        // port 1.
        tree.addUInt32Node(hiddenOnly, "Quiet", "FG_QUIET", 0, 1, 1, 3, 1, 0, nullptr, 510, 1);
    }

    // The size from the first call counts a terminating NUL, so the string is cut back by one
    // after the fill; the applet name holds characters that need escaping.
    std::string document(int32_t port) {
        uint64_t size = 0;
        EXPECT_EQ(getParameterInfoXML(tree, "Duo<Area>", port, nullptr, &size), 0);
        std::string text(size, '\0');
        EXPECT_EQ(getParameterInfoXML(tree, "Duo<Area>", port, text.data(), &size), 0);
        text.resize(size - 1);
        return text;
    }

    // Three ports make 0 to 2 valid, so port 3 lies beyond the tree.
    ParameterInfoTree tree{3};
};

TEST_F(XmlFixture, DocumentMatchesTheGoldenFile) {
    EXPECT_EQ(document(0), golden("port0.xml"));
}

// The kept document answers as a fresh build does, and is built again
// whenever what it is made of changed between two calls: a field of a node
// (the access of a feature, an enumeration entry's value), a text a node
// points to, the applet's name or the port.
TEST_F(XmlFixture, TheKeptDocumentFollowsEveryChangeOfTheTree) {
    ParameterInfoXmlDocument kept;
    const auto answer = [&](const char* name, int32_t port) {
        uint64_t size = 0;
        EXPECT_EQ(kept.answer(tree, name, port, nullptr, &size), 0);
        std::string text(size, '\0');
        EXPECT_EQ(kept.answer(tree, name, port, text.data(), &size), 0);
        text.resize(size - 1);
        return text;
    };
    EXPECT_EQ(answer("Duo<Area>", 0), golden("port0.xml"));
    // The top-level chain runs newest first, so the oldest category sits at its end.
    ParameterInfoNode* geometry = tree.firstTopLevelNode(0);
    while (geometry->next != nullptr) {
        geometry = geometry->next; // the oldest category: "Sensor Geometry"
    }
    ParameterInfoNode* width = geometry->v.category.children[0];
    ASSERT_STREQ(width->name, "FG_WIDTH");
    // Every change edits the node in place; name[3] rewrites the text behind an unchanged pointer,
    // so a check on the pointer alone would not see it.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"access", [&] { width->access = 1; }},       {"minimum", [&] { width->v.u32.min = 64; }},
        {"name text", [&] { width->name[3] = 'V'; }}, {"display text", [&] { width->displayName[0] = 'w'; }},
        {"visibility", [&] { width->visible = 0; }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        uint64_t size = 0;
        // The size query builds and keeps the document from the tree before the change, so the
        // answer after it has to notice the change to match a fresh build.
        ASSERT_EQ(kept.answer(tree, "Duo<Area>", 0, nullptr, &size), 0);
        change();
        const std::string fresh = document(0);
        EXPECT_EQ(answer("Duo<Area>", 0), fresh);
    }
    // Only the applet name differs here, and the answer must equal what getParameterInfoXML builds
    // for that name.
    EXPECT_EQ(answer("Solo", 0), [&] {
        uint64_t size = 0;
        EXPECT_EQ(getParameterInfoXML(tree, "Solo", 0, nullptr, &size), 0);
        std::string text(size, '\0');
        EXPECT_EQ(getParameterInfoXML(tree, "Solo", 0, text.data(), &size), 0);
        text.resize(size - 1);
        return text;
    }());
    // Switching the port must rebuild as well.
    EXPECT_EQ(answer("Duo<Area>", 1), document(1));
    // A fill after a size query whose document then grew is refused as a
    // fill with a short buffer is.
    uint64_t size = 0;
    ASSERT_EQ(kept.answer(tree, "Duo<Area>", 0, nullptr, &size), 0);
    // The last change left Width hidden, so showing it again makes the document longer than the
    // size just reported.
    width->visible = 1;
    std::string text(size, '\0');
    EXPECT_EQ(kept.answer(tree, "Duo<Area>", 0, text.data(), &size), FG_ERROR_BUFFER_TOO_SMALL);
}

// With its only feature hidden, port 1 still yields a document: an empty Root category, the
// DevicePort element and the closing tag.
TEST_F(XmlFixture, PortWithOnlyHiddenFeaturesHasTheRootCategoryOnly) {
    const std::string text = document(1);
    EXPECT_EQ(text.find("FG_QUIET"), std::string::npos);
    EXPECT_NE(text.find("<Category Name='Root' NameSpace='Standard' >\n</Category>\n<Port Name=\"DevicePort\"></Port>\n"
                        "</RegisterDescription>\n"),
              std::string::npos);
}

// A null buffer reports the length plus one for the terminator, whatever size was passed. A fill
// needs at least that much, and a larger buffer gets zeros after the text. Refused fills keep the
// buffer untouched and leave size as passed, and the port cases leave it at 0.
TEST_F(XmlFixture, SizeProtocol) {
    const std::string text = document(0);
    const uint64_t length = text.size();
    struct Case {
        const char* what;
        bool withBuffer;
        uint64_t size;
        int32_t port;
        int32_t result;
        uint64_t sizeAfter;
    } cases[] = {
        {"null buffer asks for the size", false, 0, 0, 0, length + 1},
        {"null buffer with any size", false, 7, 0, 0, length + 1},
        {"size equal to the length", true, length, 0, -500, length},
        {"size of length plus one", true, length + 1, 0, 0, length + 1},
        {"larger size is zero-filled", true, length + 64, 0, 0, length + 1},
        {"size 0 with a buffer", true, 0, 0, -500, 0},
        {"port without nodes", false, 0, 2, -2075, 0},
        {"port beyond the tree", false, 0, 3, -2075, 0},
        {"negative port", false, 0, -1, -2075, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Pre-filling with 'Q' shows which bytes a call wrote.
        std::vector<char> buffer(length + 64, 'Q');
        uint64_t size = c.size;
        EXPECT_EQ(getParameterInfoXML(tree, "Duo<Area>", c.port, c.withBuffer ? buffer.data() : nullptr, &size),
                  c.result);
        EXPECT_EQ(size, c.sizeAfter);
        if (c.withBuffer && c.result == 0) {
            EXPECT_EQ(std::string(buffer.data(), length), text);
            // Every byte from the terminator's position up to the passed size must be zero: 64
            // bytes in the larger-size case, one in the length-plus-one case.
            for (uint64_t i = length; i < c.size; ++i) {
                ASSERT_EQ(buffer[i], '\0') << i;
            }
        } else if (c.withBuffer) {
            EXPECT_EQ(buffer[0], 'Q'); // untouched
        }
    }
    char buffer[8];
    // A null size pointer is refused with or without a buffer.
    EXPECT_EQ(getParameterInfoXML(tree, "Duo", 0, buffer, nullptr), FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(getParameterInfoXML(tree, "Duo", 0, nullptr, nullptr), FG_ERROR_INVALID_PARAMETER);
}

// escapeXml replaces the five XML special characters with entities and passes other bytes, such as
// UTF-8 sequences, through. toIdentifier drops spaces, parentheses and non-ASCII bytes; it also
// removes a leading digit or underscore, but an underscore behind a removed digit stays.
TEST(XmlText, EscapingAndIdentifiers) {
    EXPECT_EQ(escapeXml("Gain & Offset"), "Gain &amp; Offset");
    EXPECT_EQ(escapeXml("<\"a'>"), "&lt;&quot;a&apos;&gt;");
    EXPECT_EQ(escapeXml("\xC3\xA4 plain"), "\xC3\xA4 plain");
    const struct {
        const char* in;
        const char* out;
    } identifiers[] = {{"Sensor Geometry", "SensorGeometry"}, {"9_ab", "_ab"},          {"_x1", "x1"},
                       {"Trigger (In) 2", "TriggerIn2"},      {"\xC3\xA4Gain", "Gain"}, {"", ""}};
    for (const auto& c : identifiers) {
        EXPECT_EQ(toIdentifier(c.in), c.out) << c.in;
    }
}

TEST(XmlText, CategoriesFindChildrenAndFeatures) {
    // Duplicate child names are allowed and findChild returns the first. hasChild compares
    // case-sensitively, and featureName gives an empty string past the last feature.
    ParameterCategoryXML root("Root", nullptr);
    ParameterCategoryXML* a = root.addChild("A");
    root.addChild("A");
    EXPECT_EQ(root.findChild("A"), a); // the first match
    EXPECT_FALSE(root.hasChild("a"));
    a->addFeature("FG_X");
    EXPECT_TRUE(a->hasFeature("FG_X"));
    EXPECT_EQ(a->featureName(0), "FG_X");
    EXPECT_EQ(a->featureName(1), "");
}

#if KELO_HAVE_LIBXML2
// Every Name attribute of the document, by element.
void collectNames(xmlNode* node, std::vector<std::pair<std::string, std::string>>& names) {
    // Walks the siblings, recording each element's name with its Name attribute and descending
    // into its children; xmlGetProp returns a copy that has to be released with xmlFree.
    for (; node != nullptr; node = node->next) {
        if (node->type == XML_ELEMENT_NODE) {
            if (xmlChar* name = xmlGetProp(node, BAD_CAST "Name")) {
                names.emplace_back(reinterpret_cast<const char*>(node->name), reinterpret_cast<const char*>(name));
                xmlFree(name);
            }
            collectNames(node->children, names);
        }
    }
}
#endif

TEST_F(XmlFixture, GoldenDocumentParsesAndLoadsIntoAGenICamConsumer) {
#if !KELO_HAVE_LIBXML2
    GTEST_SKIP() << "libxml2 not found";
#else
    const std::string text = golden("port0.xml");
    // XML_PARSE_NONET keeps libxml2 from fetching anything over the network while parsing.
    xmlDoc* doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "port0.xml", nullptr, XML_PARSE_NONET);
    ASSERT_NE(doc, nullptr);
    xmlNode* root = xmlDocGetRootElement(doc);
    EXPECT_STREQ(reinterpret_cast<const char*>(root->name), "RegisterDescription");
    ASSERT_NE(root->ns, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(root->ns->href), "http://www.genicam.org/GenApi/Version_1_0");
    std::vector<std::pair<std::string, std::string>> names;
    collectNames(root->children, names);
    // The names were copied into std::string, so the parsed document can be freed before they are
    // used.
    xmlFreeDoc(doc);
    std::set<std::string> features;
    for (const auto& [element, name] : names) {
        // Only the names of value features and their registers are compared; enum entries, ports
        // and categories are skipped.
        if (element != "EnumEntry" && element != "Port" && element != "Category") {
            features.insert(name);
        }
    }
    // The hidden features, the 64-bit, field and Type13 nodes and DRA_CONTROL are left out. Each
    // remaining non-string feature comes with a companion named with _Reg.
    const std::set<std::string> expected = {
        "FG_WIDTH",        "FG_WIDTH_Reg",        "FG_OFFSET",          "FG_OFFSET_Reg",
        "FG_HEIGHT",       "FG_HEIGHT_Reg",       "FG_EXPOSURE",        "FG_EXPOSURE_Reg",
        "FG_FORMAT",       "FG_FORMAT_Reg",       "FG_LUT_CUSTOM_FILE", "FG_NOTE",
        "FG_TRANSFER_LEN", "FG_TRANSFER_LEN_Reg", "DQVA_Process0_Gain", "DQVA_Process0_Gain_Reg",
        "FG_GAIN",         "FG_GAIN_Reg",         "FG_LOOSE",           "FG_LOOSE_Reg"};
    EXPECT_EQ(features, expected);

#if KELO_HAVE_ARAVIS
    // arv_gc_new parses the document as a GenICam consumer; a null result means it was rejected.
    ArvGc* genicam = arv_gc_new(nullptr, text.data(), text.size());
    ASSERT_NE(genicam, nullptr);
    // Enumeration entries are no nodes of their own in the consumer; they
    // are found through their enumeration.
    std::set<std::string> entries;
    // Entry names are gathered through every enumeration the consumer resolves, because entries
    // are not looked up as nodes.
    for (const auto& [element, name] : names) {
        ArvGcNode* node = arv_gc_get_node(genicam, name.c_str());
        if (node != nullptr && ARV_IS_GC_ENUMERATION(node)) {
            for (const GSList* e = arv_gc_enumeration_get_entries(ARV_GC_ENUMERATION(node)); e != nullptr;
                 e = e->next) {
                entries.insert(arv_gc_feature_node_get_name(ARV_GC_FEATURE_NODE(e->data)));
            }
        }
    }
    // Every named element must resolve: an entry exactly once among the gathered ones, anything
    // else as a node of the consumer.
    for (const auto& [element, name] : names) {
        SCOPED_TRACE(element + " " + name);
        if (element == "EnumEntry") {
            EXPECT_EQ(entries.count(name), 1u);
        } else {
            EXPECT_NE(arv_gc_get_node(genicam, name.c_str()), nullptr);
        }
    }
    // Only FG_A and FG_C are expected, although FG_B shares the value 1 with FG_C, and the fourth
    // entry has no symbol.
    EXPECT_EQ(entries, (std::set<std::string>{"FG_A", "FG_C"}));
    // The consumer is a GObject and is released with g_object_unref.
    g_object_unref(genicam);
#else
    // Without Aravis the test reports a skip, but only after the libxml2 checks have passed.
    GTEST_SKIP() << "Aravis not found; the XML parser check ran";
#endif
#endif
}

} // namespace
