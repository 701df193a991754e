// Slot 14 (a parameter's id by its index) on the applets whose profile lets
// an index name a "DQVA_" parameter, and on one whose profile does not: the
// lookup by name (slot 12) knows only user parameters and "DRA_" names on
// every applet.
#include <features/families/ComposedApplet.h>

#include <kelo/fg_applet.h>
#include <kelo/sim/SimControl.h>
#include <kelo/sim/TestDispatcher.h>
#include <kelo/testing/AppletLibrary.h>
#include <kelo/testing/EnvironmentGuard.h>

#include <gtest/gtest.h>

#include <string>

namespace kelo::features::test {
namespace {

// One applet's case: its name, the index of its first "DQVA_" entry (its user parameters come
// before it), and whether its profile lets an index lookup return that entry's id.
struct IndexCase {
    const char* applet;
    int32_t userParameters;
    bool indexFindsDirectQvNames;
};

// Lets gtest print a case as the applet's name instead of the struct's bytes.
void PrintTo(const IndexCase& c, std::ostream* out) {
    *out << c.applet;
}

// "DuoAreaBayer" has the same count as "SoloAreaBayer" but refuses the index lookup, so both
// branches of the test run.
const IndexCase kCases[] = {
    {"SoloAreaBayer", 155, true},
    {"DuoAreaBayer", 155, false},
    {"DuoLineGray", 151, true},
};

class DirectQvIndexTest : public ::testing::TestWithParam<IndexCase> {
  protected:
    // One guard for the whole suite, made before its first test and deleted after its last.
    static void SetUpTestSuite() {
        installation =
            new kelo::testing::EnvironmentGuard("REZEDUZ5_64", kelo::sim::TestDispatcher::installDirectory().c_str());
    }
    static void TearDownTestSuite() { delete installation; }

    static inline kelo::testing::EnvironmentGuard* installation = nullptr;
};

TEST_P(DirectQvIndexTest, AnIndexNamesADirectQvParameterWhereTheProfileSaysSo) {
    const IndexCase& c = GetParam();
    // Set only for this test's scope, before the library is loaded and the applet started.
    kelo::testing::EnvironmentGuard dqva("KELO_ENABLE_DQVA", "1");
    kelo::sim::reset();
    kelo::testing::AppletLibrary library(kelo::testing::appletPath(c.applet));
    kelo::testing::StartedApplet started(library, 1);
    ASSERT_TRUE(started.started()) << "start result " << started.startResult();
    // The applet object behind the handle, so the test can check its profile and its own
    // name-to-id map.
    const auto& applet = *static_cast<Applet*>(static_cast<kelo::core::FgQvWrapper*>(started.fg()->applet));
    EXPECT_EQ(applet.profile.base.indexFindsDirectQvNames, c.indexFindsDirectQvNames);
    Fg_Struct* fg = started.fg();

    // The count includes the "DQVA_" entries after the user parameters, so it must exceed
    // userParameters.
    const int32_t count = library.Fg_getNrOfParameter(fg);
    ASSERT_GT(count, c.userParameters);
    // The last user parameter is found either way.
    EXPECT_EQ(library.Fg_getParameterId(fg, c.userParameters - 1),
              library.Fg_getParameterIdByName(fg, library.Fg_getParameterName(fg, c.userParameters - 1)));
    const std::string name = library.Fg_getParameterName(fg, c.userParameters);
    ASSERT_EQ(name.rfind("DQVA_", 0), 0u) << name;
    const int32_t id = library.Fg_getParameterId(fg, c.userParameters);
    // Allowed: the id matches the applet's map, lies above 2000000 and leaves no error. Refused:
    // the lookup fails and records the error.
    if (c.indexFindsDirectQvNames) {
        EXPECT_EQ(id, applet.qvParameterIdByName.at(name));
        EXPECT_GT(id, 2000000);
        EXPECT_EQ(started.lastError(), 0);
    } else {
        EXPECT_EQ(id, FG_ERROR_INVALID_PARAMETER);
        EXPECT_EQ(started.lastError(), FG_ERROR_INVALID_PARAMETER);
    }
    // The name lookup refuses the "DQVA_" name on every applet, whichever way the index lookup
    // went.
    EXPECT_EQ(library.Fg_getParameterIdByName(fg, name.c_str()), FG_ERROR_INVALID_PARAMETER);
    // Index count is one past the end and -1 is below the start; both are refused.
    EXPECT_EQ(library.Fg_getParameterId(fg, count), FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(started.lastError(), FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(library.Fg_getParameterId(fg, -1), FG_ERROR_INVALID_PARAMETER);
}

INSTANTIATE_TEST_SUITE_P(Applets, DirectQvIndexTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<IndexCase>& info) {
                             return std::string(info.param.applet);
                         });

} // namespace
} // namespace kelo::features::test
