// The setters that are SoloAreaGray8's own, and the dispatch around them:
// the region with the shading window, routing, the noise filter and the
// lookup-table runs, each checked against what the design received.
#include "SoloAreaGray8Fixture.h"

#include <features/framework/ParameterRanges.h>

namespace kelo::soloareagray8::test {
namespace {

using kelo::features::idOf;
using kelo::features::Param;
using kelo::sim::Value;

// The code the region setters return for a width or x offset that lies in range but off the
// shading window's step; the cases below compare against it as given.
constexpr int32_t kNotOnWindowStep = -7080;

// Each test starts from a started applet with an empty journal, so the journal holds only the
// writes that the test itself causes.
class OwnSetters : public SoloAreaGray8Test {
  protected:
    void SetUp() override {
        SoloAreaGray8Test::SetUp();
        // Starting the applet writes to the design, so start() must come before the journal is
        // cleared or its writes would count against every test.
        start();
        kelo::sim::clearJournal();
    }
    // x length, x offset, y length and y offset of both shading windows;
    // both must agree.
    std::vector<Value> shadingWindow() {
        // Collects four cells from each of the two shading buffers, checks that the buffers agree,
        // and returns the first buffer's values.
        std::vector<Value> window[2];
        for (int buffer = 0; buffer < 2; ++buffer) {
            const std::string prefix = "Device1_Process0_Shading_ShadingBuffer_" + std::to_string(buffer) + "_";
            for (const char* part : {"XLength", "XOffset", "YLength", "YOffset"}) {
                window[buffer].push_back(design(prefix + part));
            }
        }
        // A mismatch is only reported; the first buffer's values are still returned so that the
        // caller's own comparison runs too.
        EXPECT_EQ(window[0], window[1]);
        return window[0];
    }
};

TEST_F(OwnSetters, DispatchRefusesReadOnlyIdsAndOtherDmas) {
    int32_t value = 8;
    // FG_PIXELDEPTH is read-only: the setter returns -12 and the getter still reports 8.
    EXPECT_EQ(started->set(idOf(Param::FG_PIXELDEPTH), &value, 0, FG_TYPE_INT32), -12);
    EXPECT_EQ(getInt(Param::FG_PIXELDEPTH), 8);
    // Only DMA 0 exists, so both set and get on DMA 1 are refused, whatever the id.
    EXPECT_EQ(started->set(idOf(Param::FG_NOISEFILTER), &value, 1, FG_TYPE_INT32), FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(started->get(idOf(Param::FG_PIXELDEPTH), &value, 1, FG_TYPE_INT32), FG_ERROR_INVALID_PARAMETER);
    // 200367 is an id the dispatch does not know.
    EXPECT_EQ(started->set(200367, &value, 0, FG_TYPE_INT32), FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(getText(Param::FG_HAP_FILE), "SoloAreaGray8.hap");
    EXPECT_EQ(getInt(Param::FG_APPLET_VERSION), 3);
    // An empty journal shows that none of the refused calls reached the design, while the
    // read-only getters still answered.
    EXPECT_TRUE(kelo::sim::journal().empty());
}

// The design has one pixel format, one output format and no custom shift:
// their setters keep what it has and write nothing.
TEST_F(OwnSetters, FormatsAreOnlyKept) {
    const struct {
        Param parameter;
        int32_t value;
        int32_t result;
    } cases[] = {
        {Param::FG_PIXELFORMAT, 257, 0}, {Param::FG_PIXELFORMAT, 258, FG_ERROR_VALUE_RANGE},
        {Param::FG_FORMAT, 3, 0},        {Param::FG_FORMAT, 2, FG_ERROR_VALUE_RANGE},
        {Param::FG_BITALIGNMENT, 0, 0},  {Param::FG_BITALIGNMENT, 2, FG_ERROR_VALUE_RANGE},
    };
    for (const auto& c : cases) {
        // Read before the call, so a refused value can be shown to leave the getter where it was;
        // an accepted value must read back as written.
        const int32_t before = getInt(c.parameter);
        EXPECT_EQ(setInt(c.parameter, c.value), c.result) << idOf(c.parameter) << " " << c.value;
        EXPECT_EQ(getInt(c.parameter), c.result == 0 ? c.value : before) << idOf(c.parameter);
    }
    // Even the accepted values write nothing, because each one repeats the only setting the design
    // has.
    EXPECT_TRUE(kelo::sim::journal().empty());
}

TEST_F(OwnSetters, RegionWritesBothDramsAndPlacesTheShadingWindow) {
    const struct {
        Param parameter;
        int32_t value;
        int32_t result;
    } refused[] = {
        {Param::FG_WIDTH, 63, FG_ERROR_VALUE_RANGE},
        {Param::FG_WIDTH, 100, kNotOnWindowStep},
        {Param::FG_XOFFSET, 16, kNotOnWindowStep},
        {Param::FG_HEIGHT, 1, FG_ERROR_VALUE_RANGE},
        {Param::FG_XOFFSET, 16384 - 992, FG_ERROR_VALUE_RANGE},
        {Param::FG_YOFFSET, 65535 - 1023, FG_ERROR_VALUE_RANGE},
    };
    // Every case is refused before any write: the journal stays empty. The range refusals imply a
    // default region of 1024 by 1024: x offset 16384 - 992 exceeds 16384 - 1024, and y offset
    // 65535 - 1023 exceeds 65535 - 1024.
    for (const auto& c : refused) {
        EXPECT_EQ(setInt(c.parameter, c.value), c.result) << idOf(c.parameter) << " " << c.value;
    }
    EXPECT_TRUE(kelo::sim::journal().empty());

    // A width change writes the x length to both DRAM banks. The window's x length is 16384 / 16 =
    // 1024, and its y length of 1024 comes from the height, which has not changed.
    ASSERT_EQ(setInt(Param::FG_WIDTH, 16384), 0);
    EXPECT_EQ(design("Device1_Process0_Buffer_0_DRAM_A_0_XLength"), Value(16384u));
    EXPECT_EQ(design("Device1_Process0_Buffer_0_DRAM_A_1_XLength"), Value(16384u));
    EXPECT_EQ(shadingWindow(), (std::vector<Value>{1024u, 0u, 1024u, 0u}));
    // The x offset's maximum follows the width: after width 96 the node's range allows at most
    // 16384 - 96 = 16288.
    ASSERT_EQ(setInt(Param::FG_WIDTH, 96), 0);
    const ParameterInfoNode* xOffset =
        kelo::features::findNode(wrapper().parameterNodeIndex, 0, idOf(Param::FG_XOFFSET));
    ASSERT_NE(xOffset, nullptr);
    EXPECT_EQ(xOffset->v.u32.max, 16384u - 96u);
    // The DRAM takes all 10000 lines, but the shading window stops at 8192 lines. Its x length is
    // now 96 / 16 = 6.
    ASSERT_EQ(setInt(Param::FG_HEIGHT, 10000), 0);
    EXPECT_EQ(design("Device1_Process0_Buffer_0_DRAM_A_1_YLength"), Value(10000u));
    EXPECT_EQ(shadingWindow(), (std::vector<Value>{6u, 0u, 8192u, 0u}));

    ASSERT_EQ(setInt(Param::FG_HEIGHT, 100), 0);
    ASSERT_EQ(setInt(Param::FG_YOFFSET, 9000), 0);
    EXPECT_EQ(design("Device1_Process0_Buffer_0_DRAM_A_0_YOffset"), Value(9000u));
    EXPECT_EQ(shadingWindow(), (std::vector<Value>{6u, 0u, 2u, 8190u}));
    // The window is placed again from the whole region: the lines a large
    // offset took come back with a small one.
    ASSERT_EQ(setInt(Param::FG_YOFFSET, 0), 0);
    EXPECT_EQ(shadingWindow(), (std::vector<Value>{6u, 0u, 100u, 0u}));
    // 16288 is the largest offset that width 96 allows, and the window's x offset becomes 16288 /
    // 16 = 1018.
    ASSERT_EQ(setInt(Param::FG_XOFFSET, 16288), 0);
    EXPECT_EQ(shadingWindow(), (std::vector<Value>{6u, 1018u, 100u, 0u}));
    // Every write in the sequence must have reached the journal without the " !" mark.
    for (const std::string& line : kelo::sim::journalLines()) {
        EXPECT_EQ(line.find(" !"), std::string::npos) << line;
    }
}

// The select value written is not the source number; each source maps to its own pair of select
// value and inversion bit, as the table gives.
TEST_F(OwnSetters, RoutingWritesSelectAndInversionOfEachSource) {
    const struct {
        Param parameter;
        int32_t source;
        const char* output;
        uint32_t select;
        uint32_t invert;
    } cases[] = {
        {Param::FG_TRIGGERCAMERA_GPO0, 5, "CameraControl_Select0", 5, 1},
        {Param::FG_TRIGGERCAMERA_GPO7, 10, "CameraControl_Select7", 4, 0},
        {Param::FG_TRIGGERCAMERA_OUT_SELECT, 9, "CameraControl_SelectTrigger", 3, 1},
        {Param::FG_TRIGGEROUT_SELECT3, 4, "TriggerOutput_Select3", 5, 0},
        {Param::FG_TRIGGEROUT_SELECT4, 11, "TriggerOutput_Select4", 4, 1},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(setInt(c.parameter, c.source), 0) << c.output;
        // Each output has a Select cell and a Polarity cell under the TriggerCam0 unit.
        const std::string prefix = std::string("Device1_Process1_Trigger_TriggerCam0_") + c.output;
        EXPECT_EQ(design(prefix + "_Select_Select"), Value(c.select)) << c.output;
        EXPECT_EQ(design(prefix + "_Polarity_Invert"), Value(c.invert)) << c.output;
        // The getter answers the source that was set, not the select value written for it.
        EXPECT_EQ(getInt(c.parameter), c.source);
    }
    // Source 12 is past the range. Output 0 keeps source 6, the value it has after the start.
    EXPECT_EQ(setInt(Param::FG_TRIGGEROUT_SELECT0, 12), FG_ERROR_VALUE_RANGE);
    EXPECT_EQ(getInt(Param::FG_TRIGGEROUT_SELECT0), 6);
}

TEST_F(OwnSetters, ADigitalOutputWaitsWhileTheTriggerStopsAsynchronously) {
    // The state as the trigger block's setter leaves it after an
    // asynchronous stop.
    wrapper().cameras[0].cache.areaTrigger().FG_TRIGGERSTATE = 1;
    // While the trigger is stopped asynchronously, a digital output's setter only stores its
    // source: nothing is written, but the getter already reports 7.
    ASSERT_EQ(setInt(Param::FG_TRIGGEROUT_SELECT0, 7), 0);
    EXPECT_TRUE(kelo::sim::journal().empty());
    EXPECT_EQ(getInt(Param::FG_TRIGGEROUT_SELECT0), 7);
    // A camera output is written even in this state, with two writes: its select cell and its
    // polarity cell.
    ASSERT_EQ(setInt(Param::FG_TRIGGERCAMERA_GPO0, 7), 0);
    EXPECT_EQ(kelo::sim::journal().size(), 2u);
}

TEST_F(OwnSetters, NoiseFilterAndBypassSourceWriteTheirValue) {
    ASSERT_EQ(setInt(Param::FG_NOISEFILTER, 1), 0);
    EXPECT_EQ(design("Device1_Process0_NoiseFilter_Select_Value"), Value(1u));
    // A refused value leaves both the design and the getter at the last accepted value, 1.
    EXPECT_EQ(setInt(Param::FG_NOISEFILTER, 2), FG_ERROR_VALUE_RANGE);
    EXPECT_EQ(getInt(Param::FG_NOISEFILTER), 1);
    ASSERT_EQ(setInt(Param::FG_TRIGGERIN_BYPASS_SRC, 6), 0);
    EXPECT_EQ(design("Device1_Process1_Trigger_TriggerCam0_InputSelect_BypassSelect_Select"), Value(6u));
    // Source 8 is past the bypass range; the design and the getter keep 6.
    EXPECT_EQ(setInt(Param::FG_TRIGGERIN_BYPASS_SRC, 8), FG_ERROR_VALUE_RANGE);
    EXPECT_EQ(getInt(Param::FG_TRIGGERIN_BYPASS_SRC), 6);
}

TEST_F(OwnSetters, LookupTableRunsAreCheckedBeforeAnythingIsWritten) {
    // The 256 entries of the gray table, indexed 0 to 255.
    const char* lut = "Device1_Process0_LookupTable_LookupTable_LUTcontent";
    std::vector<uint32_t> values = {200, 201};
    const struct {
        int32_t kind;
        uint32_t index;
        uint32_t count;
        int32_t result;
    } cases[] = {
        {1, 255, 2, FG_ERROR_VALUE_RANGE},
        {1, 256, 0, FG_ERROR_VALUE_RANGE},
        {3, 0, 1, FG_ERROR_INVALID_PARAMETER},
        // Kind 4098 would reach the design without the entries knowing.
        {4098, 0, 1, FG_ERROR_INVALID_PARAMETER},
    };
    // Each case is refused. Index 255 with count 2 would end at entry 256; index 256 is refused
    // even with count 0; kinds 3 and 4098 are not accepted kinds.
    for (const auto& c : cases) {
        FieldAccess field{c.kind, c.index, c.count, values.data()};
        EXPECT_EQ(started->set(idOf(Param::FG_LUT_VALUE), &field, 0, FG_TYPE_FIELD_ACCESS), c.result) << c.kind;
    }
    // 256 does not fit an 8-bit entry; the whole run is refused before entry 10 gets its 7, so the
    // journal stays empty.
    values = {7, 256};
    FieldAccess tooLarge{1, 10, 2, values.data()};
    EXPECT_EQ(started->set(idOf(Param::FG_LUT_VALUE), &tooLarge, 0, FG_TYPE_FIELD_ACCESS), FG_ERROR_VALUE_RANGE);
    EXPECT_TRUE(kelo::sim::journal().empty());

    values = {42};
    FieldAccess last{1, 255, 1, values.data()};
    // A run that ends exactly on entry 255 is accepted and reaches the design.
    ASSERT_EQ(started->set(idOf(Param::FG_LUT_VALUE), &last, 0, FG_TYPE_FIELD_ACCESS), 0);
    EXPECT_EQ(kelo::sim::readElement(started->board(), lut, 0, 255), Value(42u));
    // Filled with 99 so that any entry the get leaves unwritten shows up. Entry 254 still holds
    // its start-up value 254.
    std::vector<uint32_t> read(2, 99);
    FieldAccess back{1, 254, 2, read.data()};
    ASSERT_EQ(started->get(idOf(Param::FG_LUT_VALUE), &back, 0, FG_TYPE_FIELD_ACCESS), 0);
    EXPECT_EQ(read, (std::vector<uint32_t>{254, 42}));

    // A refused write leaves the entries as they were.
    kelo::sim::failWrites(lut, -77);
    values = {9};
    FieldAccess failing{1, 255, 1, values.data()};
    // The design's error code -77 is passed through unchanged, and the stored entry stays 42
    // rather than taking 9.
    EXPECT_EQ(started->set(idOf(Param::FG_LUT_VALUE), &failing, 0, FG_TYPE_FIELD_ACCESS), -77);
    IndexedValue entry{0, 255};
    ASSERT_EQ(started->get(idOf(Param::FG_LUT_VALUE), &entry, 0, FG_TYPE_INDEXED_VALUE), 0);
    EXPECT_EQ(entry.value, 42u);
    // Clearing the failure lets the processing write below succeed.
    kelo::sim::clearFailWrites(lut);

    // The processing values fill the same table: an inverted identity.
    ASSERT_EQ(setInt(Param::FG_PROCESSING_INVERT, 1), 0);
    entry = {0, 10};
    ASSERT_EQ(started->get(idOf(Param::FG_LUT_VALUE), &entry, 0, FG_TYPE_INDEXED_VALUE), 0);
    EXPECT_EQ(entry.value, 245u);
    EXPECT_EQ(kelo::sim::readElement(started->board(), lut, 0, 10), Value(245u));
}

// One entry goes to the design as the entry record (value type 0x1002), as
// on the four-camera applet; a run goes as the run record.
TEST_F(OwnSetters, ALookupTableEntryAndARunReachTheDesignInTheirOwnForm) {
    const char* lut = "Device1_Process0_LookupTable_LookupTable_LUTcontent";
    IndexedValue entry{17, 3};
    ASSERT_EQ(started->set(idOf(Param::FG_LUT_VALUE), &entry, 0, FG_TYPE_INDEXED_VALUE), 0);
    std::vector<uint32_t> values = {5, 6};
    // Kind 2 is accepted for a run, as kind 1 is.
    FieldAccess run{2, 20, 2, values.data()};
    ASSERT_EQ(started->set(idOf(Param::FG_LUT_VALUE), &run, 0, FG_TYPE_FIELD_ACCESS), 0);
    entry = {256, 3};
    // Index 256 is refused before the design sees it, so only the two accepted writes are
    // journaled.
    EXPECT_EQ(started->set(idOf(Param::FG_LUT_VALUE), &entry, 0, FG_TYPE_INDEXED_VALUE), FG_ERROR_VALUE_RANGE);
    const std::vector<kelo::sim::JournalEntry> written = kelo::sim::journal();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].name, lut);
    EXPECT_EQ(written[0].valueType, FG_TYPE_INDEXED_VALUE);
    EXPECT_EQ(written[0].value, "[3]=17");
    EXPECT_EQ(written[1].valueType, FG_TYPE_FIELD_ACCESS);
    EXPECT_EQ(written[1].value, "[20..21]=5,6");
    IndexedValue back{0, 3};
    // The entry record reads back the value it wrote, 17 at index 3.
    ASSERT_EQ(started->get(idOf(Param::FG_LUT_VALUE), &back, 0, FG_TYPE_INDEXED_VALUE), 0);
    EXPECT_EQ(back.value, 17u);
}

TEST_F(OwnSetters, ALookupTableFileFillsTheGrayTable) {
    const std::string path = folder.file("ramp.lut");
    const auto lutFile = [](const std::vector<int>& values) {
        // Builds a gray-section LUT file with CRLF line ends: a header, the element count, then
        // one "index,value;" line per entry.
        std::string file =
            "# Lut data file v1.1\r\n\r\n\r\n\r\n[gray]\r\n\r\nid=0;\r\nnrOfElements=" + std::to_string(values.size()) +
            ";\r\nformat=0;\r\nnumber=0;\r\n";
        for (size_t i = 0; i < values.size(); ++i) {
            file += std::to_string(i) + "," + std::to_string(values[i]) + ";\r\n";
        }
        return file;
    };
    std::vector<int> ramp(256);
    for (int i = 0; i < 256; ++i) {
        // A falling ramp, so entry 100 holds 255 - 100 / 2 = 205.
        ramp[static_cast<size_t>(i)] = 255 - i / 2;
    }
    const std::string file = lutFile(ramp);
    kelo::testing::writeFile(path, file);
    // LUT type 0 is selected before the file is named.
    ASSERT_EQ(setInt(Param::FG_LUT_TYPE, 0), 0);
    ASSERT_EQ(setText(Param::FG_LUT_CUSTOM_FILE, path), 0);
    IndexedValue entry{0, 100};
    ASSERT_EQ(started->get(idOf(Param::FG_LUT_VALUE), &entry, 0, FG_TYPE_INDEXED_VALUE), 0);
    EXPECT_EQ(entry.value, 205u);
    EXPECT_EQ(kelo::sim::readElement(started->board(), "Device1_Process0_LookupTable_LookupTable_LUTcontent", 0, 100),
              Value(205u));
    // A value the 8-bit table cannot hold refuses the file before anything
    // is written.
    ramp[3] = 256;
    kelo::testing::writeFile(path, lutFile(ramp));
    // Cleared so that any write from the refused file would show.
    kelo::sim::clearJournal();
    // Any nonzero code counts as refusal; the test does not fix which one.
    EXPECT_NE(setText(Param::FG_LUT_CUSTOM_FILE, path), 0);
    EXPECT_TRUE(kelo::sim::journal().empty());
}

TEST_F(OwnSetters, SimulatorAndGeneratorValuesThatCannotBeWrittenAreRefused) {
    // Below 0.625 MHz no pixel of a sequence is active: the repeat divisor
    // would divide by zero.
    EXPECT_EQ(setDouble(Param::FG_CAMERASIMULATOR_PIXEL_FREQUENCY, 0.5), FG_ERROR_VALUE_RANGE);
    // An accepted frequency writes two cells: at 1000 the active pixel number is 800 and the
    // repeat divisor is 2.
    ASSERT_EQ(setDouble(Param::FG_CAMERASIMULATOR_PIXEL_FREQUENCY, 1000.0), 0);
    EXPECT_EQ(design("Device1_Process0_CameraSimulator_PixelFrequency_ActivePixel_Number"), Value(800u));
    EXPECT_EQ(design("Device1_Process0_CameraSimulator_PixelFrequency_RepeatPat_Divisor"), Value(2u));
    // 40 s of width is more than the generator's 32-bit counter holds.
    ASSERT_EQ(setDouble(Param::FG_TRIGGER_FRAMESPERSECOND, 0.03), 0);
    EXPECT_EQ(setDouble(Param::FG_TRIGGER_PULSEFORMGEN1_WIDTH, 40000000.0), FG_ERROR_VALUE_RANGE);
    // The refused width leaves the getter at its previous 4.0.
    EXPECT_EQ(getDouble(Param::FG_TRIGGER_PULSEFORMGEN1_WIDTH), 4.0);
}

// Generator 0 rounds its width to ticks, generators 1 to 3 truncate it; all
// four refuse a width whose ticks do not fit the 32-bit counter. The trigger
// runs at its lowest frequency so that every width fits the period.
TEST_F(OwnSetters, PulseFormGeneratorWidthsBecomeTicks) {
    constexpr Param kWidths[] = {Param::FG_TRIGGER_PULSEFORMGEN0_WIDTH, Param::FG_TRIGGER_PULSEFORMGEN1_WIDTH,
                                 Param::FG_TRIGGER_PULSEFORMGEN2_WIDTH, Param::FG_TRIGGER_PULSEFORMGEN3_WIDTH};
    const struct {
        double width;
        // Ticks written by generator 0 and by generators 1 to 3; -1: refused.
        int64_t rounded;
        int64_t truncated;
    } cases[] = {
        {1.006, 126, 125},
        {1.0, 125, 125},
        {34359738.0, 4294967250, 4294967250},
        // 4294967295.5 ticks: only a truncating generator still holds it.
        {34359738.364, -1, 4294967295},
        {34359738.368, -1, -1},
        {68000000.0, -1, -1},
    };
    // This is the frame rate whose period matches the 2^32 / 125 = 34359738.368 width bound, so
    // only the counter decides a refusal.
    ASSERT_EQ(setDouble(Param::FG_TRIGGER_FRAMESPERSECOND, 0.0291038304567337), 0);
    for (const auto& c : cases) {
        for (int32_t generator = 0; generator < 4; ++generator) {
            const Param parameter = kWidths[generator];
            // Read first, so that a refused width can be shown to leave the getter unchanged.
            const double before = getDouble(parameter);
            const int64_t ticks = generator == 0 ? c.rounded : c.truncated;
            // Cleared for each call, so the journal holds only this call's single write.
            kelo::sim::clearJournal();
            const int32_t result = setDouble(parameter, c.width);
            std::vector<std::string> expected;
            if (ticks >= 0) {
                expected.push_back("Device1_Process1_Trigger_TriggerCam0_PulseFormGenerators_PulseFormGenerator" +
                                   std::to_string(generator) + "_Width_Width=" + std::to_string(ticks) + "@0");
            }
            EXPECT_EQ(result, ticks >= 0 ? 0 : FG_ERROR_VALUE_RANGE) << generator << " " << c.width;
            EXPECT_EQ(kelo::sim::journalLines(), expected) << generator << " " << c.width;
            // The getter answers the ticks the design holds.
            EXPECT_EQ(getDouble(parameter), ticks >= 0 ? static_cast<double>(ticks) / 125 : before)
                << generator << " " << c.width;
        }
    }
}

// As in the other 8-bit gray design, a delay that rounds to 0 ticks is
// written as 0 ticks and reads back 0 (the start-up default included); any
// other delay is rounded to ticks.
TEST_F(OwnSetters, PulseFormGeneratorDelaysBecomeTicksAndZeroStaysZero) {
    constexpr Param kDelays[] = {Param::FG_TRIGGER_PULSEFORMGEN0_DELAY, Param::FG_TRIGGER_PULSEFORMGEN1_DELAY,
                                 Param::FG_TRIGGER_PULSEFORMGEN2_DELAY, Param::FG_TRIGGER_PULSEFORMGEN3_DELAY};
    const struct {
        double delay;
        uint32_t ticks;
    } cases[] = {{0.008, 1}, {0.0, 0}, {1.0, 125}, {0.003, 0}};
    for (int32_t generator = 0; generator < 4; ++generator) {
        const Param parameter = kDelays[generator];
        EXPECT_EQ(getDouble(parameter), 0.0) << generator;
        for (const auto& c : cases) {
            kelo::sim::clearJournal();
            ASSERT_EQ(setDouble(parameter, c.delay), 0) << generator << " " << c.delay;
            EXPECT_EQ(kelo::sim::journalLines(),
                      std::vector<std::string>{"Device1_Process1_Trigger_TriggerCam0_PulseFormGenerators_"
                                               "PulseFormGenerator" +
                                               std::to_string(generator) + "_Delay_Delay=" + std::to_string(c.ticks) +
                                               "@0"})
                << generator << " " << c.delay;
            // The getter reports the ticks times 0.008, so 0.003 reads back as 0.
            EXPECT_EQ(getDouble(parameter), c.ticks * 0.008) << generator << " " << c.delay;
        }
    }
}

// The trigger block's steps take this design's counts: four generators'
// downscalers reset, seventeen outputs parked on ground (input 5), all
// re-applied from their cached sources when the outputs start again.
TEST_F(OwnSetters, TriggerBlockStepsCoverEveryGeneratorAndOutput) {
    const std::string unit = "Device1_Process1_Trigger_TriggerCam0_";
    // Returns the journal lines written since the last call and clears them, so each step checks
    // only its own writes.
    const auto lines = [] {
        const std::vector<std::string> all = kelo::sim::journalLines();
        kelo::sim::clearJournal();
        return all;
    };
    // Starting the trigger first writes the missing-frame reset, then the downscale clear of each
    // of the four generators.
    ASSERT_EQ(setInt(Param::FG_TRIGGERSTATE, 0), 0);
    std::vector<std::string> reset = {
        "Device1_Process1_Trigger_Monitoring_CheckForMissingFrame_Cam0_ResetMissing_Mode=2@0"};
    for (int generator = 0; generator < 4; ++generator) {
        reset.push_back(unit + "PulseFormGenerators_PulseFormGenerator" + std::to_string(generator) +
                        "_ClearDownscale_Mode=2@0");
    }
    const std::vector<std::string> activated = lines();
    // Guards the five-line slice below; any lines after those five are not checked.
    ASSERT_GE(activated.size(), reset.size());
    EXPECT_EQ(std::vector<std::string>(activated.begin(), activated.begin() + 5), reset);

    // Stopping parks all seventeen outputs, in order: eight camera controls, the camera trigger,
    // then eight trigger outputs, followed by one queue clear.
    ASSERT_EQ(setInt(Param::FG_TRIGGERSTATE, 1), 0);
    std::vector<std::string> parked;
    for (int k = 0; k < 8; ++k) {
        parked.push_back(unit + "CameraControl_Select" + std::to_string(k) + "_Select_Select=5@0");
    }
    parked.push_back(unit + "CameraControl_SelectTrigger_Select_Select=5@0");
    for (int k = 0; k < 8; ++k) {
        parked.push_back(unit + "TriggerOutput_Select" + std::to_string(k) + "_Select_Select=5@0");
    }
    parked.push_back(unit + "Generators_ClearQueuePulse_Mode=1@0");
    EXPECT_EQ(lines(), parked);

    // Stopped: a digital output only keeps its source until the restart.
    ASSERT_EQ(setInt(Param::FG_TRIGGEROUT_SELECT7, 11), 0);
    // Nothing is written while the trigger is stopped; the source is only stored.
    EXPECT_EQ(lines(), std::vector<std::string>{});
    ASSERT_EQ(setInt(Param::FG_TRIGGERSTATE, 0), 0);
    const std::vector<std::string> restarted = lines();
    // Checks that a line was written at all, not where it came in the restart's order.
    const auto written = [&](const std::string& line) {
        return std::find(restarted.begin(), restarted.end(), unit + line + "@0") != restarted.end();
    };
    EXPECT_TRUE(written("CameraControl_SelectTrigger_Select_Select=0"));
    EXPECT_TRUE(written("CameraControl_Select7_Select_Select=5"));
    EXPECT_TRUE(written("TriggerOutput_Select0_Select_Select=0"));
    EXPECT_TRUE(written("TriggerOutput_Select0_Polarity_Invert=1"));
    // The stored source 11 is applied on restart as select 4 with inversion 1, the same pair the
    // routing test gives output 4 for source 11.
    EXPECT_TRUE(written("TriggerOutput_Select7_Select_Select=4"));
    EXPECT_TRUE(written("TriggerOutput_Select7_Polarity_Invert=1"));
}

// The image buffer spans two DRAM banks: the fuller one is the fill level.
TEST_F(OwnSetters, FillLevelIsTheFullerBank) {
    kelo::sim::presetValue(started->board(), "Device1_Process0_Buffer_0_DRAM_A_0_FillLevel", 0, 30u);
    kelo::sim::presetValue(started->board(), "Device1_Process0_Buffer_0_DRAM_A_1_FillLevel", 0, 60u);
    // The banks hold 30 and 60; the getter answers the larger one, 60, and then 70 once bank 0
    // overtakes it.
    EXPECT_EQ(getInt(Param::FG_FILLLEVEL), 60);
    kelo::sim::presetValue(started->board(), "Device1_Process0_Buffer_0_DRAM_A_0_FillLevel", 0, 70u);
    EXPECT_EQ(getInt(Param::FG_FILLLEVEL), 70);
    kelo::sim::presetValue(started->board(), "Device1_Process0_Overflow_OverflowOccurred", 0, 1u);
    // Once an overflow has been flagged, the getter answers 100 whatever the banks hold.
    EXPECT_EQ(getInt(Param::FG_FILLLEVEL), 100);
}

} // namespace
} // namespace kelo::soloareagray8::test
