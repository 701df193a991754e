// The exported interface, driven the way the SDK drives an applet.
#include "TestAppletIds.h"
#include "kelo/sim/SimControl.h"
#include "kelo/testing/AppletLibrary.h"
#include "kelo/testing/EnvironmentGuard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kelo::core::testapplet;
using kelo::testing::AppletLibrary;
using kelo::testing::StartedApplet;

// Each test starts with a reset simulator, a freshly loaded library and a started applet. A failed
// start stops the test and prints the start result.
class ExportsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kelo::sim::reset();
        library = std::make_unique<AppletLibrary>(kelo::testing::appletPath("TestApplet"));
        applet = std::make_unique<StartedApplet>(*library, 0);
        ASSERT_TRUE(applet->started()) << applet->startResult();
    }

    // The applet goes before the library it was started from, so its cleanup can still call into
    // the library.
    void TearDown() override {
        applet.reset();
        library.reset();
    }

    std::unique_ptr<AppletLibrary> library;
    std::unique_ptr<StartedApplet> applet;
};

// A null Fg_Struct and a record whose first member is null must both be refused before any SDK
// call. The zero Fg_AcquireEx count at the end checks that.
TEST_F(ExportsTest, EveryExportGivesItsNullResultForANullRecordOrWrapper) {
    AppletLibrary& l = *library;
    Fg_Struct emptyRecord{nullptr};
    for (Fg_Struct* fg : {static_cast<Fg_Struct*>(nullptr), &emptyRecord}) {
        char text[8] = {};
        uint64_t size = sizeof text;
        int32_t value = 0;
        // Results are widened to int64_t so 32-bit and 64-bit exports fit in one table.
        const std::vector<std::pair<const char*, int64_t>> codes = {
            {"Fg_getAppletId", l.Fg_getAppletId(fg, nullptr)},
            {"Fg_setParameterWithType", l.Fg_setParameterWithType(fg, kGainId, &value, 0, 2)},
            {"Fg_getParameterWithType", l.Fg_getParameterWithType(fg, kGainId, &value, 0, 2)},
            {"Fg_freeParameterStringWithType", l.Fg_freeParameterStringWithType(fg, kLabelId, text, 0, 22)},
            {"Fg_getNrOfParameter", l.Fg_getNrOfParameter(fg)},
            {"Fg_getParameterId", l.Fg_getParameterId(fg, 0)},
            {"Fg_getParameterIdByName", l.Fg_getParameterIdByName(fg, "FG_GAIN")},
            {"Fg_getStatusEx", l.Fg_getStatusEx(fg, 1, 2, 0, nullptr)},
            {"Fg_saveConfig", l.Fg_saveConfig(fg, "x.mcf")},
            {"Fg_loadConfig", l.Fg_loadConfig(fg, "x.mcf")},
            {"Fg_AcquireEx", l.Fg_AcquireEx(fg, 0, 1, 0, nullptr)},
            {"Fg_stopAcquireEx", l.Fg_stopAcquireEx(fg, 0, nullptr, 0)},
            {"Fg_getLastPicNumberEx", l.Fg_getLastPicNumberEx(fg, 0, nullptr)},
            {"Fg_getLastPicNumberBlockingEx", l.Fg_getLastPicNumberBlockingEx(fg, 1, 0, 10, nullptr)},
            {"Fg_FreeGrabber", l.Fg_FreeGrabber(fg)},
            {"Fg_getLastErrorNumber", l.Fg_getLastErrorNumber(fg)},
            {"Fg_getParameterInfoXML", l.Fg_getParameterInfoXML(fg, 0, text, &size)},
            {"Fg_FreeShading", l.Fg_FreeShading(fg, 1, 2, 3)},
            {"Shad_SetSubValueLine", l.Shad_SetSubValueLine(fg, 1, 2, 3, 1.0f)},
            {"Shad_SetMultValueLine", l.Shad_SetMultValueLine(fg, 1, 2, 3, 1.0f)},
            {"Shad_SetFixedPatternNoiseLine", l.Shad_SetFixedPatternNoiseLine(fg, 1, 2, 3, 1)},
            {"Shad_GetMaxLine", l.Shad_GetMaxLine(fg, 1, 2, 3)},
            {"Shad_GetAccess", l.Shad_GetAccess(fg, 1, 2, 3)},
            {"Shad_FreeAccess", l.Shad_FreeAccess(fg, 1, 2, 3)},
            {"Shad_WriteActLine", l.Shad_WriteActLine(fg, 1, 2, 3)},
        };
        for (const auto& [name, code] : codes) {
            EXPECT_EQ(code, FG_ERROR_NULL_HANDLE) << name;
        }
        // Exports that return a pointer give null, and the event mask gives 0, instead of an error
        // code.
        EXPECT_EQ(l.Fg_getParameterName(fg, 0), nullptr);
        EXPECT_EQ(l.Fg_getParameterInfo(fg, 0), nullptr);
        EXPECT_EQ(l.Fg_AllocShading(fg, 1, 2, 3), nullptr);
        EXPECT_EQ(l.Fg_getEventMask(fg, "FG_OVERFLOW_CAM0"), 0u);
        EXPECT_EQ(l.Fg_getEventName(fg, 1), nullptr);
    }
    EXPECT_EQ(kelo::sim::sdkCallCount("Fg_AcquireEx"), 0u);
    // Calls on a bad handle leave the started applet's last error untouched.
    EXPECT_EQ(applet->lastError(), 0);
}

