// The applet's own behaviour and the shared modules on its layout: the fill
// level over two DRAM banks, the eight lookup-table banks, the trigger
// outputs of a one-camera design, the geometry on a 32-pixel step and the
// software trigger.
#include "SoloAreaBayerFixture.h"

#include <kelo/testing/ParameterTree.h>

#include <cstring>

namespace kelo::soloareabayer::test {
namespace {

constexpr int32_t kFailure = -77;

class BehaviourTest : public SoloAreaBayerTest {
  protected:
    void SetUp() override {
        SoloAreaBayerTest::SetUp();
        start(0);
        kelo::sim::clearJournal();
    }
    kelo::features::ProcessCache& cache() { return wrapper().cameras[0].cache; }

    int32_t set(int32_t id, int32_t value) { return started->set(id, &value, 0, FG_TYPE_INT32); }
    int32_t set(int32_t id, double value) { return started->set(id, &value, 0, FG_TYPE_DOUBLE); }
    uint32_t getUnsigned(int32_t id) {
        uint32_t value = 0;
        EXPECT_EQ(started->get(id, &value, 0, FG_TYPE_UINT32), 0) << id;
        return value;
    }
    void preset(const std::string& name, uint32_t value) { kelo::sim::presetValue(started->board(), name, 0, value); }
    uint64_t design(const std::string& name) { return kelo::sim::readValue(started->board(), name, 0).unsignedValue; }
    // The writes since the last call.
    std::vector<std::string> writes() {
        std::vector<std::string> lines = kelo::sim::journalLines();
        kelo::sim::clearJournal();
        return lines;
    }
};

TEST_F(BehaviourTest, FillLevelIsTheFullerBankUnlessTheBufferOverflowed) {
    const struct {
        uint32_t overflow, bank0, bank1, expected;
    } rows[] = {
        {0, 12, 30, 30}, {0, 30, 12, 30}, {0, 0, 0, 0}, {1, 12, 30, 100}, {0, 0x80000000u, 7, 0x80000000u},
    };
    for (const auto& row : rows) {
        preset("Device1_Process0_Overflow_OverflowOccurred", row.overflow);
        preset("Device1_Process0_Buffer_0_DRAM_DRAM_A_0_FillLevel", row.bank0);
        preset("Device1_Process0_Buffer_0_DRAM_DRAM_A_1_FillLevel", row.bank1);
        EXPECT_EQ(getUnsigned(110086), row.expected) << row.overflow << " " << row.bank0 << " " << row.bank1;
    }
    // The extended camera status reports the same level in quarters.
    preset("Device1_Process0_Overflow_OverflowOccurred", 0);
    preset("Device1_Process0_Buffer_0_DRAM_DRAM_A_1_FillLevel", 60);
    preset("Device1_Process0_Buffer_0_DRAM_DRAM_A_0_FillLevel", 10);
    EXPECT_EQ(getUnsigned(2050), 1u + 32u * 4u);
}

std::vector<std::string> bankOrder() {
    std::vector<std::string> banks;
    for (int bank = 0; bank < 8; ++bank) {
        for (const char* colour : {"R", "G", "B"}) {
            banks.push_back(std::string(colour) + "_" + std::to_string(bank));
        }
    }
    return banks;
}

TEST_F(BehaviourTest, LookupTableWritesItsTwentyFourBanksInOrderAndRollsBack) {
    ASSERT_EQ(set(300005, 1), 0); // FG_PROCESSING_INVERT
    const std::vector<std::string> lines = writes();
    const std::vector<std::string> banks = bankOrder();
    ASSERT_EQ(lines.size(), 24u);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].rfind("Device1_Process0_LookupTable_" + banks[i] + "_LUTcontent[0..16383]=16383,", 0), 0u)
            << lines[i];
    }

    // A slice that a later bank refuses leaves the cached table as it was.
    const int32_t before = cache().lookupTable().FG_LUT_VALUE_BLUE[101];
    kelo::sim::failWrites("Device1_Process0_LookupTable_B_4_LUTcontent", kFailure);
    std::array<uint32_t, 2> values{5, 6};
    FieldAccess slice{2, 100, 2, values.data()};
    EXPECT_EQ(started->set(300011, &slice, 0, FG_TYPE_FIELD_ACCESS), kFailure);
    EXPECT_EQ(cache().lookupTable().FG_LUT_VALUE_BLUE[101], before);
    kelo::sim::clearFailWrites("Device1_Process0_LookupTable_B_4_LUTcontent");

    // A slice of a kind the table does not carry is refused and writes nothing.
    writes();
    FieldAccess wide{3, 0, 2, values.data()};
    EXPECT_EQ(started->set(300011, &wide, 0, FG_TYPE_FIELD_ACCESS), FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(writes(), std::vector<std::string>{});

    // A single entry goes to the colour's eight banks, bank by bank.
    IndexedValue entry{16383, 16383};
    ASSERT_EQ(started->set(300010, &entry, 0, FG_TYPE_INDEXED_VALUE), 0);
    const std::vector<std::string> single = writes();
    ASSERT_EQ(single.size(), 8u);
    EXPECT_EQ(single[7].rfind("Device1_Process0_LookupTable_G_7_LUTcontent", 0), 0u);
    IndexedValue tooLarge{16384, 0};
    EXPECT_EQ(started->set(300010, &tooLarge, 0, FG_TYPE_INDEXED_VALUE), FG_ERROR_VALUE_RANGE);
}

