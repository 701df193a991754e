// A configuration load that applies nothing, on every applet of the harness
// list that is built: a file that is refused before its sections are applied
// (the header alone, a section missing a key) leaves the design untouched,
// with no step that follows an applied load (a shading apply, a settling of
// bounds) run for it, and the applet saves the file it saved before. A load
// that is applied leaves every lookup-table bank holding the curve the file
// describes.
#include <kelo/sim/SimControl.h>
#include <kelo/sim/TestDispatcher.h>
#include <kelo/testing/AppletLibrary.h>
#include <kelo/testing/EnvironmentGuard.h>
#include <kelo/testing/GoldenFile.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

// A lookup-table bank of the design, as the applet wrote it whole at start.
struct Bank {
    void* board;
    std::string name;
    uint32_t dma;
    uint32_t entries;
};

// The banks the journal shows written whole ("name[0..N]=...").
std::vector<Bank> banksWritten() {
    std::vector<Bank> banks;
    for (const kelo::sim::JournalEntry& entry : kelo::sim::journal()) {
        unsigned last = 0;
        if (entry.name.find("_LookupTable_") == std::string::npos ||
            std::sscanf(entry.value.c_str(), "[0..%u]", &last) != 1) {
            continue;
        }
        const bool known = std::any_of(banks.begin(), banks.end(), [&](const Bank& bank) {
            return bank.board == entry.board && bank.name == entry.name && bank.dma == entry.dma;
        });
        if (!known) {
            banks.push_back(Bank{entry.board, entry.name, entry.dma, last + 1});
        }
    }
    return banks;
}

// A few entries of each bank: both ends, the middle and one past it, which
// every curve of a changed gain moves.
std::vector<uint32_t> sampledEntries(const Bank& bank) {
    return {0, 1, bank.entries / 2, bank.entries / 2 + 1, bank.entries - 1};
}

// Each bank's sampled entries as the journal writes values ("<missing>"
// where none can be read).
using BankSamples = std::vector<std::vector<std::string>>;

BankSamples readSamples(const std::vector<Bank>& banks) {
    BankSamples samples;
    for (const Bank& bank : banks) {
        samples.emplace_back();
        for (uint32_t index : sampledEntries(bank)) {
            samples.back().push_back(kelo::sim::readElement(bank.board, bank.name, bank.dma, index).toString());
        }
    }
    return samples;
}

// Another program (or direct QV access) changes every sampled entry.
void changeOnTheBoard(const std::vector<Bank>& banks, const BankSamples& samples) {
    for (size_t b = 0; b < banks.size(); ++b) {
        const std::vector<uint32_t> indices = sampledEntries(banks[b]);
        for (size_t i = 0; i < indices.size(); ++i) {
            const uint64_t held = std::strtoull(samples[b][i].c_str(), nullptr, 10);
            kelo::sim::presetElement(banks[b].board, banks[b].name, banks[b].dma, indices[i],
                                     static_cast<uint32_t>(held == 0 ? 1 : held - 1));
        }
    }
}

// After a load every bank holds the curve the file describes, whatever was
// written to the banks on the board since the applet last wrote them and
// whether or not the load changed any input of the curve: the file's own
// curve, a file with another gain, and the first file again.
TEST_P(ConfigurationLoadTest, ALoadLeavesEveryBankHoldingTheFilesCurve) {
    kelo::testing::StartedApplet applet(*library);
    ASSERT_TRUE(applet.started()) << "start result " << applet.startResult();
    const std::vector<Bank> banks = banksWritten();
    if (GetParam().find("TestApplet") == std::string::npos) {
        ASSERT_FALSE(banks.empty()) << "no lookup-table bank written at start";
    } else if (banks.empty()) {
        GTEST_SKIP() << "no lookup table";
    }
    const BankSamples started = readSamples(banks);
    const std::string saved = save(applet, "saved.mcf");

    changeOnTheBoard(banks, started);
    ASSERT_NE(readSamples(banks), started);
    EXPECT_EQ(load(applet, "same.mcf", saved), 0);
    EXPECT_EQ(readSamples(banks), started);
    EXPECT_EQ(save(applet, "again.mcf"), saved);

    const std::string gainKey = "FG_PROCESSING_GAIN=";
    const size_t gain = saved.find(gainKey);
    if (gain == std::string::npos || saved.find("FG_LUT_TYPE=3;") == std::string::npos) {
        return; // no processing curve in force in the first port
    }
    const size_t valueStart = gain + gainKey.size();
    std::string changed = saved;
    changed.replace(valueStart, saved.find(';', valueStart) - valueStart, "1.5");
    EXPECT_EQ(load(applet, "changed.mcf", changed), 0);
    const BankSamples changedCurve = readSamples(banks);
    EXPECT_NE(changedCurve, started);
    changeOnTheBoard(banks, changedCurve);
    EXPECT_EQ(load(applet, "changed.mcf", changed), 0);
    EXPECT_EQ(readSamples(banks), changedCurve);
    EXPECT_EQ(load(applet, "saved.mcf", saved), 0);
    EXPECT_EQ(readSamples(banks), started);
}

INSTANTIATE_TEST_SUITE_P(Applets, ConfigurationLoadTest,
                         ::testing::ValuesIn(kelo::testing::appletList(KELO_HARNESS_APPLETS)),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