// The forwarding exports: entry result, last error after it.
struct ForwardCase {
    const char* entry;
    bool wide; // a 64-bit result
    // Takes the library and the record so each case runs against the fixture's applet.
    std::function<int64_t(AppletLibrary&, Fg_Struct*)> call;
};

// Each case names the SDK entry its export forwards to. The simulator counts calls to that entry
// and lets the test choose its result.
std::vector<ForwardCase> forwardCases() {
    return {
        {"Fg_getAppletId", false, [](AppletLibrary& l, Fg_Struct* fg) { return l.Fg_getAppletId(fg, nullptr); }},
        {"Fg_getStatusEx", true,
         [](AppletLibrary& l, Fg_Struct* fg) { return l.Fg_getStatusEx(fg, 7, 1LL << 40, 1, nullptr); }},
        {"Fg_AcquireEx", false,
         [](AppletLibrary& l, Fg_Struct* fg) { return l.Fg_AcquireEx(fg, 1, 1LL << 33, 4, nullptr); }},
        {"Fg_stopAcquireEx", false,
         [](AppletLibrary& l, Fg_Struct* fg) { return l.Fg_stopAcquireEx(fg, 1, nullptr, 2); }},
        {"Fg_getLastPicNumberEx", true,
         [](AppletLibrary& l, Fg_Struct* fg) { return l.Fg_getLastPicNumberEx(fg, 1, nullptr); }},
        {"Fg_getLastPicNumberBlockingEx", true,
         [](AppletLibrary& l, Fg_Struct* fg) { return l.Fg_getLastPicNumberBlockingEx(fg, 5, 1, 100, nullptr); }},
    };
}

