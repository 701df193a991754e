// DuoAreaBayer's parameter-info tree, its XML description and the direct
// register and QV access it publishes for diagnosis.
#include "DuoAreaBayerFixture.h"

#include <kelo/applet/ParameterInfoBuilder.h>

#ifdef KELO_HAVE_ARAVIS
#include <arv.h>
#endif

#include <cmath>
#include <functional>
#include <sstream>

namespace kelo::duoareabayer::test {
namespace {

// Every node below the port's top-level chain, parents before children.
void walk(const ParameterInfoNode* first, const std::function<void(const ParameterInfoNode&)>& visit) {
    // visitTree calls itself through the captured std::function, so each node is visited before
    // its children. Only category nodes are descended into; every other node type is a leaf.
    std::function<void(const ParameterInfoNode&)> visitTree = [&](const ParameterInfoNode& node) {
        visit(node);
        if (node.type == PI_NODE_CATEGORY) {
            for (int32_t i = 0; i < node.v.category.childCount; ++i) {
                visitTree(*node.v.category.children[i]);
            }
        }
    };
    // The top-level entries form a singly linked list through next, and each is walked as a whole
    // tree before the next starts. The order is therefore chain order, depth first within each
    // entry.
    for (const ParameterInfoNode* top = first; top != nullptr; top = top->next) {
        visitTree(*top);
    }
}

// Returns the first node in walk order whose text equals name, and nullptr when nothing matches.
// Later matches are ignored, so a name that occurs twice resolves to the one reached first.
const ParameterInfoNode* findNode(const ParameterInfoNode* first, const std::string& name) {
    const ParameterInfoNode* found = nullptr;
    walk(first, [&](const ParameterInfoNode& node) {
        // Categories are matched by their display text and features by their symbolic name. That
        // is why the tests find categories as "Process0" or "Buffer" but features as "FG_WIDTH" or
        // "DQVA_…".
        const char* text = node.type == PI_NODE_CATEGORY ? node.displayName : node.name;
        if (found == nullptr && text != nullptr && name == text) {
            found = &node;
        }
    });
    return found;
}

// Maps null to "<null>" so every field can be streamed and the expected lines can tell null from
// empty. An empty unit prints as nothing between two bars ("|1||0|"), while a null unit prints as
// "|<null>|".
std::string text(const char* value) {
    return value != nullptr ? value : "<null>";
}

// A node as a line, without its port.
std::string describe(const ParameterInfoNode& node) {
    // The line starts with type, displayName, name, parentName and depth, joined by '|'. For
    // example, "1|Width|FG_WIDTH|<null>|0|…" reads as type 1, no parent, depth 0.
    std::ostringstream out;
    out << node.type << '|' << text(node.displayName) << '|' << text(node.name) << '|' << text(node.parentName) << '|'
        << node.depth;
    // A category ends after its child count. Its port, id and value fields are not part of the
    // line.
    if (node.type == PI_NODE_CATEGORY) {
        out << '|' << node.v.category.childCount;
        return out.str();
    }
    // Every feature adds id, access, aux, visible and unit, then a type-specific tail. For
    // FG_WIDTH this is "100|3|2|1|pixel", followed by "32|16384|8" as min, max and increment.
    out << '|' << node.id << '|' << node.access << '|' << node.aux << '|' << node.visible << '|' << text(node.unit);
    // A type with no case here, such as PI_NODE_INT32, ends its line after the unit.
    switch (node.type) {
    case PI_NODE_UINT32:
        out << '|' << node.v.u32.min << '|' << node.v.u32.max << '|' << node.v.u32.inc;
        break;
    case PI_NODE_UINT64:
        out << '|' << node.v.u64.min << '|' << node.v.u64.max << '|' << node.v.u64.inc;
        break;
    case PI_NODE_DOUBLE:
        out << '|' << node.v.dbl.min << '|' << node.v.dbl.max << '|' << node.v.dbl.inc;
        break;
    case PI_NODE_STRING:
        out << '|' << text(node.v.string.text);
        break;
    case PI_NODE_ENUMERATION:
        // Each entry prints as text=value/symbol, as in "On=1/FG_ON". A null symbol prints as
        // "<null>", as in "Unused=2/<null>".
        for (int32_t i = 0; i < node.v.enumeration.entryCount; ++i) {
            out << '|' << text(node.v.enumeration.entryTexts[i]) << '=' << node.v.enumeration.entryValues[i] << '/'
                << text(node.v.enumeration.entrySymbols[i]);
        }
        break;
    // Field nodes print element count, min and max. FG_LUT_VALUE_RED's "16384|0|16383" reads as
    // 16384 elements, each from 0 to 16383.
    case PI_NODE_UINT32_FIELD:
        out << '|' << node.v.u32Field.elementCount << '|' << node.v.u32Field.min << '|' << node.v.u32Field.max;
        break;
    case PI_NODE_DOUBLE_FIELD:
        out << '|' << node.v.dblField.elementCount << '|' << node.v.dblField.min << '|' << node.v.dblField.max;
        break;
    }
    return out.str();
}

class ParameterInfoTest : public DuoAreaBayerTest {
  protected:
    // Head of port p's top-level chain, read from the currently loaded library for the started
    // board. The tests ask for ports 0 and 1.
    const ParameterInfoNode* port(int32_t p) { return library->Fg_getParameterInfo(started->fg(), p); }

