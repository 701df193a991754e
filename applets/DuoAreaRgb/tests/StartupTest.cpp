// DuoAreaRgb's tables as a started applet publishes them, the writes of its
// start-up defaults, and its configuration files: the golden file of a
// fresh applet and a round trip through a second one.
#include "DuoAreaRgbFixture.h"

#include <PortXml.h>
#include <StartupChecks.h>

#include <kelo/testing/GoldenFile.h>

#include <algorithm>

namespace kelo::duoareargb::test {
namespace {

// Compares the text with the named file in this applet's golden directory.
void expectGolden(const std::string& name, const std::string& actual) {
    kelo::testing::expectGoldenIn(KELO_DAR_GOLDEN_DIR, name, actual);
}

class RgbStartupTest : public DuoAreaRgbTest {
  protected:
    // Saves the running applet's configuration to a file in the temporary folder and returns the
    // file's bytes; a failing save is recorded as a test failure, but the file is still read.
    std::string save(const std::string& name) {
        const std::string path = folder.file(name);
        EXPECT_EQ(library->Fg_saveConfig(started->fg(), path.c_str()), 0);
        return kelo::testing::readBytes(path);
    }
};

TEST_F(RgbStartupTest, RegistryTreeAndNamesAreTheApplets) {
    start();
    Fg_Struct* fg = started->fg();
    EXPECT_EQ(library->Fg_getNrOfParameter(fg), 155);
    // Indices 84 to 86 hold the white-balance gains in the order red, blue, green, the same order
    // the saved file keeps them in.
    EXPECT_STREQ(library->Fg_getParameterName(fg, 84), "FG_SCALINGFACTOR_RED");
    EXPECT_STREQ(library->Fg_getParameterName(fg, 85), "FG_SCALINGFACTOR_BLUE");
    EXPECT_STREQ(library->Fg_getParameterName(fg, 86), "FG_SCALINGFACTOR_GREEN");
    EXPECT_EQ(library->Fg_getParameterIdByName(fg, "FG_SCALINGFACTOR_GREEN"), 13030);
    // 155 parameters give indices 0 to 154, so 155 is one past the end and has no name.
    EXPECT_EQ(library->Fg_getParameterName(fg, 155), nullptr);
    // Every one of the 255 names is the design's.
    ASSERT_EQ(wrapper().qvIds.size(), 255u);
    EXPECT_TRUE(std::all_of(wrapper().qvIds.begin(), wrapper().qvIds.end(), [](int32_t id) { return id > 0; }));
    for (int32_t port : {0, 1}) {
        EXPECT_EQ(wrapper().parameterNodeIndex.at(port).size(), 148u);
        // Node 200368 offers two values; entry 1 is RGB10 = 1026, and the read at the end returns
        // 1025, the value Info gives for RGB8.
        const ParameterInfoNode* formats = node(port, 200368);
        ASSERT_NE(formats, nullptr);
        ASSERT_EQ(formats->v.enumeration.entryCount, 2);
        EXPECT_STREQ(formats->v.enumeration.entryTexts[1], "RGB10");
        EXPECT_EQ(formats->v.enumeration.entryValues[1], 1026);
        // 300009 is a field of 1024 elements whose values run from 0 to 1023.
        EXPECT_EQ(node(port, 300009)->v.u32Field.elementCount, 1024);
        EXPECT_EQ(node(port, 300009)->v.u32Field.max, 1023u);
        EXPECT_EQ(node(port, 700)->v.enumeration.entryCount, 3);
    }
    // Port B's 300200 offers one entry more than port A's; this is the only difference between the
    // two ports' trees that the test checks.
    EXPECT_EQ(node(1, 300200)->v.enumeration.entryCount, 4);
    EXPECT_EQ(node(0, 300200)->v.enumeration.entryCount, 3);

    char text[64] = {};
    // Parameter 24108, read through DMA 1 as a character buffer, gives the package's file name.
    EXPECT_EQ(started->get(24108, text, 1, FG_TYPE_CHAR_BUFFER), 0);
    EXPECT_STREQ(text, "Mk2/DuoAreaRgb.hap");
    EXPECT_EQ(getInt(200368, 0), 1025);
}

// The tree of each port as its XML description writes it.
TEST_F(RgbStartupTest, EachPortDescribesItselfAsBefore) {
    start(0);
    for (int32_t port : {0, 1}) {
        expectGolden(port == 0 ? "PortA.xml" : "PortB.xml",
                     kelo::features::test::portXml(*library, started->fg(), port));
    }
}

TEST_F(RgbStartupTest, InfoAnswersForRgb) {
    EXPECT_EQ(library->Info(0x350, 0, 0, nullptr, nullptr), 1);
    EXPECT_EQ(library->Info(0x1260, 1, 0, nullptr, nullptr), 10);
    const struct {
        const char* name;
        int32_t value;
    } names[] = {{"RGB8", 1025},
                 {"RGB10", 1026},
                 {"FG_COL24", 2},
                 {"FG_COL48", 6},
                 {"FG_COL36", -2070},
                 {"FG_COL42", -2070},
                 {"BayerGR8", -2070},
                 {"rgb10", -2070},
                 {"CAM_B_NOT_PULSEGEN3", 67},
                 {"ATM_SYNCHRONIZED", 3},
                 {"FG_CUSTOM_BIT_SHIFT_MODE", 2}};
    // Each name is looked up by its text: the known names give their values, while names the
    // applet lacks, a lowercase spelling of RGB10 among them, all give -2070.
    for (const auto& n : names) {
        EXPECT_EQ(library->Info(0x1100, 0, 0, const_cast<char*>(n.name), nullptr), n.value) << n.name;
    }
    kelo::features::test::expectInfoText(*library, 0x1050, "DuoAreaRgb");
    uint64_t size = 0;
    const void* picture = nullptr;
    EXPECT_EQ(library->Info(0x411, 5, 7, &size, &picture), 0);
    EXPECT_EQ(size, 2979u);
}

TEST_F(RgbStartupTest, DefaultsWriteTheGoldenSequence) {
    // Built directly rather than through start(), so the journal read next still holds the writes
    // made while starting.
    started = std::make_unique<kelo::testing::StartedApplet>(*library, 0);
    ASSERT_TRUE(started->started());
    const std::string lines = kelo::features::test::journalText();
    expectGolden("StartupWrites.txt", lines);
    for (int32_t camera : {0, 1}) {
        // Both cameras' caches hold 1025 as the pixel format, and the checked table entries 1023
        // and 512 each hold their own index.
        EXPECT_EQ(cache(camera).imagePath().FG_PIXELFORMAT, 1025);
        EXPECT_EQ(cache(camera).lookupTable().FG_LUT_VALUE_BLUE[1023], 1023);
        EXPECT_EQ(cache(camera).lookupTable().FG_LUT_VALUE_RED[512], 512);
    }
    EXPECT_EQ(wrapper().board().triggerOutputSources, (std::array<int32_t, 8>{60, 61, 5, 5, 5, 5, 5, 5}));
}

TEST_F(RgbStartupTest, AFreshAppletSavesTheGoldenFile) {
    start(0);
    const std::string file = save("fresh.mcf");
    expectGolden("Fresh.mcf", file);
    // Each port section: 91 keys, the white-balance gains red, blue, green.
    const size_t portB = file.find("[Port B]");
    ASSERT_NE(portB, std::string::npos);
    for (const std::string& part : {file.substr(0, portB), file.substr(portB)}) {
        size_t keys = 0;
        // Counts only keys that start a line after a CRLF, so a key at the very start of a part
        // would not be counted.
        for (size_t at = part.find("\r\nFG_"); at != std::string::npos; at = part.find("\r\nFG_", at + 1)) {
            ++keys;
        }
        EXPECT_EQ(keys, 91u);
        const size_t red = part.find("FG_SCALINGFACTOR_RED=");
        const size_t blue = part.find("FG_SCALINGFACTOR_BLUE=");
        const size_t green = part.find("FG_SCALINGFACTOR_GREEN=");
        // Green is checked against npos last: npos is the largest size_t, so red < blue < green
        // with green found proves that all three are present.
        EXPECT_LT(red, blue);
        EXPECT_LT(blue, green);
        EXPECT_NE(green, std::string::npos);
    }
}

TEST_F(RgbStartupTest, SavedValuesLoadIntoAFreshApplet) {
    start(0);
    ASSERT_EQ(setInt(200368, 1026, 1), 0);
    ASSERT_EQ(setInt(100, 1020, 0), 0);
    ASSERT_EQ(setInt(200220, 2048, 1), 0);
    ASSERT_EQ(setInt(300112, 1, 1), 0);
    ASSERT_EQ(setInt(700, 6, 0), 0);
    ASSERT_EQ(setDouble(13010, 2.5, 1), 0);
    ASSERT_EQ(setDouble(300002, 512.0, 0), 0);
    ASSERT_EQ(setInt(200384, 0, 1), 0);
    ASSERT_EQ(setInt(600, 77, 1), 0);
    const std::string saved = save("saved.mcf");

    // A second applet replaces the first; loading the file into it and saving again must give the
    // same bytes.
    started = std::make_unique<kelo::testing::StartedApplet>(*library, 0);
    ASSERT_TRUE(started->started());
    EXPECT_EQ(library->Fg_loadConfig(started->fg(), folder.file("saved.mcf").c_str()), 0);
    EXPECT_EQ(save("again.mcf"), saved);
    EXPECT_EQ(getInt(200368, 1), 1026);
    EXPECT_EQ(getInt(300112, 1), 1);
    EXPECT_EQ(getInt(700, 0), 6);
    EXPECT_EQ(getDouble(13010, 1), 2.5);
    // 200384 was written as 0 only through DMA 1, so port 0 still reads 54: the value is kept per
    // port.
    EXPECT_EQ(getInt(200384, 0), 54);
    EXPECT_EQ(cache(0).lookupTable().FG_LUT_VALUE_GREEN[1], 512);
}

} // namespace
} // namespace kelo::duoareargb::test