// Each case runs three rounds, with a positive result, a negative one and zero. Each round checks
// both the returned value and the last error.
TEST_F(ExportsTest, ForwardedCallsPassTheSdkResultAndKeepItsErrorNumber) {
    for (const ForwardCase& c : forwardCases()) {
        SCOPED_TRACE(c.entry);
        // For a wide entry, 2^35 only fits in 64 bits, so a result narrowed to 32 bits on the way
        // back would not compare equal.
        const int64_t positive = c.wide ? (int64_t{1} << 35) : 12;
        kelo::sim::setEntryResult(c.entry, positive);
        EXPECT_EQ(c.call(*library, applet->fg()), positive);
        EXPECT_EQ(applet->lastError(), 0);
        EXPECT_EQ(kelo::sim::sdkCallCount(c.entry), 1u);

        // A failure leaves the SDK's own error number for the inner handle.
        kelo::sim::setEntryResult(c.entry, -3);
        EXPECT_EQ(c.call(*library, applet->fg()), -3);
        EXPECT_NE(applet->lastError(), 0);
        // After a failure the error number is fetched from the SDK, so Fg_getLastErrorNumber must
        // have been called.
        EXPECT_GT(kelo::sim::sdkCallCount("Fg_getLastErrorNumber"), 0u);

        // A zero result after a failure clears the last error again.
        kelo::sim::setEntryResult(c.entry, 0);
        EXPECT_EQ(c.call(*library, applet->fg()), 0);
        EXPECT_EQ(applet->lastError(), 0);
    }
}

// Freeing releases the inner handle and the package in the simulator and clears the record's
// applet pointer. The second free therefore meets a null wrapper.
TEST_F(ExportsTest, FreeGrabberFreesOnceAndThenReportsANullHandle) {
    EXPECT_EQ(applet->free(), 0);
    EXPECT_EQ(applet->fg()->applet, nullptr);
    EXPECT_EQ(kelo::sim::liveInnerHandles(), 0u);
    EXPECT_EQ(kelo::sim::openPackageCount(), 0u);
    EXPECT_EQ(applet->free(), FG_ERROR_NULL_HANDLE);
}

// All bits start set, so any upper half left over from the caller's memory would give a value
// other than 7.
TEST_F(ExportsTest, SixtyFourBitGetOfAThirtyTwoBitValueClearsTheUpperHalf) {
    uint32_t gain = 7;
    ASSERT_EQ(applet->set(kGainId, &gain, 0, FG_TYPE_UINT32), 0);
    uint64_t value = ~uint64_t{0};
    ASSERT_EQ(applet->get(kGainId, &value, 0, FG_TYPE_UINT64), 0);
    EXPECT_EQ(value, 7u);
}

