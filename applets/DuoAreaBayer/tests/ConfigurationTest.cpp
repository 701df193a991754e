// Camera configuration files: the golden file of a freshly started applet,
// save and load round trips, and files that must change nothing.
#include "DuoAreaBayerFixture.h"
#include "GoldenFile.h"
#include <kelo/testing/ConfigurationKeys.h>

#include <cmath>

namespace kelo::duoareabayer::test {
namespace {

constexpr int32_t FG_TIMEOUT = 600;
constexpr int32_t FG_TRIGGER_FRAMESPERSECOND = 90;
constexpr int32_t FG_TRIGGERIN_DOWNSCALE = 300205;
constexpr int32_t FG_TRIGGERIN_DOWNSCALE_PHASE = 300206;
constexpr int32_t FG_AREATRIGGERMODE = 300200;
constexpr int32_t FG_CAMERASIMULATOR_WIDTH = 30102;
constexpr int32_t FG_CAMERASIMULATOR_FRAMERATE = 200352;

#if defined(__SANITIZE_ADDRESS__)
constexpr uint64_t kLaterCallStride = 37;
#else
constexpr uint64_t kLaterCallStride = 7;
#endif

class ConfigurationTest : public DuoAreaBayerTest {
  protected:
    // The file with one key line of one section replaced (or removed when
    // `line` is empty); the section is "[Port A]" or "[Port B]".
    static std::string withLine(const std::string& file, const std::string& section, const std::string& key,
                                const std::string& line) {
        const size_t start = file.find(section);
        const size_t at = file.find("\r\n" + key + "=", start);
        EXPECT_NE(at, std::string::npos) << key;
        const size_t end = file.find("\r\n", at + 2);
        return file.substr(0, at + 2) + (line.empty() ? "" : line + "\r\n") + file.substr(end + 2);
    }
};

TEST_F(ConfigurationTest, AFreshAppletSavesTheGoldenFile) {
    start(0);
    const std::string file = save("fresh.mcf");
    expectGolden("Fresh.mcf", file);
    // 91 keys per port, every line ends in CR LF.
    const size_t portB = file.find("[Port B]");
    ASSERT_NE(portB, std::string::npos);
    auto count = [&](size_t from, size_t to) {
        return kelo::testing::configurationKeyCount(std::string_view(file).substr(from, to - from));
    };
    EXPECT_EQ(count(file.find("[Port A]"), portB), 91u);
    EXPECT_EQ(count(portB, file.size()), 91u);
    EXPECT_EQ(file.find('\n'), file.find("\r\n") + 1);
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), std::count(file.begin(), file.end(), '\r'));
}

TEST_F(ConfigurationTest, SavedValuesLoadIntoAFreshApplet) {
    start(0);
    // Values away from the defaults, on both ports.
    ASSERT_EQ(setInt(FG_TIMEOUT, 77, 1), 0);
    ASSERT_EQ(setDouble(FG_TRIGGER_FRAMESPERSECOND, 250.0, 0), 0);
    ASSERT_EQ(setInt(FG_TRIGGERIN_DOWNSCALE, 5, 1), 0);
    ASSERT_EQ(setInt(FG_TRIGGERIN_DOWNSCALE_PHASE, 4, 1), 0);
    ASSERT_EQ(setInt(FG_AREATRIGGERMODE, 2, 0), 0);
    ASSERT_EQ(setInt(FG_CAMERASIMULATOR_WIDTH, 2000, 1), 0);
    ASSERT_EQ(setDouble(FG_CAMERASIMULATOR_FRAMERATE, 3.0, 1), 0);
    const std::string saved = save("changed.mcf");

    // A new applet without defaults: the load gives back every value.
    started.reset();
    kelo::sim::reset();
    start(1);
    EXPECT_EQ(load("changed.mcf", saved), 0);
    EXPECT_EQ(save("again.mcf"), saved);
    EXPECT_EQ(wrapper().cameras[1].cache.areaTrigger().FG_TRIGGERIN_DOWNSCALE_PHASE, 4);
    // The simulator's width and frame rate reached the design, not only the
    // cache.
    EXPECT_EQ(wrapper().cameras[1].cache.cameraSimulator().running.width, 2004);
    EXPECT_NEAR(wrapper().cameras[1].cache.cameraSimulator().running.frameRate, 3.0, 1e-4);
    EXPECT_EQ(kelo::sim::readValue(started->board(), "Device1_Process1_CameraSimulator_Size_ImageWidth", 1),
              kelo::sim::Value(uint32_t{167}));
}

