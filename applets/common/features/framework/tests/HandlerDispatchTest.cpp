// A registry row calls its family's handler with the camera of the access's
// process; a process that is no camera's reaches no handler and no camera's
// state, whatever the caller passes.
#include "ModuleTest.h"

namespace kelo::features::test {
namespace {

using HandlerDispatchTest = ModuleTest;

kelo::core::ParameterAccess accessOn(const kelo::core::ParameterRow& row, int32_t process, void* value) {
    kelo::core::ParameterAccess access;
    access.process = process;
    access.dma = process < 0 ? 0 : static_cast<uint32_t>(process);
    access.valueType = FG_TYPE_UINT32;
    access.form = row.form;
    access.value = value;
    access.throwOnError = true;
    return access;
}

// The code a handler call throws; 0 when it returns.
template <typename Call> int32_t thrownCode(Call&& call) {
    try {
        call();
    } catch (int32_t code) {
        return code;
    }
    return 0;
}

TEST_P(HandlerDispatchTest, EachProcessReachesItsOwnCameraAndAnyOtherIsRefused) {
    const kelo::core::ParameterRow* row = applet().findRow(FG_CAMERASIMULATOR_PATTERN_OFFSET);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->set && row->get);
    for (uint32_t dma = 0; dma < cameras(); ++dma) {
        cache(dma).cameraSimulator().FG_CAMERASIMULATOR_PATTERN_OFFSET = static_cast<int32_t>(10 + dma);
    }
    for (const uint32_t dma : ends()) {
        const int32_t process = applet().frame.cameraProcesses[dma];
        uint32_t read = 0;
        row->get(accessOn(*row, process, &read));
        EXPECT_EQ(read, 10 + dma) << dma;
        uint32_t written = 200;
        row->set(accessOn(*row, process, &written));
        EXPECT_EQ(cache(dma).cameraSimulator().FG_CAMERASIMULATOR_PATTERN_OFFSET, 200) << dma;
        cache(dma).cameraSimulator().FG_CAMERASIMULATOR_PATTERN_OFFSET = static_cast<int32_t>(10 + dma);
    }
    // The trigger block's process, one past it and a negative one.
    const int32_t triggerProcess = applet().frame.triggerProcess;
    for (const int32_t process : {triggerProcess, triggerProcess + 1, -1}) {
        uint32_t value = 100;
        EXPECT_EQ(thrownCode([&] { row->set(accessOn(*row, process, &value)); }), FG_ERROR_INVALID_PARAMETER)
            << process;
        EXPECT_EQ(thrownCode([&] { row->get(accessOn(*row, process, &value)); }), FG_ERROR_INVALID_PARAMETER)
            << process;
        EXPECT_EQ(value, 100u) << process;
    }
    for (uint32_t dma = 0; dma < cameras(); ++dma) {
        EXPECT_EQ(cache(dma).cameraSimulator().FG_CAMERASIMULATOR_PATTERN_OFFSET, static_cast<int32_t>(10 + dma))
            << dma;
    }
}

KELO_ON_EVERY_LAYOUT(HandlerDispatchTest);

} // namespace
} // namespace kelo::features::test
