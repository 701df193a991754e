// A started DuoLineRgb on the simulated board, with its level-4 messages
// recorded, typed set and get helpers, and the journal of design writes.
#pragma once

#include "DuoLineRgb.h"

#include <features/framework/ParameterRanges.h>

#include <kelo/sim/SimControl.h>
#include <kelo/sim/TestDispatcher.h>
#include <kelo/testing/AppletLibrary.h>
#include <kelo/testing/EnvironmentGuard.h>
#include <kelo/testing/GoldenFile.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kelo::duolinergb::test {

using kelo::features::Param;

inline int32_t id(Param p) {
    return kelo::features::idOf(p);
}

class DuoLineRgbTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        installation =
            new kelo::testing::EnvironmentGuard("REZEDUZ5_64", kelo::sim::TestDispatcher::installDirectory().c_str());
        dispatcher = new kelo::sim::TestDispatcher();
        dispatcher->configureLogger("kelo.wrapper.DuoLineRgb", 11, 4);
    }
    static void TearDownTestSuite() {
        delete dispatcher;
        delete installation;
    }

    void SetUp() override {
        kelo::sim::reset();
        dispatcher->clear();
        library = std::make_unique<kelo::testing::AppletLibrary>(kelo::testing::appletPath("DuoLineRgb"));
    }
    void TearDown() override {
        started.reset();
        library.reset();
    }

    void start(int32_t flags = 0) {
        started = std::make_unique<kelo::testing::StartedApplet>(*library, flags);
        ASSERT_TRUE(started->started()) << "start result " << started->startResult();
    }

    DuoLineRgb& wrapper() {
        return *static_cast<DuoLineRgb*>(static_cast<kelo::core::FgQvWrapper*>(started->fg()->applet));
    }
    // The parameter-info node of a parameter on a port.
    ParameterInfoNode* node(Param p, int32_t port) {
        return kelo::features::findNode(wrapper().parameterNodeIndex, port, id(p));
    }

    int32_t setInt(Param p, int32_t value, uint32_t dma) { return started->set(id(p), &value, dma, FG_TYPE_INT32); }
    int32_t setDouble(Param p, double value, uint32_t dma) { return started->set(id(p), &value, dma, FG_TYPE_DOUBLE); }
    int32_t getInt(Param p, uint32_t dma) {
        int32_t value = -99;
        EXPECT_EQ(started->get(id(p), &value, dma, FG_TYPE_INT32), 0) << id(p);
        return value;
    }
    double getDouble(Param p, uint32_t dma) {
        double value = -99.0;
        EXPECT_EQ(started->get(id(p), &value, dma, FG_TYPE_DOUBLE), 0) << id(p);
        return value;
    }

    // The journal since the last call, as "name=value@dma" lines.
    std::vector<std::string> writes() {
        std::vector<std::string> lines = kelo::sim::journalLines();
        kelo::sim::clearJournal();
        return lines;
    }

    std::vector<std::string> warnings() const {
        std::vector<std::string> texts;
        for (const kelo::sim::DispatchedMessage& message : dispatcher->messages()) {
            if (message.level == 4) {
                texts.push_back(message.text.substr(message.text.find('|') + 1));
            }
        }
        return texts;
    }

    std::string save() {
        const std::string path = folder.file("saved.mcf");
        EXPECT_EQ(library->Fg_saveConfig(started->fg(), path.c_str()), 0);
        return kelo::testing::readBytes(path);
    }
    int32_t load(const std::string& bytes) {
        const std::string path = folder.file("loaded.mcf");
        kelo::testing::writeFile(path, bytes);
        return library->Fg_loadConfig(started->fg(), path.c_str());
    }

    static inline kelo::testing::EnvironmentGuard* installation = nullptr;
    static inline kelo::sim::TestDispatcher* dispatcher = nullptr;

    std::unique_ptr<kelo::testing::AppletLibrary> library;
    std::unique_ptr<kelo::testing::StartedApplet> started;
    kelo::testing::TemporaryFolder folder;
};

// DuoLineRgb's golden files, in its tests' golden folder.
inline void expectGolden(const std::string& name, const std::string& actual) {
    kelo::testing::expectGoldenIn(KELO_DLR_GOLDEN_DIR, name, actual);
}

} // namespace kelo::duolinergb::test
