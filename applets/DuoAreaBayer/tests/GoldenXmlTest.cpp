// The XML description of both ports, byte for byte: a fresh applet, and one
// with the direct register and QV nodes published.
#include "DuoAreaBayerFixture.h"
#include "GoldenFile.h"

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

} // namespace
} // namespace kelo::duoareabayer::test
