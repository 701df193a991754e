// A started SoloLineGray8 on the simulated board, with typed set and get
// helpers, the journal of design writes and the port's parameter-info nodes.
#pragma once

#include "SoloLineGray8.h"

#include <features/framework/ParameterRanges.h>

#include <kelo/sim/SimControl.h>
#include <kelo/testing/AppletLibrary.h>
#include <kelo/testing/EnvironmentGuard.h>
#include <kelo/testing/GoldenFile.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kelo::sololinegray8::test {

using kelo::features::idOf;
using kelo::features::Param;

class SoloLineGray8Test : public ::testing::Test {
  protected:
    void SetUp() override {
        kelo::sim::reset();
        library = std::make_unique<kelo::testing::AppletLibrary>(kelo::testing::appletPath("SoloLineGray8"));
    }
    void TearDown() override {
        started.reset();
        library.reset();
    }

    void start() {
        started = std::make_unique<kelo::testing::StartedApplet>(*library, 0);
        ASSERT_TRUE(started->started()) << "start result " << started->startResult();
    }

    SoloLineGray8& wrapper() {
        return *static_cast<SoloLineGray8*>(static_cast<kelo::core::FgQvWrapper*>(started->fg()->applet));
    }
    ProcessCache& cache() { return wrapper().cameras[0].cache; }
    ParameterInfoNode* node(Param p) { return kelo::features::findNode(wrapper().parameterNodeIndex, 0, idOf(p)); }

    int32_t setInt(Param p, int32_t value) { return started->set(idOf(p), &value, 0, FG_TYPE_INT32); }
    int32_t setDouble(Param p, double value) { return started->set(idOf(p), &value, 0, FG_TYPE_DOUBLE); }
    int32_t setText(Param p, const std::string& value) {
        return started->set(idOf(p), value.c_str(), 0, FG_TYPE_CHAR_BUFFER);
    }
    int32_t getInt(Param p) {
        int32_t value = -99;
        EXPECT_EQ(started->get(idOf(p), &value, 0, FG_TYPE_INT32), 0) << idOf(p);
        return value;
    }
    double getDouble(Param p) {
        double value = -99.0;
        EXPECT_EQ(started->get(idOf(p), &value, 0, FG_TYPE_DOUBLE), 0) << idOf(p);
        return value;
    }
    // A design value, named without "Device1_".
    kelo::sim::Value design(const std::string& name) {
        return kelo::sim::readValue(started->board(), "Device1_" + name, 0);
    }

    // The journal since the last call, as "name=value@dma" lines.
    std::vector<std::string> writes() {
        std::vector<std::string> lines = kelo::sim::journalLines();
        kelo::sim::clearJournal();
        return lines;
    }

    std::string save(const std::string& name = "saved.mcf") {
        const std::string path = folder.file(name);
        EXPECT_EQ(library->Fg_saveConfig(started->fg(), path.c_str()), 0);
        return kelo::testing::readBytes(path);
    }
    int32_t load(const std::string& bytes, const std::string& name = "loaded.mcf") {
        const std::string path = folder.file(name);
        kelo::testing::writeFile(path, bytes);
        return library->Fg_loadConfig(started->fg(), path.c_str());
    }
    // The file with one key's value replaced, or its line removed when
    // `value` is null.
    static std::string withValue(const std::string& file, const std::string& key, const char* value) {
        const size_t at = file.find("\r\n" + key + "=");
        EXPECT_NE(at, std::string::npos) << key;
        const size_t end = file.find("\r\n", at + 2);
        const std::string line = value == nullptr ? "" : key + "=" + value + ";\r\n";
        return file.substr(0, at + 2) + line + file.substr(end + 2);
    }

    std::unique_ptr<kelo::testing::AppletLibrary> library;
    std::unique_ptr<kelo::testing::StartedApplet> started;
    kelo::testing::TemporaryFolder folder;
};

} // namespace kelo::sololinegray8::test
