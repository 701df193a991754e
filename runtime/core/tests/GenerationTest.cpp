// The older runtime generation beside the 2019 one: the same test applet on
// both, started through Std_entry on the simulated board, with the test log
// dispatcher attached so that what each generation logs can be seen.
#include "StartupBalance.h"
#include "TestAppletIds.h"
#include "kelo/core/FgQvWrapper.h"
#include "kelo/formats/ParameterInfoTree.h"
#include "kelo/sim/SimControl.h"
#include "kelo/sim/TestDispatcher.h"
#include "kelo/testing/AppletLibrary.h"
#include "kelo/testing/EnvironmentGuard.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace kelo::core::testapplet;
using kelo::core::FgQvWrapper;
using kelo::core::SdkEntry;
using kelo::core::testing::expectNothingHeld;
using kelo::core::testing::WorkingFolder;
using kelo::sim::TestDispatcher;
using kelo::testing::AppletLibrary;
using kelo::testing::EnvironmentGuard;
using kelo::testing::StartedApplet;

constexpr const char* kApplet2019 = "TestApplet";
constexpr const char* kOlderApplet = "OlderTestApplet";
constexpr const char* kOlderStrictApplet = "OlderStrictTestApplet";

// Any applet name other than kApplet2019 counts as older, so kOlderStrictApplet takes the older
// branch of every check in this file.
bool isOlder(const std::string& applet) {
    return applet != kApplet2019;
}

// Reads the opaque applet pointer of the started record as an FgQvWrapper; each caller reaches
// this only after asserting that the applet started.
FgQvWrapper& wrapperOf(StartedApplet& applet) {
    return *static_cast<FgQvWrapper*>(applet.fg()->applet);
}

