// A started applet on the simulated board, with the applet logger's level-4
// messages recorded: the fixture of the tests that drive one applet through
// its exported interface. Header only;
// a test that uses it links the simulated board and its test dispatcher.
//
// Applet names the applet type: `static constexpr const char* kName` (the
// library's and the logger's name) and `using Wrapper` (its wrapper class).
#pragma once

#include <kelo/sim/SimControl.h>
#include <kelo/sim/TestDispatcher.h>
#include <kelo/testing/AppletLibrary.h>
#include <kelo/testing/EnvironmentGuard.h>
#include <kelo/testing/GoldenFile.h>

#include <kelo/fg_applet.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kelo::testing {

// A value as a caller passes it: a 32-bit integer or a double.
struct CallerValue {
    bool isDouble = false;
    int64_t integer = 0;
    double real = 0.0;

    CallerValue(int64_t v) : integer(v) {}
    CallerValue(int v) : integer(v) {}
    CallerValue(double v) : isDouble(true), real(v) {}
};

// One applet library on the simulated board, started on demand, with the
// calls the behaviour tests make through its exported interface. The
// installation and the message dispatcher live as long as the test suite.
class AppletSession {
  public:
    static void openSuite() {
        installation = new EnvironmentGuard("REZEDUZ5_64", kelo::sim::TestDispatcher::installDirectory().c_str());
        dispatcher = new kelo::sim::TestDispatcher();
    }
    static void closeSuite() {
        delete dispatcher;
        delete installation;
    }

  protected:
    void open(const char* name) {
        kelo::sim::reset();
        dispatcher->clear();
        library = std::make_unique<AppletLibrary>(appletPath(name));
    }
    void close() {
        started.reset();
        library.reset();
        external.reset();
        if (!savedDirectory.empty()) {
            std::filesystem::current_path(savedDirectory);
            savedDirectory.clear();
        }
    }

    void start(int32_t flags = 1) {
        started = std::make_unique<StartedApplet>(*library, flags);
        ASSERT_TRUE(started->started()) << "start result " << started->startResult();
    }

    // The embedded package, as Info hands it out.
    std::string embeddedPackage() {
        uint64_t size = 0;
        const char* bytes = nullptr;
        EXPECT_EQ(library->Info(0x412, 0, 0, &size, &bytes), 0);
        return bytes == nullptr ? std::string() : std::string(bytes, size);
    }
    // The embedded package with one text replaced (the text must be there).
    std::string packageWith(const std::string& from, const std::string& to) {
        std::string package = embeddedPackage();
        const size_t at = package.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) {
            package.replace(at, from.size(), to);
        }
        return package;
    }
    // Starts on a package of the test's own, written to `hapPath` in the
    // test's folder and opened by file name from there.
    void startWithPackage(const std::string& hapPath, const std::string& package, int32_t flags = 1) {
        savedDirectory = std::filesystem::current_path().string();
        std::filesystem::create_directories(std::filesystem::path(folder.file(hapPath)).parent_path());
        writeFile(folder.file(hapPath), package);
        std::filesystem::current_path(folder.path());
        external = std::make_unique<EnvironmentGuard>("__KELO_FORCE_EXTERNAL_HAP", "");
        start(flags);
    }

    template <typename Wrapper> Wrapper& wrapperAs() {
        return *static_cast<Wrapper*>(static_cast<kelo::core::FgQvWrapper*>(started->fg()->applet));
    }

    int32_t set(int32_t id, CallerValue value, uint32_t dma) {
        if (value.isDouble) {
            return started->set(id, &value.real, dma, FG_TYPE_DOUBLE);
        }
        const auto narrow = static_cast<int32_t>(value.integer);
        return started->set(id, &narrow, dma, FG_TYPE_INT32);
    }
    int32_t setInt(int32_t id, int32_t value, uint32_t dma) { return started->set(id, &value, dma, FG_TYPE_INT32); }
    int32_t setDouble(int32_t id, double value, uint32_t dma) { return started->set(id, &value, dma, FG_TYPE_DOUBLE); }
    int32_t getInt(int32_t id, uint32_t dma) {
        int32_t value = -1;
        EXPECT_EQ(started->get(id, &value, dma, FG_TYPE_INT32), 0) << id;
        return value;
    }
    double getDouble(int32_t id, uint32_t dma) {
        double value = -1;
        EXPECT_EQ(started->get(id, &value, dma, FG_TYPE_DOUBLE), 0) << id;
        return value;
    }
    // Saves the configuration under `name` in the test's folder; its bytes.
    std::string save(const std::string& name) {
        const std::string path = folder.file(name);
        EXPECT_EQ(library->Fg_saveConfig(started->fg(), path.c_str()), 0);
        return readBytes(path);
    }
    // Loads `bytes` as a configuration file `name` in the test's folder.
    int32_t load(const std::string& name, const std::string& bytes) {
        const std::string path = folder.file(name);
        writeFile(path, bytes);
        return library->Fg_loadConfig(started->fg(), path.c_str());
    }

    // The simulated board's journal since the last call, then cleared.
    static std::vector<std::string> writes() {
        std::vector<std::string> lines = kelo::sim::journalLines();
        kelo::sim::clearJournal();
        return lines;
    }

    // The texts after "thread-id=...|" of the level-4 messages.
    static std::vector<std::string> warnings() {
        std::vector<std::string> texts;
        for (const kelo::sim::DispatchedMessage& message : dispatcher->messages()) {
            if (message.level == 4) {
                const size_t bar = message.text.find('|');
                texts.push_back(bar == std::string::npos ? message.text : message.text.substr(bar + 1));
            }
        }
        return texts;
    }

    static inline EnvironmentGuard* installation = nullptr;
    static inline kelo::sim::TestDispatcher* dispatcher = nullptr;

    std::unique_ptr<AppletLibrary> library;
    std::unique_ptr<StartedApplet> started;
    TemporaryFolder folder;
    std::unique_ptr<EnvironmentGuard> external;
    std::string savedDirectory;
};

template <typename Applet> class AppletTest : public ::testing::Test, public AppletSession {
  protected:
    static void SetUpTestSuite() {
        openSuite();
        dispatcher->configureLogger(std::string("kelo.wrapper.") + Applet::kName, 11, 4);
    }
    static void TearDownTestSuite() { closeSuite(); }

    void SetUp() override { open(Applet::kName); }
    void TearDown() override { close(); }

    typename Applet::Wrapper& wrapper() { return wrapperAs<typename Applet::Wrapper>(); }
};

} // namespace kelo::testing
