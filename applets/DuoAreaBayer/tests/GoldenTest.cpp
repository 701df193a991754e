// What must stay byte for byte: the XML description of both ports (a fresh
// applet, and one with the direct register and QV nodes published), and the
// event bindings and Info names the profile and the family's rows derive.
#include "DuoAreaBayerFixture.h"
#include "GoldenFile.h"
#include <features/families/AppletDefinition.h>
#include <features/families/InfoValueNames.h>

#include <algorithm>
#include <cstring>

namespace kelo::duoareabayer::test {
namespace {

class GoldenXmlTest : public DuoAreaBayerTest {
  protected:
    std::string xmlOfPort(int32_t port) {
        uint64_t size = 0;
        EXPECT_EQ(library->Fg_getParameterInfoXML(started->fg(), port, nullptr, &size), 0);
        std::string xml(size, '\0');
        EXPECT_EQ(library->Fg_getParameterInfoXML(started->fg(), port, xml.data(), &size), 0);
        xml.resize(strnlen(xml.c_str(), xml.size()));
        return xml;
    }
};

TEST_F(GoldenXmlTest, EachPortDescribesItselfAsBefore) {
    start(0);
    expectGolden("PortA.xml", xmlOfPort(0));
    expectGolden("PortB.xml", xmlOfPort(1));
}

TEST_F(GoldenXmlTest, DirectAccessNodesDescribeThemselvesAsBefore) {
    kelo::testing::EnvironmentGuard dra("KELO_ENABLE_DRA", "1");
    kelo::testing::EnvironmentGuard dqva("KELO_ENABLE_DQVA", "1");
    start(0);
    expectGolden("PortA-direct.xml", xmlOfPort(0));
    expectGolden("PortB-direct.xml", xmlOfPort(1));
}

// The events by mask bit, each with the design event its binding names: the
// bindings the rows expand to per camera give the same masks as before.
TEST_F(GoldenXmlTest, EventMasksAsBefore) {
    start();
    Fg_Struct* fg = started->fg();
    const std::string golden = "\n" + readBytes(goldenPath("EventMasks.txt"));
    std::string lines;
    for (uint32_t bit = 0; bit < 64; ++bit) {
        const char* user = library->Fg_getEventName(fg, uint64_t{1} << bit);
        if (user == nullptr) {
            break;
        }
        lines += std::string(user) + "=";
        const size_t at = golden.find(std::string("\n") + user + "=");
        const size_t from = golden.find('=', at == std::string::npos ? 0 : at + 1) + 1;
        const std::string design = golden.substr(from, golden.find('\n', from) - from);
        const uint64_t mask = library->Fg_getEventMask(fg, design.c_str());
        // A shared input is bound once per camera; its name finds the first.
        const bool boundHere = (mask & (uint64_t{1} << bit)) != 0;
        const bool sharedInput = mask != 0 && design.find("TriggerInput") != std::string::npos;
        EXPECT_TRUE(boundHere || sharedInput) << design;
        lines += design + "\n";
    }
    expectGolden("EventMasks.txt", lines);
}

TEST(GoldenTables, InfoNamesDeriveAsBefore) {
    std::vector<std::string> lines;
    for (const kelo::applet::EnumNameRow& row :
         kelo::features::infoEnumNamesOf(pixelFormatRows, kelo::features::sharedInfoValueNames)) {
        lines.push_back(std::string(row.name) + "=" + std::to_string(row.value) + "\n");
    }
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& line : lines) {
        text += line;
    }
    expectGolden("InfoEnumNames.txt", text);
}

} // namespace
} // namespace kelo::duoareabayer::test
