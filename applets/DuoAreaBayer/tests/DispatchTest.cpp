// The set and get dispatch over every id of the applet, on both camera ports
// and on a DMA index the applet does not have. The id lists are written out
// here from the parameters' documentation, not taken from the registry.
#include "DuoAreaBayerFixture.h"

#include <array>
#include <cstring>
#include <set>
#include <string>

namespace kelo::duoareabayer::test {
namespace {

struct NamedId {
    const char* name;
    int32_t id;
};

// Refused on both ports with -12.
constexpr NamedId kReadOnly[] = {
    {"FG_APC_STOP_TIMEOUT", 601},
    {"FG_NR_OF_DMAS", 3050},
    {"FG_NR_OF_CAMS", 3060},
    {"FG_NR_OF_PROCESSES", 3070},
    {"FG_DMA_PORT", 3080},
    {"FG_CAM_PORT", 3090},
    {"FG_TRANSFER_LEN", 5210},
    {"FG_CAMSTATUS", 2000},
    {"FG_CAMSTATUS_EXTENDED", 2050},
    {"FG_PIXELDEPTH", 4000},
    {"FG_APPLET_ID", 24010},
    {"FG_APPLET_BUILD_TIME", 24011},
    {"FG_APPLET_VERSION", 24020},
    {"FG_APPLET_REVISION", 24030},
    {"FG_DMASTATUS", 24092},
    {"FG_HAP_FILE", 24108},
    {"FG_PARAM_DESCR", 24114},
    {"FG_FILLLEVEL", 110086},
    {"FG_OVERFLOW", 110087},
    {"FG_SYSTEMMONITOR_FPGA_TEMPERATURE", 200341},
    {"FG_SYSTEMMONITOR_FPGA_VCC_INT", 200342},
    {"FG_SYSTEMMONITOR_FPGA_VCC_AUX", 200343},
    {"FG_SYSTEMMONITOR_BOARD_POWER", 200344},
    {"FG_SYSTEMMONITOR_CXP_CHIP_TEMPERATURE", 200345},
    {"FG_SYSTEMMONITOR_RAM_CHIP_TEMPERATURE", 200346},
    {"FG_SYSTEMMONITOR_CXP_POWER_REGULATOR_TEMPERATURE", 200347},
    {"FG_SYSTEMMONITOR_POWER_REGULATOR_TEMPERATURE", 200348},
    {"FG_SYSTEMMONITOR_FPGA_DNA", 200349},
    {"FG_SYSTEMMONITOR_CHANNEL_CURRENT", 200350},
    {"FG_SYSTEMMONITOR_CHANNEL_VOLTAGE", 200351},
    {"FG_CAMERASIMULATOR_ACTIVE", 30101},
    {"FG_CAMERASIMULATOR_PASSIVE", 30100},
    {"FG_LUT_IMPLEMENTATION_TYPE", 300006},
    {"FG_LUT_IN_BITS", 300007},
    {"FG_LUT_OUT_BITS", 300008},
    {"FG_SOFTWARETRIGGER_QUEUE_FILLLEVEL", 8802},
    {"FG_DIGIO_INPUT", 14010},
    {"FG_SOFTWARETRIGGER_IS_BUSY", 110075},
    {"FG_TRIGGERCAMERA_INPUT_MONITOR", 200339},
    {"FG_TRIGGERCAMERA_GPI_MONITOR", 200340},
    {"FG_TRIGGER_EXCEEDED_PERIOD_LIMITS", 300202},
    {"FG_TRIGGERIN_STATS_PULSECOUNT", 300207},
    {"FG_TRIGGERIN_STATS_FREQUENCY", 300209},
    {"FG_TRIGGERIN_STATS_MINFREQUENCY", 300210},
    {"FG_TRIGGERIN_STATS_MAXFREQUENCY", 300211},
    {"FG_TRIGGERQUEUE_FILLLEVEL", 300215},
    {"FG_TRIGGEROUT_STATS_PULSECOUNT", 300237},
    {"FG_MISSING_CAMERA_FRAME_RESPONSE", 300248},
    {"FG_DEBUGSOURCENAME", 900006},
    {"FG_DEBUGOUTXPOS", 900007},
    {"FG_DEBUGOUTYPOS", 900008},
    {"FG_DEBUGOUTPIXEL", 900009},
    {"FG_DEBUGREADY", 900012},
};
static_assert(std::size(kReadOnly) == 53);

// Every writable id.
constexpr int32_t kWritable[] = {
    100,    200,    300,    400,    700,    4010,   200220, 200368, 200396, 300112, 30102,  30105,  30106,
    200322, 200325, 200328, 200329, 200352, 110017, 110021, 300000, 300009, 300010, 300011, 300203, 300205,
    300206, 300212, 300214, 300216, 300217, 300220, 300221, 300224, 300225, 300228, 300229, 300238, 300249,
    300200, 300201, 8800,   300002, 300003, 300004, 300005, 900000, 900001, 900002, 900003, 900004, 900010,
    900011, 900013, 90,     600,    8110,   8116,   13000,  13010,  13030,  25110,  25111,  30099,  200326,
    200327, 200330, 200331, 200332, 200333, 200334, 200335, 200336, 200337, 200338, 200355, 200356, 200369,
    200384, 200385, 200386, 200387, 200388, 200389, 200390, 200391, 200398, 200399, 300204, 300208, 300213,
    300218, 300219, 300222, 300223, 300226, 300227, 300230, 300231, 300236, 300240, 300241, 300242,
};
static_assert(std::size(kReadOnly) + std::size(kWritable) == 156);

constexpr uint32_t kPorts[] = {0, 1};

class DispatchTest : public DuoAreaBayerTest {
  protected:
    void SetUp() override {
        DuoAreaBayerTest::SetUp();
        start();
    }
    // A value buffer large enough for any form, strings included.
    std::array<char, 4096> buffer{};
};

TEST_F(DispatchTest, ReadOnlyIdsAreRefusedWithTheirNameOnBothPorts) {
    for (uint32_t dma : kPorts) {
        for (const NamedId& parameter : kReadOnly) {
            // Cleared before each call so that warnings() holds only the one message this set is
            // expected to log.
            dispatcher->clear();
            buffer.fill(0);
            // Each read-only id is tried with a zeroed uint32 value. The call must fail with
            // FG_ERROR_NOT_AVAILABLE on both ports, and the same code must be kept as the last
            // error.
            EXPECT_EQ(started->set(parameter.id, buffer.data(), dma, FG_TYPE_UINT32), FG_ERROR_NOT_AVAILABLE)
                << parameter.name << " on DMA " << dma;
            EXPECT_EQ(started->lastError(), FG_ERROR_NOT_AVAILABLE);
            // For FG_PIXELDEPTH on DMA 1 this is "trying to set read-only SDK parameter
            // 'FG_PIXELDEPTH' on process 1!", exactly one line.
            const std::string expected = std::string("trying to set read-only SDK parameter '") + parameter.name +
                                         "' on process " + std::to_string(dma) + "!";
            EXPECT_EQ(warnings(), std::vector<std::string>{expected});
        }
    }
}

// Passes as long as no get returns FG_ERROR_INVALID_PARAMETER; any other failure is accepted. So
// this proves that every id is dispatched to some getter, not that each getter succeeds.
TEST_F(DispatchTest, EveryIdReachesAGetterOnBothPorts) {
    for (uint32_t dma : kPorts) {
        auto check = [&](int32_t id) {
            buffer.fill(0);
            // The description query reads a name from the buffer; the array
            // rows read element 0.
            if (id == 24114) {
                // 24114 is FG_PARAM_DESCR, and its getter looks up the name held in the buffer, so
                // a known name is placed there first.
                std::strcpy(buffer.data(), "FG_WIDTH");
            }
            // Debug reads may fail with the debug points' code, and the SDK
            // owns a few rows; neither is "unknown".
            const int32_t result = started->get(id, buffer.data(), dma, FG_TYPE_UINT32);
            EXPECT_NE(result, FG_ERROR_INVALID_PARAMETER) << id << " on DMA " << dma;
        };
        for (const NamedId& parameter : kReadOnly) {
            check(parameter.id);
        }
        for (int32_t id : kWritable) {
            check(id);
        }
    }
    // Warnings are not cleared in this test, so none of the 312 gets (156 ids on two ports) may
    // log anything.
    EXPECT_TRUE(warnings().empty());
}

TEST_F(DispatchTest, UnknownIdsAreRefusedAndLogged) {
    // Zero, a negative id, a large id and 24115 (one past FG_PARAM_DESCR) appear in neither list.
    for (int32_t id : {5, -5, 1000005, 0, 24115}) {
        for (uint32_t dma : kPorts) {
            dispatcher->clear();
            int32_t value = 0;
            EXPECT_EQ(started->set(id, &value, dma, FG_TYPE_INT32), FG_ERROR_INVALID_PARAMETER);
            EXPECT_EQ(started->get(id, &value, dma, FG_TYPE_INT32), FG_ERROR_INVALID_PARAMETER);
            // For id -5 on DMA 1 both messages end in "'-5' on process 1!", with the set warning
            // logged before the get warning.
            const std::string where = "'" + std::to_string(id) + "' on process " + std::to_string(dma) + "!";
            EXPECT_EQ(warnings(), (std::vector<std::string>{"trying to set unknown SDK parameter " + where,
                                                            "trying to get unknown SDK parameter " + where}));
        }
    }
}

// DMA 2 and DMA 7 lie past the two ports. Every id is refused there with
// FG_ERROR_INVALID_PARAMETER and no warning, whether it is known or not. The only exception is a
// get of 3070 (FG_NR_OF_PROCESSES), which answers 2.
TEST_F(DispatchTest, AnUnknownDmaIndexIsRefusedSilentlyExceptForTheProcessCount) {
    // The ids cover a writable one (100), a read-only one (2000), the description query (24114),
    // an SDK-owned count (3050) and an unknown id (5).
    for (int32_t id : {100, 2000, 24114, 3050, 5}) {
        int32_t value = 0;
        EXPECT_EQ(started->set(id, &value, 7, FG_TYPE_INT32), FG_ERROR_INVALID_PARAMETER) << id;
        EXPECT_EQ(started->get(id, &value, 7, FG_TYPE_INT32), FG_ERROR_INVALID_PARAMETER) << id;
        // DMA 2 is the first index past the ports, so set is also checked right at the boundary.
        EXPECT_EQ(started->set(id, &value, 2, FG_TYPE_INT32), FG_ERROR_INVALID_PARAMETER) << id;
    }
    EXPECT_TRUE(warnings().empty());
    int32_t processes = 0;
    // The answer lands in the int32 even though FG_TYPE_DOUBLE is named and the DMA is out of
    // range.
    EXPECT_EQ(started->get(3070, &processes, 7, FG_TYPE_DOUBLE), 0);
    EXPECT_EQ(processes, 2);
}

TEST_F(DispatchTest, ArrayParametersTakeTheirFormFromTheValueType) {
    // Known entries go into camera 1's blue table. The reads of 300011 on DMA 1 below must come
    // back with exactly these values.
    wrapper().camera(1).state.cache.lookupTable().FG_LUT_VALUE_BLUE[7] = 77;
    wrapper().camera(1).state.cache.lookupTable().FG_LUT_VALUE_BLUE[8] = 88;
    // The 8 selects the entry, so 88 comes back in value.
    IndexedValue single{0, 8};
    ASSERT_EQ(started->get(300011, &single, 1, FG_TYPE_INDEXED_VALUE), 0);
    EXPECT_EQ(single.value, 88u);
    std::array<uint32_t, 2> slice{};
    // Starting at entry 7, two entries are copied into slice, giving {77, 88}.
    FieldAccess field{2, 7, 2, slice.data()};
    ASSERT_EQ(started->get(300011, &field, 1, FG_TYPE_FIELD_ACCESS), 0);
    EXPECT_EQ(slice, (std::array<uint32_t, 2>{77, 88}));
    // Any other type is the single-element form.
    IndexedValue asDouble{0, 7};
    // Even though FG_TYPE_DOUBLE is named, the uint32 value field is filled: 77 from entry 7.
    ASSERT_EQ(started->get(300011, &asDouble, 1, FG_TYPE_DOUBLE), 0);
    EXPECT_EQ(asDouble.value, 77u);
}

TEST_F(DispatchTest, ParameterDescriptionsAreHandedOutOrCopiedInPlace) {
    // The expected text is the description row of id 100 (FG_WIDTH). It must be non-empty so that
    // a match proves something was actually copied.
    const std::string widthText = wrapper().findRow(100)->description;
    ASSERT_FALSE(widthText.empty());
    for (uint32_t dma : kPorts) {
        std::strcpy(buffer.data(), "FG_WIDTH");
        // FG_TYPE_CHAR_BUFFER writes the description over the name in the same buffer.
        ASSERT_EQ(started->get(24114, buffer.data(), dma, FG_TYPE_CHAR_BUFFER), 0);
        EXPECT_EQ(std::string(buffer.data()), widthText);
        std::strcpy(buffer.data(), "FG_NO_SUCH_NAME");
        ASSERT_EQ(started->get(24114, buffer.data(), dma, FG_TYPE_CHAR_BUFFER), 0);
        // An unknown name still returns 0 and copies "-" instead of failing.
        EXPECT_EQ(std::string(buffer.data()), "-");

        std::strcpy(buffer.data(), "FG_WIDTH");
        // With FG_TYPE_STRING_HANDOUT a pointer is stored at the start of the buffer instead.
        // memcpy reads it back without assuming the char buffer is aligned for a pointer.
        ASSERT_EQ(started->get(24114, buffer.data(), dma, FG_TYPE_STRING_HANDOUT), 0);
        char* handedOut = nullptr;
        std::memcpy(&handedOut, buffer.data(), sizeof handedOut);
        ASSERT_NE(handedOut, nullptr);
        EXPECT_EQ(std::string(handedOut), widthText);
        // The handed-out string is returned through Fg_freeParameterStringWithType with the same
        // id, port and type that produced it.
        EXPECT_EQ(library->Fg_freeParameterStringWithType(started->fg(), 24114, handedOut, dma, FG_TYPE_STRING_HANDOUT),
                  0);
    }
}

TEST_F(DispatchTest, StringsAreHandedOutAsSeparateCopies) {
    char* first = nullptr;
    char* second = nullptr;
    // Two handouts of 24108 (FG_HAP_FILE) must be distinct allocations with the same text. Freeing
    // both must bring the wrapper's count of handed-out strings back to zero.
    ASSERT_EQ(started->get(24108, &first, 0, FG_TYPE_STRING_HANDOUT), 0);
    ASSERT_EQ(started->get(24108, &second, 0, FG_TYPE_STRING_HANDOUT), 0);
    ASSERT_NE(first, second);
    EXPECT_STREQ(first, "Mk2/DuoAreaBayer.hap");
    EXPECT_STREQ(second, "Mk2/DuoAreaBayer.hap");
    EXPECT_EQ(library->Fg_freeParameterStringWithType(started->fg(), 24108, first, 0, FG_TYPE_STRING_HANDOUT), 0);
    EXPECT_EQ(library->Fg_freeParameterStringWithType(started->fg(), 24108, second, 0, FG_TYPE_STRING_HANDOUT), 0);
    EXPECT_EQ(wrapper().handedOutStringCount(), 0u);
    // On port 1 the char-buffer form copies the same package name in place and leaves nothing to
    // free.
    ASSERT_EQ(started->get(24108, buffer.data(), 1, FG_TYPE_CHAR_BUFFER), 0);
    EXPECT_STREQ(buffer.data(), "Mk2/DuoAreaBayer.hap");
}

TEST_F(DispatchTest, SdkOwnedParametersAreForwardedWithTheCallersDmaAndType) {
    // The simulated SDK value of 3050 for DMA 1 is preset to 2. Reading 2 back through the applet
    // on DMA 1 shows the call reached the SDK with that DMA and type.
    kelo::sim::presetSdkValue(started->board(), 3050, 1, kelo::sim::Value(uint32_t{2}));
    uint32_t dmas = 0;
    ASSERT_EQ(started->get(3050, &dmas, 1, FG_TYPE_UINT32), 0);
    EXPECT_EQ(dmas, 2u);
}

TEST_F(DispatchTest, ValuesAreReadAtTheParametersOwnWidth) {
    // A double parameter reads 8 bytes whatever type the caller names.
    const double gain = 3.5;
    // 13000 is given FG_TYPE_UINT32 yet takes all eight bytes of the double, so 3.5 comes back
    // unchanged.
    ASSERT_EQ(started->set(13000, &gain, 0, FG_TYPE_UINT32), 0);
    double red = 0;
    ASSERT_EQ(started->get(13000, &red, 0, FG_TYPE_UINT32), 0);
    EXPECT_EQ(red, 3.5);
    // A 32-bit parameter writes 4 bytes whatever type the caller names.
    std::array<uint32_t, 2> width{0xAAAAAAAAu, 0xAAAAAAAAu};
    // After start, id 100 is 1024. The 0xAAAAAAAA fill in width[1] must survive, which catches any
    // write past four bytes.
    ASSERT_EQ(started->get(100, width.data(), 0, FG_TYPE_DOUBLE), 0);
    EXPECT_EQ(width[0], 1024u);
    EXPECT_EQ(width[1], 0xAAAAAAAAu);
}

} // namespace
} // namespace kelo::duoareabayer::test