// Output GPO k: the source's select value and polarity on the trigger block's
// output k; only camera A's generators exist.
TEST_F(BehaviourTest, OutputRoutingProgramsTheMultiplexerAndRestoresOnAFailedPolarityWrite) {
    const std::string select = "Device1_Process1_Trigger_TriggerOutput_SelectOutput_Select3_Select_Select_Value";
    const std::string invert = "Device1_Process1_Trigger_TriggerOutput_SelectOutput_Select3_Polarity_Invert";
    const struct {
        int32_t source;
        int32_t result;
        uint32_t select, invert;
        int32_t reported;
    } rows[] = {
        {5, 0, 20, 1, 5},   {4, 0, 20, 0, 4},      {50, 0, 0, 0, 50},     {61, 0, 1, 1, 61},
        {2, 0, 2, 0, 52},   {8, 0, 2, 1, 62},      {13, 0, 11, 0, 13},    {27, 0, 15, 1, 27},
        {43, 0, 19, 1, 43}, {54, -6000, 0, 0, 43}, {64, -6000, 0, 0, 43},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(set(200387, row.source), row.result) << row.source;
        if (row.result == 0) {
            EXPECT_EQ(design(select), row.select) << row.source;
            EXPECT_EQ(design(invert), row.invert) << row.source;
        }
        EXPECT_EQ(getUnsigned(200387), static_cast<uint32_t>(row.reported)) << row.source;
    }
    kelo::sim::failWrites(invert, kFailure);
    EXPECT_EQ(set(200387, 60), kFailure);
    EXPECT_EQ(getUnsigned(200387), 43u);
    EXPECT_EQ(wrapper().board().triggerOutputSources[3], 43);
}

TEST_F(BehaviourTest, GeometryKeepsTheStepTheLimitsAndTheMirror) {
    const struct {
        int32_t id;
        int32_t value;
        int32_t result;
    } rows[] = {
        {100, 1000, -7080},  {100, 63, -6000},       {100, 32736, -6000}, {100, 1024, 0},
        {300, 16, -7080},    {300, 32, 0},           {300, 31680, 0},     {300, 31712, -6000},
        {200220, 63, -6000}, {200220, 32705, -6000}, {200220, 32704, 0},  {300, 0, 0},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(set(row.id, row.value), row.result) << row.id << "=" << row.value;
    }
    EXPECT_EQ(cache().imagePath().FG_WIDTH, 1024);
    EXPECT_EQ(cache().imagePath().FG_XOFFSET, 0);

    // Top-Right mirrors the window inside the sensor, and a later window
    // change keeps the mirror.
    ASSERT_EQ(set(200220, 4096), 0);
    ASSERT_EQ(set(300112, 1), 0);
    EXPECT_EQ(design("Device1_Process0_Buffer_0_XMirror"), 1u);
    EXPECT_EQ(design("Device1_Process0_Buffer_0_SensorWidth"), 4096u);
    ASSERT_EQ(set(100, 2048), 0);
    EXPECT_EQ(design("Device1_Process0_Buffer_0_XMirror"), 1u);
    EXPECT_EQ(design("Device1_Process0_Buffer_0_XLength"), 2048u);
    EXPECT_EQ(set(300, 2080), -6000); // 2080 + 2048 > 4096
    ASSERT_EQ(set(300, 2048), 0);

    // A format no output-format input offers writes nothing.
    kelo::applet::OutputFormatInputs& inputs = wrapper().cameras[0].design.outputFormatInputs;
    inputs.inputCount = 4; // without FG_COL48
    writes();
    EXPECT_EQ(set(700, 6), -6000);
    EXPECT_EQ(writes(), std::vector<std::string>{});
    EXPECT_EQ(cache().imagePath().FG_FORMAT, 2);
    EXPECT_EQ(set(700, 5), 0);
}