TEST_F(ExportsTest, SetAndGetReportTheirResultAsLastError) {
    uint32_t gain = 5000;
    // 5000 is refused for the gain, and the refusal code is also stored as the last error.
    EXPECT_EQ(applet->set(kGainId, &gain, 0, FG_TYPE_UINT32), FG_ERROR_VALUE_RANGE);
    EXPECT_EQ(applet->lastError(), FG_ERROR_VALUE_RANGE);
    gain = 12;
    EXPECT_EQ(applet->set(kGainId, &gain, 1, FG_TYPE_UINT32), 0);
    EXPECT_EQ(applet->lastError(), 0);
    // DMA 1 reaches the second process of the simulated design.
    EXPECT_EQ(kelo::sim::readValue(applet->board(), "Device1_Process1_Gain", 0), kelo::sim::Value(uint32_t{12}));

    // Each refusal reason has its own code. The 1000001 row relies on register ids being closed
    // here; DirectRegisterAccessTest opens them.
    const std::vector<std::tuple<int32_t, uint32_t, int32_t>> failures = {
        {kStatusId, 0, FG_ERROR_NOT_AVAILABLE},   // read-only
        {987654, 0, FG_ERROR_INVALID_PARAMETER},  // unknown id
        {kGainId, 7, FG_ERROR_INVALID_PARAMETER}, // unknown DMA
        {1000001, 0, FG_ERROR_INVALID_PARAMETER}, // register space while direct access is off
    };
    for (const auto& [id, dma, code] : failures) {
        EXPECT_EQ(applet->set(id, &gain, dma, FG_TYPE_UINT32), code) << id;
        EXPECT_EQ(applet->lastError(), code);
    }
    // A null value pointer is refused in both directions.
    EXPECT_EQ(applet->set(kGainId, nullptr, 0, FG_TYPE_UINT32), FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(applet->get(kGainId, nullptr, 0, FG_TYPE_UINT32), FG_ERROR_INVALID_PARAMETER);
}

TEST_F(ExportsTest, DirectQvIdsReachTheSdkLessTheOffset) {
    const int32_t qvId = library->Fg_getParameterIdByName(applet->fg(), "FG_GAIN");
    ASSERT_EQ(qvId, kGainId);
    // The SDK numbers the design's parameters from 1: id 1 is the first one.
    uint32_t value = 33;
    EXPECT_EQ(applet->set(DirectQvIdOffset + 1, &value, 0, FG_TYPE_UINT32), 0);
    EXPECT_EQ(kelo::sim::readValue(applet->board(), "Device1_Process0_Gain", 0), kelo::sim::Value(uint32_t{33}));
    uint32_t back = 0;
    EXPECT_EQ(applet->get(DirectQvIdOffset + 1, &back, 0, FG_TYPE_UINT32), 0);
    EXPECT_EQ(back, 33u);
    // 2000000 itself is no direct QV id: the applet does not know it.
    EXPECT_EQ(applet->set(DirectQvIdOffset, &value, 0, FG_TYPE_UINT32), FG_ERROR_INVALID_PARAMETER);
    // An SDK failure is the result and the last error.
    EXPECT_LT(applet->set(DirectQvIdOffset + 999, &value, 0, FG_TYPE_UINT32), 0);
    // The last error holds the simulator's own unknown-id code, not an applet code.
    EXPECT_EQ(applet->lastError(), kelo::sim::kErrorUnknownId);
}

// A handed-out string can be released exactly once, and only with type 22 and the DMA index it was
// read from.
TEST_F(ExportsTest, StringsAreHandedOutAndReleasedOnce) {
    const char* label = "left camera";
    ASSERT_EQ(applet->set(kLabelId, label, 0, FG_TYPE_CHAR_BUFFER), 0);
    char* handedOut = nullptr;
    ASSERT_EQ(applet->get(kLabelId, &handedOut, 0, FG_TYPE_STRING_HANDOUT), 0);
    ASSERT_NE(handedOut, nullptr);
    EXPECT_STREQ(handedOut, "left camera");
    char buffer[64] = {};
    ASSERT_EQ(applet->get(kLabelId, buffer, 0, FG_TYPE_CHAR_BUFFER), 0);
    EXPECT_STREQ(buffer, "left camera");

    // Releasing with the buffer type is refused as the wrong type, yet the last error stays 0.
    EXPECT_EQ(library->Fg_freeParameterStringWithType(applet->fg(), kLabelId, handedOut, 0, FG_TYPE_CHAR_BUFFER),
              FG_ERROR_WRONG_TYPE);
    EXPECT_EQ(applet->lastError(), 0);
    // A wrong DMA index is refused, and the string stays handed out for the correct release that
    // follows.
    EXPECT_EQ(library->Fg_freeParameterStringWithType(applet->fg(), kLabelId, handedOut, 7, 22),
              FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(library->Fg_freeParameterStringWithType(applet->fg(), kLabelId, handedOut, 0, 22), 0);
    // A second release of the same pointer is refused, and this refusal does set the last error.
    EXPECT_EQ(library->Fg_freeParameterStringWithType(applet->fg(), kLabelId, handedOut, 0, 22),
              FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(applet->lastError(), FG_ERROR_INVALID_PARAMETER);
    // An SDK-owned string id on a camera process goes to the SDK.
    EXPECT_EQ(library->Fg_freeParameterStringWithType(applet->fg(), 3050, buffer, 0, 22),
              kelo::sim::kErrorNotHandedOut);
}

// A label is kept in a configuration file as one quoted text, so what the
// file could not give back is refused and the label stays.
TEST_F(ExportsTest, LabelsAConfigurationFileCannotKeepAreRefused) {
    // The label set first must survive every refused write.
    ASSERT_EQ(applet->set(kLabelId, "kept", 0, FG_TYPE_CHAR_BUFFER), 0);
    // Each of these texts contains one refused character: a single quote, ';', '=', '\n' or '\r'.
    for (const char* label : {"it's", "a;b", "a=b", "two\nlines", "cr\r"}) {
        EXPECT_EQ(applet->set(kLabelId, label, 0, FG_TYPE_CHAR_BUFFER), FG_ERROR_VALUE_RANGE) << label;
    }
    char buffer[64] = {};
    ASSERT_EQ(applet->get(kLabelId, buffer, 0, FG_TYPE_CHAR_BUFFER), 0);
    EXPECT_STREQ(buffer, "kept");
}

// For id 24114 the caller's buffer carries the parameter name in. With the handout type, the
// pointer to the description comes back in the buffer's first bytes.
TEST_F(ExportsTest, DescriptionsAreHandedOutByName) {
    char buffer[64] = "FG_GAIN";
    ASSERT_EQ(applet->get(24114, buffer, 1, FG_TYPE_STRING_HANDOUT), 0);
    char* text = nullptr;
    // memcpy reads the pointer out of the char array, which may not be aligned for a pointer.
    std::memcpy(&text, buffer, sizeof text);
    EXPECT_STREQ(text, "Gain of the camera.");
    EXPECT_EQ(library->Fg_freeParameterStringWithType(applet->fg(), 24114, text, 1, 22), 0);
    char unknown[64] = "FG_NOTHING";
    ASSERT_EQ(applet->get(24114, unknown, 0, FG_TYPE_STRING_HANDOUT), 0);
    std::memcpy(&text, unknown, sizeof text);
    // An unknown name yields "-", which is handed out and released like any other text.
    EXPECT_STREQ(text, "-");
    EXPECT_EQ(library->Fg_freeParameterStringWithType(applet->fg(), 24114, text, 0, 22), 0);
    // Any other type copies the text over the name in the caller's memory.
    char inPlace[64] = "FG_GAIN";
    ASSERT_EQ(applet->get(24114, inPlace, 0, FG_TYPE_CHAR_BUFFER), 0);
    EXPECT_STREQ(inPlace, "Gain of the camera.");
    // Known to the dispatch though in no registry: a set is read-only.
    EXPECT_EQ(applet->set(24114, inPlace, 0, FG_TYPE_CHAR_BUFFER), FG_ERROR_NOT_AVAILABLE);
    // DMA 7 gives invalid parameter rather than read-only, so the DMA is checked before the write
    // is refused.
    EXPECT_EQ(applet->set(24114, inPlace, 7, FG_TYPE_CHAR_BUFFER), FG_ERROR_INVALID_PARAMETER);
}

// Traced from the results, the 4 in FieldAccess is the first index and the 3 the count. The slice
// covers indices 4 to 6, so the single write to index 5 lands in its middle and the read-back
// gives 10, 99, 12.
TEST_F(ExportsTest, ArraysTakeTheSliceOrTheSingleElementForm) {
    uint32_t values[3] = {10, 11, 12};
    FieldAccess slice{2, 4, 3, values};
    ASSERT_EQ(applet->set(kTableId, &slice, 0, FG_TYPE_FIELD_ACCESS), 0);
    IndexedValue element{99, 5};
    ASSERT_EQ(applet->set(kTableId, &element, 0, FG_TYPE_INDEXED_VALUE), 0);
    // For an element read, the IndexedValue carries the index in and the value out, even though
    // the type given is plain UINT32.
    IndexedValue back{0, 5};
    ASSERT_EQ(applet->get(kTableId, &back, 0, FG_TYPE_UINT32), 0);
    EXPECT_EQ(back.value, 99u);
    uint32_t out[3] = {};
    FieldAccess read{2, 4, 3, out};
    ASSERT_EQ(applet->get(kTableId, &read, 0, FG_TYPE_FIELD_ACCESS), 0);
    EXPECT_EQ(out[0], 10u);
    EXPECT_EQ(out[1], 99u);
    EXPECT_EQ(out[2], 12u);
    EXPECT_EQ(kelo::sim::readElement(applet->board(), "Device1_Process0_Table", 0, 5), kelo::sim::Value(uint32_t{99}));
    // A slice of two elements starting at 15 is refused as a whole with a range error.
    FieldAccess outside{2, 15, 2, values};
    EXPECT_EQ(applet->set(kTableId, &outside, 0, FG_TYPE_FIELD_ACCESS), FG_ERROR_VALUE_RANGE);
}

TEST_F(ExportsTest, LookupsByNameIndexAndEvent) {
    AppletLibrary& l = *library;
    Fg_Struct* fg = applet->fg();
    EXPECT_EQ(l.Fg_getNrOfParameter(fg), kUserParameterCount);
    EXPECT_STREQ(l.Fg_getParameterName(fg, 0), "FG_GAIN");
    EXPECT_EQ(l.Fg_getParameterId(fg, 2), kLabelId);
    EXPECT_EQ(l.Fg_getLastErrorNumber(fg), 0);
    // kUserParameterCount is one past the last index. A failed lookup sets the last error that
    // Fg_getLastErrorNumber then reports.
    EXPECT_EQ(l.Fg_getParameterName(fg, kUserParameterCount), nullptr);
    EXPECT_EQ(l.Fg_getLastErrorNumber(fg), FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(l.Fg_getParameterIdByName(fg, ""), FG_ERROR_INVALID_PARAMETER);
    // Names are matched with case, so the lower-case name is unknown.
    EXPECT_EQ(l.Fg_getParameterIdByName(fg, "fg_gain"), FG_ERROR_INVALID_PARAMETER);

    EXPECT_EQ(l.Fg_getEventMask(fg, "FG_OVERFLOW_CAM0"), 1u);
    // This kind-1 event is found by its user name and by its design name.
    EXPECT_EQ(l.Fg_getEventMask(fg, "Device1_Process0_Overflow_Overflow"), 1u);
    EXPECT_STREQ(l.Fg_getEventName(fg, 1), "FG_OVERFLOW_CAM0");
    // Kind 2: only the user name is published.
    EXPECT_EQ(l.Fg_getEventMask(fg, "FG_TRIGGER_INPUT0_RISING"), 2u);
    EXPECT_EQ(l.Fg_getEventMask(fg, "Device1_Process2_Trigger_Input0"), 0u);
    // An unknown event name gives mask 0 and sets invalid parameter as the last error.
    EXPECT_EQ(l.Fg_getEventMask(fg, "FG_MISSING_EVENT"), 0u);
    EXPECT_EQ(l.Fg_getLastErrorNumber(fg), FG_ERROR_INVALID_PARAMETER);
    // Only masks 1 and 2 have names here, so 0 and 3 give null.
    EXPECT_EQ(l.Fg_getEventName(fg, 0), nullptr);
    EXPECT_EQ(l.Fg_getEventName(fg, 3), nullptr);
    EXPECT_EQ(l.Fg_getEventMask(fg, nullptr), 0u);
}

// The process count ignores the DMA index, so even DMA 9, refused for other parameters, succeeds.
TEST_F(ExportsTest, ProcessCountIsAnsweredWhateverTheDma) {
    int32_t count = 0;
    EXPECT_EQ(applet->get(kProcessCountId, &count, 9, FG_TYPE_INT32), 0);
    EXPECT_EQ(count, 2);
}

// Without a shading back end, Fg_AllocShading fails with the generic error and the Shad_ calls
// with not-supported. Each result is stored as the last error.
TEST_F(ExportsTest, ShadingWithoutBackEnd) {
    EXPECT_EQ(library->Fg_AllocShading(applet->fg(), 1, 2, 3), nullptr);
    EXPECT_EQ(applet->lastError(), FG_GENERIC_ERROR);
    EXPECT_EQ(library->Shad_GetMaxLine(applet->fg(), 1, 2, 3), FG_ERROR_NOT_SUPPORTED);
    EXPECT_EQ(applet->lastError(), FG_ERROR_NOT_SUPPORTED);
}

// The file holds each port in its own section with CRLF line ends. DMA 1 writes to "[Port B]",
// numbers end in ';' and the label is quoted.
TEST_F(ExportsTest, ConfigurationRoundTripsThroughAFile) {
    kelo::testing::TemporaryFolder folder;
    const std::string file = folder.file("camera.mcf");
    uint32_t gain = 77;
    ASSERT_EQ(applet->set(kGainId, &gain, 1, FG_TYPE_UINT32), 0);
    ASSERT_EQ(applet->set(kLabelId, "right", 1, FG_TYPE_CHAR_BUFFER), 0);
    ASSERT_EQ(library->Fg_saveConfig(applet->fg(), file.c_str()), 0);
    const std::string content = kelo::testing::readFile(file);
    EXPECT_NE(content.find("[Port B]\r\nFG_GAIN=77;\r\nFG_LABEL='right';\r\n"), std::string::npos) << content;

    // Changing the gain before the load shows that the value read back came from the file.
    gain = 3;
    ASSERT_EQ(applet->set(kGainId, &gain, 1, FG_TYPE_UINT32), 0);
    ASSERT_EQ(library->Fg_loadConfig(applet->fg(), file.c_str()), 0);
    uint32_t back = 0;
    ASSERT_EQ(applet->get(kGainId, &back, 1, FG_TYPE_UINT32), 0);
    EXPECT_EQ(back, 77u);
    // A missing file has its own error code.
    EXPECT_EQ(library->Fg_loadConfig(applet->fg(), folder.file("missing.mcf").c_str()), FG_ERROR_FILE_MISSING);
}

// The root of port 1's tree is the camera node. The XML is read in two calls: a null buffer to
// learn the size, then the filled buffer.
TEST_F(ExportsTest, TreeAndXmlDescribeEachPort) {
    ParameterInfoNode* root = library->Fg_getParameterInfo(applet->fg(), 1);
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->displayName, "Camera");
    uint64_t size = 0;
    ASSERT_EQ(library->Fg_getParameterInfoXML(applet->fg(), 0, nullptr, &size), 0);
    ASSERT_GT(size, 1u);
    std::string xml(size, '\0');
    ASSERT_EQ(library->Fg_getParameterInfoXML(applet->fg(), 0, xml.data(), &size), 0);
    EXPECT_NE(xml.find("FG_GAIN"), std::string::npos);
    // Port 5 is reported as an invalid format, which is also stored as the last error.
    EXPECT_EQ(library->Fg_getParameterInfoXML(applet->fg(), 5, nullptr, &size), FG_ERROR_INVALID_FORMAT);
    EXPECT_EQ(applet->lastError(), FG_ERROR_INVALID_FORMAT);
}

} // namespace

namespace {

// With the switch set to "On", register ids are opened. With "on " they stay closed, and the
// refused write reaches no register.
TEST(DirectRegisterAccessTest, RegisterIdsFollowTheSwitchAndTheValueType) {
    kelo::sim::reset();
    AppletLibrary library(kelo::testing::appletPath("TestApplet"));
    {
        // The guard holds the variable only for this block, so the second applet starts with a
        // different value.
        kelo::testing::EnvironmentGuard dra("KELO_ENABLE_DRA", "On");
        StartedApplet applet(library);
        ASSERT_TRUE(applet.started());
        // The register names are published after the user parameters.
        EXPECT_EQ(library.Fg_getNrOfParameter(applet.fg()), kUserParameterCount + 3);
        EXPECT_EQ(library.Fg_getParameterIdByName(applet.fg(), "DRA_Stamp64"), DirectRegisterIdOffset + kStamp64);

        kelo::sim::presetRegister(applet.board(), kStamp64, 0x1122334455667788ull);
        uint64_t wide = 0;
        // A 64-bit read returns the whole preset register.
        EXPECT_EQ(applet.get(DirectRegisterIdOffset + kStamp64, &wide, 0, FG_TYPE_UINT64), 0);
        EXPECT_EQ(wide, 0x1122334455667788ull);
        // A 32-bit type moves 4 bytes whatever the register's width.
        uint32_t narrow[2] = {0, 0xdeadbeef};
        EXPECT_EQ(applet.get(DirectRegisterIdOffset + kStamp64, narrow, 0, FG_TYPE_UINT32), 0);
        EXPECT_EQ(narrow[0], 0x55667788u);
        // The second word keeps its marker, so exactly 4 bytes were written: the low half of the
        // register.
        EXPECT_EQ(narrow[1], 0xdeadbeefu);

        const uint32_t counter = 0xabcd;
        EXPECT_EQ(applet.set(DirectRegisterIdOffset + kCounter32, &counter, 0, FG_TYPE_UINT32), 0);
        // The simulator reports a register as a 64-bit value whatever width was written.
        EXPECT_EQ(kelo::sim::readRegister(applet.board(), kCounter32), kelo::sim::Value(uint64_t{0xabcd}));
        const uint64_t stamp = 0x0102030405060708ull;
        EXPECT_EQ(applet.set(DirectRegisterIdOffset + kStamp64, &stamp, 0, FG_TYPE_UINT64), 0);
        EXPECT_EQ(kelo::sim::readRegister(applet.board(), kStamp64), kelo::sim::Value(stamp));

        const double real = 1.0;
        // Three writes are refused: a read-only register, an unknown register offset, and a
        // floating-point type on a register.
        const std::vector<std::tuple<int32_t, const void*, int32_t, int32_t>> refused = {
            {DirectRegisterIdOffset + kStatusRegister, &counter, FG_TYPE_UINT32, FG_ERROR_NOT_AVAILABLE},
            {DirectRegisterIdOffset + 77, &counter, FG_TYPE_UINT32, FG_ERROR_INVALID_PARAMETER},
            {DirectRegisterIdOffset + kCounter32, &real, FG_TYPE_DOUBLE, FG_ERROR_INVALID_PARAMETER},
        };
        for (const auto& [id, value, type, code] : refused) {
            EXPECT_EQ(applet.set(id, value, 0, type), code) << id;
        }
        uint32_t unknown = 0;
        EXPECT_EQ(applet.get(DirectRegisterIdOffset + 77, &unknown, 0, FG_TYPE_UINT32), FG_ERROR_INVALID_PARAMETER);
        // 1000000 itself belongs to the applet.
        EXPECT_EQ(applet.set(DirectRegisterIdOffset, &counter, 0, FG_TYPE_UINT32), FG_ERROR_INVALID_PARAMETER);
    }
    // Counted before the second applet starts, so any register write it made would change the
    // count.
    const size_t writesBefore = kelo::sim::registerWrites().size();
    kelo::testing::EnvironmentGuard dra("KELO_ENABLE_DRA", "on ");
    StartedApplet applet(library);
    ASSERT_TRUE(applet.started());
    // With the switch closed, no register names are added to the parameter count.
    EXPECT_EQ(library.Fg_getNrOfParameter(applet.fg()), kUserParameterCount);
    const uint32_t counter = 1;
    EXPECT_EQ(applet.set(DirectRegisterIdOffset + kCounter32, &counter, 0, FG_TYPE_UINT32), FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(kelo::sim::registerWrites().size(), writesBefore);
}

} // namespace
