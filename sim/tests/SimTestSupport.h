// A fixture that resets the simulated board, opens the test package and
// loads the SDK library the way an applet does.
#pragma once

#include "kelo/platform/imgsdk5.h"
#include "kelo/platform/pkgrt.h"
#include "kelo/sim/SimControl.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

extern const unsigned char kSimTestPackageBytes[];
extern const std::size_t kSimTestPackageSize;

namespace kelo::sim::testing {

// The SDK library loaded by name, with its entries bound.
struct SdkLibrary {
    SdkLibrary();
    ~SdkLibrary();
    SdkLibrary(const SdkLibrary&) = delete;
    SdkLibrary& operator=(const SdkLibrary&) = delete;

    void* symbol(const char* name) const;

    void* module = nullptr;
    Fg_InitHandleSlaveAware_fn initSlaveAware = nullptr;
    Fg_InitHandle_fn init = nullptr;
    Fg_getLastErrorNumber_fn lastError = nullptr;
    Fg_getParameterIdByName_fn idByName = nullptr;
    Fg_setParameterWithType_fn set = nullptr;
    Fg_getParameterWithType_fn get = nullptr;
    Fg_setParameter_fn setUntyped = nullptr;
    Fg_getParameter_fn getUntyped = nullptr;
    Fg_freeParameterStringWithType_fn freeString = nullptr;
    Fg_getParameterInfo_fn parameterInfo = nullptr;
    Fg_saveConfig_fn saveConfig = nullptr;
    Fg_FreeGrabber_fn freeGrabber = nullptr;
};

class SimFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The inner handle for `board` on the test package.
    Fg_Struct* open(void* board);
    int32_t id(const char* name) { return sdk->idByName(inner, name); }

    SdkLibrary* sdk = nullptr;
    void* package = nullptr;
    Fg_Struct* inner = nullptr;
    int boardA = 0;
    int boardB = 0;
};

} // namespace kelo::sim::testing
