// A started SoloLineGray8 on the simulated board (the shared applet
// fixture), with set and get helpers by parameter name and the port's
// parameter-info nodes.
#pragma once

#include "SoloLineGray8.h"

#include <features/framework/ParameterRanges.h>

#include <kelo/sim/SimControl.h>
#include <kelo/testing/AppletTest.h>

#include <string>

namespace kelo::sololinegray8::test {

using kelo::features::idOf;
using kelo::features::Param;

struct SoloLineGray8Library {
    static constexpr const char* kName = "SoloLineGray8";
    using Wrapper = SoloLineGray8;
};

class SoloLineGray8Test : public kelo::testing::AppletTest<SoloLineGray8Library> {
  protected:
    // Without its start-up defaults.
    void start() { AppletTest::start(0); }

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

    std::string save(const std::string& name = "saved.mcf") { return AppletTest::save(name); }
    int32_t load(const std::string& bytes, const std::string& name = "loaded.mcf") {
        return AppletTest::load(name, bytes);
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
};

} // namespace kelo::sololinegray8::test