    // Loads a copy of the applet from a folder of the test's own, beside an
    // "inspect.conf" with the given content.
    void useCopyWithInspectConf(const std::string& inspectConf) {
        // The fixture's library is released before the copy is made and loaded, so every later
        // call in the test goes to the copy that sits beside inspect.conf.
        library.reset();
        const std::string copy = folder.file("DuoAreaBayer.so");
        // copy_file with default options throws when the target already exists, so a second call
        // in the same test folder would throw here.
        std::filesystem::copy_file(applet, copy);
        kelo::testing::writeFile(folder.file("inspect.conf"), inspectConf);
        library = std::make_unique<kelo::testing::AppletLibrary>(copy);
    }

    // Only names from index 155 on are collected. The 155 user parameters come first, so what
    // remains are the entries the DRA or DQVA switches add.
    std::vector<std::string> publishedNames() {
        std::vector<std::string> names;
        const int32_t count = library->Fg_getNrOfParameter(started->fg());
        for (int32_t i = 155; i < count; ++i) {
            names.push_back(text(library->Fg_getParameterName(started->fg(), i)));
        }
        return names;
    }
};

TEST_F(ParameterInfoTest, EachPortHasThirtyCategoriesAndTheUserNodes) {
    // Clearing KELO_ENABLE_DRA keeps the "Direct Register Access" category out. When enabled, it
    // becomes the head of each port's chain and would change both the head and the counts.
    kelo::testing::EnvironmentGuard noDra("KELO_ENABLE_DRA", nullptr);
    start();
    for (int32_t p = 0; p < 2; ++p) {
        ASSERT_NE(port(p), nullptr);
        EXPECT_STREQ(port(p)->displayName, "Miscellaneous");
        int categories = 0;
        int features = 0;
        // Every node must carry the port it was fetched for. Categories are only counted, while
        // features are checked against the user-parameter table and the per-port index.
        walk(port(p), [&](const ParameterInfoNode& node) {
            EXPECT_EQ(node.port, p);
            if (node.type == PI_NODE_CATEGORY) {
                ++categories;
                return;
            }
            ++features;
            // Every node is a published user parameter, indexed by its id.
            const UserParameterRow* row = kelo::applet::findParameter(userParameters, node.id);
            ASSERT_NE(row, nullptr) << node.id;
            EXPECT_STREQ(node.name, row->name);
            EXPECT_NE(node.unit, nullptr) << node.name;
            // The index must point at this very node in this port's tree, compared by pointer, not
            // merely at a node with the same id.
            EXPECT_EQ(wrapper().parameterNodeIndex[p][node.id], &node) << node.name;
        });
        // 30 categories and 148 features per port, and the index holds exactly the 148 features.
        // Of the 155 user parameters, FG_TRANSFER_LEN (5210) is one with no node.
        EXPECT_EQ(categories, 30);
        EXPECT_EQ(features, 148);
        EXPECT_EQ(wrapper().parameterNodeIndex[p].size(), 148u);
        EXPECT_EQ(wrapper().parameterNodeIndex[p].count(5210), 0u);
    }
    // The oldest top-level category is the first one created.
    const ParameterInfoNode* last = port(0);
    // Follows next to the tail, the last entry of the top-level chain.
    while (last->next != nullptr) {
        last = last->next;
    }
    EXPECT_STREQ(last->displayName, "CoaXPress");
}

TEST_F(ParameterInfoTest, PortsDifferOnlyInTheAreaTriggerModes) {
    start();
    std::vector<std::string> nodes[2];
    for (int32_t p = 0; p < 2; ++p) {
        // Both walks visit in the same order, so once the sizes match the lines can be compared
        // index by index.
        walk(port(p), [&](const ParameterInfoNode& node) { nodes[p].push_back(describe(node)); });
    }
    ASSERT_EQ(nodes[0].size(), nodes[1].size());
    std::vector<std::string> differences;
    for (size_t i = 0; i < nodes[0].size(); ++i) {
        if (nodes[0][i] != nodes[1][i]) {
            // Only port 1's side of a difference is kept, so the expected line is port 1's node.
            differences.push_back(nodes[1][i]);
        }
    }
    ASSERT_EQ(differences.size(), 1u);
    // Reads as an enumeration (type 3) with id 300200, access 7, aux 1, visible 1, an empty unit,
    // and four entries that include Synchronized.
    EXPECT_EQ(differences[0], "3|Area Trigger Mode|FG_AREATRIGGERMODE|<null>|0|300200|7|1|1||Generator=1/ATM_GENERATOR|"
                              "External=2/ATM_EXTERNAL|Software=4/ATM_SOFTWARE|Synchronized=3/ATM_SYNCHRONIZED");
}

// The entries of each enumeration are the rows its setter checks values
// against, so a value the tree offers is a value the setter takes.
TEST_F(ParameterInfoTest, EnumerationEntriesAreTheValueNameRows) {
    start();
    for (int32_t p = 0; p < 2; ++p) {
        for (const NodeRow& row : parameterNodes) {
            if (row.kind != NodeKind::Enumeration) {
                continue;
            }
            // The row's shared entries are the default. Any PortEntries row for this port and
            // parameter replaces them, and the last matching row wins.
            ValueNames expected = row.entries;
            for (const kelo::applet::PortEntries& entries : portEntries) {
                if (entries.port == p && entries.parameter == row.parameter) {
                    expected = entries.entries;
                }
            }
            // row.parameter indexes userParameters, and that row's id is the key of the node
            // index.
            const ParameterInfoNode* node = wrapper().parameterNodeIndex[p][userParameters[row.parameter].id];
            ASSERT_NE(node, nullptr);
            // Count first, then entry by entry, so the tree must keep the rows' order as well as
            // their content.
            ASSERT_EQ(node->v.enumeration.entryCount, static_cast<int32_t>(expected.size())) << node->name;
            for (size_t i = 0; i < expected.size(); ++i) {
                EXPECT_STREQ(node->v.enumeration.entryTexts[i], expected[i].displayText);
                EXPECT_EQ(node->v.enumeration.entryValues[i], expected[i].value);
                EXPECT_STREQ(node->v.enumeration.entrySymbols[i], expected[i].symbol);
            }
        }
    }
}

TEST_F(ParameterInfoTest, NodesCarryTheirPublishedDescriptions) {
    start();
    const struct {
        const char* name;
        const char* line;
    } cases[] = {
        {"FG_WIDTH", "1|Width|FG_WIDTH|<null>|0|100|3|2|1|pixel|32|16384|8"},
        {"FG_TRIGGERIN_DOWNSCALE_PHASE",
         "1|Downscale Phase|FG_TRIGGERIN_DOWNSCALE_PHASE|<null>|0|300206|7|2|1||0|4294967294|1"},
        {"FG_DEBUGOUTPIXEL", "1|Debug Output Pixel|FG_DEBUGOUTPIXEL|<null>|0|900009|1|2|1|pixel|0|4294967295|1"},
        {"FG_SENDSOFTWARETRIGGER", "1|Send Pulses|FG_SENDSOFTWARETRIGGER|<null>|0|8800|7|2|1|pulses|1|1|1"},
        {"FG_LUT_IN_BITS", "1|LUT In Bits|FG_LUT_IN_BITS|<null>|0|300007|1|1|1|bit|0|0|0"},
        {"FG_LUT_VALUE_RED", "7|Red LUT Values|FG_LUT_VALUE_RED|<null>|0|300009|7|1|1||16384|0|16383"},
        {"FG_SYSTEMMONITOR_CHANNEL_VOLTAGE",
         "8|Channel Voltage|FG_SYSTEMMONITOR_CHANNEL_VOLTAGE|<null>|0|200351|1|1|1|V|4|-100000|100000"},
        {"FG_SYSTEMMONITOR_FPGA_DNA",
         "9|FPGA DNA|FG_SYSTEMMONITOR_FPGA_DNA|<null>|0|200349|1|1|1||0|144115188075855871|0"},
        {"FG_HAP_FILE", "5|HAP file|FG_HAP_FILE|<null>|0|24108|1|1|1||*.hap"},
        {"FG_DEBUGSAVECONFIG", "5|Debug Save Config|FG_DEBUGSAVECONFIG|<null>|0|900013|7|1|1||*.mcf"},
        {"FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR",
         "3|Clear Pulse Count|FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR|<null>|0|300208|7|1|1||Apply=1/FG_APPLY"},
        {"FG_PROCESSING_INVERT", "3|Invert|FG_PROCESSING_INVERT|<null>|0|300005|7|1|1||On=1/FG_ON|Off=0/FG_OFF"},
    };
    for (const auto& c : cases) {
        // All these cases are looked up in port 1, the port whose Area Trigger Mode differs from
        // port 0.
        const ParameterInfoNode* node = findNode(port(1), c.name);
        ASSERT_NE(node, nullptr) << c.name;
        EXPECT_EQ(describe(*node), c.line);
    }
    const ParameterInfoNode* fps = findNode(port(0), "FG_TRIGGER_FRAMESPERSECOND");
    ASSERT_NE(fps, nullptr);
    // Exact double equality: the tree must hold exactly this min, and an increment of 2^-52 as
    // ldexp(1.0, -52) yields it.
    EXPECT_EQ(fps->v.dbl.min, 0.0291038304567337);
    EXPECT_EQ(fps->v.dbl.inc, std::ldexp(1.0, -52));
    EXPECT_STREQ(findNode(port(0), "FG_TRIGGERIN_DEBOUNCE")->unit, "\xB5s");
    const ParameterInfoNode* pixelFormat = findNode(port(0), "FG_PIXELFORMAT");
    // Sixteen pixel formats, the last being BayerBG14 with value 836. The Info name lookup in
    // StartupTest resolves the same name to the same value.
    ASSERT_EQ(pixelFormat->v.enumeration.entryCount, 16);
    EXPECT_STREQ(pixelFormat->v.enumeration.entryTexts[15], "BayerBG14");
    EXPECT_EQ(pixelFormat->v.enumeration.entryValues[15], 836);
    // The design description lowers the simulator's pixel frequency limit.
    for (int32_t p = 0; p < 2; ++p) {
        // Both ports get the lowered maximum of 1500.
        EXPECT_EQ(findNode(port(p), "FG_CAMERASIMULATOR_PIXEL_FREQUENCY")->v.dbl.max, 1500.0);
    }
}

// ---- direct register access ------------------------------------------------------

TEST_F(ParameterInfoTest, DirectRegisterNodesCoverEveryWidth) {
    // Enabling the variable before start makes the five DRA parameters follow the 155 user
    // parameters.
    kelo::testing::EnvironmentGuard dra("KELO_ENABLE_DRA", "yes");
    start();
    EXPECT_EQ(publishedNames(), (std::vector<std::string>{"DRA_BoardControl", "DRA_Reserved", "DRA_FrameCounter",
                                                          "DRA_TimeStamp", "DRA_LinkStatus"}));
    // DRA ids count up from 1000001 in published order, so TimeStamp, the fourth, is 1000004.
    EXPECT_EQ(library->Fg_getParameterIdByName(started->fg(), "DRA_TimeStamp"), 1000004);
    // The bracket in each display name is the register width, and max is 2^w-1: 12 bits give 4095,
    // 33 give 8589934591, 0 gives 0. Widths up to 32 produce type 1 and wider ones type 9.
    const struct {
        const char* name;
        const char* line;
    } cases[] = {
        {"DRA_BoardControl", "1|BoardControl (32)|DRA_BoardControl|<null>|0|1000001|7|1|1|<null>|0|4294967295|1"},
        {"DRA_Reserved", "1|Reserved (0)|DRA_Reserved|<null>|0|1000002|1|1|1|<null>|0|0|1"},
        {"DRA_FrameCounter", "9|FrameCounter (33)|DRA_FrameCounter|<null>|0|1000003|1|1|1|<null>|0|8589934591|1"},
        {"DRA_TimeStamp", "9|TimeStamp (64)|DRA_TimeStamp|<null>|0|1000004|7|1|1|<null>|0|18446744073709551615|1"},
        {"DRA_LinkStatus", "1|LinkStatus (12)|DRA_LinkStatus|<null>|0|1000005|7|1|1|<null>|0|4095|1"},
    };
    for (int32_t p = 0; p < 2; ++p) {
        // With DRA on, its category heads both ports' chains and holds just the five registers.
        EXPECT_STREQ(port(p)->displayName, "Direct Register Access");
        EXPECT_EQ(port(p)->v.category.childCount, 5);
        for (const auto& c : cases) {
            const ParameterInfoNode* node = findNode(port(p), c.name);
            ASSERT_NE(node, nullptr) << c.name;
            EXPECT_EQ(describe(*node), c.line);
            // DRA nodes join the same per-port id index as the user parameters.
            EXPECT_EQ(wrapper().parameterNodeIndex[p][node->id], node);
        }
    }
}

// ---- direct QV access ---------------------------------------------------------------

TEST_F(ParameterInfoTest, DirectQvNodesCopyTheDesignsTree) {
    // Yes, on, TRUE, 1 and yes switch a QV on. The line set to "no" and the name the design lacks
    // are both absent from the expected list below.
    useCopyWithInspectConf("[DuoAreaBayer]\n"
                           "Device1_Process0_Buffer_0_XLength=Yes\n"
                           "Device1_Process0_Buffer_0_YLength=on\n"
                           "Device1_Process0_Camera_Camera_TxTriggerPacketMode=TRUE\n"
                           "Device1_Process0_BoardStatus_FpgaDNA=1\n"
                           "Device1_Process2_Trigger_TriggerInput_Debounce8_Prescale_Period=yes\n"
                           "Device1_Process1_Buffer_0_XLength=no\n"
                           "Device1_NotInTheDesign=yes\n");
    start();
    // The published order differs from the file's: FpgaDNA, listed fourth, comes first.
    const std::vector<std::string> expected = {
        "DQVA_Device1_Process0_BoardStatus_FpgaDNA", "DQVA_Device1_Process0_Buffer_0_XLength",
        "DQVA_Device1_Process0_Buffer_0_YLength", "DQVA_Device1_Process0_Camera_Camera_TxTriggerPacketMode",
        "DQVA_Device1_Process2_Trigger_TriggerInput_Debounce8_Prescale_Period"};
    EXPECT_EQ(publishedNames(), expected);
    for (int32_t p = 0; p < 2; ++p) {
        const ParameterInfoNode* top = port(p);
        ASSERT_STREQ(top->displayName, "Direct QV Access");
        // Process0 and Trigger, each copied once.
        ASSERT_EQ(top->v.category.childCount, 2);
        const ParameterInfoNode* process0 = findNode(top, "Process0");
        ASSERT_NE(process0, nullptr);
        // The category's name is the design's path prefix and its displayName the last part, which
        // is why it was found as "Process0".
        EXPECT_STREQ(process0->name, "Device1_Process0");
        const ParameterInfoNode* buffer = findNode(top, "Buffer");
        ASSERT_NE(buffer, nullptr);
        // Buffer holds exactly the two lengths switched on, XLength and YLength.
        EXPECT_EQ(buffer->v.category.childCount, 2);
        const ParameterInfoNode* xLength = findNode(top, "DQVA_Device1_Process0_Buffer_0_XLength");
        ASSERT_NE(xLength, nullptr);
        // Range, increment and unit come from the design: 16384, 8 and pixel, the same values
        // FG_WIDTH shows.
        EXPECT_EQ(xLength->v.u32.max, 16384u);
        EXPECT_EQ(xLength->v.u32.inc, 8u);
        EXPECT_STREQ(xLength->unit, "pixel");
        // A DQVA id is the SDK's own parameter id plus DirectQvIdOffset.
        EXPECT_EQ(xLength->id - DirectQvIdOffset,
                  wrapper().sdkGetParameterIdByName("Device1_Process0_Buffer_0_XLength"));
        EXPECT_EQ(wrapper().parameterNodeIndex[p][xLength->id], xLength);
        const ParameterInfoNode* mode = findNode(top, "DQVA_Device1_Process0_Camera_Camera_TxTriggerPacketMode");
        ASSERT_NE(mode, nullptr);
        // The entries come from the design, including one without a symbol. The id is not fixed,
        // so it is taken from the node itself.
        EXPECT_EQ(describe(*mode), "3|TxTriggerPacketMode|DQVA_Device1_Process0_Camera_Camera_TxTriggerPacketMode|"
                                   "<null>|0|" +
                                       std::to_string(mode->id) +
                                       "|7|1|1|<null>|Standard=0/STANDARD|RisingEdgeOnly=1/RISING_EDGE_ONLY|"
                                       "Unused=2/<null>");
        const ParameterInfoNode* period =
            findNode(top, "DQVA_Device1_Process2_Trigger_TriggerInput_Debounce8_Prescale_Period");
        ASSERT_NE(period, nullptr);
        // The design's signed parameter stays int32 and keeps its negative min.
        EXPECT_EQ(period->type, PI_NODE_INT32);
        EXPECT_EQ(period->v.i32.min, -5);
        const ParameterInfoNode* dna = findNode(top, "DQVA_Device1_Process0_BoardStatus_FpgaDNA");
        ASSERT_NE(dna, nullptr);
        // The 64-bit DNA keeps the same max and the same access 1 as FG_SYSTEMMONITOR_FPGA_DNA in
        // the user tree.
        EXPECT_EQ(dna->v.u64.max, 144115188075855871u);
        EXPECT_EQ(dna->access, 1);
    }
}

// ---- the switches -----------------------------------------------------------------

TEST_F(ParameterInfoTest, DirectRegisterAccessFollowsItsVariable) {
    // Exact matches of yes, true, on and 1 in any letter case enable the switch. Surrounding
    // spaces, an empty string, 0, no and an unset variable do not.
    const std::pair<const char*, bool> cases[] = {{"yes", true},   {"TRUE", true},  {"On", true}, {"1", true},
                                                  {"yes ", false}, {" on", false},  {"", false},  {"0", false},
                                                  {"no", false},   {nullptr, false}};
    for (const auto& [value, on] : cases) {
        kelo::testing::EnvironmentGuard dra("KELO_ENABLE_DRA", value);
        start();
        // 155 user parameters, plus the five DRA registers when the switch is on.
        EXPECT_EQ(library->Fg_getNrOfParameter(started->fg()), on ? 160 : 155) << (value ? value : "<unset>");
        EXPECT_EQ(std::string(port(0)->displayName) == "Direct Register Access", on);
        // started is dropped before the next case, so each start reads the variable under that
        // case's guard.
        started.reset();
    }
}

TEST_F(ParameterInfoTest, DirectQvAccessFollowsItsVariableAndInspectConf) {
    useCopyWithInspectConf("[DuoAreaBayer]\n"
                           "Device1_Process0_Buffer_0_XLength=Yes\n"
                           "Device1_Process1_Buffer_0_XLength=no\n");
    // The design's tree holds nine parameters of the published types.
    const std::string onlyListed = "DQVA_Device1_Process0_Buffer_0_XLength";
    const std::string firstOfAll = "DQVA_Device1_Process0_AppletProperties_AppletUid";
    // first binds by reference to the two locals above, which outlive the array.
    const struct {
        const char* dqva;
        size_t published;
        const std::string& first;
    } cases[] = {{nullptr, 1, onlyListed}, {"ON", 9, firstOfAll},  {"On", 9, firstOfAll}, {"true", 9, firstOfAll},
                 {" on", 1, onlyListed},   {"on ", 1, onlyListed}, {"off", 1, onlyListed}};
    for (const auto& c : cases) {
        kelo::testing::EnvironmentGuard dqva("KELO_ENABLE_DQVA", c.dqva);
        start();
        const std::vector<std::string> names = publishedNames();
        EXPECT_EQ(names.size(), c.published) << (c.dqva ? c.dqva : "<unset>");
        // Guards front() against an empty list; the size mismatch has already been reported above.
        if (!names.empty()) {
            EXPECT_EQ(names.front(), c.first);
        }
        started.reset();
    }
}

// ---- XML ---------------------------------------------------------------------------

#ifdef KELO_HAVE_ARAVIS
TEST_F(ParameterInfoTest, XmlOfEachPortLoadsIntoAGenicamConsumer) {
    // DRA is on, so the walk below also meets DRA nodes, which it skips.
    kelo::testing::EnvironmentGuard dra("KELO_ENABLE_DRA", "1");
    start();
    for (int32_t p = 0; p < 2; ++p) {
        uint64_t size = 0;
        // A null buffer asks only for the size. The second call fills a buffer of exactly that
        // size.
        ASSERT_EQ(library->Fg_getParameterInfoXML(started->fg(), p, nullptr, &size), 0);
        std::string xml(size, '\0');
        ASSERT_EQ(library->Fg_getParameterInfoXML(started->fg(), p, xml.data(), &size), 0);
        // Cuts the text at its first NUL, so the length handed to arv_gc_new excludes the
        // terminator and anything after it.
        xml.resize(strnlen(xml.c_str(), xml.size()));
        // aravis parses the port's GenICam XML; null means the document did not load.
        ArvGc* genicam = arv_gc_new(nullptr, xml.data(), xml.size());
        ASSERT_NE(genicam, nullptr) << "port " << p;
        size_t checked = 0;
        walk(port(p), [&](const ParameterInfoNode& node) {
            // The XML carries the scalar features; arrays, 64-bit values and
            // the register diagnostics stay out of it.
            const bool written = node.type == PI_NODE_UINT32 || node.type == PI_NODE_ENUMERATION ||
                                 node.type == PI_NODE_STRING || node.type == PI_NODE_DOUBLE;
            // Only uint32, enumeration, string and double nodes are looked up, skipping those
            // named DRA_. Each must be found in the parsed document by its name.
            if (!written || std::string(node.name).starts_with("DRA_")) {
                return;
            }
            EXPECT_NE(arv_gc_get_node(genicam, node.name), nullptr) << node.name << " port " << p;
            ++checked;
        });
        // More than 130 such features must be checked per port, so an almost empty walk cannot
        // pass.
        EXPECT_GT(checked, 130u);
        g_object_unref(genicam);
    }
}
#endif

} // namespace
} // namespace kelo::duoareabayer::test
