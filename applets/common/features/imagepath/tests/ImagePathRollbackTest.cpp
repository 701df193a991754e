// A setter whose internal write fails reports the write's code and puts back
// every cell it changed, on the first and the last camera of each layout.
#include "ModuleTest.h"
#include "WriteRollback.h"

namespace kelo::features::test {
namespace {

const RollbackCase kRollbackCases[] = {
    {"width", 100, 1000, Last, {100, 300, 200220}},
    {"pixel format", 200368, 835, First, {200368}},
    {"vantage point", 300112, 1, Last, {300112}},
    {"output format", 700, 9, Last, {700}},
    {"white balance", 13010, 2.0, First, {13010}},
    {"trigger input source", 8110, 5, Last, {8110}},
    {"digital output routing", 200386, 2, Last, {200386}},
    {"camera output", 200335, 20, First, {200335}},
    {"multiply pulses", 300213, 9, Last, {300213}},
    {"simulator select mode", 200328, 0, First, {200328, 30102, 30105, 200325, 30106}},
    {"simulator width", 30102, 600, Last, {30102}},
};

class RollbackTest : public ModuleTest {
  protected:
    RollbackAccess access() {
        return {[this]() -> Applet& {
                    kelo::sim::reset();
                    started.reset();
                    start();
                    return applet();
                },
                [this](int32_t id, CallerValue value, uint32_t dma) { return set(id, value, dma); },
                [this](int32_t id, void* value, uint32_t dma) { return started->get(id, value, dma, FG_TYPE_INT32); }};
    }
};

TEST_P(RollbackTest, AFailingWriteRestoresEveryChangedCell) {
    for (RollbackCase c : kRollbackCases) {
        c.dma = c.dma == Last ? last() : 0;
        expectEveryFailingWriteRollsBack(c, access());
    }
}

TEST_P(RollbackTest, ADefaultOrLoadedValueThatFailsIsDroppedQuietly) {
    // Without the throw flag a refused value changes nothing and reports
    // nothing; the set dispatch always passes the flag.
    ProcessCache& cached = cache(last());
    kelo::core::ParameterAccess access;
    access.process = static_cast<int32_t>(last());
    const int32_t zero = 0;
    access.value = const_cast<int32_t*>(&zero);
    access.throwOnError = false;
    const kelo::core::ParameterRow* multiply = applet().findRow(300213);
    ASSERT_NE(multiply, nullptr);
    EXPECT_NO_THROW(multiply->set(access));
    EXPECT_EQ(cached.areaTrigger().FG_TRIGGER_MULTIPLY_PULSES, 1);
}

KELO_ON_EVERY_LAYOUT(RollbackTest);

} // namespace
} // namespace kelo::features::test
