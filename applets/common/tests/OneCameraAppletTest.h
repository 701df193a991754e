// A one-camera applet started on the simulated board (without its start-up
// defaults unless a test asks for them), with the calls the tests make
// through the exported interface and the board's journal of internal writes.
// Each applet's fixture is this over its library.
#pragma once

#include "FamilyIds.h"

#include <features/framework/CameraCache.h>

#include <kelo/testing/AppletTest.h>

#include <string>
#include <vector>

namespace kelo::features::test {

using Lines = std::vector<std::string>;

template <class Library> class OneCameraAppletTest : public kelo::testing::AppletTest<Library> {
  protected:
    // Starts the applet and forgets the start-up's writes.
    void start(int32_t flags = 1) {
        kelo::testing::AppletTest<Library>::start(flags);
        kelo::sim::clearJournal();
    }

    int32_t set(int32_t id, int32_t value) { return this->setInt(id, value, 0); }
    int32_t set(int32_t id, double value) { return this->setDouble(id, value, 0); }
    uint64_t design(const std::string& name) {
        return kelo::sim::readValue(this->started->board(), name, 0).unsignedValue;
    }

    kelo::features::ProcessCache& cache() { return this->wrapper().cameras[0].cache; }
    ParameterInfoNode* node(int32_t id) { return this->wrapper().parameterNodeIndex.at(0).at(id); }
};

// A write of the camera pipeline, and of the trigger I/O block, as the
// journal shows it.
inline std::string camera(const std::string& rest) {
    return "Device1_Process0_" + rest + "@0";
}
inline std::string block(const std::string& rest) {
    return "Device1_Process1_Trigger_" + rest + "@0";
}

} // namespace kelo::features::test
