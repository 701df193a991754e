// A configuration load that applies nothing, on every applet of the harness
// list that is built: a file that is refused before its sections are applied
// (the header alone, a section missing a key) leaves the design untouched,
// with no step that follows an applied load (a shading apply, a settling of
// bounds) run for it, and the applet saves the file it saved before.
#include <kelo/sim/SimControl.h>
#include <kelo/sim/TestDispatcher.h>
#include <kelo/testing/AppletLibrary.h>
#include <kelo/testing/EnvironmentGuard.h>
#include <kelo/testing/GoldenFile.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

class ConfigurationLoadTest : public ::testing::TestWithParam<std::string> {
  protected:
    static void SetUpTestSuite() {
        installation =
            new kelo::testing::EnvironmentGuard("REZEDUZ5_64", kelo::sim::TestDispatcher::installDirectory().c_str());
    }
    static void TearDownTestSuite() { delete installation; }

    void SetUp() override {
        const std::string path = kelo::testing::appletPath(GetParam());
        if (!std::filesystem::exists(path)) {
            GTEST_SKIP() << GetParam() << " is not built";
        }
        kelo::sim::reset();
        library = std::make_unique<kelo::testing::AppletLibrary>(path);
    }

    std::string save(kelo::testing::StartedApplet& applet, const std::string& name) {
        const std::string path = folder.file(name);
        EXPECT_EQ(library->Fg_saveConfig(applet.fg(), path.c_str()), 0);
        return kelo::testing::readBytes(path);
    }
    int32_t load(kelo::testing::StartedApplet& applet, const std::string& name, const std::string& bytes) {
        const std::string path = folder.file(name);
        kelo::testing::writeFile(path, bytes);
        return library->Fg_loadConfig(applet.fg(), path.c_str());
    }

    static inline kelo::testing::EnvironmentGuard* installation = nullptr;
    kelo::testing::TemporaryFolder folder;
    std::unique_ptr<kelo::testing::AppletLibrary> library;
};

TEST_P(ConfigurationLoadTest, ALoadThatAppliesNothingWritesNothing) {
    kelo::testing::StartedApplet applet(*library);
    ASSERT_TRUE(applet.started()) << "start result " << applet.startResult();
    const std::string saved = save(applet, "saved.mcf");
    const size_t firstSection = saved.find("[Port A]");
    ASSERT_NE(firstSection, std::string::npos);
    // The first key line of the last section left out: a key every load
    // reads (a section may end in keys written for information only).
    const size_t lastSection = saved.rfind("[Port ");
    const size_t firstKey = saved.find("\r\n", lastSection) + 2;
    const size_t secondKey = saved.find("\r\n", firstKey) + 2;
    ASSERT_GT(secondKey, firstKey);
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"the header alone", saved.substr(0, firstSection)},
        {"a key missing", saved.substr(0, firstKey) + saved.substr(secondKey)},
    };
    for (const auto& file : files) {
        kelo::sim::clearJournal();
        EXPECT_EQ(load(applet, "nothing.mcf", file.bytes), -5000) << file.name;
        EXPECT_EQ(kelo::sim::journalLines(), std::vector<std::string>{}) << file.name;
        EXPECT_EQ(save(applet, "again.mcf"), saved) << file.name;
    }
}

// The journal's lines that write a lookup-table bank, of the parameters
// whose names start with the prefix (the table's switch is no bank: a load
// writes it as it writes every other setting).
size_t bankWrites(const std::vector<std::string>& journal, const std::string& prefix = "") {
    size_t count = 0;
    for (const std::string& line : journal) {
        count += line.starts_with(prefix) && line.find("_LookupTable_") != std::string::npos &&
                         line.find("_LookupTable_EnableLUT_") == std::string::npos
                     ? 1
                     : 0;
    }
    return count;
}

// A load that changes none of a camera's processing-curve inputs leaves its
// lookup tables and banks as they are; a changed gain in the first port's
// section rewrites that camera's banks only, and the load after it, which
// changes nothing again, writes none.
TEST_P(ConfigurationLoadTest, OnlyAChangedProcessingCurveRewritesTheLookupTables) {
    kelo::testing::StartedApplet applet(*library);
    ASSERT_TRUE(applet.started()) << "start result " << applet.startResult();
    const std::string saved = save(applet, "saved.mcf");
    kelo::sim::clearJournal();
    EXPECT_EQ(load(applet, "same.mcf", saved), 0);
    EXPECT_EQ(bankWrites(kelo::sim::journalLines()), 0u);
    const std::string gainKey = "FG_PROCESSING_GAIN=";
    const size_t gain = saved.find(gainKey);
    if (gain == std::string::npos || saved.find("FG_LUT_TYPE=3;") == std::string::npos) {
        return; // no processing curve in force in the first port
    }
    const size_t valueStart = gain + gainKey.size();
    std::string changed = saved;
    changed.replace(valueStart, saved.find(';', valueStart) - valueStart, "1.5");
    kelo::sim::clearJournal();
    EXPECT_EQ(load(applet, "changed.mcf", changed), 0);
    const std::vector<std::string> journal = kelo::sim::journalLines();
    EXPECT_GT(bankWrites(journal, "Device1_Process0_"), 0u);
    EXPECT_EQ(bankWrites(journal), bankWrites(journal, "Device1_Process0_"));
    kelo::sim::clearJournal();
    EXPECT_EQ(load(applet, "changed.mcf", changed), 0);
    EXPECT_EQ(bankWrites(kelo::sim::journalLines()), 0u);
    EXPECT_EQ(save(applet, "again.mcf"), changed);
}

INSTANTIATE_TEST_SUITE_P(Applets, ConfigurationLoadTest,
                         ::testing::ValuesIn(kelo::testing::appletList(KELO_HARNESS_APPLETS)),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