TEST_F(ConfigurationTest, BadFilesChangeNothingTheyCannotApply) {
    start(0);
    const std::string good = save("good.mcf");
    ASSERT_EQ(setInt(FG_TIMEOUT, 55, 0), 0);
    const std::string before = save("before.mcf");

    const struct {
        const char* what;
        std::string file;
    } unusable[] = {
        {"key missing in both sections",
         withLine(withLine(good, "[Port A]", "FG_WIDTH", ""), "[Port B]", "FG_WIDTH", "")},
        {"key missing in section B", withLine(good, "[Port B]", "FG_AREATRIGGERMODE", "")},
        {"unparsable number", withLine(good, "[Port A]", "FG_HEIGHT", "FG_HEIGHT=12x;")},
        {"unparsable double", withLine(good, "[Port B]", "FG_PROCESSING_GAIN", "FG_PROCESSING_GAIN=;")},
        {"over-long text",
         withLine(good, "[Port A]", "FG_LUT_CUSTOM_FILE", "FG_LUT_CUSTOM_FILE='" + std::string(300, 'a') + "';")},
        // Texts that would load cut at a stray character: nothing is applied.
        {"text with a quote", withLine(good, "[Port A]", "FG_DEBUGFILE", "FG_DEBUGFILE='it's.raw';")},
        {"text with a semicolon", withLine(good, "[Port B]", "FG_DEBUGFILE", "FG_DEBUGFILE='a;b.raw';")},
        {"text with an equals sign", withLine(good, "[Port A]", "FG_LUT_CUSTOM_FILE", "FG_LUT_CUSTOM_FILE='a=b.lut';")},
        {"text without quotes", withLine(good, "[Port B]", "FG_LUT_CUSTOM_FILE", "FG_LUT_CUSTOM_FILE=plain.lut;")},
    };
    for (const auto& bad : unusable) {
        kelo::sim::clearJournal();
        EXPECT_EQ(load("bad.mcf", bad.file), -5000) << bad.what;
        EXPECT_TRUE(kelo::sim::journal().empty()) << bad.what;
        EXPECT_EQ(save("after.mcf"), before) << bad.what;
    }

    // A value the setter refuses: the rest is applied, that key keeps its
    // previous value, and the load reports -5000.
    std::string refused = withLine(good, "[Port A]", "FG_TIMEOUT", "FG_TIMEOUT=1;");
    refused = withLine(refused, "[Port B]", "FG_TRIGGER_FRAMESPERSECOND", "FG_TRIGGER_FRAMESPERSECOND=100;");
    EXPECT_EQ(load("refused.mcf", refused), -5000);
    EXPECT_EQ(wrapper().cameras[0].cache.imagePath().FG_TIMEOUT, 55);
    EXPECT_EQ(wrapper().cameras[1].cache.areaTrigger().FG_TRIGGER_FRAMESPERSECOND, 100.0);

    // A text whose closing quote is missing carries the line end: it is
    // refused, so whatever loads can be saved again.
    for (const char* key : {"FG_DEBUGFILE", "FG_LUT_CUSTOM_FILE"}) {
        const std::string unclosed = withLine(good, "[Port A]", key, std::string(key) + "='abc");
        EXPECT_EQ(load("unclosed.mcf", unclosed), -5000) << key;
        const std::string path = folder.file("resaved.mcf");
        EXPECT_EQ(library->Fg_saveConfig(started->fg(), path.c_str()), 0) << key;
    }
    EXPECT_EQ(wrapper().cameras[0].cache.debug().FG_DEBUGFILE.find('\n'), std::string::npos);
    EXPECT_EQ(wrapper().cameras[0].cache.lookupTable().FG_LUT_CUSTOM_FILE.find('\n'), std::string::npos);
}

