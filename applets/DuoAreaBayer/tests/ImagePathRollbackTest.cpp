// DuoAreaBayer's own roll-back: a failing write among the Bayer phase's puts
// the phase back with the window and the pixel format. The other setters'
// roll-back is tested in the common module tests.
#include "ImagePathFixture.h"
#include "WriteRollback.h"

namespace kelo::duoareabayer::test {
namespace {

using kelo::features::test::RollbackCase;

const RollbackCase kBayerRollbackCases[] = {
    {"width", 100, 1000, 1, {100, 300, 200220}},
    {"pixel format", 200368, 835, 0, {200368}},
    {"vantage point", 300112, 1, 0, {300112}},
};

TEST_F(ImagePathTest, AFailingWriteRestoresTheBayerPhase) {
    const kelo::features::test::RollbackAccess access{
        [this]() -> kelo::features::Applet& {
            kelo::sim::reset();
            started.reset();
            start();
            return wrapper();
        },
        [this](int32_t id, CallerValue value, uint32_t dma) { return set(id, value, dma); },
        [this](int32_t id, void* value, uint32_t dma) { return started->get(id, value, dma, FG_TYPE_INT32); }};
    for (const RollbackCase& c : kBayerRollbackCases) {
        kelo::features::test::expectEveryFailingWriteRollsBack(c, access);
    }
}

} // namespace
} // namespace kelo::duoareabayer::test