// Values the design cannot take are refused before anything is written: a
// generator width of 2^32 ticks or more, a pixel frequency below one active
// pixel of 20, a mirrored window outside the sensor; and the x offset's
// published maximum never wraps.
TEST_F(BehaviourTest, ValuesTheDesignCannotTakeWriteNothing) {
    ASSERT_EQ(set(200328, 0), 0); // simulator speed by pixel frequency
    const struct {
        int32_t id;
        double value;
        int32_t result;
    } rows[] = {
        {300219, 40000000.0, -6000}, {300219, 34359738.5, -6000}, {300219, 10.0, 0},
        {30106, 0.5, -6000},         {30106, 0.625, 0},           {30106, 100.0, 0},
    };
    for (const auto& row : rows) {
        writes();
        EXPECT_EQ(set(row.id, row.value), row.result) << row.id << "=" << row.value;
        if (row.result != 0) {
            EXPECT_EQ(writes(), std::vector<std::string>{}) << row.id << "=" << row.value;
        }
    }
    EXPECT_EQ(design("Device1_Process0_CameraSimulator_PixelFrequency_ActivePixel_Number"), 80u);

    ASSERT_EQ(set(200220, 4096), 0);
    ASSERT_EQ(set(100, 2048), 0);
    ASSERT_EQ(set(300112, 1), 0);
    EXPECT_EQ(set(200220, 1024), -6000);
    const ParameterInfoNode* xOffset = kelo::testing::nodeOf(library->Fg_getParameterInfo(started->fg(), 0), 300);
    EXPECT_EQ(xOffset->v.u32.max, 2048u);
    ASSERT_EQ(set(300112, 0), 0);
    ASSERT_EQ(set(100, 32704), 0);
    EXPECT_EQ(xOffset->v.u32.max, 0u);
}

TEST_F(BehaviourTest, SoftwareTriggerNeedsTheSoftwareModeAnActiveStateAndAFreeGenerator) {
    const std::string pulse = "Device1_Process1_Trigger_TriggerCam0_TriggerMode_SoftwareTrigger_Mode";
    const std::string maximumReached =
        "Device1_Process1_Trigger_TriggerCam0_Generators_Generator_MaximumReached_Status";
    const struct {
        const char* name;
        int32_t mode, state, queue;
        uint32_t maximumReached;
        int32_t pulses;
        int32_t result;
        size_t writes;
    } rows[] = {
        {"generator mode", 1, 0, 0, 1, 1, -2140, 0},      {"stopped", 4, 2, 0, 1, 1, -2141, 0},
        {"busy without a queue", 4, 0, 0, 0, 1, -60, 0},  {"free", 4, 0, 0, 1, 1, 0, 1},
        {"two without a queue", 4, 0, 0, 1, 2, -6000, 0}, {"three into the queue", 4, 0, 1, 0, 3, 0, 3},
    };
    for (const auto& row : rows) {
        ASSERT_EQ(set(300214, row.queue), 0) << row.name;
        ASSERT_EQ(set(300200, row.mode), 0) << row.name;
        ASSERT_EQ(set(300201, row.state), 0) << row.name;
        preset(maximumReached, row.maximumReached);
        kelo::sim::clearJournal();
        EXPECT_EQ(set(8800, row.pulses), row.result) << row.name;
        size_t pulses = 0;
        for (const std::string& line : writes()) {
            pulses += line.rfind(pulse + "=", 0) == 0 ? 1 : 0;
        }
        EXPECT_EQ(pulses, row.writes) << row.name;
    }
}

} // namespace
} // namespace kelo::soloareabayer::test