// The texts a file keeps refuse what the file could not give back, so every
// file the applet saves loads again.
TEST_F(ConfigurationTest, TextsAFileCannotHoldAreRefusedBySetters) {
    start(0);
    constexpr int32_t FG_DEBUGFILE = 900000;
    constexpr int32_t FG_LUT_CUSTOM_FILE = 300000;
    auto setText = [&](int32_t id, const std::string& text) {
        return started->set(id, text.c_str(), 0, FG_TYPE_CHAR_BUFFER);
    };
    ASSERT_EQ(setText(FG_DEBUGFILE, "C:\\debug\\frame (1).raw"), 0);
    for (const char* text : {"it's.raw", "a;b.raw", "a=b.raw", "a\nb.raw", "a\rb.raw"}) {
        EXPECT_EQ(setText(FG_DEBUGFILE, text), -6000) << text;
        EXPECT_EQ(setText(FG_LUT_CUSTOM_FILE, text), -6000) << text;
    }
    EXPECT_EQ(wrapper().cameras[0].cache.debug().FG_DEBUGFILE, "C:\\debug\\frame (1).raw");
    EXPECT_EQ(wrapper().cameras[0].cache.lookupTable().FG_LUT_CUSTOM_FILE, "");
    const std::string saved = save("texts.mcf");
    started.reset();
    kelo::sim::reset();
    start(1);
    EXPECT_EQ(load("texts.mcf", saved), 0);
    EXPECT_EQ(save("again.mcf"), saved);
}

// A start-up during which one SDK call fails still leaves finite rates and
// a file that loads back into a fresh applet.
TEST_F(ConfigurationTest, AStartWithAFailedCallSavesAFileThatLoadsBack) {
    start(0);
    const uint64_t startCalls = kelo::sim::sdkCallCount();
    EXPECT_EQ(wrapper().cameras[0].cache.cameraSimulator().running.width, 1032);
    started.reset();
    // Started without defaults, it takes every file in turn.
    kelo::testing::StartedApplet loader(*library, 1);
    ASSERT_TRUE(loader.started());
    const std::string path = folder.file("failed-start.mcf");
    // Every call of the early start-up, then every seventh: the later calls
    // repeat per camera and per generator, and the sweep must stay quick
    // (under the sanitizers a start costs some twenty times as much, so
    // that build samples the later calls more thinly).
    for (uint64_t n = 1; n <= startCalls; n += n < 48 ? 1 : kLaterCallStride) {
        SCOPED_TRACE(n);
        kelo::sim::failNthSdkCall(kelo::sim::sdkCallCount() + n, -99);
        started = std::make_unique<kelo::testing::StartedApplet>(*library, 0);
        kelo::sim::failNthSdkCall(0, 0);
        if (!started->started()) {
            continue;
        }
        for (uint32_t dma = 0; dma < 2; ++dma) {
            double rate = 0;
            if (started->get(FG_CAMERASIMULATOR_FRAMERATE, &rate, dma, FG_TYPE_DOUBLE) == 0) {
                EXPECT_TRUE(std::isfinite(rate)) << dma;
            }
            EXPECT_TRUE(std::isfinite(wrapper().cameras[dma].cache.cameraSimulator().running.frameRate)) << dma;
            // Until a width reaches the design the start value 1024 stands.
            const int32_t width = wrapper().cameras[dma].cache.cameraSimulator().running.width;
            EXPECT_TRUE(width == 1024 || width % 12 == 0) << dma << " " << width;
        }
        ASSERT_EQ(library->Fg_saveConfig(started->fg(), path.c_str()), 0);
        started.reset();
        EXPECT_EQ(library->Fg_loadConfig(loader.fg(), path.c_str()), 0);
    }
}

TEST_F(ConfigurationTest, AFailingGetterSavesTheCachedValue) {
    start(0);
    // With no debug point selected the debug getters cannot read the design.
    wrapper().cameras[0].cache.debug().FG_DEBUGSOURCE = 7;
    wrapper().cameras[0].cache.debug().FG_DEBUGINENABLE = 1;
    wrapper().cameras[0].cache.debug().FG_DEBUGFILE = "cached.raw";
    const std::string file = save("fallback.mcf");
    EXPECT_NE(file.find("[Port A]\r\nFG_TIMEOUT=1000000;\r\nFG_PIXELFORMAT=785;\r\nFG_CXP_TRIGGER_PACKET_MODE=0;\r\n"
                        "FG_DEBUGSOURCE=7;\r\nFG_DEBUGINENABLE=1;\r\nFG_DEBUGFILE='cached.raw';\r\n"),
              std::string::npos);
    wrapper().cameras[0].cache.debug().FG_DEBUGSOURCE = 0;
    EXPECT_EQ(load("fallback.mcf", file), 0);
    EXPECT_EQ(wrapper().cameras[0].cache.debug().FG_DEBUGFILE, "cached.raw");

    // A file that cannot be written is -5001.
    EXPECT_EQ(library->Fg_saveConfig(started->fg(), folder.file("no/such/dir.mcf").c_str()), -5001);
}

} // namespace
} // namespace kelo::duoareabayer::test
