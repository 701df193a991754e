// DuoAreaBayer's registry, QV binding, Info answers and events, seen through
// the exported interface of a started applet.
#include "DuoAreaBayerFixture.h"
#include <features/families/AppletDefinition.h>
#include <features/families/InfoValueNames.h>

#include <features/whitebalance/BayerPhase.h>

#include <cstring>
#include <set>
#include <thread>

namespace kelo::duoareabayer::test {
namespace {

// A published name paired with the id the applet must report for it.
struct NameAndId {
    const char* name;
    int32_t id;
};

// The published user parameters in index order, as applications know them.
constexpr NameAndId kExpectedParameters[] = {
    {"FG_TIMEOUT", 600},
    {"FG_APPLET_VERSION", 24020},
    {"FG_APPLET_REVISION", 24030},
    {"FG_APPLET_ID", 24010},
    {"FG_APPLET_BUILD_TIME", 24011},
    {"FG_HAP_FILE", 24108},
    {"FG_DMASTATUS", 24092},
    {"FG_CAMSTATUS", 2000},
    {"FG_CAMSTATUS_EXTENDED", 2050},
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
    {"FG_TRANSFER_LEN", 5210},
    {"FG_NR_OF_PROCESSES", 3070},
    {"FG_NR_OF_DMAS", 3050},
    {"FG_NR_OF_CAMS", 3060},
    {"FG_DMA_PORT", 3080},
    {"FG_CAM_PORT", 3090},
    {"FG_APC_STOP_TIMEOUT", 601},
    {"FG_PIXELFORMAT", 200368},
    {"FG_CXP_TRIGGER_PACKET_MODE", 200369},
    {"FG_DEBUGSOURCE", 900001},
    {"FG_DEBUGSOURCENAME", 900006},
    {"FG_DEBUGINENABLE", 900002},
    {"FG_DEBUGFILE", 900000},
    {"FG_DEBUGINSERT", 900003},
    {"FG_DEBUGWRITEPIXEL", 900010},
    {"FG_DEBUGWRITEFLAG", 900011},
    {"FG_DEBUGOUTENABLE", 900004},
    {"FG_DEBUGOUTXPOS", 900007},
    {"FG_DEBUGOUTYPOS", 900008},
    {"FG_DEBUGOUTPIXEL", 900009},
    {"FG_DEBUGREADY", 900012},
    {"FG_DEBUGSAVECONFIG", 900013},
    {"FG_VANTAGEPOINT", 300112},
    {"FG_SENSORWIDTH", 200220},
    {"FG_WIDTH", 100},
    {"FG_HEIGHT", 200},
    {"FG_XOFFSET", 300},
    {"FG_YOFFSET", 400},
    {"FG_FILLLEVEL", 110086},
    {"FG_OVERFLOW", 110087},
    {"FG_FORMAT", 700},
    {"FG_BITALIGNMENT", 4010},
    {"FG_PIXELDEPTH", 4000},
    {"FG_CUSTOM_BIT_SHIFT_RIGHT", 200396},
    {"FG_CAMERASIMULATOR_ENABLE", 30099},
    {"FG_CAMERASIMULATOR_WIDTH", 30102},
    {"FG_CAMERASIMULATOR_LINE_GAP", 30105},
    {"FG_CAMERASIMULATOR_HEIGHT", 200322},
    {"FG_CAMERASIMULATOR_FRAME_GAP", 200325},
    {"FG_CAMERASIMULATOR_PATTERN", 200326},
    {"FG_CAMERASIMULATOR_PATTERN_OFFSET", 200356},
    {"FG_CAMERASIMULATOR_ROLL", 200327},
    {"FG_CAMERASIMULATOR_SELECT_MODE", 200328},
    {"FG_CAMERASIMULATOR_PIXEL_FREQUENCY", 30106},
    {"FG_CAMERASIMULATOR_LINERATE", 200329},
    {"FG_CAMERASIMULATOR_FRAMERATE", 200352},
    {"FG_CAMERASIMULATOR_TRIGGER_MODE", 200355},
    {"FG_CAMERASIMULATOR_ACTIVE", 30101},
    {"FG_CAMERASIMULATOR_PASSIVE", 30100},
    {"FG_IMG_SELECT_PERIOD", 25110},
    {"FG_IMG_SELECT", 25111},
    {"FG_LUT_TYPE", 110017},
    {"FG_LUT_IMPLEMENTATION_TYPE", 300006},
    {"FG_LUT_IN_BITS", 300007},
    {"FG_LUT_OUT_BITS", 300008},
    {"FG_LUT_VALUE_RED", 300009},
    {"FG_LUT_VALUE_GREEN", 300010},
    {"FG_LUT_VALUE_BLUE", 300011},
    {"FG_LUT_CUSTOM_FILE", 300000},
    {"FG_LUT_SAVE_FILE", 110021},
    {"FG_PROCESSING_OFFSET", 300004},
    {"FG_PROCESSING_GAIN", 300002},
    {"FG_PROCESSING_GAMMA", 300003},
    {"FG_PROCESSING_INVERT", 300005},
    {"FG_SCALINGFACTOR_GREEN", 13030},
    {"FG_SCALINGFACTOR_RED", 13000},
    {"FG_SCALINGFACTOR_BLUE", 13010},
    {"FG_AREATRIGGERMODE", 300200},
    {"FG_TRIGGERSTATE", 300201},
    {"FG_TRIGGER_FRAMESPERSECOND", 90},
    {"FG_TRIGGER_EXCEEDED_PERIOD_LIMITS", 300202},
    {"FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR", 300203},
    {"FG_TRIGGERIN_DEBOUNCE", 300204},
    {"FG_DIGIO_INPUT", 14010},
    {"FG_TRIGGERCAMERA_INPUT_MONITOR", 200339},
    {"FG_TRIGGERCAMERA_GPI_MONITOR", 200340},
    {"FG_TRIGGERIN_SRC", 8110},
    {"FG_TRIGGERIN_POLARITY", 8116},
    {"FG_TRIGGERIN_DOWNSCALE", 300205},
    {"FG_TRIGGERIN_DOWNSCALE_PHASE", 300206},
    {"FG_SENDSOFTWARETRIGGER", 8800},
    {"FG_SOFTWARETRIGGER_IS_BUSY", 110075},
    {"FG_SOFTWARETRIGGER_QUEUE_FILLLEVEL", 8802},
    {"FG_TRIGGERIN_STATS_SOURCE", 200398},
    {"FG_TRIGGERIN_STATS_POLARITY", 200399},
    {"FG_TRIGGERIN_STATS_PULSECOUNT", 300207},
    {"FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR", 300208},
    {"FG_TRIGGERIN_STATS_FREQUENCY", 300209},
    {"FG_TRIGGERIN_STATS_MINFREQUENCY", 300210},
    {"FG_TRIGGERIN_STATS_MAXFREQUENCY", 300211},
    {"FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR", 300212},
    {"FG_TRIGGER_MULTIPLY_PULSES", 300213},
    {"FG_TRIGGERQUEUE_MODE", 300214},
    {"FG_TRIGGERQUEUE_FILLLEVEL", 300215},
    {"FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD", 300240},
    {"FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD", 300241},
    {"FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE", 300216},
    {"FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE", 300217},
    {"FG_TRIGGER_PULSEFORMGEN0_DELAY", 300218},
    {"FG_TRIGGER_PULSEFORMGEN0_WIDTH", 300219},
    {"FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE", 300220},
    {"FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE", 300221},
    {"FG_TRIGGER_PULSEFORMGEN1_DELAY", 300222},
    {"FG_TRIGGER_PULSEFORMGEN1_WIDTH", 300223},
    {"FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE", 300224},
    {"FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE_PHASE", 300225},
    {"FG_TRIGGER_PULSEFORMGEN2_DELAY", 300226},
    {"FG_TRIGGER_PULSEFORMGEN2_WIDTH", 300227},
    {"FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE", 300228},
    {"FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE_PHASE", 300229},
    {"FG_TRIGGER_PULSEFORMGEN3_DELAY", 300230},
    {"FG_TRIGGER_PULSEFORMGEN3_WIDTH", 300231},
    {"FG_TRIGGERCAMERA_OUT_SELECT", 200338},
    {"FG_TRIGGERCAMERA_GPO0", 200330},
    {"FG_TRIGGERCAMERA_GPO1", 200331},
    {"FG_TRIGGERCAMERA_GPO2", 200332},
    {"FG_TRIGGERCAMERA_GPO3", 200333},
    {"FG_TRIGGERCAMERA_GPO4", 200334},
    {"FG_TRIGGERCAMERA_GPO5", 200335},
    {"FG_TRIGGERCAMERA_GPO6", 200336},
    {"FG_TRIGGERCAMERA_GPO7", 200337},
    {"FG_TRIGGEROUT_SELECT_GPO_0", 200384},
    {"FG_TRIGGEROUT_SELECT_GPO_1", 200385},
    {"FG_TRIGGEROUT_SELECT_GPO_2", 200386},
    {"FG_TRIGGEROUT_SELECT_GPO_3", 200387},
    {"FG_TRIGGEROUT_SELECT_GPO_4", 200388},
    {"FG_TRIGGEROUT_SELECT_GPO_5", 200389},
    {"FG_TRIGGEROUT_SELECT_GPO_6", 200390},
    {"FG_TRIGGEROUT_SELECT_GPO_7", 200391},
    {"FG_TRIGGEROUT_STATS_SOURCE", 300236},
    {"FG_TRIGGEROUT_STATS_PULSECOUNT", 300237},
    {"FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR", 300238},
    {"FG_MISSING_CAMERA_FRAME_RESPONSE", 300248},
    {"FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR", 300249},
    {"FG_TRIGGER_OUTPUT_EVENT_SELECT", 300242},
};
// 155 entries: the count Fg_getNrOfParameter reports with both switches off, and the bound of the
// index loop below.
static_assert(std::size(kExpectedParameters) == 155);

TEST_F(DuoAreaBayerTest, PublishesEveryUserParameterByIndexNameAndId) {
    // Both switches are cleared so no DRA or DQVA entries extend the list past 155.
    kelo::testing::EnvironmentGuard noDra("KELO_ENABLE_DRA", nullptr);
    kelo::testing::EnvironmentGuard noDqva("KELO_ENABLE_DQVA", nullptr);
    start();
    Fg_Struct* fg = started->fg();
    ASSERT_EQ(library->Fg_getNrOfParameter(fg), 155);
    // For each index, name and id must agree three ways: index to name, index to id, and name back
    // to id.
    for (int32_t index = 0; index < 155; ++index) {
        const NameAndId& expected = kExpectedParameters[index];
        const char* name = library->Fg_getParameterName(fg, index);
        ASSERT_NE(name, nullptr) << index;
        EXPECT_STREQ(name, expected.name) << index;
        EXPECT_EQ(library->Fg_getParameterId(fg, index), expected.id) << expected.name;
        EXPECT_EQ(library->Fg_getParameterIdByName(fg, expected.name), expected.id) << expected.name;
    }
    // The first index past the end yields no name.
    EXPECT_EQ(library->Fg_getParameterName(fg, 155), nullptr);
    // A name that is not published yields FG_ERROR_INVALID_PARAMETER instead of an id.
    EXPECT_EQ(library->Fg_getParameterIdByName(fg, "FG_PARAM_DESCR"), FG_ERROR_INVALID_PARAMETER);
}

TEST_F(DuoAreaBayerTest, ResolvesEveryQvParameterWithoutWarning) {
    start();
    const DuoAreaBayer& impl = wrapper();
    // Every QV on the applet's name list must get an id of at least 1 from the design. An id below
    // 1 marks a name that did not resolve.
    for (size_t i = 0; i < kQvCount; ++i) {
        EXPECT_GE(impl.qvIds[i], 1) << qvNames[i].name;
    }
    // Resolving the complete design must log no warning at all.
    EXPECT_EQ(warnings(), std::vector<std::string>{});
}

TEST_F(DuoAreaBayerTest, QvNameTheDesignLacksKeepsTheSdkAnswerAndIsLoggedOnce) {
    const std::string missing = "Device1_Process2_Trigger_TriggerCam1_Synchronize_SlaveMode_Select";
    // The package is built with this param line taken out, so the design no longer knows the QV
    // name.
    startWithPackage(packageWith("param " + missing + " uint32 0\n", ""));
    const DuoAreaBayer& impl = wrapper();
    // Only the missing QV stays below 1; its neighbour in the same TriggerCam1 block still
    // resolves.
    EXPECT_LT(impl.qvIds[static_cast<size_t>(Qv::Process2_Trigger_TriggerCam1_Synchronize_SlaveMode_Select)], 1);
    EXPECT_GE(impl.qvIds[static_cast<size_t>(Qv::Process2_Trigger_TriggerCam1_PulseFormGenerators_Clear_Mode)], 1);
    // Camera 1's slave-select role reports the same unresolved id, so the role lookup follows the
    // QV table.
    EXPECT_LT(impl.cameraQvId(1, kelo::features::CameraQv::ProcessT_Trigger_TriggerCamN_Synchronize_SlaveMode_Select),
              1);
    // Exactly one warning, naming the QV that could not be resolved.
    EXPECT_EQ(warnings(), std::vector<std::string>{"cannot retrieve QV id for QV parameter: '" + missing + "'"});
}

// The roles of the applet's families, expanded for both cameras and the
// board, name exactly the applet's list: no name is left without a role, and
// no role but camera A's slave select (only camera B can follow), the banks
// beyond the fourth and the roles of other designs (a buffer over two DRAM
// banks, the table's switch) misses its name.
TEST_F(DuoAreaBayerTest, RolesExpandPerCameraToExactlyTheAppletsNames) {
    using kelo::features::CameraQv;
    start();
    const DuoAreaBayer& impl = wrapper();
    // Tells whether the applet's profile lists a family. Roles whose family is not listed are
    // skipped.
    const auto listedFamily = [&impl](kelo::features::FamilyId family) {
        for (const kelo::features::Family* each : impl.profile.base.families) {
            if (each->id == family) {
                return true;
            }
        }
        return false;
    };
    std::set<std::string> reached;
    for (int32_t camera : {0, 1}) {
        for (size_t role = 0; role < kelo::features::kCameraQvCount; ++role) {
            if (!listedFamily(kelo::features::cameraRoleFamilies[role])) {
                continue;
            }
            if (camera == 0 &&
                role == static_cast<size_t>(CameraQv::ProcessT_Trigger_TriggerCamN_Synchronize_SlaveMode_Select)) {
                continue;
            }
            // The design has four of the eight lookup-table banks the roles name.
            if (role >= static_cast<size_t>(CameraQv::ProcessN_LookupTable_R_4_LUTcontent) &&
                role <= static_cast<size_t>(CameraQv::ProcessN_LookupTable_B_7_LUTcontent)) {
                continue;
            }
            if (role == static_cast<size_t>(CameraQv::ProcessN_Buffer_0_DRAM_DRAM_A_0_FillLevel) ||
                role == static_cast<size_t>(CameraQv::ProcessN_Buffer_0_DRAM_DRAM_A_1_FillLevel) ||
                role == static_cast<size_t>(CameraQv::ProcessN_LookupTable_EnableLUT_Value)) {
                continue;
            }
            // Each role becomes the concrete QV name for this camera. Collecting the names in a
            // set makes the comparison ignore order and repeats.
            reached.insert(kelo::features::expandRole(
                kelo::features::cameraRoleName(kelo::features::bayerWhiteBalanceRoleNames, static_cast<CameraQv>(role)),
                camera, 2, camera));
        }
    }
    // Board roles are expanded once, with index 0.
    for (size_t role = 0; role < kelo::features::kBoardQvCount; ++role) {
        if (listedFamily(kelo::features::boardRoleFamilies[role])) {
            reached.insert(kelo::features::expandRole(kelo::features::boardQvRoles[role], 0, 2, 0));
        }
    }
    std::set<std::string> listed;
    for (const kelo::applet::QvName& name : qvNames) {
        listed.insert(name.name);
    }
    // Set equality checks both directions: no listed name lacks a role, and no reached role lacks
    // a listed name.
    EXPECT_EQ(reached, listed);

    const auto slave = CameraQv::ProcessT_Trigger_TriggerCamN_Synchronize_SlaveMode_Select;
    // Camera 0 has no slave-select QV and gets 0. Camera 1's role maps to the Process2 TriggerCam1
    // QV.
    EXPECT_EQ(impl.cameraQvId(0, slave), 0);
    EXPECT_EQ(impl.cameraQvId(1, slave),
              impl.qvIds[static_cast<size_t>(Qv::Process2_Trigger_TriggerCam1_Synchronize_SlaveMode_Select)]);
    // Per-camera roles map camera 0 to Process0 and camera 1 to Process1.
    EXPECT_EQ(impl.cameraQvId(0, CameraQv::ProcessN_Buffer_0_XLength),
              impl.qvIds[static_cast<size_t>(Qv::Process0_Buffer_0_XLength)]);
    EXPECT_EQ(impl.cameraQvId(1, CameraQv::ProcessN_Buffer_0_XLength),
              impl.qvIds[static_cast<size_t>(Qv::Process1_Buffer_0_XLength)]);
}

// ---- Info ------------------------------------------------------------------

struct InfoCase {
    // Query code passed as Info's first argument; index and subIndex follow it.
    int32_t query;
    uint32_t index;
    uint32_t subIndex;
    // Expected return value, either a result or an error code.
    int32_t result;
    const char* text; // expected in *data, or null when data is not written
};

TEST_F(DuoAreaBayerTest, InfoAnswersEachQuery) {
    // Index 2 or 0xFFFFFFFF, or a nonzero subIndex, on the indexed queries gives
    // FG_ERROR_INVALID_PARAMETER. Codes 0 and 4097 give FG_ERROR_NOT_SUPPORTED.
    const InfoCase cases[] = {
        {0x350, 0, 0, 0, nullptr},
        {0x410, 0, 0, 0, nullptr},
        {0x413, 0, 0, 0, "6f1d2c84-3a57-4b09-9e21-5c8d7a40b3e6"},
        {0x414, 0, 0, 0, "b27e9f10-84c3-4d6a-a1f5-0e93c6d2478b"},
        {0x415, 0, 0, 1, nullptr},
        {0x700, 0, 0, 2, nullptr},
        {0x750, 0, 0, 2, nullptr},
        {0x760, 0, 0, 2, nullptr},
        {0x800, 0, 0, 131073, nullptr},
        {0x870, 0, 0, 0, nullptr},
        {0x880, 0, 0, 2646, nullptr},
        {0x890, 0, 0, 0, nullptr},
        {0xA00, 0, 0, 0, nullptr},
        {0xB00, 0, 0, 1, nullptr},
        {0xC00, 0, 0, 0, nullptr},
        {0xD00, 0, 0, 0, nullptr},
        {0x1010, 0, 0, 0, "Capturelets:Area"},
        {0x1020, 0, 0, 0,
         "class=standard,family=acquisition,type=dual,sensortype=area,color=bayer,interface=cxp,lag=2"},
        {0x1050, 0, 0, 0, "DuoAreaBayer"},
        {0x1060, 0, 0, 0, "2.1.2.5"},
        {0x1070, 0, 0, 0, "2.1.2.5.20190304.102107"},
        {0x1200, 0, 0, 2, nullptr},
        {0x1210, 1, 0, 1, nullptr},
        {0x1210, 2, 0, FG_ERROR_INVALID_PARAMETER, nullptr},
        {0x1220, 0, 0, 1, nullptr},
        {0x1230, 1, 0, 1, nullptr},
        {0x1230, 1, 1, FG_ERROR_INVALID_PARAMETER, nullptr},
        {0x1230, 2, 0, FG_ERROR_INVALID_PARAMETER, nullptr},
        {0x1240, 0, 0, 0, nullptr},
        {0x1250, 1, 0, 1, nullptr},
        {0x1260, 0, 0, 10, nullptr},
        {0x1260, 1, 0, 10, nullptr},
        {0x1260, 2, 0, FG_ERROR_INVALID_PARAMETER, nullptr},
        {0x1260, 0xFFFFFFFFu, 0, FG_ERROR_INVALID_PARAMETER, nullptr},
        {0, 0, 0, FG_ERROR_NOT_SUPPORTED, nullptr},
        {4097, 0, 0, FG_ERROR_NOT_SUPPORTED, nullptr},
    };
    for (const InfoCase& c : cases) {
        const char* text = nullptr;
        // The first out cell is null and the text cell starts null. It must stay null unless the
        // case expects a string.
        EXPECT_EQ(library->Info(c.query, c.index, c.subIndex, nullptr, &text), c.result) << std::hex << c.query;
        if (c.text != nullptr) {
            ASSERT_NE(text, nullptr) << std::hex << c.query;
            EXPECT_STREQ(text, c.text) << std::hex << c.query;
        } else {
            EXPECT_EQ(text, nullptr) << std::hex << c.query;
        }
        // Without out cells the result is the same and nothing is written.
        EXPECT_EQ(library->Info(c.query, c.index, c.subIndex, nullptr, nullptr), c.result);
    }
    const char* description = nullptr;
    // Only the start of the description is checked, via rfind at position 0.
    EXPECT_EQ(library->Info(0x1000, 0, 0, nullptr, &description), 0);
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(std::string(description).rfind("Capturelet with support of TurboDMA-A technology", 0), 0u);
}

TEST_F(DuoAreaBayerTest, InfoHandsOutTheRealIconAndPackage) {
    uint64_t size = 0;
    const unsigned char* icon = nullptr;
    // Query 0x411 returns a pointer to the icon's bytes and writes their count into size.
    ASSERT_EQ(library->Info(0x411, 0, 0, &size, &icon), 0);
    ASSERT_NE(icon, nullptr);
    // 33 bytes is the smallest size that holds the 8-byte signature plus the IHDR chunk (4 length,
    // 4 type, 13 data, 4 CRC) compared next.
    ASSERT_GT(size, 33u);
    EXPECT_EQ(std::memcmp(icon, "\x89PNG\r\n\x1a\n", 8), 0);
    // IHDR: 32 x 32, 8 bits per channel, colour type 6 (RGBA).
    EXPECT_EQ(std::memcmp(icon + 12, "IHDR\0\0\0\x20\0\0\0\x20\x08\x06", 14), 0);
    // The last chunk is IEND followed by its 4-byte CRC, so its type starts 8 bytes before the
    // end.
    EXPECT_EQ(std::memcmp(icon + size - 8, "IEND", 4), 0);

    // The embedded package must begin with its header line and name this design.
    const std::string package = embeddedPackage();
    EXPECT_EQ(package.rfind("kelo-package 1\n", 0), 0u);
    EXPECT_NE(package.find("design DuoAreaBayer"), std::string::npos);

    int32_t zero = -1;
    // The cell starts at -1, so reading 0 afterwards proves query 0x900 wrote it.
    EXPECT_EQ(library->Info(0x900, 0, 0, &zero, nullptr), 0);
    EXPECT_EQ(zero, 0);
}

TEST_F(DuoAreaBayerTest, InfoRemembersTheLastHandles) {
    // The value 1 marks the cell as untouched. Before start, query 0x1030 writes null into it;
    // after start, it writes the started board's handle.
    void* board = reinterpret_cast<void*>(1);
    EXPECT_EQ(library->Info(0x1030, 0, 0, &board, nullptr), 0);
    EXPECT_EQ(board, nullptr);
    start();
    EXPECT_EQ(library->Info(0x1030, 0, 0, &board, nullptr), 0);
    EXPECT_EQ(board, started->board());
    void* package = nullptr;
    // After start, query 0x1040 hands out a non-null package handle.
    EXPECT_EQ(library->Info(0x1040, 0, 0, &package, nullptr), 0);
    EXPECT_NE(package, nullptr);
}

TEST_F(DuoAreaBayerTest, InfoResolvesEnumerationNames) {
    // Names are matched exactly and case-sensitively: the lowercase pixel format, a name the table
    // lacks and the empty string all fail.
    const std::pair<const char*, int32_t> cases[] = {
        {"BayerRG12", 803},
        {"BayerGR8", 785},
        {"BayerBG14", 836},
        {"FG_VANTAGEPOINT_TOP_RIGHT", 1},
        {"ATM_SYNCHRONIZED", 3},
        {"FG_COL48", 6},
        {"NOT_PULSEGEN3", 9},
        {"NOT_BYPASS_FRONT_GPI_3", 43},
        {"TRGINSRC_GPI_7", 7},
        {"bayerrg12", FG_ERROR_INVALID_PARAMETER},
        {"FG_VANTAGEPOINT_BOTTOM_LEFT", FG_ERROR_INVALID_PARAMETER},
        {"", FG_ERROR_INVALID_PARAMETER},
    };
    for (const auto& [name, value] : cases) {
        EXPECT_EQ(library->Info(0x1100, 0, 0, const_cast<char*>(name), nullptr), value) << name;
    }
    // A null name pointer also gives FG_ERROR_INVALID_PARAMETER.
    EXPECT_EQ(library->Info(0x1100, 0, 0, nullptr, nullptr), FG_ERROR_INVALID_PARAMETER);
}

TEST_F(DuoAreaBayerTest, InfoNamesAgreeWithTheValueNameRows) {
    // The table Info resolves names from combines the pixel-format rows with the shared value
    // names.
    const std::vector<kelo::applet::EnumNameRow> names =
        kelo::features::infoEnumNamesOf(pixelFormatRows, kelo::features::sharedInfoValueNames);
    size_t matched = 0;
    for (const NodeRow& node : parameterNodes) {
        for (const kelo::applet::ValueNameRow& row : node.entries) {
            for (const kelo::applet::EnumNameRow& name : names) {
                // Each table name that equals an entry's symbol must carry the same value. More
                // than 100 matches ensure the check covers most of the enumerations.
                if (std::string_view(name.name) == row.symbol) {
                    EXPECT_EQ(name.value, row.value) << name.name;
                    ++matched;
                }
            }
        }
    }
    EXPECT_GT(matched, 100u);
}

TEST_F(DuoAreaBayerTest, InfoNameTableIsBuiltOnceUnderConcurrentFirstQueries) {
    // 16 threads each run 50 lookups with no start() before them, so the first queries race each
    // other. Any answer other than 66 counts as wrong.
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 16; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                if (library->Info(0x1100, 0, 0, const_cast<char*>("CAM_B_NOT_PULSEGEN2"), nullptr) != 66) {
                    ++wrong;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong.load(), 0);
}

// ---- events ------------------------------------------------------------------

TEST_F(DuoAreaBayerTest, EventsAreBoundToTheirDesignEvents) {
    start();
    Fg_Struct* fg = started->fg();
    // Each event is a single bit. FG_OVERFLOW_CAM0 is bit 0, under its user name and its design
    // name alike; CAM1 is bit 3, the trigger inputs run from bit 6 to bit 21, and
    // TRIGGER_OUTPUT_CAM1 is bit 31.
    EXPECT_EQ(library->Fg_getEventMask(fg, "FG_OVERFLOW_CAM0"), 1u);
    EXPECT_EQ(library->Fg_getEventMask(fg, "Device1_Process0_Overflow_Overflow"), 1u);
    EXPECT_STREQ(library->Fg_getEventName(fg, 1), "FG_OVERFLOW_CAM0");
    EXPECT_EQ(library->Fg_getEventMask(fg, "FG_OVERFLOW_CAM1"), uint64_t{1} << 3);
    EXPECT_EQ(library->Fg_getEventMask(fg, "FG_TRIGGER_INPUT0_RISING"), uint64_t{1} << 6);
    EXPECT_EQ(library->Fg_getEventMask(fg, "FG_TRIGGER_INPUT7_FALLING"), uint64_t{1} << 21);
    EXPECT_EQ(library->Fg_getEventMask(fg, "FG_TRIGGER_OUTPUT_CAM1"), uint64_t{1} << 31);
    EXPECT_STREQ(library->Fg_getEventName(fg, uint64_t{1} << 31), "FG_TRIGGER_OUTPUT_CAM1");
    // Lookup is case-sensitive. A failed lookup returns mask 0 and sets the last error.
    EXPECT_EQ(library->Fg_getEventMask(fg, "fg_overflow_cam0"), 0u);
    EXPECT_EQ(library->Fg_getLastErrorNumber(fg), FG_ERROR_INVALID_PARAMETER);
    // Mask 3 covers two bits, so no single event name answers it.
    EXPECT_EQ(library->Fg_getEventName(fg, 3), nullptr);
    EXPECT_EQ(warnings(), std::vector<std::string>{});
}

TEST_F(DuoAreaBayerTest, EventTheDesignLacksIsReportedOncePerBinding) {
    const std::string pin3 = "Device1_Process2_Trigger_TriggerInput_InputEvents_InputEvents_Pin3";
    const std::string overflow1 = "Device1_Process1_Overflow_Overflow";
    // Renaming keeps the indices, so only the two bindings lose their event.
    std::string package = packageWith(" " + pin3 + " 1\n", " Device1_Renamed_Pin3 1\n");
    const size_t at = package.find(" " + overflow1 + " 1\n");
    ASSERT_NE(at, std::string::npos);
    package.replace(at, overflow1.size() + 4, " Device1_Renamed_Overflow 1\n");
    startWithPackage(package);
    Fg_Struct* fg = started->fg();
    // The two bindings that lost their design event get mask 0. Input 3's falling event keeps bit
    // 13.
    EXPECT_EQ(library->Fg_getEventMask(fg, "FG_TRIGGER_INPUT3_RISING"), 0u);
    EXPECT_EQ(library->Fg_getEventMask(fg, "FG_OVERFLOW_CAM1"), 0u);
    EXPECT_EQ(library->Fg_getEventMask(fg, "FG_TRIGGER_INPUT3_FALLING"), uint64_t{1} << 13);
    const std::string pin3Warning = "cannot retrieve event id for internal event: '" + pin3 + "'";
    const std::string overflowWarning = "cannot retrieve event id for internal event: '" + overflow1 + "'";
    // Pin3's design event serves two bindings, and each logs its own warning, in binding order.
    EXPECT_EQ(warnings(), (std::vector<std::string>{pin3Warning, overflowWarning, pin3Warning}));
}

TEST_F(DuoAreaBayerTest, EventsAfterAGapAreNotRegistered) {
    // Without index 4 the design's list ends at index 3.
    const std::string frameStart1 = "event 4 Device1_Process2_Trigger_Monitoring_FVALEvents_Cam1_FrameStart 1\n";
    // The event line at index 4 is taken out of the package, leaving a gap after index 3.
    startWithPackage(packageWith(frameStart1, ""));
    Fg_Struct* fg = started->fg();
    // Events before the gap keep their bits: CAM1's overflow is still bit 3.
    EXPECT_EQ(library->Fg_getEventMask(fg, "FG_OVERFLOW_CAM1"), uint64_t{1} << 3);
    // Events past the gap have mask 0, whether looked up by user name or by design name.
    EXPECT_EQ(library->Fg_getEventMask(fg, "FG_END_OF_FRAME_CAM_PORT_1"), 0u);
    EXPECT_EQ(library->Fg_getEventMask(fg, "FG_TRIGGER_INPUT0_RISING"), 0u);
    EXPECT_EQ(library->Fg_getEventMask(fg, "Device1_Process2_Trigger_TriggerInput_InputEvents_InputEvents_Pin0"), 0u);
    // 29 bindings of camera 0 and 1 find nothing beyond the gap: 16 trigger
    // inputs twice, 5 monitors twice, and the two frame events of camera 1.
    EXPECT_EQ(warnings().size(), 16u * 2 + 5 * 2 + 2);
}

TEST_F(DuoAreaBayerTest, EventOfAnotherKindIsKnownOnlyByItsUserName) {
    // The overflow event line is changed only in its last column, from 1 to 2.
    startWithPackage(packageWith("event 0 Device1_Process0_Overflow_Overflow 1\n",
                                 "event 0 Device1_Process0_Overflow_Overflow 2\n"));
    Fg_Struct* fg = started->fg();
    // The user binding still yields bit 0 and its name, while lookup by the design name now
    // returns 0.
    EXPECT_EQ(library->Fg_getEventMask(fg, "FG_OVERFLOW_CAM0"), 1u);
    EXPECT_EQ(library->Fg_getEventMask(fg, "Device1_Process0_Overflow_Overflow"), 0u);
    EXPECT_STREQ(library->Fg_getEventName(fg, 1), "FG_OVERFLOW_CAM0");
}

} // namespace
} // namespace kelo::duoareabayer::test