// Scans the simulator's journal of written parameter names linearly; the start-up table uses it to
// see which start steps wrote their parameters.
bool journalHas(const std::string& name) {
    const auto names = kelo::sim::journalNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

class GenerationTest : public ::testing::Test {
  protected:
    // Every logger passes everything, so any line a generation writes is seen.
    static void SetUpTestSuite() {
        // The guard holds the variable for the whole suite and is set before the dispatcher is
        // built; TearDownTestSuite deletes the two in reverse order, so the variable is restored
        // last.
        installation = new EnvironmentGuard("REZEDUZ5_64", TestDispatcher::installDirectory().c_str());
        dispatcher = new TestDispatcher();
        // The library path is streamed with the failure so a failed load shows which file was
        // tried.
        ASSERT_TRUE(dispatcher->isLoaded()) << TestDispatcher::libraryPath();
        dispatcher->setDefaultThreshold(0);
    }
    static void TearDownTestSuite() {
        delete dispatcher;
        delete installation;
    }
    // Each test begins with fresh simulator state and an empty message list, so the journals,
    // counters and log lines it checks come only from itself.
    void SetUp() override {
        ASSERT_NE(dispatcher, nullptr);
        kelo::sim::reset();
        dispatcher->clear();
    }

    // One AppletLibrary per name is loaded on first use and kept in a function-local static for
    // the rest of the process, so every test and every loop pass shares the same loaded library.
    static AppletLibrary& library(const std::string& name) {
        static std::map<std::string, std::unique_ptr<AppletLibrary>> libraries;
        auto& slot = libraries[name];
        if (!slot) {
            slot = std::make_unique<AppletLibrary>(kelo::testing::appletPath(name));
        }
        return *slot;
    }

    // Keeps only the text after the first '|' of each message, so "x|hello" compares as "hello"; a
    // message without '|' is kept whole.
    static std::vector<std::string> loggedTexts() {
        std::vector<std::string> texts;
        for (const kelo::sim::DispatchedMessage& message : dispatcher->messages()) {
            const size_t bar = message.text.find('|');
            texts.push_back(bar == std::string::npos ? message.text : message.text.substr(bar + 1));
        }
        return texts;
    }

    // Null until SetUpTestSuite runs; SetUp asserts the dispatcher is there before any test uses
    // it.
    static inline EnvironmentGuard* installation = nullptr;
    static inline TestDispatcher* dispatcher = nullptr;
};

// ---- start-up ----------------------------------------------------------------

TEST_F(GenerationTest, OlderStartupTable) {
    // One row of the start-up table: the flags StartedApplet passes to Std_entry, an optional
    // forced init failure, and the expected start, result and whether the two default gains get
    // written.
    struct Case {
        const char* what;
        const char* applet;
        int32_t flags;
        std::optional<int32_t> initFailure; // SDK error number of a failing init
        bool started;
        int32_t result;
        bool defaultsWritten;
    };
    // 0x10 leaves bit 0 clear, so defaults are written; 0x11 sets it and they are skipped. A
    // forced init error of -77 comes back unchanged, while a forced 0 must still fail, as
    // FG_ERROR_PACKAGE. The strict applet refuses flags 1.
    const Case cases[] = {
        {"plain start", kOlderApplet, 0x10, {}, true, 0, true},
        {"flags bit 0: started without defaults", kOlderApplet, 0x11, {}, true, 0, false},
        {"null inner handle: the SDK's error number", kOlderApplet, 0, -77, false, -77, false},
        {"null inner handle and error number 0: no success", kOlderApplet, 0, 0, false, FG_ERROR_PACKAGE, false},
        {"strict applet: flags bit 0 refused", kOlderStrictApplet, 1, {}, false, FG_ERROR_INVALID_PARAMETER, false},
        {"strict applet: other flags start with defaults", kOlderStrictApplet, 0x10, {}, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp resets only once per test, so each row resets again to keep journals and counters
        // from the previous row out of its checks.
        kelo::sim::reset();
        if (c.initFailure) {
            kelo::sim::failInit(*c.initFailure);
        }
        {
            // The inner scope ends the applet's life before expectNothingHeld, so the check sees
            // everything the start acquired released again.
            StartedApplet applet(library(c.applet), c.flags);
            EXPECT_EQ(applet.started(), c.started);
            EXPECT_EQ(applet.startResult(), c.result);
            EXPECT_EQ(journalHas("Device1_Process0_Gain"), c.defaultsWritten);
            EXPECT_EQ(journalHas("Device1_Process1_Gain"), c.defaultsWritten);
            // The camera set-up step runs on every start, the design
            // description step never.
            EXPECT_EQ(journalHas("Device1_Process2_Trigger_TriggerCam0_Enable"), c.started);
            EXPECT_EQ(journalHas("Device1_Process2_Trigger_TriggerCam1_Enable"), c.started);
            EXPECT_FALSE(journalHas("Device1_Process0_DescriptionRead"));
            // The package name and the init arguments exist only after a started run; the third
            // init argument must be the caller's flags unchanged, bit 0 included.
            if (c.started) {
                EXPECT_EQ(kelo::sim::lastInitPackageName(), std::string(c.applet) + ".hap");
                const auto arguments = kelo::sim::lastArguments("Fg_InitHandleSlaveAware");
                ASSERT_EQ(arguments.size(), 3u);
                EXPECT_EQ(arguments[2], c.flags);
            }
        }
        expectNothingHeld();
        // Only the strict refusal yields FG_ERROR_INVALID_PARAMETER; the zero counts show it is
        // decided before the SDK library is loaded or the package opened.
        if (c.result == FG_ERROR_INVALID_PARAMETER) {
            // Refused before anything was allocated, loaded or opened.
            EXPECT_EQ(kelo::sim::sdkLibraryLoads(), 0u);
            EXPECT_EQ(kelo::sim::packageOpens(), 0u);
        }
    }
    // Every row uses an older applet, and these log nothing, so across all six starts, failures
    // included, no message reaches the dispatcher.
    EXPECT_TRUE(dispatcher->messages().empty());
}

TEST_F(GenerationTest, NullResultPointerStartsTheOlderApplet) {
    int board = 0;
    // board is only a dummy board handle; the returned applet pointer is wrapped in a record so
    // Fg_FreeGrabber can release it.
    Fg_Struct record{library(kOlderApplet).Std_entry(&board, nullptr, 0)};
    ASSERT_NE(record.applet, nullptr);
    EXPECT_EQ(library(kOlderApplet).Fg_FreeGrabber(&record), 0);
    expectNothingHeld();
    // The strict applet refuses bit 0 also without a result cell.
    EXPECT_EQ(library(kOlderStrictApplet).Std_entry(&board, nullptr, 1), nullptr);
}

TEST_F(GenerationTest, OlderPackageIsOpenedByItsNameWithoutDirectory) {
    WorkingFolder working;
    EnvironmentGuard force("__KELO_FORCE_EXTERNAL_HAP", "");
    {
        // No package file: -100, and the SDK library is unloaded again.
        int board = 0;
        int32_t result = 0;
        // With no package file beside the test, start-up fails with FG_ERROR_PACKAGE and writes it
        // through the result pointer.
        EXPECT_EQ(library(kOlderApplet).Std_entry(&board, &result, 0), nullptr);
        EXPECT_EQ(result, FG_ERROR_PACKAGE);
        // The SDK library was loaded once for the attempt, and expectNothingHeld shows the failed
        // start let it go again.
        EXPECT_EQ(kelo::sim::sdkLibraryLoads(), 1u);
        expectNothingHeld();
    }
    // Copied under its bare name into the current directory; the next start finds it there, and
    // the init call is given exactly that name with no directory part.
    std::filesystem::copy_file(KELO_OLDER_TEST_APPLET_PACKAGE, "OlderTestApplet.hap");
    // Reset so the load counters and the last package name come only from the second start.
    kelo::sim::reset();
    StartedApplet applet(library(kOlderApplet));
    EXPECT_TRUE(applet.started()) << applet.startResult();
    EXPECT_EQ(kelo::sim::lastInitPackageName(), "OlderTestApplet.hap");
}

// For each generation, rebuilds the expected entry table by resolving every SdkEntry name in the
// loaded SDK at the position the table reports, then compares it with the table slot by slot.
TEST_F(GenerationTest, EntryTableHoldsTheSdkAddressesAtTheGenerationsPositions) {
    for (const char* name : {kApplet2019, kOlderApplet}) {
        SCOPED_TRACE(name);
        StartedApplet applet(library(name));
        ASSERT_TRUE(applet.started()) << applet.startResult();
        // RTLD_NOLOAD returns a handle only if the library is already loaded, so a non-null handle
        // shows the applet start loaded it; the dlclose at the end drops this extra reference.
        void* sdk = dlopen("libimgsdk5.so", RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(sdk, nullptr);
        const kelo::core::SdkEntryTable& table = wrapperOf(applet).getSdkEntryTable();
        // The older table has 108 slots and the newer one 109, one more for the string release.
        EXPECT_EQ(table.slotCount(), isOlder(name) ? 108u : 109u);
        std::vector<void*> expected(table.slotCount(), nullptr);
        for (size_t i = 0; i < kelo::core::kSdkEntryCount; ++i) {
            const auto entry = static_cast<SdkEntry>(i);
            // A position at or past slotCount means this generation has no slot for the entry, so
            // it stays out of the expected table.
            if (table.positionOf(entry) < table.slotCount()) {
                expected[table.positionOf(entry)] = dlsym(sdk, kelo::core::sdkEntryName(entry));
            }
        }
        // The SDK exports a string release; only the 2019 table has room for it.
        void* stringRelease = dlsym(sdk, "Fg_freeParameterStringWithType");
        ASSERT_NE(stringRelease, nullptr);
        // Position 9 holds the string release in the newer table; in the older one it stays null.
        EXPECT_EQ(expected[9], isOlder(name) ? nullptr : stringRelease);
        // Fg_saveConfig moves from 10 to 11, which shows the newer table shifts by one from there
        // on.
        EXPECT_EQ(expected[isOlder(name) ? 10 : 11], dlsym(sdk, "Fg_saveConfig"));
        // Every slot no entry fills must be null: 108 − 26 = 82 in the older table and 109 − 27 =
        // 82 in the newer one.
        EXPECT_EQ(std::count(expected.begin(), expected.end(), nullptr),
                  static_cast<long>(table.slotCount()) - (isOlder(name) ? 26 : 27));
        for (size_t position = 0; position < table.slotCount(); ++position) {
            EXPECT_EQ(table.slot(position), expected[position]) << "slot " << position;
        }
        dlclose(sdk);
    }
}

// ---- what the generations share, and where they differ ------------------------

// One interaction of a test with a started applet: its result code.
struct Probe {
    // A label for failure output and the call to make; run returns the SDK result code of that
    // call.
    const char* what;
    std::function<int32_t(StartedApplet&)> run;
};

// Runs the same probes on both generations: the newer one's codes and log lines are recorded
// first, then the older one must give the same codes without logging.
TEST_F(GenerationTest, OlderGenerationLogsNothingAndKeepsTheResultCodes) {
    uint32_t value = 0;
    char name[64] = "FG_GAIN";
    // The lambdas capture value and name by reference, so both outer variables must outlive the
    // two runs that use the probes.
    const Probe probes[] = {
        {"read-only set", [&](StartedApplet& a) { return a.set(kStatusId, &value, 0, FG_TYPE_UINT32); }},
        {"unknown id set", [&](StartedApplet& a) { return a.set(5, &value, 1, FG_TYPE_UINT32); }},
        {"unknown id get", [&](StartedApplet& a) { return a.get(5, &value, 0, FG_TYPE_UINT32); }},
        {"description set", [&](StartedApplet& a) { return a.set(24114, name, 0, FG_TYPE_CHAR_BUFFER); }},
        {"trigger process has no DMA", [&](StartedApplet& a) { return a.set(kGainId, &value, 2, FG_TYPE_UINT32); }},
        {"value out of range",
         [&](StartedApplet& a) {
             uint32_t tooLarge = 5000;
             return a.set(kGainId, &tooLarge, 0, FG_TYPE_UINT32);
         }},
        {"direct register access off", [&](StartedApplet& a) { return a.set(1000001, &value, 0, FG_TYPE_UINT32); }},
    };
    // Codes from the newer run are kept in probe order; the older run is compared with them index
    // by index.
    std::vector<int32_t> codes2019;
    {
        StartedApplet applet(library(kApplet2019));
        ASSERT_TRUE(applet.started());
        for (const Probe& probe : probes) {
            codes2019.push_back(probe.run(applet));
        }
    }
    // The 2019 runtime logs the unbound event at start-up and each refusal.
    const std::vector<std::string> logged = loggedTexts();
    EXPECT_NE(std::find(logged.begin(), logged.end(),
                        "cannot retrieve event id for internal event: 'Device1_Process9_NotInDesign'"),
              logged.end());
    EXPECT_NE(
        std::find(logged.begin(), logged.end(), "trying to set read-only SDK parameter 'FG_STATUS' on process 0!"),
        logged.end());

    // Clearing and resetting here leaves only what the older run logs and writes.
    dispatcher->clear();
    kelo::sim::reset();
    {
        StartedApplet applet(library(kOlderApplet));
        ASSERT_TRUE(applet.started());
        for (size_t i = 0; i < std::size(probes); ++i) {
            EXPECT_EQ(probes[i].run(applet), codes2019[i]) << probes[i].what;
            // The older applet's last error must equal the code just returned, for every probe.
            EXPECT_EQ(applet.lastError(), codes2019[i]) << probes[i].what;
        }
    }
    // Comparing with an empty vector, rather than checking empty(), prints any stray line on
    // failure.
    EXPECT_EQ(loggedTexts(), std::vector<std::string>{});
    // The direct register id is known to neither while access is off; the
    // others are refusals.
    EXPECT_EQ(codes2019,
              (std::vector<int32_t>{FG_ERROR_NOT_AVAILABLE, FG_ERROR_INVALID_PARAMETER, FG_ERROR_INVALID_PARAMETER,
                                    FG_ERROR_NOT_AVAILABLE, FG_ERROR_INVALID_PARAMETER, FG_ERROR_VALUE_RANGE,
                                    FG_ERROR_INVALID_PARAMETER}));
}

// Both generations fail the same way on a forced init error of -77 and pass it back through the
// result pointer; only the newer one logs the failed call.
TEST_F(GenerationTest, OlderFailedStartLogsNothingAndKeepsTheCode) {
    for (const char* name : {kApplet2019, kOlderApplet}) {
        SCOPED_TRACE(name);
        kelo::sim::reset();
        dispatcher->clear();
        kelo::sim::failInit(-77);
        int board = 0;
        int32_t result = 0;
        EXPECT_EQ(library(name).Std_entry(&board, &result, 0), nullptr);
        EXPECT_EQ(result, -77);
        const std::vector<std::string> logged = loggedTexts();
        if (isOlder(name)) {
            EXPECT_TRUE(logged.empty());
        } else {
            // The newer generation names the package path it passed to init in its message.
            EXPECT_NE(std::find(logged.begin(), logged.end(),
                                "error calling 'Fg_InitHandleSlaveAware' (hapName = 'Mk2/TestApplet.hap')"),
                      logged.end());
        }
    }
}

// The older generation has no string release, so a handout-typed get fills the caller's buffer;
// the newer one hands out a string that must go back through Fg_freeParameterStringWithType.
TEST_F(GenerationTest, OlderGenerationWritesTextsIntoTheCallersBuffer) {
    StartedApplet older(library(kOlderApplet));
    ASSERT_TRUE(older.started());
    // Without a string release nothing is handed out: type 22 fills the
    // caller's buffer like any text type.
    char text[300] = {};
    EXPECT_EQ(older.get(kLabelId, text, 1, FG_TYPE_STRING_HANDOUT), 0);
    EXPECT_STREQ(text, "camera");
    // For id 24114 the buffer is also the input: it carries the parameter name, and the get
    // overwrites it with that parameter's description.
    std::strcpy(text, "FG_GAIN");
    EXPECT_EQ(older.get(24114, text, 0, FG_TYPE_STRING_HANDOUT), 0);
    EXPECT_STREQ(text, "Gain of the camera.");
    // The older library exports no string release, so the resolved function pointer is null.
    EXPECT_EQ(library(kOlderApplet).Fg_freeParameterStringWithType, nullptr);

    StartedApplet newer(library(kApplet2019));
    ASSERT_TRUE(newer.started());
    // The newer generation gets the address of a char pointer and stores the handed-out string
    // there.
    char* handed = nullptr;
    EXPECT_EQ(newer.get(kLabelId, &handed, 1, FG_TYPE_STRING_HANDOUT), 0);
    ASSERT_NE(handed, nullptr);
    EXPECT_STREQ(handed, "camera");
    // The handed-out string is released through the same library, with the same id, port and type
    // it was fetched with.
    EXPECT_EQ(
        library(kApplet2019).Fg_freeParameterStringWithType(newer.fg(), kLabelId, handed, 1, FG_TYPE_STRING_HANDOUT),
        0);
}

TEST_F(GenerationTest, OlderTreeHasFourPorts) {
    for (const char* name : {kApplet2019, kOlderApplet}) {
        SCOPED_TRACE(name);
        StartedApplet applet(library(name));
        ASSERT_TRUE(applet.started());
        AppletLibrary& l = library(name);
        ParameterInfoTree& tree = wrapperOf(applet).getParameterInfoTree();
        // The older tree always has four ports, whatever the applet declares; the newer one has
        // the applet's two.
        EXPECT_EQ(tree.portCount(), isOlder(name) ? 4 : 2);
        // The cameras' ports are described; the older applet's trigger
        // set-up has narrowed the gain range.
        for (int32_t port : {0, 1}) {
            ParameterInfoNode* camera = l.Fg_getParameterInfo(applet.fg(), port);
            ASSERT_NE(camera, nullptr);
            ASSERT_GE(camera->v.category.childCount, 1);
            EXPECT_EQ(camera->v.category.children[0]->v.u32.max, isOlder(name) ? 500 : 1000);
        }
        uint64_t size = 0;
        // Ports 2 and 3 exist in the older tree but are still empty, so they answer like ports
        // that don't exist: no node, and FG_ERROR_INVALID_FORMAT for the XML.
        for (int32_t port : {2, 3, 4, -1}) {
            EXPECT_EQ(l.Fg_getParameterInfo(applet.fg(), port), nullptr) << port;
            EXPECT_EQ(l.Fg_getParameterInfoXML(applet.fg(), port, nullptr, &size), FG_ERROR_INVALID_FORMAT) << port;
        }
        // Port 3 exists in the older tree: a node put there is described.
        ParameterInfoNode* trigger = tree.addCategory(3, nullptr, "Trigger");
        EXPECT_EQ(trigger != nullptr, isOlder(name));
        EXPECT_EQ(l.Fg_getParameterInfoXML(applet.fg(), 3, nullptr, &size),
                  isOlder(name) ? 0 : FG_ERROR_INVALID_FORMAT);
        // Port 4 lies outside both trees, so no node is added.
        EXPECT_EQ(tree.addCategory(4, nullptr, "Beyond"), nullptr);
    }
}

// ---- configuration files ---------------------------------------------------------

void writeText(const std::string& path, const std::string& text) {
    // Binary mode keeps the "\r\n" line ends byte for byte; the temporary stream is flushed and
    // closed at the end of the statement.
    std::ofstream(path, std::ios::binary) << text;
}

// Saves a config with gain 7, then loads the saved file and altered copies after setting gain 9;
// the gain read back shows whether each load was applied, and the result must match lastError.
TEST_F(GenerationTest, LoadConfigRequiresTheHeaderAndReportsWhatItReturns) {
    kelo::testing::TemporaryFolder folder;
    for (const char* name : {kApplet2019, kOlderApplet}) {
        SCOPED_TRACE(name);
        kelo::sim::reset();
        StartedApplet applet(library(name));
        ASSERT_TRUE(applet.started());
        AppletLibrary& l = library(name);
        // One file per applet name, so the two generations' saves don't overwrite each other.
        const std::string saved = folder.file(std::string(name) + ".mcf");
        uint32_t gain = 7;
        ASSERT_EQ(applet.set(kGainId, &gain, 0, FG_TYPE_UINT32), 0);
        ASSERT_EQ(l.Fg_saveConfig(applet.fg(), saved.c_str()), 0);
        std::stringstream content;
        content << std::ifstream(saved).rdbuf();
        const std::string file = content.str();
        // The key exactly as saveConfig writes it, with CRLF, so find and erase remove the whole
        // line.
        const std::string portKey = "AktivePort=0;\r\n";
        ASSERT_NE(file.find(portKey), std::string::npos);
        // The copy without the key line is rejected, which shows the key is required.
        const std::string headerless = std::string(file).erase(file.find(portKey), portKey.size());
        // The key is looked for from the header section's line on.
        const std::string portBeforeHeader = portKey + headerless;
        // Only the spacing around '=' differs, so this case shows the key must match exactly.
        std::string blankBeforeEquals = file;
        blankBeforeEquals.replace(file.find(portKey), portKey.size(), "AktivePort =0;\r\n");
        std::string typeInOtherCase = file;
        // Replaces the first letter of the quoted applet name with 't': 'TestApplet' becomes
        // 'testApplet' and 'OlderTestApplet' becomes 'tlderTestApplet'.
        typeInOtherCase.replace(file.find(std::string("'") + name + "'"), std::strlen(name) + 2,
                                "'" + std::string(name).replace(0, 1, "t") + "'");

        struct Case {
            const char* what;
            std::string path;
            std::string text; // written to the path unless empty
            int32_t result;
        };
        const Case cases[] = {
            {"the saved file", saved, "", 0},
            {"no \"AktivePort\"", folder.file("headerless.mcf"), headerless, FG_ERROR_CONFIG_REJECTED},
            {"\"AktivePort\" before the header section", folder.file("before.mcf"), portBeforeHeader,
             FG_ERROR_CONFIG_REJECTED},
            {"blank before the equals sign", folder.file("blank.mcf"), blankBeforeEquals, FG_ERROR_CONFIG_REJECTED},
            {"\"Typ\" in another case", folder.file("case.mcf"), typeInOtherCase, FG_ERROR_CONFIG_REJECTED},
            // A missing file and a name without ".mcf" report -2076, and the
            // last error is that same code.
            {"missing file", folder.file("missing.mcf"), "", FG_ERROR_FILE_MISSING},
            {"not an \".mcf\"", folder.file("config.txt"), file, FG_ERROR_FILE_MISSING},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // An empty text writes nothing: the saved file is already there, and the missing path
            // must stay missing.
            if (!c.text.empty()) {
                writeText(c.path, c.text);
            }
            // Gain is set to 9 before every load, so reading back 7 can only come from a load that
            // was applied.
            gain = 9;
            ASSERT_EQ(applet.set(kGainId, &gain, 0, FG_TYPE_UINT32), 0);
            EXPECT_EQ(l.Fg_loadConfig(applet.fg(), c.path.c_str()), c.result);
            EXPECT_EQ(applet.lastError(), c.result);
            uint32_t loaded = 0;
            ASSERT_EQ(applet.get(kGainId, &loaded, 0, FG_TYPE_UINT32), 0);
            // Only result 0 restores the saved 7; each rejected or missing file leaves the 9.
            EXPECT_EQ(loaded, c.result == 0 ? 7u : 9u);
        }
    }
}

// ---- exports -----------------------------------------------------------------------

// The defined names of a library's dynamic symbol table, sorted.
std::vector<std::string> dynamicSymbols(const std::string& path) {
    // The path is single-quoted so a path with spaces stays one argument to the nm tool.
    const std::string command = std::string(KELO_NM) + " -D --defined-only '" + path + "'";
    // pclose is the deleter, so the pipe is closed on every return.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), &pclose);
    std::vector<std::string> names;
    // A failed popen gives an empty list, so the later comparison fails instead of the process
    // crashing.
    if (!pipe) {
        return names;
    }
    char line[1024];
    while (std::fgets(line, sizeof line, pipe.get()) != nullptr) {
        std::istringstream words(line);
        std::string address;
        std::string type;
        std::string symbol;
        // Only lines with three words, address, type and name, are kept; the name is the third
        // word.
        if (words >> address >> type >> symbol) {
            names.push_back(symbol);
        }
    }
    // Sorted so the comparison does not depend on the order nm prints symbols.
    std::sort(names.begin(), names.end());
    return names;
}

// Each applet's dynamic exports must equal its generation's list exactly, and its runtime profile
// must agree with what it exports and with whether it logs.
TEST_F(GenerationTest, EachAppletExportsItsGenerationsInterfaceAndNoMore) {
    for (const char* name : {kApplet2019, kOlderApplet, kOlderStrictApplet}) {
        SCOPED_TRACE(name);
        const std::vector<std::string> expected = kelo::testing::appletExportNames(isOlder(name));
        // The older list has one export fewer, 31 against 32, and the strict applet uses the older
        // list too.
        EXPECT_EQ(expected.size(), isOlder(name) ? 31u : 32u);
        EXPECT_EQ(dynamicSymbols(kelo::testing::appletPath(name)), expected);
        // The export list kelo_add_applet picked and the profile the
        // descriptor names must be of one generation.
        kelo::sim::reset();
        // Flags 0x10 leave bit 0 clear, so the strict applet starts as well.
        StartedApplet applet(library(name), 0x10);
        ASSERT_TRUE(applet.started());
        EXPECT_EQ(wrapperOf(applet).runtimeProfile().releasesStrings(),
                  library(name).Fg_freeParameterStringWithType != nullptr);
        EXPECT_EQ(wrapperOf(applet).runtimeProfile().logs(), !isOlder(name));
    }
}

} // namespace
